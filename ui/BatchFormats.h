#pragma once
// The batch dialog's pop-up menus and what their items stand for: the read
// format (which files are converted) and the output format.  The output
// items after "Same Format" are the batch choices of the file-format table.
#include <cstdint>
#include <string>
#include <vector>

namespace qn::ui {

// Item numbers of the read-format pop-up.
enum ReadFormatItem : int {
    kReadAll = 1,
    kReadQnf = 2,
    kReadPictures = 4,
    kReadEpsPdf = 5,
    kReadMathMLSvg = 7,
    kReadTeX = 8,
    kReadAsciiMath = 9,
    kReadSpeech = 10,
    kReadWord = 12,
};
// The output-format pop-up's own first item, and the first format's.
enum SaveFormatItem : int {
    kSaveSameFormat = 1,
    kSaveQnf = 2,
};

// The read filter of an item (dividers and unknown items: all readable files).
int32_t ReadFilterForItem(int item);
// The output pop-up's items from item 2 on, "-" for a divider.
std::vector<std::string> SaveFormatItems();
// The output item of a type (with its colour choice for a format drawn in
// colour or grey); 0 when the pop-up has none.
int SaveItemFor(uint32_t type, bool colour = true);
// The file type of an output item; keepColour is written for the formats
// drawn in colour or grey only, sameFormat is set for item 1 and cleared
// otherwise.
uint32_t SaveTypeForItem(int item, bool& keepColour, bool& sameFormat);

} // namespace qn::ui
