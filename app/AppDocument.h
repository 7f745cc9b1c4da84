#pragma once
// What the application asks of a document beyond its style settings: its
// file, whether it changed, saving.  The document implements this; the
// application finds the front document through the front regular window
// (the window itself, or the commander it works for).
#include "foundation/PlatformTypes.h"

class AppDocument {
public:
    virtual ~AppDocument() = default;
    virtual bool HasFile() const = 0;
    virtual bool IsModified() const = 0;
    // The four-character type of the file format the document is saved in.
    virtual FourCharCode FileType() const = 0;
    // Saves to the document's file in its format; false when that failed
    // (the document has told the user why).
    virtual bool DoSave() = 0;
};

// The front regular window as a document, or null.
AppDocument* FrontAppDocument();
