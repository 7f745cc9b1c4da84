/*
 * Gives a document that asks for a window a CEqFrameWnd and relays the document's changes to it.
 * The document calls the factory set here and gets a FrameWindowLink, which lends the document's
 * editor to the view and takes it away again on destruction.
 */
#include "document/DocumentShell.h"

#include "document/CEqDocument.h"
#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "editor/CEqEdit.h"

#include <QPointer>
#include <QWidget>

namespace {

class FrameWindowLink final : public DocumentWindowLink {
public:
    explicit FrameWindowLink(CEqDocument& doc) : mWindow(CEqFrameWnd::Create(&doc)) {
        mWidget = mWindow->GetWidget();
        mWindow->GetView()->UseEditor(doc.GetEditor());
        mWindow->ShowViewRate();
    }
    ~FrameWindowLink() override {
        // The QPointer turns null once the widget is destroyed; the raw window pointer is then
        // left alone.
        if (!mWidget) return; // the window system took it away already
        // The editor goes with the document: the view lets go of it now,
        // the window itself goes from the event loop.
        mWindow->GetView()->UseEditor(nullptr);
        // Cut before the deferred deletion: the window outlives this link until the event loop
        // runs, and must not pass commands to a document already gone.
        mWindow->SetSuperCommander(nullptr);
        mWindow->Hide();
        mWindow->DeleteLater();
    }
    LWindow* GetWindow() override { return mWindow; }
    void TitleChanged(const std::string& utf8) override {
        mWindow->SetDescriptor(utf8);
        mWindow->UpdateModifiedMark();
    }
    void ContentInstalled() override {
        mWindow->GetView()->ContentInstalled();
        mWindow->ShowViewRate();
        mWindow->updateCurrentCharacterInfo();
        mWindow->UpdateModifiedMark();
    }
    void SetDirty(bool) override { mWindow->UpdateModifiedMark(); }
    void Refresh() override {
        mWindow->GetView()->UpdateAfterEdit();
        mWindow->UpdateModifiedMark();
    }

private:
    CEqFrameWnd* mWindow;
    QPointer<QWidget> mWidget;
};

} // namespace

void InstallDocumentShell() {
    CEqDocument::SetWindowFactory(
        [](CEqDocument& doc) -> std::unique_ptr<DocumentWindowLink> { return std::make_unique<FrameWindowLink>(doc); });
    CEqDocument::InstallDocumentFactory();
}

// Null also when the window is of another class.
CEqFrameWnd* DocumentWindow(const CEqDocument& document) { return dynamic_cast<CEqFrameWnd*>(document.GetWindow()); }
