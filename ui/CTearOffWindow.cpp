/*
 * Keeps palettes open in floating windows of their own, where a click on a cell inserts or
 * registers the item and a press that moves becomes a drag. The windows stand in one list, which
 * the constructor fills and which the destructor or a close empties. The tear-off records in
 * CEqPref are rewritten whole from that list, so a window must be in it, or out of it, before the
 * records are saved. At launch the path runs the other way, from records to windows.
 */
#include "ui/CTearOffWindow.h"

#include "app/CEqPref.h"
#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "foundation/Keys.h"
#include "platform/framework/Events.h"
#include "ui/CPopButtonList.h"
#include "ui/LTopFloatToolbar.h"
#include "ui/PaletteGeometry.h"
#include "ui/PalettePictures.h"
#include "ui/UserItems.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace qn_palette {

namespace {

// The palettes' names, as the torn-off windows are titled.
const char* const kPaletteNames[kPaletteCount] = {
    "Fences",       "Fractions", "Scripts",   "Accents",        "Negations",   "Roots",
    "Integrals",    "Sums",      "Operators", "Limits",         "Bars",        "Vectors",
    "Slots",        "Matrices",  "Boxes",     "Spaces",         "Phantoms",    "Alignment",
    "Greek",        "greek",     "Arrows",    "Set operators",  "Sets",        "Relations",
    "Negated relations", "Triangles", "Dots", "Equalities",     "Operators",   "Circled",
    "Symbols",      "Etc.",      "Shapes",    "Double-struck",  "Calligraphic", "Fraktur"};

// A drag starts when the mouse moves more than 2 pixels across or 3 down.
constexpr int kDragSlopH = 2;
constexpr int kDragSlopV = 3;

// The windows, one per palette at most, in the order they were made.
std::vector<CTearOffWindow*>& windows() {
    // Built at the first call. The list holds plain pointers and doesn't own the windows, so each
    // one has to be taken out before it is gone.
    static std::vector<CTearOffWindow*> w;
    return w;
}

void saveRecords() { WriteTearOffRecords(CEqPref::sTemTOWinList, CEqPref::sSymTOWinList); }

// Keeps the window's place in the records as the user moves it.
class MoveWatcher : public QObject {
public:
    explicit MoveWatcher(QObject* owner) : QObject(owner) {}
    // A resize counts as well as a move, because a record holds the bottom and right edges too.
    // Returning false lets the window still handle the event itself.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize) saveRecords();
        return false;
    }
};

// A torn-off palette takes the palette buttons dragged over it (from
// itself, another torn-off palette or the user toolbar), so that the drag
// shows no refusal over it, and a drop there changes nothing.
class PaletteButtonSink : public QObject {
public:
    explicit PaletteButtonSink(QObject* owner) : QObject(owner) {}
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            // Qt's drag-enter and drag-move events both derive from QDropEvent, so one cast serves
            // all three cases.
            auto* d = static_cast<QDropEvent*>(e);
            if (!d->mimeData() || !d->mimeData()->hasFormat(kPaletteButtonMime)) return false;
            d->acceptProposedAction();
            return true;
        }
        default: return false;
        }
    }
};

