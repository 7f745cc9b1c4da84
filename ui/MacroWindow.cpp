/*
 * Runs the floating macro window: a grid of drawn macros that can be selected, dragged, inserted,
 * renamed, moved and deleted, and that takes equations dropped on it. Grid and window work on the
 * editor's one macro list; the grid numbers its cells from 1, with 0 for no selection, while the
 * list is indexed from 0. The grid reports selections, double clicks and count changes as
 * messages; ListenToMessage answers these and the buttons, changes the list and has the grid
 * rebuild its pictures. FinishCreateSelf has to find the panes before the methods that use them
 * run.
 */
#include "ui/MacroWindow.h"

#include "ui/FloatingWindow.h"

#include "app/CEqPref.h"
#include "app/ClipFiles.h"
#include "app/FloatingWindowPlaces.h"
#include "app/PrefPictures.h"
#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "document/CustomButtons.h"
#include "document/DragData.h"
#include "document/WheelRouting.h"
#include "editor/CEqEdit.h"
#include "editor/EditorHotKeys.h"
#include "foundation/Alerts.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "model/ModelHooks.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/UReanimator.h"
#include "platform/framework/UScrap.h"
#include "ui/HotKeyLists.h"
#include "ui/MacroServices.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr int kFrameInset = 4;
constexpr int kPictureInset = 8;
constexpr int kNameGap = 10;
constexpr int kNameTextSize = 11;
constexpr int kHotKeyTextSize = 9;
constexpr int kCellPictureRate = 200;
// Zero bytes put before a picture that is handed out, because the stored pictures carry no file
// header.
constexpr std::size_t kPictHeaderSize = 512;
// The frame follows the picture's two-byte size field, as four 16-bit coordinates with the high
// byte first.
constexpr std::size_t kPictFrameAt = 2;
constexpr int kReducedPictureScale = 4;
constexpr int kMacroItemBytes = 4;
constexpr std::uint32_t kWatchTicks = 15;
constexpr unsigned short kInterfaceWords = 200;
constexpr unsigned short kWordMacro = 5;
constexpr unsigned short kWordMacros = 6;
constexpr unsigned short kMacroMessages = 201;
constexpr unsigned short kMsgListsDisagree = 35;
constexpr unsigned short kMsgMacroNameTaken = 36;
constexpr unsigned short kMsgNameEmpty = 40;
constexpr unsigned short kMsgDamagedMacros = 92;
constexpr unsigned short kMsgDeleteMacro = 56;
constexpr unsigned short kMsgNameUnusable = 90;
constexpr unsigned short kMacroCautionAlert = 128;
constexpr short kCancelButton = 2;
constexpr int kAddMacroRate = 400;

constexpr PaneIDT kGridPane = 6001;
constexpr PaneIDT kGridScrollerPane = 6002;
constexpr PaneIDT kNamePane = 3000;
constexpr PaneIDT kShortcutPane = 3001;
// The disclosure triangle and the panes of the information area it opens and
// closes (the name and shortcut rows), and the area's height.
constexpr PaneIDT kInfoTriangle = qn_fourcc("TriA");
constexpr PaneIDT kInfoPanes[] = {3, kNamePane, 1015, 4, kShortcutPane};
constexpr int kInfoHeight = 66;
constexpr PaneIDT kCountPane = 3002;
// The line at the window's foot: how to insert a macro, or a hint about a key
// typed into the shortcut field that made no hot key.
constexpr PaneIDT kFootPane = 5;

// The first letter lands in the highest byte, so "PICT" gives 0x50494354. The casts through
// uint8_t keep a letter above 127 from spreading its sign over the other bytes.
ClassIDT fourCharCode(const char (&s)[5]) {
    return ClassIDT(std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
                    std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint32_t(std::uint8_t(s[3])));
}

QString mimeOf(const char (&flavor)[5]) { return QString::fromStdString(MimeTypeForFlavor(fourCharCode(flavor))); }

// The string lists hold Mac Roman text, while the panes are given UTF-8.
std::string word(unsigned short index) { return qn::macRomanToUtf8(qn::stringListText(kInterfaceWords, index)); }

// The one macro window, or null. MacroWindow sets it and the window's destructor clears it, so a
// later call can build a new one.
CMathClipWindow*& theWindow() {
    static CMathClipWindow* w = nullptr;
    return w;
}

// Grid events the pane does not see: drags that start in it and drops on it.
class GridEvents : public QObject {
public:
    // The widget is the parent of this filter, so Qt deletes the two together.
    explicit GridEvents(CClipWindowList* grid, QWidget* widget) : QObject(widget), mGrid(grid) {
        widget->setAcceptDrops(true);
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Press and release are noted and passed on, so the pane still gets its click and can
            // select the cell that StartDrag will take.
            mPress = static_cast<QMouseEvent*>(event)->position().toPoint();
            mArmed = true;
            break;
        case QEvent::MouseButtonRelease: mArmed = false; break;
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(event);
            // A drag starts only after the left button has moved the platform's start distance
            // from the press. It is disarmed before StartDrag, which does not return until the
            // drag is over, so one press starts at most one drag.
            if (mArmed && (m->buttons() & Qt::LeftButton) &&
                (m->position().toPoint() - mPress).manhattanLength() >= QApplication::startDragDistance()) {
                mArmed = false;
                mGrid->StartDrag();
                return true;
            }
            break;
        }
        case QEvent::DragEnter: {
            auto* e = static_cast<QDragEnterEvent*>(event);
            // The event is consumed whether or not it is accepted, so the widget's own drag
            // handling does not see it.
            if (e->mimeData() && IsOwnEquationDrag(*e->mimeData())) e->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            if (e->mimeData() && mGrid->ReceiveEquationDrop(*e->mimeData())) e->acceptProposedAction();
            return true;
        }
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CClipWindowList* mGrid;
    QPoint mPress;
    bool mArmed = false;
};

