#include "platform/framework/UScrap.h"

#include "foundation/TextConvert.h"
#include "platform/framework/PromisedMimeData.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FlavorMime {
    FourCharCode flavor;
    const char* mime;
};

// The clipboard's own flavours, which no file format has.
constexpr FlavorMime kOwnFlavors[] = {
    {qn_fourcc("QNFM"), "application/x-quillnote-qnf"},
    {qn_fourcc("utf8"), "text/plain"},
    {qn_fourcc("TEXT"), "text/plain"},
    {qn_fourcc("urln"), "text/x-tex"},
    {qn_fourcc("QNLP"), "application/mathml+xml"},
    {qn_fourcc("qnap"), "application/x-quillnote-equation-drag"},
    {qn_fourcc("qnbt"), "application/x-quillnote-palette-button"},
    {qn_fourcc("qncp"), "application/x-quillnote-macro-item"},
    {qn_fourcc("clri"), "application/x-quillnote-colour-item"},
    {qn_fourcc("hfs "), "text/uri-list"},
};

// The flavours that are file formats, as the composition root handed them
// over.
std::vector<std::pair<FourCharCode, std::string>>& fileFlavors() {
    static std::vector<std::pair<FourCharCode, std::string>> flavors;
    return flavors;
}

const QMimeData* current() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app ? QGuiApplication::clipboard()->mimeData() : nullptr;
}

// The X display's connection; null elsewhere.
xcb_connection_t* x11Connection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// A selection's atom, asked once a connection.
struct X11Selection {
    std::string_view name;
    xcb_connection_t* asked = nullptr;
    xcb_atom_t atom = XCB_ATOM_NONE;
};

// On an X display, whether any program owns the selection: one question to
// the display server.  Elsewhere nullopt.
std::optional<bool> x11SelectionOwned(X11Selection& selection) {
    xcb_connection_t* c = x11Connection();
    if (!c) return std::nullopt;
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    if (selection.asked != c) {
        const std::unique_ptr<xcb_intern_atom_reply_t, Free> r(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, uint16_t(selection.name.size()), selection.name.data()), nullptr));
        selection.asked = c;
        selection.atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    if (selection.atom == XCB_ATOM_NONE) return std::nullopt;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, Free> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection.atom), nullptr));
    if (!owner) return std::nullopt;
    return owner->owner != XCB_NONE;
}

// Whether any program (this one too) owns the clipboard.  The toolkit's list
// of the types on an unowned clipboard is empty, but making it lists the
// image formats the toolkit can read, which loads its image plugins: an
// unowned clipboard is known empty without it.
std::optional<bool> x11ClipboardOwned() {
    static X11Selection clipboard{"CLIPBOARD"};
    return x11SelectionOwned(clipboard);
}

// Whether a clipboard manager runs, which takes over the clipboard of a
// program that ends.
std::optional<bool> x11ClipboardManagerRuns() {
    static X11Selection manager{"CLIPBOARD_MANAGER"};
    return x11SelectionOwned(manager);
}

// The clipboard contents this program wrote last (compared, never read:
// while another program owns the clipboard, the system's contents differ).
// A guarded pointer: once another program takes the clipboard our contents
// are freed, and its contents may be given the same address.
QPointer<const QMimeData>& lastWritten() {
    static QPointer<const QMimeData> data;
    return data;
}

bool isText(FourCharCode flavor) { return flavor == qn_fourcc("TEXT") || flavor == qn_fourcc("utf8"); }

// The MIME type the flavour is read from, given the types the clipboard
// offers; empty when it offers none.  Text on this system's clipboard is
// UTF-8 whatever target offers it (text/plain;charset=utf-8, UTF8_STRING,
// text/plain, or STRING, which the toolkit turns from Latin-1): both text
// flavours read it so, as the readers of pasted text expect, from the tagged
// type where it is offered.  The offered types are asked for once a question:
// the toolkit's list of another program's types lists the image formats it
// can read every time it is asked, also for a single type.
QString offeredType(FourCharCode flavor, const QStringList& offered) {
    if (isText(flavor)) {
        const QString utf8Type = QStringLiteral("text/plain;charset=utf-8");
        const QString plainType = QStringLiteral("text/plain");
        if (offered.contains(utf8Type)) return utf8Type;
        return offered.contains(plainType) ? plainType : QString();
    }
    const std::string mime = MimeTypeForFlavor(flavor);
    if (mime.empty()) return {};
    const QString type = QString::fromLatin1(mime.c_str());
    return offered.contains(type) ? type : QString();
}