// The cells of a torn-off palette.
class TearOffCells : public LPane {
public:
    TearOffCells(const SPaneInfo& info, CTearOffWindow* owner) : LPane(info), mOwner(owner) {
        if (QWidget* w = GetWidget()) {
            w->setObjectName(QStringLiteral("tearOffCells"));
            w->setAcceptDrops(true);
            // The widget is the filter's parent and deletes it along with itself.
            w->installEventFilter(new PaletteButtonSink(w));
        }
    }
    void DrawSelf(QPainter& p) override {
        QWidget* w = GetWidget();
        const PalettePictureSet& set = PalettePictureSet::ForRatio(w ? w->devicePixelRatioF() : 1.0);
        p.drawImage(QPoint(0, 0), set.Plain(mOwner->Palette()));
        if (mHover >= 0) {
            const CellBox b = CellOrigin(mOwner->Palette(), mHover);
            const QRect r(b.left, b.top, kCellPitch - 1, kCellPitch - 1);
            // The cell under the mouse looks raised, with a white top and left and a grey bottom
            // and right. While it is also the pressed cell the two colours change places and it
            // looks sunken.
            const bool pressed = mPressCell == mHover;
            p.setPen(pressed ? QColor(0x9D, 0x9D, 0x9D) : QColor(Qt::white));
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(pressed ? QColor(Qt::white) : QColor(0x9D, 0x9D, 0x9D));
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        }
    }
    // A press only notes the cell, the place and the modifiers. AdjustMouseSelf may turn it into a
    // drag, otherwise MouseUpSelf acts on it, using the modifiers held at the press. A press
    // outside the cells leaves -1, which stops both.
    void ClickSelf(const SMouseDownEvent& e) override {
        mPressCell = mOwner->GetSelectedButton(e.h, e.v);
        mPressAt = QPoint(e.h, e.v);
        mPressModifiers = e.modifiers;
        mDragged = false;
        Refresh();
    }
    void AdjustMouseSelf(int h, int v, std::uint16_t) override {
        const int cell = mOwner->GetSelectedButton(h, v);
        if (cell != mHover) {
            mHover = cell;
            Refresh();
        }
        if (mPressCell < 0 || mDragged || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
        // Both tests first pass at a distance of 3 pixels, since one is "more than 2" and the
        // other "at least 3".
        if (std::abs(h - mPressAt.x()) > kDragSlopH || std::abs(v - mPressAt.y()) >= kDragSlopV) {
            // Set before the drag begins, so that mouse moves arriving meanwhile don't start a
            // second one and a later release doesn't count as a click.
            mDragged = true;
            startDrag();
        }
    }
    void MouseUpSelf(const SMouseDownEvent&) override {
        // The release acts on the cell that was pressed, even if the mouse has slipped onto its
        // neighbour within the drag limits. The number is copied first because the member is
        // cleared for the repaint.
        const int cell = mPressCell;
        mPressCell = -1;
        Refresh();
        if (cell < 0 || mDragged) return;
        mOwner->ClickCell(cell, mPressModifiers);
    }

private:
    void startDrag() {
        QWidget* w = GetWidget();
        if (!w) return;
        auto* mime = new QMimeData;
        const int palette = mOwner->Palette();
        mime->setData(kPaletteButtonMime,
                      EncodePaletteButton({palette, mPressCell, kFromTornOffPalette,
                                           palette < kFirstSymbolPalette ? kTemplateKind : kSymbolKind}));
        auto* drag = new QDrag(w);
        // The drag owns the mime data from here on, and Qt disposes of the drag object itself once
        // it is over.
        drag->setMimeData(mime);
        const PalettePictureSet& set = PalettePictureSet::ForRatio(w->devicePixelRatioF());
        drag->setPixmap(QPixmap::fromImage(set.Button(palette, mPressCell)));
        // Cleared only after the data and the picture have been made from it, yet before exec,
        // which doesn't return until the drag ends.
        mPressCell = -1;
        drag->exec(Qt::CopyAction);
    }

    CTearOffWindow* mOwner;
    int mPressCell = -1;
    int mHover = -1;
    QPoint mPressAt;
    std::uint16_t mPressModifiers = 0;
    bool mDragged = false;
};

// Keeps the low 16 bits, high byte first. Negative places, as on a screen left of the primary one,
// come out in two's complement: -20 becomes FF EC.
void put16be(std::uint8_t* p, int v) {
    p[0] = std::uint8_t((v >> 8) & 0xFF);
    p[1] = std::uint8_t(v & 0xFF);
}
// The row and kind words are stored in the machine's little-endian order.
void put16le(std::uint8_t* p, int v) {
    p[0] = std::uint8_t(v & 0xFF);
    p[1] = std::uint8_t((v >> 8) & 0xFF);
}


} // namespace