// Tells the window when its content changes size.
class ResizeWatch : public QObject {
public:
    // Calls f for one type of event and never consumes that event, so the watched widget still
    // handles it afterwards.
    ResizeWatch(QObject* parent, QEvent::Type type, std::function<void()> f)
        : QObject(parent), mType(type), mF(std::move(f)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == mType && mF) mF();
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type mType;
    std::function<void()> mF;
};

// Stores the far edges as top + height and left + width because QRect::bottom() and right() are
// one less: top 10 with height 100 is stored as bottom 110, and the reader gets the height back as
// bottom - top.
Rect rectOf(const QRect& r) {
    return Rect{std::int16_t(r.top()), std::int16_t(r.left()), std::int16_t(r.top() + r.height()),
                std::int16_t(r.left() + r.width())};
}

// Four zeros stand for a place that was never saved.
bool isEmpty(const Rect& r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; }

// A saved place comes back at least this far inside the screen.
constexpr int kScreenMargin = 50;

} // namespace

// The drag must carry the token format and the very token that is current in this program. An
// empty current token matches nothing, so a drag without a live token is refused.
bool IsOwnEquationDrag(const QMimeData& data) {
    const QString mime = QString::fromStdString(DragTokenMime());
    if (!data.hasFormat(mime)) return false;
    const std::string& token = CurrentDragToken();
    return !token.empty() && data.data(mime).toStdString() == token;
}

// The caller owns the result; StartDrag passes it on to its QDrag. Null when the index is past the
// end of the list.
QMimeData* MakeMacroDragData(unsigned index) {
    const auto& list = qn_editor::macroHotKeys();
    if (index >= list.Count()) return nullptr;
    auto* data = new QMimeData;
    char item[kMacroItemBytes];
    const std::uint32_t v = index;
    // Low byte first, whatever the machine's own order: index 258 is written as 02 01 00 00.
    // MacroOfDragItem reads it back the same way.
    for (int i = 0; i < kMacroItemBytes; ++i) item[i] = char((v >> (8 * i)) & 0xFF);
    data->setData(mimeOf("qncp"), QByteArray(item, kMacroItemBytes));
    // The stored picture is drawn at four times the normal size: the one
    // handed out has its frame reduced to a quarter.
    std::string picture = MacroPicture(list.At(index));
    // The four coordinates take bytes 2 to 9, so a shorter picture has no complete frame; the drag
    // then carries the index alone.
    if (picture.size() >= kPictFrameAt + 8) {
        for (int k = 0; k < 4; ++k) {
            const std::size_t at = kPictFrameAt + 2 * std::size_t(k);
            // The two bytes are joined high byte first and then read as signed, since a coordinate
            // may be negative. Bytes 01 90 are 400 and become 100; the division cuts towards zero,
            // so -6 becomes -1.
            const auto c = std::int16_t(std::uint16_t(std::uint8_t(picture[at])) << 8 | std::uint8_t(picture[at + 1]));
            const auto r = std::int16_t(c / kReducedPictureScale);
            picture[at] = char((std::uint16_t(r) >> 8) & 0xFF);
            picture[at + 1] = char(std::uint16_t(r) & 0xFF);
        }
        data->setData(mimeOf("PICT"), QByteArray::fromStdString(std::string(kPictHeaderSize, '\0') + picture));
    }
    return data;
}

std::optional<unsigned> MacroOfDragItem(const QMimeData& data) {
    // A missing format gives an empty array, so the size test refuses foreign drags as well as
    // malformed items.
    const QByteArray b = data.data(mimeOf("qncp"));
    if (b.size() != kMacroItemBytes) return std::nullopt;
    std::uint32_t v = 0;
    // Starts from the last byte, which is the highest: 02 01 00 00 comes back as 258.
    for (int i = kMacroItemBytes - 1; i >= 0; --i) v = v << 8 | std::uint8_t(b[i]);
    // The list may have become shorter since the drag began. Only the range is tested here, not
    // whether the index still means the same macro.
    if (v >= qn_editor::macroHotKeys().Count()) return std::nullopt;
    return v;
}

// Loads the text into a scratch editor and selects all of it there, so no open document takes
// part. False when the text gives no root or when do_add_macro fails; on success the caller still
// has to rebuild the grid.
bool AddMacroFromText(const std::string& qnf) {
    auto e = std::make_unique<CEqEdit>();
    const std::string text = qnf;
    CEq* root = e->eq_load(text.c_str(), 0);
    if (!root) return false;
    e->SetContent(root, 1);
    e->ed_after_move();
    e->ed_select_all();
    return e->do_add_macro(kAddMacroRate);
}

// ---------------------------------------------------------------- grid

namespace {

// Looks at the macros' count while the user works: a macro added from a
// document's menu shows up without a word from it.
class MacroCountWatch final : public QObject, public LPeriodical {
public:
    // Belongs to its parent object, here the grid's widget, and is deleted with it.
    MacroCountWatch(QObject* parent, std::function<void()> look) : QObject(parent), mLook(std::move(look)) {
        StartIdling(kWatchTicks);
    }
    void SpendTime(const EventRecord&) override { mLook(); }

private:
    std::function<void()> mLook;
};

} // namespace

