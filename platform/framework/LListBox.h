#pragma once
// A list box: rows of text, one selected (value = selected row from 0, -1
// for none).  A double click broadcasts the double-click message.
#include "platform/framework/LControl.h"

#include <string>
#include <vector>

class LListBox : public LControl {
public:
    LListBox(const SPaneInfo& info, MessageT message, MessageT doubleClickMessage,
             const std::vector<std::string>& rows);

    int CountRows() const;
    void SetRows(const std::vector<std::string>& rows);
    void AddRow(const std::string& utf8, int atRow = -1);
    void RemoveRow(int row);
    std::string GetRowText(int row) const;
    void SetRowText(int row, const std::string& utf8);
    MessageT GetDoubleClickMessage() const { return mDoubleClick; }
    // Behaves as a double click on the selected row.
    void SimulateDoubleClick();

protected:
    void ShowValue() override;

private:
    MessageT mDoubleClick;
};
