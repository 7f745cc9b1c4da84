#include "ui/ColorListBox.h"

#include "foundation/TextConvert.h"
#include "platform/framework/URegistrar.h"
#include "platform/framework/UScrap.h"
#include "ui/ColourValues.h"

#include <QColor>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QIcon>
#include <QLinearGradient>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The row picture: the swatch, a gap, the format mark.
constexpr int kSwatch = 12, kMarkGap = 3, kMarkWidth = 9;
constexpr int kPictureWidth = kSwatch + kMarkGap + kMarkWidth;

QColor screenColour(const COLOR_UNIT& c) { return QColor::fromRgb(c.rgb[0] >> 8, c.rgb[1] >> 8, c.rgb[2] >> 8); }

// Bars of the given colours side by side over the mark's place.
void bars(QPainter& p, std::initializer_list<QColor> colours) {
    const int n = int(colours.size());
    int i = 0;
    for (const QColor& c : colours) {
        const int x0 = kSwatch + kMarkGap + i * kMarkWidth / n;
        const int x1 = kSwatch + kMarkGap + (i + 1) * kMarkWidth / n;
        p.fillRect(x0, 2, std::max(x1 - x0, 1), kSwatch - 4, c);
        ++i;
    }
}

QString colourItemMime() { return QString::fromStdString(MimeTypeForFlavor(qn_fourcc("clri"))); }

// Keeps every row within the list's visible width: a name too long for it
// ends in an ellipsis inside the list instead of running under its edge (and
// the list never scrolls sideways to show the rest).
class FittedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        if (const int width = visibleWidth(option); width > 0) hint.setWidth(std::min(hint.width(), width));
        return hint;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem fitted(option);
        if (const int width = visibleWidth(option); width > 0)
            fitted.rect.setRight(std::min(fitted.rect.right(), width - 1));
        QStyledItemDelegate::paint(painter, fitted, index);
    }

private:
    static int visibleWidth(const QStyleOptionViewItem& option) {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        return view ? view->viewport()->width() : 0;
    }
};

// Takes colour items dragged over and dropped on the list's rows, tells
// when the list gets the keyboard and when its chosen row is clicked again,
// and lets a click below the last row change nothing (the chosen row stays
// chosen).
class DropWatcher : public QObject {
public:
    DropWatcher(CColorListBox& list, QObject* parent) : QObject(parent), mList(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn: mList.BeTarget(); return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* list = qobject_cast<QListWidget*>(mList.GetWidget());
            const auto* e = static_cast<QMouseEvent*>(event);
            if (!list || watched != list->viewport()) return false;
            const QModelIndex at = list->indexAt(e->position().toPoint());
            if (!at.isValid()) return true;
            // A click on the row already chosen changes no value, yet tells
            // the window as any click does: what it can do with that colour
            // may have changed since (the other list's colour edited).
            if (event->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton &&
                at.row() == mList.GetValue())
                mList.BroadcastValueMessage();
            return false;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            if (!e->mimeData() || !CColorListBox::ItemIsAcceptable(*e->mimeData())) return false;
            e->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            if (!e->mimeData() || !mList.ReceiveDragItem(*e->mimeData())) return false;
            e->acceptProposedAction();
            if (auto* w = qobject_cast<QWidget*>(watched)) w->update();
            return true;
        }
        default: return QObject::eventFilter(watched, event);
        }
    }

private:
    CColorListBox& mList;
};

} // namespace

