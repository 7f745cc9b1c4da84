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
    case kSaveQnf: return kTypeQNF;
    case kSavePictColour: keepColour = true; return kTypePICT;
    case kSavePictGrey: keepColour = false; return kTypePICT;
    case kSaveEpsGrey: keepColour = false; return kTypeEPS;
    case kSaveEpsColour: keepColour = true; return kTypeEPS;
    case kSavePdf: return kTypePDF;
    case kSaveSvg: return kTypeSVG;
    case kSavePng: return kTypePNG;
    case kSaveJpeg: return kTypeJPEG;
    case kSaveGif: return kTypeGIF;
    case kSaveTiff: return kTypeTIFF;
    case kSaveMathML: return kTypeMathML;
    case kSaveAmsLatex: return kTypeAMSLaTeX;
    case kSaveLatex: return kTypeLaTeX;
    case kSaveTex: return kTypeTeX;
    case kSaveWiki: return kTypeWiki;
    case kSaveAsciiMath: return kTypeAsciiMath;
    case kSaveSpeech: return kTypeSpeech;
    default: return kTypeNone;
    }
}

} // namespace qn::ui
