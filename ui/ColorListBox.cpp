#include "ui/ColorListBox.h"

#include "foundation/TextConvert.h"
#include "platform/framework/URegistrar.h"

#include <QColor>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

#include <climits>
#include <string>
#include <vector>

namespace {

constexpr int kSwatch = 12;

QIcon swatch(const COLOR_UNIT& c) {
    QPixmap p(kSwatch, kSwatch);
    p.fill(QColor::fromRgb(c.rgb[0] >> 8, c.rgb[1] >> 8, c.rgb[2] >> 8));
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, kSwatch - 1, kSwatch - 1);
    return QIcon(p);
}

} // namespace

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
            if (QListWidgetItem* it = list->item(i)) it->setIcon(swatch(colours[std::size_t(i)]));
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

void RegisterColorListBoxClass() {
    URegistrar::RegisterClass(qn_fourcc("OCLB"), [](const PaneSpec& s, BuildContext&) -> LPane* {
        return new CColorListBox(s.Info(), MessageT(s.Int("msg", s.paneID, INT32_MIN, INT32_MAX)),
                                 MessageT(s.Int("dbl", 0, INT32_MIN, INT32_MAX)), {});
    });
}
