#include "document/DragData.h"

#include "editor/EditorClipboard.h"

#include "actions/PasteAction.h"
#include "app/DocumentFactory.h"
#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "document/DocumentClipboard.h"
#include "editor/CEqEdit.h"
#include "editor/EditorClipboard.h"
#include "editor/EditorPalettes.h"
#include "export/FileFormats.h"
#include "foundation/Alerts.h"
#include "foundation/Clipboard.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UScrap.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QObject>
#include <QUrl>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

// The four-character code of a flavour name.
FourCharCode FlavorCode(const char* s) {
    return FourCharCode((std::uint8_t(s[0]) << 24) | (std::uint8_t(s[1]) << 16) | (std::uint8_t(s[2]) << 8) |
                        std::uint8_t(s[3]));
}

// Files one drop may open at most.
constexpr int kMaxDroppedFiles = 16;
// Dropped data larger than this is not read.
constexpr qsizetype kMaxDropBytes = qsizetype(64) << 20;
// The sizes of the palette and macro records.
constexpr qsizetype kPaletteRecordSize = 16;
constexpr qsizetype kMacroRecordSize = 4;

struct DragRecord {
    std::string token;
    const CEqView* source = nullptr;
    std::string qnf;
};

DragRecord& currentDrag() {
    static DragRecord r;
    return r;
}

std::string newToken() {
    static std::uint64_t serial = 0;
    static std::mt19937_64 random{std::random_device{}()};
    return "quillnote-drag:" + std::to_string(::getpid()) + ":" + std::to_string(++serial) + ":" +
           std::to_string(random());
}

std::string mimeFor(const char* flavor) { return MimeTypeForFlavor(FlavorCode(flavor)); }

std::optional<std::string> bytesOf(const QMimeData& data, const std::string& mime) {
    if (mime.empty() || !data.hasFormat(QString::fromStdString(mime))) return std::nullopt;
    QByteArray b = data.data(QString::fromStdString(mime));
    if (b.isEmpty() || b.size() > kMaxDropBytes) return std::nullopt;
    return std::string(b.constData(), std::size_t(b.size()));
}

// Pastes one flavour's bytes at the caret, read from a clipboard of its own
// (the system clipboard is not touched).
bool pasteFlavor(CEqView& view, FourCharCode flavor, const std::string& bytes) {
    CEqEdit* e = view.GetEditor();
    qn::InMemoryClipboard dropped;
    dropped.putFlavor(flavor, bytes);
    // Dropped text is read as the clipboard's text is (the paste reads 'TEXT').
    if (flavor == qn_fourcc("utf8")) dropped.putFlavor(qn_fourcc("TEXT"), bytes);
    qn::Clipboard* previous = qn::setClipboard(&dropped);
    e->ed_hide_caret();
    g_PastedFromDragAndDrop = 1;
    bool ok = false;
    try {
        ok = e->EPaste();
    } catch (...) {
        ok = false;
    }
    g_PastedFromDragAndDrop = 0;
    qn::setClipboard(previous == &qn::defaultClipboard() ? nullptr : previous);
    view.UpdateAfterEdit();
    return ok;
}

std::uint32_t readWord(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The view a drop goes to, by its widget.
std::map<QObject*, CEqView*>& dropTargets() {
    static std::map<QObject*, CEqView*> m;
    return m;
}

void TakeKeyboardForDrop(CEqView& view) {
    LWindow* window = nullptr;
    for (LCommander* c = view.GetSuperCommander(); c && !window; c = c->GetSuperCommander())
        window = dynamic_cast<LWindow*>(c);
    // A window already in front with the keyboard is left as it is (its
    // activation would start its state over).
    const QWidget* top = window ? window->GetWidget() : nullptr;
    if (window && !(top && top->isActiveWindow() && LWindow::FrontRegularWindow() == window)) window->Select();
    LCommander::SwitchTarget(&view);
}

class DropFilter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto it = dropTargets().find(o);
        if (it == dropTargets().end()) return false;
        CEqView* view = it->second;
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // A drop always copies: the source keeps what it dragged (a move
            // inside one equation is the drop's own business).
            auto* d = static_cast<QDropEvent*>(e);
            if (d->possibleActions() & Qt::CopyAction) {
                d->setDropAction(Qt::CopyAction);
                d->accept();
            } else {
                d->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            // The window the drop lands in comes to the front and its view
            // takes the keyboard: what is typed next goes where the user
            // just put something, not to the window the drag came from.
            TakeKeyboardForDrop(*view);
            // The same window: the drag's source view lies in the target's window.
            bool sameWindow = false;
            if (const QMimeData* m = d->mimeData()) {
                const DragRecord& r = currentDrag();
                auto token = bytesOf(*m, DragTokenMime());
                if (token && !r.token.empty() && *token == r.token && r.source)
                    sameWindow = r.source->GetWidget() && view->GetWidget() &&
                                 r.source->GetWidget()->window() == view->GetWidget()->window();
                bool option = d->modifiers() & Qt::AltModifier;
                if ((d->possibleActions() & Qt::CopyAction) && ReceiveDropData(*view, *m, sameWindow, option)) {
                    d->setDropAction(Qt::CopyAction);
                    d->accept();
                } else {
                    d->ignore();
                }
            }
            return true;
        }
        default: return false;
        }
    }
};

DropFilter& dropFilter() {
    static DropFilter f;
    return f;
}

} // namespace

std::string DragTokenMime() { return mimeFor("qnap"); }

const std::string& CurrentDragToken() { return currentDrag().token; }