CClipWindowList::CClipWindowList(const SPaneInfo& info) : LPane(info) {
    if (QWidget* w = GetWidget()) {
        new GridEvents(this, w);
        // A macro added from a document's menu shows up without a word from it.
        new MacroCountWatch(w, [this] {
            // The number of cached pictures serves as the count last seen. A change that leaves
            // the count as it was, such as a move, goes unnoticed here, so the code that makes it
            // must call MacrosChanged itself.
            if (mPictures.size() != qn_editor::macroHotKeys().Count()) {
                const bool grew = mPictures.size() < qn_editor::macroHotKeys().Count();
                MacrosChanged();
                if (grew) {
                    // A new macro is taken to be the last one: when the list grows from 3 to 5,
                    // cell 5 is selected and scrolled into view. After a shrink, MakeTable has
                    // already settled the selection.
                    SelectCell(int(qn_editor::macroHotKeys().Count()));
                    ShowCell(mSelected);
                }
                BroadcastMessage(msg_MacroCountChanged);
            }
        });
    }
    MacrosChanged();
    if (!mPictures.empty()) mSelected = 1;
}

// Worked out afresh from the frame and the list at each call, so no stored shape can go stale
// after a resize or a change of the list.
MacroGridShape CClipWindowList::Shape() const {
    return MacroGridFor(GetFrame().width(), int(qn_editor::macroHotKeys().Count()));
}

int CClipWindowList::ScrollUnit(bool horizontal) const { return horizontal ? kMacroCellWidth : kMacroCellHeight; }

int CClipWindowList::ImageLength(bool horizontal) const {
    const MacroGridShape s = Shape();
    // Only whole cells count, so a frame 400 pixels wide has an image 3 * 110 = 330 pixels wide.
    return horizontal ? s.columns * kMacroCellWidth : s.rows * kMacroCellHeight;
}

int CClipWindowList::FrameLength(bool horizontal) const {
    return horizontal ? GetFrame().width() : GetFrame().height();
}

// mTop counts rows, not pixels, and the grid does not scroll sideways.
int CClipWindowList::ScrollPosition(bool horizontal) const { return horizontal ? 0 : mTop * kMacroCellHeight; }

void CClipWindowList::ScrollPinnedBy(int, int dv) {
    const int before = mTop;
    // Scrolls by whole rows: 250 pixels move it by 2 rows, and 90 pixels do not move it.
    mTop += dv / kMacroCellHeight;
    pinTop();
    if (mTop != before) Refresh();
}

void CClipWindowList::pinTop() {
    // A frame lower than one cell still counts as showing one row; otherwise the last row could be
    // scrolled out of view.
    const int visible = std::max(1, GetFrame().height() / kMacroCellHeight);
    // With 10 rows of which 3 are visible, mTop stays within 0 to 7; when all rows fit, it is 0.
    mTop = std::clamp(mTop, 0, std::max(0, Shape().rows - visible));
}

void CClipWindowList::ShowCell(int cell) {
    if (cell < 1) return;
    // Cells count from 1, hence the subtraction: in 3 columns, cell 7 is in row 2, the third row.
    const int row = (cell - 1) / std::max(1, Shape().columns);
    const int visible = std::max(1, GetFrame().height() / kMacroCellHeight);
    if (row < mTop) mTop = row;
    // Scrolls no further than needed: with 3 rows visible from row 1, showing row 5 sets mTop to
    // 3, which puts row 5 at the bottom.
    if (row >= mTop + visible) mTop = row - visible + 1;
    pinTop();
    Refresh();
    if (mImageChanged) mImageChanged();
}

// Zero clears the selection; a cell outside the list is refused with false and changes nothing.
// Selecting the current cell again succeeds without a message.
bool CClipWindowList::SelectCell(int cell) {
    if (cell < 0 || cell > int(qn_editor::macroHotKeys().Count())) return false;
    if (cell == mSelected) return true;
    mSelected = cell;
    Refresh();
    BroadcastMessage(cell ? msg_MacroSelected : msg_NoMacroSelected);
    return true;
}

// Gives the cell at a point of the grid, or 0 for none. With 3 columns and mTop 2, the point (250,
// 130) is column 2 in row 1 + 2 = 3, so cell 3 * 3 + 2 + 1 = 12.
int CClipWindowList::CellAt(int h, int v) const {
    const MacroGridShape s = Shape();
    // Tested before the divisions, which cut towards zero: -50 / 110 is 0 and would pass for the
    // first column.
    if (h < 0 || v < 0) return 0;
    const int col = h / kMacroCellWidth, row = v / kMacroCellHeight + mTop;
    // The strip to the right of the last whole column belongs to no cell; without this test it
    // would select the first macro of the next row.
    if (col >= s.columns) return 0;
    const int cell = row * s.columns + col + 1;
    return cell <= int(qn_editor::macroHotKeys().Count()) ? cell : 0;
}

void CClipWindowList::MakeTable() {
    const int keep = mSelected;
    // A selection past the end falls back to the first macro, or to none when the list is empty:
    // cell 5 with 4 macros left becomes 0 and then 1. The message goes out only when the number
    // really changed.
    if (keep > int(qn_editor::macroHotKeys().Count())) mSelected = 0;
    if (mSelected == 0 && qn_editor::macroHotKeys().Count() != 0) mSelected = 1;
    if (mSelected != keep) BroadcastMessage(mSelected ? msg_MacroSelected : msg_NoMacroSelected);
    pinTop();
    Refresh();
    // The constructor gets here before the window has set a listener, hence the test.
    if (mImageChanged) mImageChanged();
}

// Has to follow a change in the list's order or length. The pictures are kept by position, so
// after a move or a deletion the old ones would appear under other macros.
void CClipWindowList::MacrosChanged() {
    // A picture is drawn when its cell is first shown: a start with many
    // or large clips draws only the cells in view.
    mPictures.assign(qn_editor::macroHotKeys().Count(), std::nullopt);
    // Comes after the pictures are resized, so a listener that is told about the selection finds
    // them in step with the list.
    MakeTable();
}

