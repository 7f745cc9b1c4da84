#include "ui/PalettePopup.h"

#include "foundation/Keys.h"
#include "platform/framework/Events.h"
#include "ui/PaletteGeometry.h"
#include "ui/PalettePictures.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleHints>

#include <vector>

namespace qn_palette {

namespace {

// Frames: the pop-up's own in grey 34048, pressed and raised cells in grey
// 40192 and white.
const QColor kPopupFrame(0x85, 0x85, 0x85);
const QColor kPopupShade(0x9D, 0x9D, 0x9D);
const QColor kPopupLight(0xFF, 0xFF, 0xFF);

std::vector<PalettePopup*>& openPopups() {
    static std::vector<PalettePopup*> v;
    return v;
}

std::int64_t now() { return QDateTime::currentMSecsSinceEpoch(); }

// The label index a key chooses: '1'-'9' 0-8, '0' 9, 'a'-'z' 10-35; -1 else.
int labelIndexOfKey(int qtKey) {
    if (qtKey >= Qt::Key_1 && qtKey <= Qt::Key_9) return qtKey - Qt::Key_1;
    if (qtKey == Qt::Key_0) return 9;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 10 + (qtKey - Qt::Key_A);
    return -1;
}

void drawLabel(QPainter& p, const QRect& box, char key, bool second) {
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.fillRect(box, Qt::white);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, QString(QChar(key)));
    if (second) {
        // The second label set: a small Shift arrow left of the label.
        const QRect mark(box.left() - 9, box.top() + 1, 8, box.height() - 2);
        p.fillRect(mark, Qt::white);
        QPolygon arrow;
        arrow << QPoint(mark.center().x(), mark.top()) << QPoint(mark.right(), mark.center().y())
              << QPoint(mark.left(), mark.center().y());
        p.setBrush(Qt::black);
        p.drawPolygon(arrow);
        p.drawRect(QRect(mark.center().x() - 1, mark.center().y(), 2, mark.bottom() - mark.center().y()));
    }
}

} // namespace

PalettePopup::PalettePopup(int palette, bool keyboard, std::function<std::optional<int>(QPoint)> topButtonAt,
                           int current, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), mPalette(palette), mKeyboard(keyboard),
      mTopButtonAt(std::move(topButtonAt)), mButton(current) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    const Grid g = PaletteGrid(palette);
    setFixedSize(GridWidth(g), GridHeight(g) + kTearOffStrip);
    setObjectName(QStringLiteral("palettePopup%1").arg(palette));
}

PalettePopup* PalettePopup::Current() { return openPopups().empty() ? nullptr : openPopups().back(); }

QPoint PalettePopup::CellCentre(int cell) const {
    const CellBox b = CellOrigin(mPalette, cell);
    return QPoint(b.left + kCellPitch / 2, b.top + kCellPitch / 2);
}

std::optional<int> PalettePopup::cellAt(QPoint local) const { return CellAt(mPalette, local.x(), local.y()); }

bool PalettePopup::inStrip(QPoint local) const {
    return local.y() >= height() - kTearOffStrip && local.y() < height() && local.x() >= 0 && local.x() < width();
}

PopupOutcome PalettePopup::Run(QPoint global) {
    move(global);
    mOpenedAt = now();
    openPopups().push_back(this);
    QEventLoop loop;
    mQuit = [&loop] { loop.quit(); };
    show();
    raise();
    activateWindow();
    setFocus();
    if (!mDone && isVisible()) loop.exec();
    mQuit = nullptr;
    openPopups().erase(std::remove(openPopups().begin(), openPopups().end(), this), openPopups().end());
    if (mOutline) {
        delete mOutline;
        mOutline = nullptr;
    }
    return mOutcome;
}

void PalettePopup::finish() {
    if (mDone) return;
    mDone = true;
    hide();
    if (mQuit) mQuit();
}

void PalettePopup::hideEvent(QHideEvent*) {
    // Closed from outside (a click elsewhere, the window system): nothing chosen.
    if (!mDone) {
        mDone = true;
        if (mQuit) mQuit();
    }
}

void PalettePopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const PalettePictureSet& set = PalettePictureSet::ForRatio(devicePixelRatioF());
    p.drawImage(QPoint(0, 0), set.Popup(mPalette));
    p.setPen(kPopupFrame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (mHighlight) {
        const CellBox b = CellOrigin(mPalette, *mHighlight);
        const QRect r(b.left, b.top, kCellPitch - 1, kCellPitch - 1);
        const bool pressed = QApplication::mouseButtons() & Qt::LeftButton;
        p.setPen(pressed ? kPopupShade : kPopupLight);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pressed ? kPopupLight : kPopupShade);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(QColor(0x30, 0x60, 0xC0));
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
    if (mKeyboard) {
        const int count = ItemCount(mPalette);
        for (int i = 0; i < count; ++i) {
            const CellBox b = CellOrigin(mPalette, i);
            drawLabel(p, QRect(b.left + 19, b.top + 19, 10, 10), LabelKey(i), i >= kLabelsPerSet);
        }
    }
}

