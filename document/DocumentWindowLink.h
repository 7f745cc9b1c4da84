#pragma once
// How a document reaches its window when it has one.  The document (and its
// editor, its file, its saving and printing) works without a window: tests
// and the batch converter use it headless.  The window code registers a
// factory; a document made for the screen (CEqDocument::MakeWindowed) asks
// it for its window and owns the returned link, whose destruction takes the
// window away.
#include "foundation/Hook.h"

#include <functional>
#include <memory>
#include <string>

class CEqDocument;
class LWindow;

class DocumentWindowLink {
public:
    virtual ~DocumentWindowLink() = default;
    // The document window (never null while the link lives).
    virtual LWindow* GetWindow() = 0;
    // The document's title changed (untitled name, file name after a save).
    virtual void TitleChanged(const std::string& utf8) = 0;
    // A new tree was installed in the editor: rebuild the view's image, size
    // it to the equation, adjust the scroll position and redraw.
    virtual void ContentInstalled() = 0;
    // The modified mark of the window (false after a save or a revert).
    virtual void SetDirty(bool dirty) = 0;
    // Redraw the equation.
    virtual void Refresh() = 0;
};

// Makes the window of a document; null when it cannot be made.
using DocumentWindowFactory = qn::Hook<std::unique_ptr<DocumentWindowLink>(CEqDocument&)>;
