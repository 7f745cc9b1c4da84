/*
 * Builds three controls from layout entries and links them to Qt's drag and drop. The bevel button
 * and the colour pane each put a DropArea on their widget; it asks the pane's static test whether
 * the dragged data has the right format, then hands a drop to the pane's receiver. The button's
 * receiver broadcasts the item's number, while the colour pane's only reports whether there was
 * data. The text button takes no drops: its value decides the face of its title.
 */
#include "document/CustomButtons.h"

#include "platform/framework/UScrap.h"

#include <QColor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFont>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

#include <cstring>
#include <functional>

namespace {

// The size of a dropped macro item: one 32-bit number.
constexpr qsizetype kMacroItemSize = 4;

// Both the test and the reading of a drop go through this, so they look for the same format name.
QString mimeOf(FourCharCode flavor) { return QString::fromStdString(MimeTypeForFlavor(flavor)); }

// Lets a widget take drops of the flavour its pane accepts.
class DropArea : public QObject {
public:
    // The widget becomes the parent and deletes this object with itself, so callers keep no
    // pointer. The receiver may hold a pointer to its pane, which must then live as long as drops
    // can arrive.
    DropArea(QWidget* widget, std::function<bool(const QMimeData&)> accepts,
             std::function<bool(const QMimeData&)> receive)
        : QObject(widget), mAccepts(std::move(accepts)), mReceive(std::move(receive)) {
        // Without this Qt sends the widget no drag or drop events, and the filter would have
        // nothing to handle.
        widget->setAcceptDrops(true);
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter: {
            auto* e = static_cast<QDragEnterEvent*>(event);
            if (e->mimeData() && mAccepts(*e->mimeData())) e->acceptProposedAction();
            // The event ends here even when refused; a refusal shows only in the proposed action
            // not being accepted.
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            // The format is tested again before the receiver runs, and the action is accepted only
            // when the receiver reports success.
            if (e->mimeData() && mAccepts(*e->mimeData()) && mReceive(*e->mimeData())) e->acceptProposedAction();
            return true;
        }
        default: return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<bool(const QMimeData&)> mAccepts;
    std::function<bool(const QMimeData&)> mReceive;
};

} // namespace

// ---------------------------------------------------------------- text button

CTextButton::CTextButton(const SPaneInfo& info, MessageT message, const std::string& title, std::uint16_t faceMask)
    : LButton(info, message, 0, title, true), mFaceMask(faceMask) {
    // A virtual call from the base constructor cannot reach this class's override, so the face is
    // first applied here, once mFaceMask is set.
    ShowValue();
}

std::uint16_t CTextButton::CurrentFace() const { return GetValue() ? mFaceMask : std::uint16_t(0); }

void CTextButton::ClickSelf(const SMouseDownEvent&) { BroadcastMessage(GetValueMessage(), nullptr); }

void CTextButton::ShowValue() {
    LButton::ShowValue();
    QWidget* w = GetWidget();
    if (!w) return;
    QFont f = w->font();
    const std::uint16_t face = CurrentFace();
    // Each flag is set or cleared, so a button turned off loses its extra face. A mask of 5 gives
    // bold (1) and underline (4) without italic (2).
    f.setBold(face & kFaceBold);
    f.setItalic(face & kFaceItalic);
    f.setUnderline(face & kFaceUnderline);
    w->setFont(f);
}

// ---------------------------------------------------------------- bevel button

CBevelButton::CBevelButton(const SPaneInfo& info, MessageT message, int pictureID, const std::string& title)
    : LButton(info, message, pictureID, title, false) {
    if (QWidget* w = GetWidget())
        new DropArea(w, &CBevelButton::ItemIsAcceptable, [this](const QMimeData& d) { return ReceiveDragItem(d); });
}

bool CBevelButton::ItemIsAcceptable(const QMimeData& data) { return data.hasFormat(mimeOf(qn_fourcc("qncp"))); }

bool CBevelButton::ReceiveDragItem(const QMimeData& data) {
    if (QWidget* w = GetWidget()) w->update();
    const QByteArray bytes = data.data(mimeOf(qn_fourcc("qncp")));
    // A wrong length, including the empty data of a missing format, is refused before the copy, so
    // exactly four bytes are read.
    if (bytes.size() != kMacroItemSize) return false;
    std::int32_t item = 0;
    std::memcpy(&item, bytes.constData(), sizeof item);
    // The pointer is to a local variable: a listener that needs the number later must copy it
    // during the broadcast.
    BroadcastMessage(msg_MacroDropped, &item);
    return true;
}

// ---------------------------------------------------------------- colour pane

CColorPane::CColorPane(const SPaneInfo& info) : LPane(info) {
    if (QWidget* w = GetWidget())
        new DropArea(w, &CColorPane::ItemIsAcceptable, [this](const QMimeData& d) { return ReceiveDragItem(d); });
}

bool CColorPane::ItemIsAcceptable(const QMimeData& data) { return data.hasFormat(mimeOf(qn_fourcc("clri"))); }

bool CColorPane::ReceiveDragItem(const QMimeData& data) { return !data.data(mimeOf(qn_fourcc("clri"))).isEmpty(); }

void CColorPane::SetSwatch(bool shown, int red, int green, int blue) {
    // No colour is kept as an invalid QColor, which is also what mColour starts as. Only
    // mSwatchSet lets a first call with no colour through, so that the frame gets painted.
    const QColor colour = shown ? QColor(red, green, blue) : QColor();
    // The colour window sets its swatch on every idle pass: the same swatch
    // is not painted again.
    if (mSwatchSet && colour == mColour) return;
    mSwatchSet = true;
    mColour = colour;
    if (QWidget* w = GetWidget()) w->update();
}

void CColorPane::DrawSelf(QPainter& painter) {
    const QWidget* w = GetWidget();
    if (!mSwatchSet || !w) return;
    const QRect all = w->rect();
    if (mColour.isValid()) painter.fillRect(all, mColour);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height; for a widget 20
    // wide, a rectangle of 19 keeps the right edge in column 19.
    painter.drawRect(all.adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------- creators

LPane* MakeTextButton(const PaneSpec& s, BuildContext&) {
    // The pane's own number is passed as the fallback for the message, and bold as the fallback
    // for the face mask.
    return new CTextButton(s.Info(), MessageT(s.Int("msg", s.paneID, INT32_MIN, INT32_MAX)), s.Text("title"),
                           std::uint16_t(s.Int("facemask", kFaceBold, 0, 0x7F)));
}

LPane* MakeBevelButton(const PaneSpec& s, BuildContext&) {
    return new CBevelButton(s.Info(), MessageT(s.Int("msg", s.paneID, INT32_MIN, INT32_MAX)),
                            int(s.Int("pict", 0, 0, 32767)), s.Text("title"));
}

LPane* MakeColorPane(const PaneSpec& s, BuildContext&) { return new CColorPane(s.Info()); }
