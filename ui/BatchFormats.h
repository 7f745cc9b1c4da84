#pragma once
// The batch dialog's pop-up menus and what their items stand for: the read
// format (which files are converted) and the output format.
#include <cstdint>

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
// Item numbers of the output-format pop-up.
enum SaveFormatItem : int {
    kSaveSameFormat = 1,
    kSaveQnf = 2,
    kSavePictColour = 4,
    kSavePictGrey = 5,
    kSaveEpsGrey = 6,
    kSaveEpsColour = 7,
    kSavePdf = 8,
    kSaveSvg = 9,
    kSavePng = 11,
    kSaveJpeg = 12,
    kSaveGif = 13,
    kSaveTiff = 14,
    kSaveMathML = 16,
    kSaveAmsLatex = 17,
    kSaveLatex = 18,
    kSaveTex = 19,
    kSaveWiki = 20,
    kSaveAsciiMath = 21,
    kSaveSpeech = 22,
};

// The read filter of an item (dividers and unknown items: all readable files).
int32_t ReadFilterForItem(int item);
// The file type of an output item; keepColour is written for the PICT and
// EPS items only, sameFormat is set for item 1 and cleared otherwise.
uint32_t SaveTypeForItem(int item, bool& keepColour, bool& sameFormat);

} // namespace qn::ui