// The reference points into mPictures and holds only until the next MacrosChanged or change of
// fonts. A cell outside the cache or the list gives a null image; both are tested because the list
// can change before the cache follows.
const QImage& CClipWindowList::CellPicture(int cell) {
    static const QImage none;
    if (cell < 1 || std::size_t(cell) > mPictures.size() || std::size_t(cell) > qn_editor::macroHotKeys().Count())
        return none;
    // Fonts made usable since the pictures were drawn draw them again.
    const auto& fontsGeneration = qn_model::hooks().fontsGeneration;
    // Without the hook the generation counts as 0. A new number empties the whole cache but keeps
    // its size, so each picture is drawn again when it is next asked for.
    if (const std::uint64_t fonts = fontsGeneration ? fontsGeneration() : 0; fonts != mPicturesFonts) {
        mPictures.assign(mPictures.size(), std::nullopt);
        mPicturesFonts = fonts;
    }
    std::optional<QImage>& picture = mPictures[std::size_t(cell - 1)];
    // No value means not drawn yet. A null image means that drawing was tried and gave nothing,
    // and it is kept so that a repaint does not try again.
    if (!picture) {
        const qn_editor::Macro& macro = qn_editor::macroHotKeys().At(unsigned(cell - 1));
        bool damaged = false;
        picture = MacroImage(macro, kCellPictureRate, &damaged);
        // Remembered by name, beyond the life of the pictures: drawing the same macro again after
        // MacrosChanged does not bring the alert back.
        if (damaged && !mDamagedTold.count(macro.name)) {
            mDamagedTold.insert(macro.name);
            mDamagedUntold.push_back(macro.name);
            // Told after the drawing, once for all the macros found with it.
            if (mDamagedUntold.size() == 1) {
                // The widget is the timer's context, so the call is dropped if the widget is gone
                // by then.
                if (QWidget* w = GetWidget())
                    QTimer::singleShot(0, w, [this] { TellDamagedMacros(); });
                else
                    TellDamagedMacros();
            }
        }
    }
    return *picture;
}

int CClipWindowList::DrawnPictures() const {
    // Counts the cells that were tried, including those whose image came out null.
    return int(std::count_if(mPictures.begin(), mPictures.end(), [](const auto& p) { return p.has_value(); }));
}

void CClipWindowList::TellDamagedMacros() {
    if (mDamagedUntold.empty()) return;
    std::string names;
    // The first name gets only its opening quote and later ones a comma before it, giving "A",
    // "B".
    for (const std::string& name : mDamagedUntold) names += (names.empty() ? "\"" : ", \"") + name + "\"";
    // Emptied before the alert appears: a macro found damaged while it is open then starts a new
    // list of size 1, which makes CellPicture schedule another alert.
    mDamagedUntold.clear();
    const std::string text =
        qn::fillStringListFormat(qn::stringListText(kMacroMessages, kMsgDamagedMacros), {qn::utf8ToMacRoman(names)});
    // The text goes in as an argument, not as the format, so a percent sign in a macro's name is
    // shown as it is.
    say_alert("%s", qn::macRomanToUtf8(text).c_str());
}

void CClipWindowList::DrawSelf(QPainter& p) {
    const QRect frame = GetFrame();
    p.fillRect(QRect(0, 0, frame.width(), frame.height()), Qt::white);
    const auto& list = qn_editor::macroHotKeys();
    // Catches a change the count watch has not seen yet, so that each cell drawn below has its
    // slot in the cache.
    if (mPictures.size() != list.Count()) MacrosChanged();
    const MacroGridShape s = Shape();
    QFont font = p.font();
    for (unsigned i = 0; i < list.Count(); ++i) {
        // The row is relative to the top one shown: with 3 columns and mTop 1, index 7 is drawn in
        // column 1, row 2 - 1 = 1. Rows scrolled off the top come out negative.
        const int col = int(i) % s.columns, row = int(i) / s.columns - mTop;
        const QRect cell(col * kMacroCellWidth, row * kMacroCellHeight, kMacroCellWidth, kMacroCellHeight);
        // Skipping a cell here also leaves its picture undrawn, since CellPicture draws on first
        // use.
        if (!cell.intersects(QRect(0, 0, frame.width(), frame.height()))) continue;
        // Of a cell of 110 x 100 the box keeps 102 x 72, and the 20 pixels freed below it hold the
        // name. The inset around it is where the selection bands go.
        const QRect box = cell.adjusted(kFrameInset, kFrameInset, -kFrameInset, -kFrameInset - 2 * kNameGap);
        p.setPen(QColor(0xC8, 0xC8, 0xC8));
        p.drawRect(box);
        const QRect area = box.adjusted(kPictureInset, kPictureInset, -kPictureInset, -kPictureInset);
        const QImage& pic = CellPicture(int(i) + 1);
        if (!pic.isNull() && area.width() > 0 && area.height() > 0) {
            // Pictures are shrunk to fit but never enlarged. The area is 86 x 56, so a picture of
            // 172 x 56 is drawn at 86 x 28.
            QSize size = pic.size();
            if (size.width() > area.width() || size.height() > area.height())
                size.scale(area.size(), Qt::KeepAspectRatio);
            // A picture reduced to fit keeps its thin lines (a fraction
            // bar, a radical's overbar) as grey instead of dropping them.
            p.setRenderHint(QPainter::SmoothPixmapTransform, size != pic.size());
            p.drawImage(QRect(area.left() + (area.width() - size.width()) / 2,
                              area.top() + (area.height() - size.height()) / 2, size.width(), size.height()),
                        pic);
        }
        font.setPixelSize(kHotKeyTextSize);
        p.setFont(font);
        p.setPen(Qt::darkGray);
        const std::string key = HotKeyLabel(list.At(i).key);
        if (!key.empty()) p.drawText(box.left() + kNameGap, box.bottom() - 3, QString::fromStdString(key));
        font.setPixelSize(kNameTextSize);
        p.setFont(font);
        p.setPen(Qt::black);
        const QFontMetrics fm(font);
        // The name is measured with the font just set, character by character, against 102 - 7 =
        // 95 pixels. FitMacroName does not count the ellipsis, and the text is then centred over
        // the full 110 pixels of the cell.
        const std::string name = FitMacroName(list.At(i).name, box.width() - 7, [&](const std::string& ch) {
            return fm.horizontalAdvance(QString::fromStdString(ch));
        });
        p.drawText(QRect(cell.left(), box.bottom() + 2, cell.width(), 2 * kNameGap), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromStdString(name));
        if (int(i) + 1 == mSelected) {
            const QColor hilite(0x30, 0x70, 0xD0);
            p.fillRect(QRect(cell.left(), cell.top(), cell.width(), kFrameInset), hilite);
            p.fillRect(QRect(cell.left(), cell.bottom() - kFrameInset + 1, cell.width(), kFrameInset), hilite);
            p.fillRect(QRect(cell.left(), cell.top(), kFrameInset, cell.height()), hilite);
            // QRect::right() is the last pixel inside, hence the + 1: in a cell from 0 to 109 the
            // band covers 106 to 109.
            p.fillRect(QRect(cell.right() - kFrameInset + 1, cell.top(), kFrameInset, cell.height()), hilite);
        }
    }
}

