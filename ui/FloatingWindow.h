#pragma once
// What the colour, nudge and size windows share: a floating window that
// listens to its controls, whose close box only hides it (clearing its shown
// flag), which keeps its place when the user moves it, and which acts on the
// front document window's equation.
#include "app/CEqPref.h"
#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/URegistrar.h"

#include <memory>

class CEqEdit;
class CEqFrameWnd;

class FloatingWindow : public LWindow, public LListener {
public:
    FloatingWindow(const SWindowInfo& info, LCommander* super, FloatWindow which);
    ~FloatingWindow() override;

    // The close box (the close command) hides the window; it stays made.
    // Quitting closes it like any window.
    bool ObeyCommand(CommandT command, void* ioParam) override;
    FloatWindow Which() const { return mWhich; }

    // The front document window, its editor (null when there is none).
    static CEqFrameWnd* FrontDocument();
    static CEqEdit* FrontEditor();
    // Redraws the front document after an edit and gives it the keyboard back.
    static void BackToDocument(CEqFrameWnd& window);

private:
    class MoveWatcher;
    FloatWindow mWhich;
    std::unique_ptr<MoveWatcher> mWatcher;
};

// The window information of a floating window's layout record.
SWindowInfo FloatingWindowInfo(const PaneSpec& s);
