// The editor's services and their neutral defaults.
#include "editor/EditorServices.h"

#include "foundation/Clipboard.h"

namespace qn_editor {

// Holds the editor's replaceable services behind accessor functions. Preferences and host are
// single static objects that callers change in place; the writer and the dialogs are raw pointers,
// with a built-in default answering while the pointer is null. Installing counts each non-null
// object, while setting only swaps and hands back the old pointer, so that a caller can restore
// it. Nothing here deletes an installed object, so it must outlive its use.
EditorPrefs& prefs() {
    static EditorPrefs p;
    return p;
}

bool ClipboardWriter::promise(FourCharCode flavor, FlavorMaker make) {
    std::optional<std::string> bytes = make ? make() : std::nullopt;
    // An empty maker and a maker without bytes both count as success; only a failed put gives
    // false.
    return !bytes || put(flavor, *bytes);
}

namespace {

// Writes into the foundation's in-memory clipboard, which paste reads.
class InMemoryWriter final : public ClipboardWriter {
public:
    bool clear() override {
        qn::defaultClipboard().clear();
        return true;
    }
    bool put(FourCharCode flavor, const std::string& bytes) override {
        if (bytes.size() > qn::kMaxFlavorSize) return false;
        qn::defaultClipboard().putFlavor(flavor, bytes);
        return true;
    }
};

ClipboardWriter* g_writer = nullptr;
DialogService* g_dialogs = nullptr;
unsigned g_writerInstalls = 0;
unsigned g_dialogsInstalls = 0;

} // namespace

ClipboardWriter& clipboardWriter() {
    static InMemoryWriter def;
    return g_writer ? *g_writer : def;
}

void installClipboardWriter(ClipboardWriter* writer) {
    g_writer = writer;
    if (writer) ++g_writerInstalls;
}

unsigned clipboardWriterInstalls() { return g_writerInstalls; }

ClipboardWriter* setClipboardWriter(ClipboardWriter* writer) {
    ClipboardWriter* old = g_writer;
    g_writer = writer;
    return old;
}

DialogService& dialogs() {
    static DialogService def;
    return g_dialogs ? *g_dialogs : def;
}

void installDialogService(DialogService* service) {
    g_dialogs = service;
    if (service) ++g_dialogsInstalls;
}

unsigned dialogServiceInstalls() { return g_dialogsInstalls; }

DialogService* setDialogService(DialogService* service) {
    DialogService* old = g_dialogs;
    g_dialogs = service;
    return old;
}

EditorHost& host() {
    static EditorHost h;
    return h;
}

} // namespace qn_editor