void CClipWindowList::ClickSelf(const SMouseDownEvent& e) {
    const int cell = CellAt(e.h, e.v);
    if (!cell) return; // a click after the last macro selects nothing
    SelectCell(cell);
    // SelectCell is silent for the cell already selected. This message makes the window show the
    // stored name and shortcut again even then, replacing what was typed into the fields.
    BroadcastMessage(msg_MacroSelected);
    // Sent last, because the window inserts whichever macro is selected when the message arrives.
    if (e.clickCount >= 2) BroadcastMessage(msg_MacroDoubleClicked);
}

bool CClipWindowList::ReceiveEquationDrop(const QMimeData& data) {
    if (!IsOwnEquationDrag(data)) return false;
    const QByteArray qnf = data.data(QString::fromStdString(MimeTypeForFlavor(fourCharCode("QNFM"))));
    // A drop without the equation's text, or one that cannot be made into a macro, leaves list and
    // selection as they were.
    if (qnf.isEmpty() || !AddMacroFromText(qnf.toStdString())) {
        Refresh();
        return false;
    }
    // Rebuilding at once brings the cache level with the list, so the count watch does not report
    // the same macro a second time.
    MacrosChanged();
    SelectCell(int(qn_editor::macroHotKeys().Count()));
    ShowCell(mSelected);
    BroadcastMessage(msg_MacroSelected);
    BroadcastMessage(msg_MacroCountChanged);
    return true;
}

void CClipWindowList::StartDrag() {
    if (mSelected < 1 || !GetWidget()) return;
    QMimeData* data = MakeMacroDragData(unsigned(mSelected - 1));
    // Null when the selected cell is no longer in the list.
    if (!data) return;
    auto* drag = new QDrag(GetWidget());
    // The drag takes ownership of the data, so nothing is deleted here.
    drag->setMimeData(data);
    const QImage& pic = CellPicture(mSelected);
    if (!pic.isNull()) drag->setPixmap(QPixmap::fromImage(pic));
    // Only copying is offered: the list keeps its macro wherever the drag ends.
    drag->exec(Qt::CopyAction);
}

// ---------------------------------------------------------------- window

CMathClipWindow::CMathClipWindow(const SWindowInfo& info, LCommander* super) : LWindow(info, super) {}

CMathClipWindow::~CMathClipWindow() {
    if (theWindow() == this) theWindow() = nullptr;
    // The two wheel hooks hold a pointer to this window and must not outlive it. They are set
    // after the scroller was found, so a window without a scroller has none to clear.
    if (mScroller) {
        wheelWindows().macroWindowBounds = nullptr;
        wheelWindows().scrollMacroList = nullptr;
    }
}