void PalettePopup::mousePressEvent(QMouseEvent* e) {
    const QPoint local = e->position().toPoint();
    if (!rect().contains(local)) {
        // A press outside: the pop-up closes without a choice (a press on a
        // top button of the row opens that button afterwards).
        mOutcome.switchTo = mTopButtonAt ? mTopButtonAt(e->globalPosition().toPoint()) : std::nullopt;
        if (mOutcome.switchTo && *mOutcome.switchTo == mButton) mOutcome.switchTo.reset();
        finish();
        return;
    }
    mSticky = false;
    mPressedInside = true;
    mTearing = inStrip(local);
    mHighlight = cellAt(local);
    update();
}

void PalettePopup::mouseMoveEvent(QMouseEvent* e) {
    const QPoint local = e->position().toPoint();
    const QPoint global = e->globalPosition().toPoint();
    if (mTearing && (e->buttons() & Qt::LeftButton)) {
        // Dragging out of the strip: an outline of the palette follows the mouse.
        if (!rect().contains(local)) {
            if (!mOutline) {
                mOutline = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
                mOutline->setAttribute(Qt::WA_TransparentForMouseEvents);
                mOutline->setStyleSheet(QStringLiteral("border: 1px dashed black; background: transparent;"));
                mOutline->setWindowOpacity(0.6);
                mOutline->resize(size());
            }
            mOutline->move(global - QPoint(width() / 2, height() - kTearOffStrip / 2));
            mOutline->show();
        } else if (mOutline) {
            mOutline->hide();
        }
        return;
    }
    std::optional<int> cell = cellAt(local);
    if (cell != mHighlight) {
        mHighlight = cell;
        update();
    }
    if (!rect().contains(local) && mTopButtonAt) {
        std::optional<int> b = mTopButtonAt(global);
        if (b && *b != mButton) {
            mOutcome.switchTo = b;
            finish();
        }
    }
}

void PalettePopup::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint local = e->position().toPoint();
    if (mTearing) {
        mTearing = false;
        if (!rect().contains(local)) {
            const QPoint global = e->globalPosition().toPoint();
            const Grid g = PaletteGrid(mPalette);
            mOutcome.tearOffAt = QRect(global - QPoint(width() / 2, height() - kTearOffStrip / 2),
                                       QSize(GridWidth(g), GridHeight(g)));
            finish();
        }
        return;
    }
    std::optional<int> cell = cellAt(local);
    if (cell) {
        mOutcome.cell = cell;
        mOutcome.modifiers = ModifiersFromQt(unsigned(e->modifiers()));
        finish();
        return;
    }
    // A quick click on the top button leaves the pop-up open; the next click chooses.
    const std::int64_t interval = QApplication::styleHints()->mouseDoubleClickInterval();
    const std::uint64_t released = e->timestamp();
    const bool quick = mPressTime && released >= mPressTime ? std::int64_t(released - mPressTime) <= interval
                                                             : now() - mOpenedAt <= interval;
    mPressTime = 0;
    if (!mPressedInside && quick) {
        mSticky = true;
        return;
    }
    if (!rect().contains(local) || mPressedInside) finish();
}

void PalettePopup::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Escape) {
        finish();
        return;
    }
    const std::uint16_t mods = ModifiersFromQt(unsigned(e->modifiers()));
    const int count = ItemCount(mPalette);
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        if (mHighlight) {
            mOutcome.cell = mHighlight;
            mOutcome.modifiers = mods;
            finish();
        }
        return;
    }
    const Grid g = PaletteGrid(mPalette);
    int step = 0;
    switch (key) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -g.columns; break;
    case Qt::Key_Down: step = g.columns; break;
    default: break;
    }
    if (step) {
        int next = mHighlight ? *mHighlight + step : 0;
        if (next >= 0 && next < count) mHighlight = next;
        update();
        return;
    }
    const int index = labelIndexOfKey(key);
    if (index >= 0) {
        // Shift reaches the cells after the 36th.
        const int cell = index + ((mods & kShiftKeyBit) ? kLabelsPerSet : 0);
        if (cell < count) {
            mHighlight = cell;
            mOutcome.cell = cell;
            mOutcome.modifiers = std::uint16_t(mods & ~kShiftKeyBit);
        }
        finish();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace qn_palette