QImage ColourRowPicture(const COLOR_UNIT& c) {
    QImage image(kPictureWidth, kSwatch, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(0, 0, kSwatch, kSwatch, screenColour(c));
    p.setPen(Qt::black);
    p.drawRect(0, 0, kSwatch - 1, kSwatch - 1);
    if (c.kind == kSpotColour) {
        // A spot colour: a dot in the swatch, dark or light against it.
        p.setPen(Qt::NoPen);
        p.setBrush(screenColour(c).lightness() > 127 ? Qt::black : Qt::white);
        p.drawEllipse(QPoint(kSwatch / 2, kSwatch / 2), 2, 2);
    }
    switch (c.model) {
    case kFormatRGB:
    case kFormatWeb: bars(p, {Qt::red, Qt::green, Qt::blue}); break;
    case kFormatCMYK: bars(p, {Qt::cyan, Qt::magenta, Qt::yellow, Qt::black}); break;
    case kFormatGray: {
        QLinearGradient ramp(kSwatch + kMarkGap, 0, kPictureWidth, 0);
        ramp.setColorAt(0, Qt::white);
        ramp.setColorAt(1, Qt::black);
        p.fillRect(kSwatch + kMarkGap, 2, kMarkWidth, kSwatch - 4, ramp);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(kSwatch + kMarkGap, 2, kMarkWidth - 1, kSwatch - 5);
        break;
    }
    default: break;
    }
    return image;
}

CColorListBox::CColorListBox(const SPaneInfo& info, MessageT message, MessageT doubleClickMessage)
    : LListBox(info, message, doubleClickMessage, {}) {
    if (auto* list = qobject_cast<QListWidget*>(GetWidget())) {
        list->setIconSize(QSize(kPictureWidth, kSwatch));
        list->setTextElideMode(Qt::ElideRight);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setResizeMode(QListView::Adjust);
        // Every row is one line of the list's font beside a swatch of one
        // size, and spans the list's width: the first row is measured for all.
        list->setUniformItemSizes(true);
        list->setItemDelegate(new FittedRowDelegate(list));
        list->setAcceptDrops(true);
        list->viewport()->setAcceptDrops(true);
        auto* watcher = new DropWatcher(*this, list);
        list->viewport()->installEventFilter(watcher);
        list->installEventFilter(watcher);
    }
}

void CColorListBox::BeTarget() {
    if (mKind == kApplicationColours) BroadcastMessage(msg_ApplicationListTarget, this);
    if (mKind == kDocumentColours) BroadcastMessage(msg_DocumentListTarget, this);
}

bool CColorListBox::ItemIsAcceptable(const QMimeData& data) { return data.hasFormat(colourItemMime()); }

bool CColorListBox::ReceiveDragItem(const QMimeData& data) {
    if (!ItemIsAcceptable(data)) return false;
    // What a colour item holds is no colour of ours: it is read, bounded, and set aside.
    const QByteArray item = data.data(colourItemMime()).left(qsizetype(kColourItemBytes));
    (void)item;
    return true;
}

int CColorListBox::setColorListSort(int kind) {
    mKind = kind >= 3 || kind < 0 ? kNoColourList : kind;
    return mKind;
}

void CColorListBox::refreshColorList() {
    std::vector<std::string> names;
    std::vector<COLOR_UNIT> colours;
    for (unsigned i = 0; mTable && i < mTable->getUsedCount(); ++i) {
        COLOR_UNIT c{};
        if (mTable->getByIndex(i, &c) != 0) break;
        names.push_back(
            qn::macRomanToUtf8(std::string(reinterpret_cast<const char*>(c.name + 1), std::min<int>(c.name[0], 63))));
        colours.push_back(c);
    }
    const int selected = GetValue();
    SetRows(names);
    mRows = int(names.size());
    if (auto* list = qobject_cast<QListWidget*>(GetWidget()))
        for (int i = 0; i < mRows; ++i)
            if (QListWidgetItem* it = list->item(i)) {
                it->setIcon(QIcon(QPixmap::fromImage(ColourRowPicture(colours[std::size_t(i)]))));
                // A name too long for the list ends in an ellipsis there:
                // pointing at the row shows it whole.
                it->setToolTip(QString::fromStdString(names[std::size_t(i)]));
            }
    if (selected >= 0 && selected < mRows) selectRow(selected);
}

bool CColorListBox::getSelectedColor(COLOR_UNIT* out) const {
    if (!out) return false;
    if (!mTable) {
        *out = COLOR_UNIT{};
        return false;
    }
    int row = GetValue();
    if (row < 0 || row >= int(mTable->getUsedCount())) row = 0;
    return mTable->getByIndex(unsigned(row), out) == 0;
}

void CColorListBox::setCurrentColor(std::uint32_t uid) {
    if (!mTable) return;
    COLOR_UNIT c;
    const int index = mTable->getByUID(uid, &c);
    if (index >= 0) selectRow(index);
}

void CColorListBox::selectRow(int row) {
    if (row < 0 || row >= CountRows()) return;
    SetValue(row);
    if (auto* list = qobject_cast<QListWidget*>(GetWidget()))
        if (QListWidgetItem* it = list->item(row)) list->scrollToItem(it);
}

PaneClass ColorListBoxClass() {
    return {qn_fourcc("OCLB"), "CColorListBox", [](const PaneSpec& s, BuildContext&) -> LPane* {
                return new CColorListBox(s.Info(), MessageT(s.Int("msg", s.paneID, INT32_MIN, INT32_MAX)),
                                         MessageT(s.Int("dbl", 0, INT32_MIN, INT32_MAX)));
            }};
}