// Finds the panes and ties them together. A missing pane throws, except for the foot line, the
// rename button and the triangle, which the window can do without.
void CMathClipWindow::FinishCreateSelf() {
    LWindow::FinishCreateSelf();
    mGrid = ThrowIfNil(dynamic_cast<CClipWindowList*>(FindPaneByID(kGridPane)), "macro grid 6001 is missing");
    mScroller = ThrowIfNil(dynamic_cast<CPaletteScroller*>(FindPaneByID(kGridScrollerPane)),
                           "macro grid scroller 6002 is missing");
    mScroller->InstallView(mGrid);
    // Set before the MakeTable below, so that the scroller hears of the grid's first real table.
    mGrid->SetImageListener([this] { mScroller->SubImageChanged(); });
    // The wheel over the window scrolls the grid a row a step.
    wheelWindows().macroWindowBounds = [this] { return IsVisible() ? GetGlobalBounds() : QRect(); };
    wheelWindows().scrollMacroList = [this](int part) { mScroller->Scroll(short(part)); };
    mName = ThrowIfNil(dynamic_cast<LEditText*>(FindPaneByID(kNamePane)), "macro name field 3000 is missing");
    mShortcut = ThrowIfNil(dynamic_cast<LEditText*>(FindPaneByID(kShortcutPane)), "shortcut field 3001 is missing");
    mCount = ThrowIfNil(FindPaneByID(kCountPane), "macro count 3002 is missing");
    mFoot = FindPaneByID(kFootPane);
    // Kept because ShowHotKeyHint overwrites the line; ShowMacroInfo puts this text back.
    if (mFoot) mFootText = mFoot->GetDescriptor();
    mLeft = ThrowIfNil(FindPaneByID(PaneIDT(msg_MoveMacroLeft)), "button 'lEFt' is missing");
    mRight = ThrowIfNil(FindPaneByID(PaneIDT(msg_MoveMacroRight)), "button 'rGHt' is missing");
    mDelete = ThrowIfNil(FindPaneByID(PaneIDT(msg_DeleteMacro)), "button 'delL' is missing");
    mGrid->AddListener(this);
    for (LPane* p : {static_cast<LPane*>(mName), mLeft, mRight, mDelete, FindPaneByID(PaneIDT(msg_RenameMacro)),
                     FindPaneByID(kInfoTriangle)})
        if (auto* b = dynamic_cast<LBroadcaster*>(p)) b->AddListener(this);
    // Every pane below the grid keeps its distance from the window's bottom.
    const int gridBottom = mScroller->GetFrame().bottom();
    std::vector<LPane*> all;
    std::function<void(LView*)> collect = [&](LView* v) {
        for (LPane* p : v->GetSubPanes()) {
            all.push_back(p);
            if (auto* sub = dynamic_cast<LView*>(p)) collect(sub);
        }
    };
    collect(this);
    // Only panes directly in the window are recorded, since one nested in another view moves along
    // with that view.
    for (LPane* p : all)
        if (p != mGrid && p->GetSuperView() == this && p->GetFrame().top() > gridBottom)
            mBelow.push_back({p, p->GetFrame().left(), p->GetFrame().top()});
    // The height that the tops in mBelow belong to. LayoutPanes moves panes by the difference from
    // it, so it has to be set before the resize filter can call there.
    mLayoutHeight = ContentWidget() ? ContentWidget()->height() : 0;
    mLastWidth = ContentWidget() ? ContentWidget()->width() : 0;
    if (QWidget* content = ContentWidget())
        content->installEventFilter(new ResizeWatch(content, QEvent::Resize, [this] { LayoutPanes(); }));
    if (QWidget* top = GetWidget())
        top->installEventFilter(new ResizeWatch(top, QEvent::Move, [this] { rememberPlace(); }));
    mGrid->MakeTable();
    ShowMacroInfo();
    updateButtons();
    RefreshClipCount();
}

void CMathClipWindow::LayoutPanes() {
    QWidget* content = ContentWidget();
    // ResizeContentTo sets off another resize event that leads back here; mLaying makes that inner
    // call return at once.
    if (!content || mLaying || !mGrid) return;
    const QSize size = content->size();
    if (mLastWidth > 0 && size.width() != mLastWidth) {
        // From a width of 440, a drag to 500 is a change of 60, which snaps to 110 and gives 550;
        // a drag to 400 is -40, which snaps to 0 and returns to 440. The window never gets
        // narrower than one cell.
        const int want = std::max(kMacroCellWidth, mLastWidth + SnapMacroWidthChange(size.width() - mLastWidth));
        if (want != size.width()) {
            mLaying = true;
            ResizeContentTo(want, size.height());
            mLaying = false;
        }
    }
    // Read again, because the snap above may have changed the size.
    const int width = content->width(), height = content->height();
    mLastWidth = width;
    const int dy = height - mLayoutHeight;
    // The grid takes up the whole change of height: a window 50 pixels taller gives it 50 more and
    // moves the panes below down by 50. It keeps at least one row.
    const int gridHeight = std::max(kMacroCellHeight, mScroller->GetFrame().height() + dy);
    mScroller->ResizeFrameTo(width, gridHeight);
    mScroller->FrameResized();
    // The grid leaves the scroller's bar its room.
    mGrid->ResizeFrameTo(std::max(kMacroCellWidth, width - CPaletteScroller::kVerticalBarWidth), gridHeight);
    for (Below& b : mBelow) b.pane->PlaceInSuperFrameAt(b.left, b.top + dy);
    // The stored tops move together with mLayoutHeight. If only one of them were updated, the next
    // layout would shift the panes twice or not at all.
    for (Below& b : mBelow) b.top += dy;
    mLayoutHeight = height;
    // A new width can change the number of columns, and with it the rows and the scroll position.
    mGrid->MakeTable();
    if (IsVisible()) CEqPref::sMathClipWinLocation.bounds = rectOf(GetPlaceBounds());
}

void CMathClipWindow::showMoreInfo(bool open) {
    // Setting the triangle sends its message to ListenToMessage, which calls this method again
    // with the same value. That inner call finds the triangle already right and goes on to do the
    // work.
    if (auto* triangle = dynamic_cast<LControl*>(FindPaneByID(kInfoTriangle)))
        if ((triangle->GetValue() != 0) != open) triangle->SetValue(open ? 1 : 0); // reports back here
    CEqPref::sMathClipWinShowMoreInfo = open ? 1 : 0;
    // Also ends the outer call once the inner one, set off by the triangle, has opened or closed
    // the area.
    if (open == mInfoShown) return;
    if (mUnderInfo.empty()) {
        // Found once, while the area is open as laid out.
        int areaBottom = 0;
        for (PaneIDT id : kInfoPanes)
            if (LPane* p = FindPaneByID(id)) areaBottom = std::max(areaBottom, p->GetFrame().bottom());
        for (const Below& b : mBelow)
            if (b.top >= areaBottom) mUnderInfo.push_back(b.pane);
    }
    mInfoShown = open;
    for (PaneIDT id : kInfoPanes)
        if (LPane* p = FindPaneByID(id)) p->SetVisible(open);
    // The panes under the area move by its height; the grid keeps its size.
    const int dy = open ? kInfoHeight : -kInfoHeight;
    for (Below& b : mBelow)
        if (std::find(mUnderInfo.begin(), mUnderInfo.end(), b.pane) != mUnderInfo.end()) b.top += dy;
    // Raised by the same amount as the window, so that LayoutPanes sees no change: going from 400
    // to 466 with mLayoutHeight at 466 gives a difference of 0, and the grid is left alone.
    mLayoutHeight += dy;
    if (QWidget* content = ContentWidget()) ResizeContentTo(content->width(), content->height() + dy);
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout is done
    // directly as well. After an event that did arrive, this second pass finds nothing to move.
    LayoutPanes();
}

