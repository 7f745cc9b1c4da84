#pragma once
// What happens when the application goes to the background (suspend):
// the front document is saved when the user wants that, and the PDF of the
// last copy joins the clipboard.  The PDF is also flushed at quit, so that a
// copy made just before quitting is not lost.
#include "foundation/Hook.h"
#include "foundation/PlatformTypes.h"
#include "platform/framework/Events.h"

#include <functional>
#include <optional>
#include <string>

class AppDocument;

// Whether an event is the suspend event (not the resume).
bool IsSuspendEvent(const EventRecord& event);
// The file types a document is saved in on suspend (picture and equation
// formats; text formats are not).
bool IsSavedOnSuspend(FourCharCode fileType);
// Saves `document` when the preference is on and it has a file, is modified
// and is of one of those types; true when it was saved.
bool SaveOnSuspend(AppDocument* document);

