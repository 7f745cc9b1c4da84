#pragma once
// Windows: top-level views that are also commanders.  Three kinds: document
// windows (with the menu bar), floating windows (tool windows over the
// documents) and modal dialogs (LDialogBox).  The framework keeps the
// windows in front-to-back order of selection.
#include "platform/framework/LCommander.h"
#include "platform/framework/LView.h"

#include <vector>

class QMainWindow;

enum class WindowKind { Document, Floating, Modal };

struct SWindowInfo {
    SPaneInfo pane;    // ID and frame (left/top are the global position; 0,0 lets the system place it)
    std::string title; // UTF-8
    WindowKind kind = WindowKind::Document;
    bool closeBox = true;
    bool resizable = true;
};

class LWindow : public LView, public LCommander {
public:
    LWindow(const SWindowInfo& info, LCommander* super);
    ~LWindow() override;

    WindowKind GetKind() const { return mKind; }
    QWidget* ContentWidget() const override { return mContent; }

    void SetDescriptor(const std::string& utf8) override;
    std::string GetDescriptor() const override;

    // Brings the window to the front and makes it active.
    virtual void Select();
    void Show() override;
    void Hide() override;
    // Global bounds (frame of the content, in screen coordinates).
    QRect GetGlobalBounds() const;
    // The window's place as DoSetBounds takes it back: the top-left corner of
    // the window inside the window manager's frame (menu bar included), with
    // the size of the content.  What is stored to put a window back where it
    // was is this, and it goes back through DoSetBounds or MoveTo, which place
    // that same corner: the frame (its title bar and border) never enters, so
    // that a window does not move by the frame's size at every restart.
    QRect GetPlaceBounds() const;
    // Puts the window's corner inside the frame at `corner` (global).
    void MoveTo(const QPoint& corner);
    void DoSetBounds(const QRect& global);
    // Sizes the window so that its content area is width x height (the menu
    // bar, when there is one, comes on top).
    void ResizeContentTo(int width, int height);

    // Close: AttemptClose asks (a document may refuse), DoClose deletes the window.
    virtual bool AttemptClose();
    virtual void DoClose();
    bool ObeyCommand(CommandT command, void* ioParam) override;
    void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, std::uint16_t& outMark,
                           unsigned char* outName) override;

    // Called when the window becomes or stops being the active window; the
    // default makes the window (or the sub commander it last had as target)
    // the target.
    virtual void ActivateSelf();
    virtual void DeactivateSelf() {}
    // The commander that becomes target when the window is activated.
    void SetLatentSub(LCommander* sub) { mLatentSub = sub; }
    LCommander* GetLatentSub() const { return mLatentSub; }

    // The program's name, which document windows carry after their own title
    // ("Untitled — Quillnote Deskmate") and alerts as theirs; floating windows
    // and dialogs keep their short titles, so that a narrow title bar shows them.
    static void SetProgramName(const std::string& utf8);
    static const std::string& GetProgramName();

    // Front-to-back lists.
    static const std::vector<LWindow*>& WindowOrder();
    static LWindow* FrontWindow();        // any kind
    static LWindow* FrontRegularWindow(); // the front visible document window
    static LWindow* FrontModalWindow();   // a modal dialog in front, or null

    // Deletes windows later, from the event loop (a window cannot delete
    // itself while one of its own handlers runs).
    void DeleteLater();

protected:
    void BeTarget() override;
    void DontBeTarget() override;

private:
    template <class>
    friend class TopLevelWidget;
    friend class DialogWidget;
    void MoveToFront();
    void CloseRequested();
    void ActivationChanged(bool active);

    WindowKind mKind;
    QWidget* mContent = nullptr;
    LCommander* mLatentSub = nullptr;
    bool mDeletePending = false;
    bool mActivationExpected = false; // selected: the window system's activation is on its way
};
