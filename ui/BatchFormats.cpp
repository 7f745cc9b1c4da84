#include "ui/BatchFormats.h"

#include "batch/FileKinds.h"

namespace qn::ui {

using namespace qn::batch;

int32_t ReadFilterForItem(int item) {
    switch (item) {
    case kReadQnf: return kFilterQnfDocuments;
    case kReadPictures: return kFilterOwnPictures;
    case kReadEpsPdf: return kFilterEpsAndPdf;
    case kReadMathMLSvg: return kFilterMathMLAndSvg;
    case kReadTeX: return kFilterTeX;
    case kReadAsciiMath: return kFilterAsciiMath;
    case kReadSpeech: return kFilterSpokenText;
    case kReadWord: return kFilterWord;
    default: return kFilterAllReadable;
    }
}

uint32_t SaveTypeForItem(int item, bool& keepColour, bool& sameFormat) {
    sameFormat = item == kSaveSameFormat;
    switch (item) {
    case kSaveQnf: return kQNFF;
    case kSavePictColour: keepColour = true; return kPICT;
    case kSavePictGrey: keepColour = false; return kPICT;
    case kSaveEpsGrey: keepColour = false; return kEPSF;
    case kSaveEpsColour: keepColour = true; return kEPSF;
    case kSavePdf: return kPDF;
    case kSaveSvg: return kSVG;
    case kSavePng: return kPNGf;
    case kSaveJpeg: return kJPEG;
    case kSaveGif: return kGIFf;
    case kSaveTiff: return kTIFF;
    case kSaveMathML: return kMML;
    case kSaveAmsLatex: return kAMTX;
    case kSaveLatex: return kLTeX;
    case kSaveTex: return kTEXT;
    case kSaveWiki: return kWIKI;
    case kSaveAsciiMath: return kAMAT;
    case kSaveSpeech: return kSPCH;
    default: return kNoType;
    }
}

} // namespace qn::ui
