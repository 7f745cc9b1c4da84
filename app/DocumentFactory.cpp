/*
 * Keeps one process-wide table of functions that make documents, filled at first with ones that
 * show an EquationPreviewWindow. Registering assigns over that table in place, so references
 * handed out earlier see the new functions.
 */
#include "app/DocumentFactory.h"

#include "app/EquationPreviewWindow.h"

#include "foundation/Alerts.h"

namespace {

// Made, not installed: the composition installs the documents' factory.
DocumentFactory previewFactory() {
    return DocumentFactory{
        .open =
            [](const std::filesystem::path& file, bool, LCommander* super) {
                try {
                    auto* w = new EquationPreviewWindow(file, super);
                    w->Show();
                    return true;
                } catch (const std::exception& e) {
                    // The message is passed as an argument, so a '%' in it is not read as a
                    // format.
                    say_alert("%s", e.what());
                    return false;
                }
            },
        .recover = {},
        .makeNew =
            [](LCommander* super) -> LWindow* {
                auto* w = new EquationPreviewWindow(std::filesystem::path(), super);
                w->Show();
                return w;
            },
    };
}

DocumentFactory& current() {
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialization.
    static DocumentFactory f = previewFactory();
    return f;
}

} // namespace

void RegisterDocumentFactory(DocumentFactory factory) { current() = std::move(factory); }
const DocumentFactory& GetDocumentFactory() { return current(); }
DocumentFactory& DocumentFactoryInForce() { return current(); }