void CMathClipWindow::rememberPlace() {
    // Moves of the hidden window leave the saved place as it is.
    if (IsVisible()) CEqPref::sMathClipWinLocation.place = rectOf(GetPlaceBounds());
}

// The window lives until quit: closing it hides it.  The close box (the
// close command) also clears its shown flag; the quit keeps the flag, so the
// window comes back at the next start as it was.
void CMathClipWindow::DoClose() { Hide(); }

bool CMathClipWindow::ObeyCommand(CommandT command, void* ioParam) {
    if (command != cmd_Close) return LWindow::ObeyCommand(command, ioParam);
    Hide();
    CEqPref::sFloatWinState[kFloatMacroWindow] = 0;
    return true;
}

// A cell number from 1, not a list index, so callers subtract one; 0 means that nothing is
// selected.
int CMathClipWindow::SelectedMacro() const { return mGrid ? mGrid->SelectedCell() : 0; }

void CMathClipWindow::MacroHotKeyChanged(bool stored) {
    if (mGrid) mGrid->Refresh();
    ShowMacroInfo();
    // When no key was stored, the keyboard stays where it is and the user can try another key.
    if (!stored) return;
    // A stored hot key hands the keyboard back to the document window: the
    // next keys are the equation's, not another hot key.
    if (auto* w = dynamic_cast<CEqFrameWnd*>(LWindow::FrontRegularWindow())) w->Select();
    giveKeysBack();
}

void CMathClipWindow::ShowHotKeyHint(const std::string& hint) {
    if (mFoot) mFoot->SetDescriptor(hint);
}

void CMathClipWindow::ShowMacroInfo() {
    // Any hint about a key lasts only until the macro's details are shown again.
    if (mFoot) mFoot->SetDescriptor(mFootText);
    const int cell = SelectedMacro();
    const auto& list = qn_editor::macroHotKeys();
    if (cell < 1 || unsigned(cell) > list.Count()) {
        mName->SetDescriptor("");
        mShortcut->SetDescriptor("");
        return;
    }
    mName->SetDescriptor(list.At(unsigned(cell - 1)).name);
    mShortcut->SetDescriptor(HotKeyLabel(list.At(unsigned(cell - 1)).key));
}

void CMathClipWindow::RefreshClipCount() {
    mCount->SetDescriptor(MacroCountText(qn_editor::macroHotKeys().Count(), word(kWordMacro), word(kWordMacros)));
}

// A move needs a neighbour on that side: of 3 macros, the first can only go right and the last
// only left. With no selection all five panes are disabled.
void CMathClipWindow::updateButtons() {
    const int cell = SelectedMacro();
    const int count = int(qn_editor::macroHotKeys().Count());
    auto able = [](LPane* p, bool on) { on ? p->Enable() : p->Disable(); };
    able(mDelete, cell > 0);
    able(mLeft, cell > 1);
    able(mRight, cell > 0 && cell < count);
    able(mName, cell > 0);
    able(mShortcut, cell > 0);
}

// Without a document window in front this does nothing, and the keyboard stays where it is.
void CMathClipWindow::giveKeysBack() {
    if (auto* w = dynamic_cast<CEqFrameWnd*>(LWindow::FrontRegularWindow()))
        if (CEqView* v = w->GetView()) SwitchTarget(v);
}

// Inserts into the frontmost document window. The view is updated and given the keyboard whatever
// EMacro returns; false also covers the case of no document or no editor.
bool CMathClipWindow::InsertMacro(unsigned index) {
    auto* w = dynamic_cast<CEqFrameWnd*>(LWindow::FrontRegularWindow());
    if (!w) return false;
    CEqView* view = ThrowIfNil(w->GetView(), "document view 'EQVW' is missing");
    CEqEdit* e = w->GetEditor();
    if (!e) return false;
    e->ed_hide_caret();
    const bool ok = e->EMacro(long(index));
    view->UpdateAfterEdit();
    SwitchTarget(view);
    return ok;
}

// Changes only the list, after asking the user; false when the user cancels or the index is out of
// range. The caller has to rebuild the grid afterwards.
bool CMathClipWindow::DeleteMacro(unsigned index) {
    auto& list = qn_editor::macroHotKeys();
    if (index >= list.Count()) return false;
    if (CautionAlertToUser(kMacroMessages, kMsgDeleteMacro, kMacroCautionAlert) == kCancelButton) return false;
    list.Remove(index);
    return true;
}

// Rebuilds everything and selects the last macro; an empty list ends with no selection. The
// fields, buttons and count are refreshed explicitly because SelectCell sends no message when the
// selection stays the same.
void CMathClipWindow::UpdateRSAdd() {
    mGrid->MacrosChanged();
    mGrid->SelectCell(int(qn_editor::macroHotKeys().Count()));
    mGrid->ShowCell(mGrid->SelectedCell());
    ShowMacroInfo();
    updateButtons();
    RefreshClipCount();
}