void RegisterDropTarget(CEqView* view) {
    if (!view || !view->GetWidget()) return;
    dropTargets()[view->GetWidget()] = view;
    view->GetWidget()->installEventFilter(&dropFilter());
}

void UnregisterDropTarget(CEqView* view) {
    for (auto it = dropTargets().begin(); it != dropTargets().end();)
        it = it->second == view ? dropTargets().erase(it) : std::next(it);
    if (currentDrag().source == view) currentDrag() = DragRecord{};
}

std::unique_ptr<QMimeData> MakeSelectionDragData(CEqView& view) {
    CEqEdit* e = view.GetEditor();
    if (!e || !e->m_Blocking) return nullptr;
    HString text;
    if (!e->ed_block_to_export(text) || text.length() == 0) return nullptr;
    std::string qnf(text.c_str(), std::size_t(text.length()));
    DragRecord& r = currentDrag();
    r.token = newToken();
    r.source = &view;
    r.qnf = qnf;
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromStdString(DragTokenMime()), QByteArray::fromStdString(r.token));
    // Other programs take the equation's text as Copy gives it (AMS LaTeX
    // unless the clipboard options name another kind), not the QNF text.
    if (auto text = qn_editor::copy_text(*e)) data->setText(QString::fromStdString(*text));
    // The formats the file-format table offers in drags (the QNF text, the
    // TeX text, the pictures), each made as a copy makes it: the copy scale,
    // resolution and bounding box settings, the QNF inside the pictures.
    // PDF, and the SVG that goes with it, only while Copy puts PDF on the
    // clipboard ("Put PDF format in Clipboard").
    const bool pdf = qn_editor::prefs().clip.putPDF != 0;
    for (const file_formats::FileFormat& f : file_formats::All()) {
        if (!f.dragged) continue;
        if (!pdf && (f.type == file_types::kPDF || f.type == file_types::kSVG)) continue;
        if (auto bytes = CopyOf(f.type, qnf, *e))
            data->setData(QString::fromStdString(std::string(f.mimeType)), QByteArray::fromStdString(*bytes));
    }
    return data;
}

void EndSelectionDrag() { currentDrag() = DragRecord{}; }

bool ReceiveDropData(CEqView& view, const QMimeData& data, bool fromThisWindow, bool optionHeld) {
    CEqEdit* e = view.GetEditor();
    if (!e) return false;
    bool sameWindowStop = fromThisWindow && !optionHeld;

    // 1. Our own drag of this run: the token must be the one handed out.
    if (auto token = bytesOf(data, DragTokenMime())) {
        const DragRecord& r = currentDrag();
        if (!r.token.empty() && *token == r.token) {
            if (sameWindowStop) return false;
            std::string qnf = r.qnf;
            return pasteFlavor(view, qn_fourcc("QNFM"), qnf);
        }
    }
    // 2. Files: each is opened as a document.
    if (data.hasUrls()) {
        int opened = 0;
        bool any = false;
        for (const QUrl& url : data.urls()) {
            if (!url.isLocalFile() || opened >= kMaxDroppedFiles) continue;
            ++opened;
            const DocumentFactory& f = GetDocumentFactory();
            if (f.open && f.open(url.toLocalFile().toStdString(), false, LCommander::GetTopCommander())) any = true;
        }
        if (opened) {
            if (!any) SysBeep(1);
            return any;
        }
    }
    // 3. A macro of the clips window.
    if (auto b = bytesOf(data, mimeFor("qncp")); b && b->size() == std::size_t(kMacroRecordSize)) {
        if (sameWindowStop) return false;
        e->ed_hide_caret();
        bool ok = e->EMacro(long(readWord(*b, 0)));
        view.UpdateAfterEdit();
        return ok;
    }
    // 4. A palette button or user-toolbar item.
    if (auto b = bytesOf(data, mimeFor("qnbt")); b && b->size() == std::size_t(kPaletteRecordSize)) {
        if (sameWindowStop) return false;
        std::uint32_t palette = readWord(*b, 0), item = readWord(*b, 4), firstRow = readWord(*b, 12);
        std::uint16_t kind = 0;
        std::memcpy(&kind, b->data() + 8, 2);
        bool ok = false;
        e->ed_hide_caret();
        if (kind == 0 && palette < std::uint32_t(qn_editor::kPaletteCount) && item < 1000) {
            ok = firstRow ? e->ETemplate(short(palette), short(item)) : e->ESymbol(short(palette), short(item));
        } else if (kind == 1) {
            if (e->m_Blocking && e->m_CurrentNode && e->m_CurrentNode->m_Parent &&
                (e->m_CurrentNode->m_Parent->m_Type == EQ_TEMPLATE || e->m_CurrentNode->m_Parent->m_Type == EQ_CHAR)) {
                SysBeep(1);
            } else {
                ok = e->EUser(long(item));
            }
        }
        view.UpdateAfterEdit();
        return ok;
    }
    // 5-9. Clipboard kinds, richest first; each tried in turn.  Other
    // programs drag a picture as PNG or JPEG: tried as the paste tries them,
    // for the equation inside.
    static const char* const kFlavors[] = {"QNFM", "urln", "PICT", "PNGf", "JPEG", "PDF ", "utf8"};
    for (const char* f : kFlavors) {
        auto b = bytesOf(data, std::strcmp(f, "utf8") == 0 ? std::string("text/plain") : mimeFor(f));
        if (!b) continue;
        if (sameWindowStop) return false;
        if (pasteFlavor(view, FlavorCode(f), *b)) return true;
    }
    say_alert("%s", "The dropped data cannot be read as an equation.");
    return false;
}