// Only the top-left corner of the bounds is used, as the size comes from the palette's grid. The
// palette number must be a valid one, because it indexes the name table directly.
CTearOffWindow::CTearOffWindow(int palette, const QRect& bounds)
    : LWindow(SWindowInfo{SPaneInfo{0, bounds.left(), bounds.top(), GridWidth(PaletteGrid(palette)),
                                    GridHeight(PaletteGrid(palette)), true, true},
                          kPaletteNames[palette], WindowKind::Floating, true, false},
              nullptr),
      mPalette(palette) {
    const Grid g = PaletteGrid(palette);
    AddSubPane(new TearOffCells(SPaneInfo{0, 0, 0, GridWidth(g), GridHeight(g), true, true}, this));
    if (QWidget* top = GetWidget()) {
        top->setObjectName(QStringLiteral("tearOff%1").arg(palette));
        top->installEventFilter(new MoveWatcher(top));
    }
    windows().push_back(this);
    // The main toolbar's palettes switch follows the torn-off palettes at once.
    if (LTopFloatToolbar* bar = LTopFloatToolbar::Get()) bar->UpdateButtons();
}

CTearOffWindow::~CTearOffWindow() {
    auto& w = windows();
    // Does nothing when a close has already taken the window out. No records are written here, so
    // those saved by AttemptClose outlast the window.
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
    if (LTopFloatToolbar* bar = LTopFloatToolbar::Get()) bar->UpdateButtons();
}

int CTearOffWindow::GetSelectedButton(int h, int v) const {
    auto c = CellAt(mPalette, h, v);
    return c ? *c : -1;
}

bool CTearOffWindow::ClickCell(int cell, std::uint16_t modifiers) {
    if (!IsPaletteItem(mPalette, cell)) return false;
    // Fetched before the insertion, so that the keyboard goes to the same window the item was sent
    // to. Registering an item returns earlier and leaves the keyboard where it was.
    CEqFrameWnd* front = FrontDocumentWindow();
    if (CPopButtonList::Is_Register_Key(modifiers)) return RegisterUserItem(mPalette, cell);
    const bool done = DoPaletteItem(front, mPalette, cell);
    // Typing goes on into the document.
    if (front && front->GetView()) LCommander::SwitchTarget(front->GetView());
    return done;
}

void CTearOffWindow::DoClose() {
    // Option held at the close: every torn-off palette closes.
    const bool all = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    auto& w = windows();
    // The window leaves the list before the save, which is what drops its record. The Option state
    // was read earlier into a local, so nothing after the base class's close depends on this
    // window.
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
    saveRecords();
    LWindow::DoClose();
    if (all) CloseAllTornOffPalettes();
}

bool CTearOffWindow::ObeyCommand(CommandT command, void* ioParam) {
    // Sends the Close command through the override above, so it forgets the record just as the
    // close box does.
    if (command == cmd_Close) {
        DoClose();
        return true;
    }
    return LWindow::ObeyCommand(command, ioParam);
}

bool CTearOffWindow::AttemptClose() {
    // The window is still in the list here, so its record is kept.
    saveRecords();
    return true;
}

CTearOffWindow* TornOffWindow(int palette) {
    for (CTearOffWindow* w : windows())
        if (w->Palette() == palette) return w;
    return nullptr;
}

std::vector<CTearOffWindow*> TornOffWindows() {
    std::vector<CTearOffWindow*> v = windows();
    // Sorts a copy, so the list keeps the order of making, and the stable sort keeps that order
    // within each group: 20, 3, 18, 5 becomes 3, 5, 20, 18.
    std::stable_sort(v.begin(), v.end(), [](CTearOffWindow* a, CTearOffWindow* b) {
        return (a->Palette() < kFirstSymbolPalette) > (b->Palette() < kFirstSymbolPalette);
    });
    return v;
}