void CMathClipWindow::ListenToMessage(MessageT message, void* ioParam) {
    // Read before anything changes: MacrosChanged below may move the selection, and the deletion
    // and the moves reckon from the old cell.
    const int cell = SelectedMacro();
    auto& list = qn_editor::macroHotKeys();
    switch (message) {
    case msg_NoMacroSelected:
    case msg_MacroSelected:
        ShowMacroInfo();
        updateButtons();
        RefreshClipCount();
        return;
    case msg_MacroCountChanged: RefreshClipCount(); return;
    // ioParam points to the triangle's new value; without it the area is closed.
    case MessageT(kInfoTriangle): showMoreInfo(ioParam && *static_cast<std::int32_t*>(ioParam) != 0); return;
    case msg_MacroDoubleClicked:
        if (cell > 0) InsertMacro(unsigned(cell - 1));
        return;
    case msg_RenameMacro: {
        if (cell < 1) return;
        // A refused name returns after its note and stays in the field to be corrected. An
        // unchanged name goes on like a successful one and gives the keyboard back.
        switch (RenameMacro(list, unsigned(cell - 1), mName->GetDescriptor())) {
        case RenameResult::Duplicate: NoteAlertToUser(kMacroMessages, kMsgMacroNameTaken); return;
        case RenameResult::Empty: NoteAlertToUser(kMacroMessages, kMsgNameEmpty); return;
        case RenameResult::Unusable: NoteAlertToUser(kMacroMessages, kMsgNameUnusable); return;
        default: break;
        }
        mGrid->Refresh();
        giveKeysBack();
        return;
    }
    case msg_DeleteMacro:
    case msg_MacroDropped: {
        if (cell < 1) return;
        const unsigned index = unsigned(cell - 1);
        // A dropped macro item must name the selected macro (drag data from
        // elsewhere names nothing here).
        if (message == msg_MacroDropped && (!ioParam || *static_cast<std::int32_t*>(ioParam) != std::int32_t(index)))
            return;
        const bool deleted = DeleteMacro(index);
        mGrid->MacrosChanged();
        // Selects the macro before the deleted one: removing cell 3 selects 2, and removing cell 1
        // selects the new first. When the only macro is removed, the minimum of 1 and 0 gives no
        // selection.
        if (deleted) mGrid->SelectCell(std::min<int>(cell > 1 ? cell - 1 : 1, int(list.Count())));
        ShowMacroInfo();
        updateButtons();
        RefreshClipCount();
        return;
    }
    case msg_MoveMacroLeft:
    case msg_MoveMacroRight: {
        if (cell < 1) return;
        const bool left = message == msg_MoveMacroLeft;
        // A macro already at that end of the list has nothing to change places with, and nothing
        // is redrawn.
        if (!MoveMacro(list, unsigned(cell - 1), left)) return;
        mGrid->MacrosChanged();
        // The selection follows the moved macro, cell 3 becoming 2 on a move left, so repeated
        // clicks carry the same macro along.
        mGrid->SelectCell(left ? cell - 1 : cell + 1);
        ShowMacroInfo();
        updateButtons();
        return;
    }
    default: return;
    }
}

std::vector<PaneClass> MacroWindowClasses() {
    return {
        {fourCharCode("NumT"), "CClipWindowList",
         [](const PaneSpec& s, BuildContext&) -> LPane* { return new CClipWindowList(s.Info()); }},
        {fourCharCode("sTAr"), "CMathClipWindow",
         [](const PaneSpec& s, BuildContext& c) -> LPane* {
             // A floating window that, alone of them, can be resized.
             SWindowInfo info = FloatingWindowInfo(s);
             info.resizable = true;
             return new CMathClipWindow(info, c.superCommander);
         }},
    };
}

// With make false this returns null until the window has been built. With make true it returns a
// window or throws, so callers can use the result untested.
CMathClipWindow* MacroWindow(bool make) {
    CMathClipWindow*& w = theWindow();
    if (!w && make) {
        LWindow* built = UReanimator::BuildWindow(kMacroWindowLayout, LCommander::GetTopCommander());
        w = dynamic_cast<CMathClipWindow*>(built);
        // A layout of another class is deleted before the throw. The stored pointer is still null
        // then, so a later call builds afresh.
        if (!w) {
            delete built;
            throw FrameworkError(err_NilPointer, "layout 2000 gives no macro window");
        }
    }
    return w;
}

bool ToggleMacroWindow(LCommander*) {
    CMathClipWindow* w = MacroWindow(true);
    if (w->IsVisible())
        w->Hide();
    else {
        w->Show();
        // Comes after Show so that the list is read again each time the window opens, with the
        // last macro selected.
        w->UpdateRSAdd();
    }
    // Takes the state from the window itself, so the saved flag matches what is really on the
    // screen.
    CEqPref::sFloatWinState[kFloatMacroWindow] = w->IsVisible() ? 1 : 0;
    return true;
}

bool MakeMacroWindowAtLaunch(LCommander*) {
    CMathClipWindow* w = MacroWindow(true);
    const WindowPlace& saved = CEqPref::sMathClipWinLocation;
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    // The bounds come first and the place second, so the MoveTo below has the last word on the
    // position.
    if (!isEmpty(saved.bounds))
        w->DoSetBounds(QRect(saved.bounds.left, saved.bounds.top, saved.bounds.right - saved.bounds.left,
                             saved.bounds.bottom - saved.bounds.top));
    // Never placed: clear of the floating windows made before it.
    QPoint at = isEmpty(saved.place) ? FirstFloatingWindowCorner(*w).value_or(screen.topLeft())
                                     : QPoint(saved.place.left, saved.place.top);
    // A saved place off every screen comes back inside it.
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() - kScreenMargin)));
    // On a screen of 1024 x 768 at the origin, a saved top of 2000 comes back as 767 - 50 = 717
    // and one of -30 as 0. The inner max keeps the upper limit from falling below the lower one,
    // which std::clamp requires.
    at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() - kScreenMargin)));
    w->MoveTo(at);
    // The window is built and placed in either case, but shown only if its flag says it was open.
    if (CEqPref::sFloatWinState[kFloatMacroWindow]) {
        w->Show();
        w->UpdateRSAdd();
    }
    return true;
}
