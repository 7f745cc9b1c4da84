/*
 * Finds the front document, recognises the suspend event and saves the document when the
 * preference, its file, its modified state and its type allow; SaveOnSuspend accepts the null that
 * FrontAppDocument gives when there is no document.
 */
#include "app/SuspendWork.h"

#include "app/AppDocument.h"
#include "app/CEqPref.h"
#include "editor/EditorClipboard.h"
#include "export/FileFormats.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UScrap.h"

AppDocument* FrontAppDocument() {
    LWindow* window = LWindow::FrontRegularWindow();
    if (!window) return nullptr;
    if (auto* document = dynamic_cast<AppDocument*>(window)) return document;
    // A document window's commander is its document.
    return dynamic_cast<AppDocument*>(window->GetSuperCommander());
}

bool IsSuspendEvent(const EventRecord& e) {
    // osEvt covers more than one kind of event: the top byte of the message tells which, and a
    // clear resume flag means suspend.
    return e.what == osEvt && (e.message >> 24) == (suspendResumeMessage >> 24) && (e.message & resumeFlag) == 0;
}

bool IsSavedOnSuspend(FourCharCode type) { return file_formats::SavedOnSuspend(type); }

bool SaveOnSuspend(AppDocument* doc) {
    if (!CEqPref::sAutoSaveWhenSuspended || !doc) return false;
    if (!doc->HasFile() || !doc->IsModified() || !IsSavedOnSuspend(doc->FileType())) return false;
    return doc->DoSave();
}