CTearOffWindow* TearOffPalette(int palette, const QRect& bounds) {
    if (!IsPaletteNumber(palette)) return nullptr;
    if (CTearOffWindow* w = TornOffWindow(palette)) {
        // A second tear-off of the same palette reuses its window, which keeps to one window per
        // palette.
        w->MoveTo(bounds.topLeft());
        w->Show();
        if (QWidget* top = w->GetWidget()) top->raise();
        saveRecords();
        return w;
    }
    auto* w = new CTearOffWindow(palette, bounds);
    w->Show();
    CEqPref::sFloatWinState[kFloatTornOffPalettes] = 1;
    saveRecords();
    return w;
}

void CloseAllTornOffPalettes() {
    // Walks a copy, because the loop removes entries from the list itself.
    for (CTearOffWindow* w : std::vector<CTearOffWindow*>(windows())) {
        auto& list = windows();
        list.erase(std::remove(list.begin(), list.end(), w), list.end());
        // Calls the base class's close directly. The override would read the Option key again and
        // save the records for each window, while here one save follows the loop.
        w->LWindow::DoClose();
    }
    saveRecords();
}

void ShowHideTornOffPalettes() {
    std::vector<CTearOffWindow*> all = TornOffWindows();
    // The first window's state stands for all of them, so a mixed set ends up alike. With no
    // windows the flag below becomes 1.
    const bool visible = !all.empty() && all.front()->GetWidget() && all.front()->GetWidget()->isVisible();
    for (CTearOffWindow* w : all) visible ? w->Hide() : w->Show();
    CEqPref::sFloatWinState[kFloatTornOffPalettes] = visible ? 0 : 1;
}

void WriteTearOffRecords(std::array<std::uint8_t, 216>& templates, std::array<std::uint8_t, 216>& symbols) {
    // Clearing first leaves the unused slots zero and removes the records of closed windows.
    templates.fill(0);
    symbols.fill(0);
    int next[2] = {0, 0};
    for (CTearOffWindow* w : windows()) {
        const int palette = w->Palette();
        const int list = palette < kFirstSymbolPalette ? 0 : 1;
        // Each list has its own count, and windows beyond its capacity are left out.
        if (next[list] >= kTearOffRecordsPerList) continue;
        std::uint8_t* p = (list == 0 ? templates : symbols).data() + next[list]++ * kTearOffRecordSize;
        const QRect b = w->GetPlaceBounds();
        put16be(p, b.top());
        put16be(p + 2, b.left());
        // The bottom and right are one past the last pixel, as top 100 and height 50 give 150.
        // QRect::bottom() would give 149.
        put16be(p + 4, b.top() + b.height());
        put16be(p + 6, b.left() + b.width());
        // The number within the row, counted from 1: palette 20 is the third symbol palette, so 20
        // % 18 + 1 stores 3.
        put16le(p + 8, palette % kPalettesPerRow + 1);
        put16le(p + 10, list == 0 ? kTemplateKind : kSymbolKind);
    }
}

void RecreateTornOffPalettes() {
    const bool shown = CEqPref::sFloatWinState[kFloatTornOffPalettes] != 0;
    for (const TearOffRecord& r : ReadTearOffRecords(CEqPref::sTemTOWinList, CEqPref::sSymTOWinList)) {
        QRect bounds = r.bounds;
        // A place no screen shows any more is moved onto the primary screen.
        bool onScreen = false;
        // Any overlap with a screen's usable area is enough to leave the place alone.
        for (QScreen* s : QGuiApplication::screens())
            if (s->availableGeometry().intersects(bounds)) onScreen = true;
        if (!onScreen)
            if (QScreen* s = QGuiApplication::primaryScreen()) bounds.moveTopLeft(s->availableGeometry().topLeft());
        // Made directly and not through TearOffPalette, which would show the window and set the
        // flag to 1. Palettes hidden at the last quit thus come back hidden.
        auto* w = new CTearOffWindow(r.palette, bounds);
        if (shown) w->Show();
    }
}

} // namespace qn_palette
