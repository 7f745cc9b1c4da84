#include "ui/PalettePictures.h"
#include "ui/QuietEditing.h"

#include "drawing/EquationRenderer.h"
#include "editor/CEqEdit.h"
#include "editor/EditorPalettes.h"
#include "editor/EditorServices.h"
#include "foundation/Alerts.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "platform/graphics/GrafPort.h"
#include "ui/PaletteGeometry.h"
#include "ui/PaletteIconCache.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace qn_palette {

namespace {

// Colours of the pictures.
const QColor kCellBackground(0xFF, 0xFF, 0xFF);
const QColor kGridLine(0xD8, 0xD8, 0xD8);
const QColor kStripBackground(0xE4, 0xE4, 0xE4);
const QColor kStripGrip(0x9C, 0x9C, 0x9C);
const QColor kDialogMark(0x50, 0x50, 0x50);

// Display bits of the renderer: control characters (spaces shown) and empty boxes.
constexpr unsigned kShowControl = 1u << 0;
constexpr unsigned kShowEmptyBox = 1u << 1;

// An equation of one letter: what accents and scripts are shown on.
constexpr const char* kLetterBase = "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r\\B{\\C(x)}\r}\r";

// The view rate pictures are laid out at (per cent at ratio 1).
constexpr int kPictureRate = 100;

// The item whose picture stands for an item that opens a dialog: the
// template the dialog's default answer builds.
struct Stand {
    int palette, item;
};
Stand dialogStandIn(int palette, int item) {
    using qn_editor::ItemOp;
    const qn_editor::PaletteItem& it = qn_editor::palette_items(palette)[std::size_t(item)];
    switch (it.op) {
    case ItemOp::FenceDialog: return {0, 0};
    case ItemOp::HorizontalFenceDialog: return {10, 0};
    case ItemOp::LargeOpDialog: return {8, std::clamp(it.a, 0, 4)};
    case ItemOp::FrameDialog: return {14, 0};
    case ItemOp::MatrixDialog: return {13, 0};
    default: return {palette, item};
    }
}

bool accentLike(int palette, int item) {
    using qn_editor::ItemOp;
    switch (qn_editor::palette_items(palette)[std::size_t(item)].op) {
    case ItemOp::Accent:
    case ItemOp::RemoveAccent:
    case ItemOp::Through:
    case ItemOp::Negate:
    // Scripts read better on a base.
    case ItemOp::Super:
    case ItemOp::Sub:
    case ItemOp::SubSuper:
    case ItemOp::LSuper:
    case ItemOp::LSub:
    case ItemOp::LSubLSuper:
    case ItemOp::ScriptPreset: return true;
    default: return false;
    }
}

// The texts of the equations the items start from, as an editor that was
// given the start and nothing else writes them (the same for every item
// while the preferences stay as they are), whole and the content alone:
// kept over the pictures of one set made in one go, so that each start is
// written once.
struct StartText {
    std::string whole, content;
};
class StartTexts {
public:
    const StartText& of(const char* start, CEqn& e) {
        auto it = mTexts.find(start);
        if (it == mTexts.end())
            it = mTexts.emplace(start, StartText{e.eq_save_all_text(), e.eq_save_content_text()}).first;
        return it->second;
    }

private:
    std::map<std::string, StartText, std::less<>> mTexts;
};

// The editor after an item was put into an equation that held `start`
// (empty for an empty equation); null when nothing changed.
std::unique_ptr<CEqEdit> itemResult(int palette, int item, const char* start, StartTexts& starts) {
    auto e = std::make_unique<CEqEdit>();
    if (*start) {
        CEq* root = e->eq_load(start, 0);
        if (!root) return nullptr;
        e->SetContent(root, 1);
        // The caret after the first node, where an accent takes it.
        e->ed_clear_selection();
        e->m_CurrentBox = e->m_Root;
        e->m_CurrentNode = e->m_Root ? e->m_Root->m_Child : nullptr;
    } else {
        e->ed_calc();
    }
    e->ed_after_move();
    const StartText& before = starts.of(start, *e);
    bool done = false;
    try {
        done = palette < kFirstSymbolPalette ? e->ETemplate(short(palette), short(item))
                                             : e->ESymbol(short(palette), short(item));
    } catch (...) {
        return nullptr;
    }
    if (!done) return nullptr;
    // Another content is another equation; the same content may still come
    // with other settings, which only the whole text shows.
    if (e->eq_save_content_text() == before.content && e->eq_save_all_text() == before.whole) return nullptr;
    return e;
}

// The equation an item's picture shows.
std::unique_ptr<CEqn> itemEquation(int palette, int item, StartTexts& starts) {
    if (!IsUsableItem(palette, item)) return nullptr;
    QuietEditing quiet;
    const Stand s = dialogStandIn(palette, item);
    if (s.palette == palette && s.item == item && IsDialogItem(palette, item)) return nullptr;
    std::unique_ptr<CEqEdit> e;
    if (accentLike(s.palette, s.item)) e = itemResult(s.palette, s.item, kLetterBase, starts);
    if (!e) e = itemResult(s.palette, s.item, "", starts);
    return e;
}

QImage surfaceImage(const qn::graphics::Surface& s) {
    return QImage(s.data(), s.width(), s.height(), s.stride(), QImage::Format_ARGB32_Premultiplied).copy();
}

// The bounding box of the non-white pixels (the whole image when it is blank).
QRect inkBounds(const QImage& img) {
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            if (qAlpha(c) > 0 && (qRed(c) < 250 || qGreen(c) < 250 || qBlue(c) < 250)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The item's equation drawn at `dpr`, laid out once, from the editor that
// made it; null when the item shows nothing of its own.
std::unique_ptr<qn::graphics::Surface> itemDrawing(int palette, int item, double dpr, StartTexts& starts) {
    std::unique_ptr<CEqn> eq = itemEquation(palette, item, starts);
    return eq ? qndraw::render_equation(std::move(eq), PictureOptions(dpr), nullptr) : nullptr;
}

QImage itemPicture(int palette, int item, double dpr, int size, StartTexts& starts) {
    if (!IsUsableItem(palette, item) || dpr <= 0 || size <= 0) return {};
    const bool dialog = IsDialogItem(palette, item);
    const std::unique_ptr<qn::graphics::Surface> surface = itemDrawing(palette, item, dpr, starts);
    QImage out(int(std::lround(size * dpr)), int(std::lround(size * dpr)), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    out.setDevicePixelRatio(dpr);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (surface && surface->depth() == 32) {
        QImage img = surfaceImage(*surface);
        QRect ink = inkBounds(img);
        if (!ink.isEmpty()) {
            img = img.copy(ink);
            const double room = size * dpr;
            const double scale = std::min({1.0, room / img.width(), room / img.height()});
            const QSizeF drawn(img.width() * scale / dpr, img.height() * scale / dpr);
            const QRectF target((size - drawn.width()) / 2.0, (size - drawn.height()) / 2.0, drawn.width(),
                                drawn.height());
            p.drawImage(target, img);
        }
    }
    if (inkBounds(out.convertToFormat(QImage::Format_ARGB32_Premultiplied)).isEmpty()) {
        // Items that leave nothing visible (phantoms, an accent's removal):
        // a dashed box where the item goes.
        QPen pen(QColor(0x60, 0x60, 0x60));
        pen.setStyle(Qt::DashLine);
        pen.setWidthF(1.0);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const double side = size * 0.45;
        p.drawRect(QRectF((size - side) / 2, (size - side) / 2, side, side));
    }
    if (dialog) {
        // An item that asks first carries an ellipsis in its corner.
        p.setPen(Qt::NoPen);
        p.setBrush(kDialogMark);
        for (int k = 0; k < 3; ++k) p.drawEllipse(QPointF(size - 8.5 + 3.0 * k, size - 1.5), 0.9, 0.9);
    }
    return out;
}

} // namespace

qndraw::RenderOptions PictureOptions(double dpr) {
    qndraw::RenderOptions opt;
    opt.rate = int(std::lround(kPictureRate * dpr));
    opt.display = kShowControl | kShowEmptyBox;
    opt.margin = 2;
    return opt;
}

std::unique_ptr<CEqn> ItemEquation(int palette, int item) {
    StartTexts starts;
    return itemEquation(palette, item, starts);
}

std::unique_ptr<qn::graphics::Surface> ItemDrawing(int palette, int item, double dpr) {
    StartTexts starts;
    return itemDrawing(palette, item, dpr, starts);
}

QImage ItemPicture(int palette, int item, double dpr, int size) {
    StartTexts starts;
    return itemPicture(palette, item, dpr, size, starts);
}

int RepresentativeItem(int palette) {
    // Items that read best at icon size where the first item does not.
    switch (palette) {
    case 3: return 4;  // accents: the vector arrow (item 0 takes accents away)
    case 15: return 3; // spaces: a wider space
    case 17: return 0; // alignment
    default: return 0;
    }
}

PalettePictureSet::PalettePictureSet(double dpr) : mRatio(dpr) {}

bool PalettePictureSet::IconsKept() const {
    if (mIconsBuilt) return true;
    if (mKeptIconsRead) return false;
    mKeptIconsRead = true;
    // The icons kept by an earlier start with the same build, fonts, ratio
    // and settings; else those made with the program, when they were made
    // for the same.
    const IconCacheHooks& hooks = iconCacheHooks();
    std::string key;
    for (const auto* hook : {&hooks.folder, &hooks.made}) {
        const fs::path folder = *hook ? (*hook)() : fs::path();
        if (folder.empty()) continue;
        if (key.empty()) key = IconCacheKey(mRatio);
        PaletteIcons kept;
        if (!ReadIconCache(IconCacheFile(folder, mRatio), key, mRatio, kept)) continue;
        mIcons = std::move(kept);
        mIconsBuilt = true;
        return true;
    }
    return false;
}

void PalettePictureSet::drawIcons() const {
    // Marked first: nothing asked for an icon while they are drawn draws them again.
    mIconsBuilt = true;
    StartTexts starts;
    for (int pal = 0; pal < kPaletteCount; ++pal) {
        const int rep = RepresentativeItem(pal);
        mIcons[std::size_t(pal)] = IsUsableItem(pal, rep) ? itemPicture(pal, rep, mRatio, kIconSize, starts) : QImage();
    }
    for (int accent : {0, 1})
        mIcons[kFirstAccentPicture + std::size_t(accent)] =
            itemPicture(kAccentsPalette, accent, mRatio, kAccentPictureSize, starts);
}

void PalettePictureSet::ensureIcons() const {
    if (IconsKept()) return;
    // Drawn, and kept once the event loop comes back.
    drawIcons();
    const auto& folderHook = iconCacheHooks().folder;
    const fs::path folder = folderHook ? folderHook() : fs::path();
    if (folder.empty()) return;
    auto keep = [file = IconCacheFile(folder, mRatio), key = IconCacheKey(mRatio), dpr = mRatio, icons = mIcons] {
        (void)WriteIconCache(file, key, dpr, icons);
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() == QThread::currentThread())
        QTimer::singleShot(0, app, std::move(keep));
    else
        keep();
}

bool PalettePictureSet::MakeIcons(const fs::path& folder, double dpr) {
    PalettePictureSet set(dpr);
    set.drawIcons();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = IconCacheFile(folder, dpr);
    if (!WriteIconCache(file, IconCacheKey(dpr), dpr, set.mIcons)) return false;
    // A file of the program's, for every user to read (the user's own
    // cache is theirs alone).
    fs::permissions(
        file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, ec);
    return !ec;
}

void PalettePictureSet::ensurePalette(int pal) const {
    if (!IsPaletteNumber(pal) || mBuilt[std::size_t(pal)]) return;
    mBuilt[std::size_t(pal)] = true;
    const double dpr = mRatio;
    const int count = ItemCount(pal);
    auto& cells = mCells[std::size_t(pal)];
    cells.resize(std::size_t(count));
    StartTexts starts;
    for (int i = 0; i < count; ++i) cells[std::size_t(i)] = itemPicture(pal, i, dpr, kCellPitch - 2, starts);

    const Grid g = PaletteGrid(pal);
    const int w = GridWidth(g), h = GridHeight(g);
    QImage plain(int(std::lround(w * dpr)), int(std::lround(h * dpr)), QImage::Format_ARGB32_Premultiplied);
    plain.setDevicePixelRatio(dpr);
    plain.fill(kGridLine);
    {
        QPainter p(&plain);
        for (int i = 0; i < g.columns * g.rows; ++i) {
            const int c = i % g.columns, r = i / g.columns;
            const QRect cell(kGridBorder + kCellPitch * c, kGridBorder + kCellPitch * r, kCellPitch - 1,
                             kCellPitch - 1);
            p.fillRect(cell, i < count && !IsEmptyCell(pal, i) ? kCellBackground : kStripBackground);
            if (i < count && !cells[std::size_t(i)].isNull())
                p.drawImage(QPointF(cell.left() + 0.5, cell.top() + 0.5), cells[std::size_t(i)]);
        }
    }
    mPlain[std::size_t(pal)] = plain;

    QImage popup(int(std::lround(w * dpr)), int(std::lround((h + kTearOffStrip) * dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    popup.setDevicePixelRatio(dpr);
    popup.fill(kStripBackground);
    {
        QPainter p(&popup);
        p.drawImage(QPointF(0, 0), plain);
        // The tear-off strip: a row of grip dots.
        p.setPen(Qt::NoPen);
        p.setBrush(kStripGrip);
        for (int x = 6; x < w - 4; x += 4) p.drawRect(QRectF(x, h + 4.5, 1.5, 1.5));
    }
    mPopup[std::size_t(pal)] = popup;
}

void PalettePictureSet::BuildAll() const {
    ensureIcons();
    for (int pal = 0; pal < kPaletteCount; ++pal) ensurePalette(pal);
}

int PalettePictureSet::NextUnbuilt() const {
    for (int pal = 0; pal < kPaletteCount; ++pal)
        if (!mBuilt[std::size_t(pal)]) return pal;
    return -1;
}

QImage PalettePictureSet::Button(int palette, int item) const {
    if (!IsUsableItem(palette, item)) return {};
    ensurePalette(palette);
    // A button is as large as a cell: the cell's picture serves.
    return mCells[std::size_t(palette)][std::size_t(item)];
}

namespace {
// The sets of the drawing state now (text smoothing and the installed
// fonts), by ratio; those of the state before are kept until the state
// changes again, for a picture being drawn from them just then.
struct Sets {
    std::mutex mutex;
    std::pair<bool, std::uint64_t> state{true, 0};
    std::map<int, std::unique_ptr<PalettePictureSet>> current, retired;
};
Sets& sets() {
    static Sets s;
    return s;
}
int ratioKey(double dpr) { return int(std::lround(dpr * 100)); }
} // namespace

std::pair<bool, std::uint64_t> PictureDrawingState() {
    const auto& generation = qn_model::hooks().fontsGeneration;
    return {qn::graphics::GrafPort::antiAliasing(), generation ? generation() : 0};
}

const PalettePictureSet& PalettePictureSet::ForRatio(double dpr) {
    if (!(dpr > 0.25 && dpr < 8)) dpr = 1;
    Sets& s = sets();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The pictures follow text smoothing and the fonts as they change.
    if (const auto now = PictureDrawingState(); now != s.state) {
        s.state = now;
        s.retired = std::move(s.current);
        s.current.clear();
    }
    auto& slot = s.current[ratioKey(dpr)];
    if (!slot) slot = std::make_unique<PalettePictureSet>(dpr);
    return *slot;
}

void PalettePictureSet::ForgetAll() {
    Sets& s = sets();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.current.clear();
    s.retired.clear();
}

QImage PopupSheet(double dpr) {
    const PalettePictureSet& set = PalettePictureSet::ForRatio(dpr);
    // Six pop-ups to a sheet row, each under its palette number.
    constexpr int kPerRow = 6, kLabel = 14, kGap = 10;
    std::vector<int> rowHeights, colWidths(kPerRow, 0);
    for (int pal = 0; pal < kPaletteCount; ++pal) {
        const QImage& img = set.Popup(pal);
        const int w = int(std::lround(img.width() / dpr)), h = int(std::lround(img.height() / dpr));
        const std::size_t r = std::size_t(pal / kPerRow);
        if (rowHeights.size() <= r) rowHeights.push_back(0);
        rowHeights[r] = std::max(rowHeights[r], h + kLabel);
        colWidths[std::size_t(pal % kPerRow)] = std::max(colWidths[std::size_t(pal % kPerRow)], w);
    }
    int width = kGap, height = kGap;
    for (int w : colWidths) width += w + kGap;
    for (int h : rowHeights) height += h + kGap + 16;
    QImage sheet(int(std::lround(width * dpr)), int(std::lround(height * dpr)), QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(dpr);
    sheet.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&sheet);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    int y = kGap;
    for (std::size_t r = 0; r < rowHeights.size(); ++r) {
        int x = kGap;
        for (int c = 0; c < kPerRow; ++c) {
            const int pal = int(r) * kPerRow + c;
            if (pal >= kPaletteCount) break;
            p.setPen(Qt::black);
            p.drawText(QPointF(x, y + 11), QString::number(pal));
            p.drawImage(QPointF(x + 20, y), set.Icon(pal));
            p.drawImage(QPointF(x, y + kLabel + 16), set.Popup(pal));
            x += colWidths[std::size_t(c)] + kGap;
        }
        y += rowHeights[r] + kGap + 16;
    }
    return sheet;
}

} // namespace qn_palette
