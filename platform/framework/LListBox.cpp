/*
 * Shows rows of text in a QListWidget and keeps the selected row as the control's value. A click
 * travels from Qt's selection signal through selectedRow to ValueChangedByUser; changes from code
 * go the other way, through SetValue and ShowValue. Adding, removing or replacing rows also sets
 * the maximum value to the last row, -1 for an empty list. These edits run with the widget's
 * signals blocked, so Qt's own moves of the selection do not count as choices by the user.
 */
#include "platform/framework/LListBox.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace {
QListWidget* list(const LPane* p) { return static_cast<QListWidget*>(p->GetWidget()); }

// The row the user sees selected, or -1.  Qt's current row is not it: the
// keyboard focus arriving in a list with nothing selected makes the first row
// current without selecting it.
int selectedRow(const QListWidget* w) {
    const QList<QListWidgetItem*> items = w->selectedItems();
    return items.isEmpty() ? -1 : w->row(items.front());
}
} // namespace

LListBox::LListBox(const SPaneInfo& info, MessageT message, MessageT doubleClickMessage,
                   const std::vector<std::string>& rows)
    : LControl(info, new QListWidget, message, -1, -1, std::int32_t(rows.size()) - 1),
      mDoubleClick(doubleClickMessage) {
    for (const auto& r : rows) list(this)->addItem(QString::fromStdString(r));
    QObject::connect(list(this), &QListWidget::itemSelectionChanged,
                     [this] { ValueChangedByUser(selectedRow(list(this))); });
    QObject::connect(list(this), &QListWidget::itemDoubleClicked, [this] { SimulateDoubleClick(); });
}

int LListBox::CountRows() const { return list(this)->count(); }

void LListBox::SetRows(const std::vector<std::string>& rows) {
    {
        QSignalBlocker block(list(this));
        list(this)->clear();
        for (const auto& r : rows) list(this)->addItem(QString::fromStdString(r));
    }
    SetMaxValue(std::int32_t(rows.size()) - 1);
    SetValue(-1);
    ShowValue();
}

void LListBox::AddRow(const std::string& utf8, int atRow) {
    {
        QSignalBlocker block(list(this));
        if (atRow < 0 || atRow > CountRows()) atRow = CountRows();
        list(this)->insertItem(atRow, QString::fromStdString(utf8));
    }
    SetMaxValue(CountRows() - 1);
    ShowValue();
}

void LListBox::RemoveRow(int row) {
    if (row < 0 || row >= CountRows()) return;
    {
        QSignalBlocker block(list(this));
        // takeItem hands the item over to the caller, so it is deleted here.
        delete list(this)->takeItem(row);
    }
    // The value follows the row it stood for: with row 3 selected, removing row 1 gives 2,
    // removing row 3 gives -1 and removing row 4 leaves 3.
    int sel = GetValue();
    SetMaxValue(CountRows() - 1);
    if (sel == row)
        SetValue(-1);
    else if (sel > row)
        SetValue(sel - 1);
    ShowValue();
}

std::string LListBox::GetRowText(int row) const {
    QListWidgetItem* it = list(this)->item(row);
    return it ? it->text().toStdString() : std::string();
}

void LListBox::SetRowText(int row, const std::string& utf8) {
    if (QListWidgetItem* it = list(this)->item(row)) it->setText(QString::fromStdString(utf8));
}

void LListBox::SimulateDoubleClick() {
    if (mDoubleClick != msg_Nothing && GetValue() >= 0) {
        std::int32_t v = GetValue();
        BroadcastMessage(mDoubleClick, &v);
    }
}

void LListBox::ShowValue() {
    // Without the block, a value set from code would come back through itemSelectionChanged as the
    // user's choice.
    QSignalBlocker block(list(this));
    list(this)->setCurrentRow(GetValue());
}