// The flavour's bytes as the engine sees them.
std::optional<QByteArray> read(FourCharCode flavor) {
    const QMimeData* data = current();
    if (!data) return std::nullopt;
    const QString type = offeredType(flavor, data->formats());
    if (type.isEmpty()) return std::nullopt;
    // A flavour this program promised and cannot make is not there.
    if (const auto* ours = dynamic_cast<const PromisedMimeData*>(data); ours && !ours->hasFormat(type))
        return std::nullopt;
    QByteArray bytes = data->data(type);
    // The bytes of text go as they were offered where the toolkit hands them
    // over unchanged (text/plain;charset=utf-8 and text/plain), so that the
    // paste can tell bytes that are not UTF-8 and read them as Latin-1; the
    // toolkit decodes UTF8_STRING itself, replacing such bytes.
    if (isText(flavor) && bytes.isEmpty()) bytes = data->text().toUtf8();
    if (std::size_t(bytes.size()) > qn::kMaxFlavorSize) return std::nullopt;
    return bytes;
}

} // namespace

std::string MimeTypeForFlavor(FourCharCode flavor) {
    for (const auto& f : kOwnFlavors)
        if (f.flavor == flavor) return f.mime;
    for (const auto& [code, mime] : fileFlavors())
        if (code == flavor) return mime;
    return {};
}

FourCharCode FlavorForMimeType(const std::string& mime) {
    for (const auto& f : kOwnFlavors)
        if (mime == f.mime) return f.flavor;
    for (const auto& [code, type] : fileFlavors())
        if (mime == type) return code;
    return 0;
}

std::optional<std::size_t> QtClipboard::flavorSize(FourCharCode flavor) const {
    auto b = read(flavor);
    if (!b) return std::nullopt;
    return std::size_t(b->size());
}

bool QtClipboard::offersAnyOf(std::span<const FourCharCode> flavors) const {
    if (x11ClipboardOwned() == false) return false;
    const QMimeData* data = current();
    if (!data) return false;
    const QStringList offered = data->formats();
    return std::any_of(flavors.begin(), flavors.end(),
                       [&](FourCharCode f) { return !offeredType(f, offered).isEmpty(); });
}

std::optional<std::size_t> QtClipboard::readFlavor(FourCharCode flavor, char* out, std::size_t capacity) const {
    auto b = read(flavor);
    if (!b) return std::nullopt;
    std::size_t n = std::min(capacity, std::size_t(b->size()));
    if (n) std::memcpy(out, b->constData(), n);
    return n;
}

namespace UScrap {

void ClearData() {
    if (current()) QGuiApplication::clipboard()->clear();
}

namespace {

// New contents for the clipboard: what this program wrote so far and the
// one flavour added.  What another program had on the clipboard never joins
// (its text would ride along with ours).
template <class Add>
void write(Add&& add) {
    auto* data = new PromisedMimeData;
    if (const QMimeData* old = current(); old && old == lastWritten().data()) {
        if (const auto* ours = dynamic_cast<const PromisedMimeData*>(old))
            ours->copyInto(*data);
        else
            for (const QString& f : old->formats()) data->setData(f, old->data(f));
    }
    add(*data);
    QGuiApplication::clipboard()->setMimeData(data);
    lastWritten() = current();
}

bool writable(FourCharCode flavor) {
    return !MimeTypeForFlavor(flavor).empty() && qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

} // namespace

bool AddData(FourCharCode flavor, const std::string& bytes) {
    if (!writable(flavor) || bytes.size() > qn::kMaxFlavorSize) return false;
    // The one writer of 'TEXT' hands over Mac Roman (the QNF text of a copy);
    // other programs read it as UTF-8.
    QByteArray value = flavor == qn_fourcc("TEXT") ? QByteArray::fromStdString(qn::macRomanToUtf8(bytes))
                                                   : QByteArray(bytes.data(), qsizetype(bytes.size()));
    const QString type = QString::fromStdString(MimeTypeForFlavor(flavor));
    write([&](PromisedMimeData& data) { data.give(type, value); });
    return true;
}

bool Promise(FourCharCode flavor, std::function<std::optional<std::string>()> make) {
    if (!writable(flavor) || flavor == qn_fourcc("TEXT") || !make) return false;
    const QString type = QString::fromStdString(MimeTypeForFlavor(flavor));
    write([&](PromisedMimeData& data) { data.promise(type, std::move(make)); });
    return true;
}

void KeepPromisesForClipboardManager() {
    const QMimeData* data = current();
    if (!data || data != lastWritten().data() || x11ClipboardManagerRuns() != true) return;
    if (const auto* ours = dynamic_cast<const PromisedMimeData*>(data)) ours->keepAll();
}

std::optional<std::string> GetData(FourCharCode flavor) {
    auto b = read(flavor);
    if (!b) return std::nullopt;
    return b->toStdString();
}

bool HasData(FourCharCode flavor) { return read(flavor).has_value(); }

namespace {
unsigned gInstalls = 0;
} // namespace

void Install(const std::vector<std::pair<FourCharCode, std::string_view>>& flavors) {
    static QtClipboard clipboard;
    fileFlavors().clear();
    for (const auto& [code, mime] : flavors) fileFlavors().emplace_back(code, std::string(mime));
    qn::setClipboard(&clipboard);
    ++gInstalls;
}

unsigned Installs() { return gInstalls; }

} // namespace UScrap
