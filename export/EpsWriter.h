#pragma once
// The EPS writer: one equation as an Encapsulated PostScript document
// (DSC 3.0, EPSF 3.0, language level 2) that draws the equation as the
// screen does and carries its QNF text in a "%%QNFDataBegin" block.
//
// The equation is written from a private copy laid out at 3200 % (one layout
// unit is 1/32 pt), so the document's own equation is never changed.  Lines
// end with a single CR.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "export/ExportTypes.h"

class CEqn;

namespace qn::exporter {

// The colour mode of EPS output: 2 colour, any other value grey.  One value
// for the whole process; it starts at -1 (grey).
void ExportEpsf_setEPSMode(int mode);
int ExportEpsf_getEPSMode();

struct EpsOptions {
    std::string title;               // the exported document's title ("%%Title"); empty: no line
    std::string styleSetName;        // "%%StyleSetName"
    bool minimumBoundingBox = false; // "Use Minimum Bounding Box"
    bool useRgbColour = false;       // "Use RGB color in EPS": process colours as RGB in colour output
    bool stringByChar = false;       // "Save string by char in EPS": one string run per character
    bool fromPdf = false;            // made as the source of a PDF: scaled by the copy rate
    int copyRate = 100;              // per cent, used with fromPdf
    std::optional<int> mode;         // colour mode for this export; unset: the process-wide mode
    std::optional<std::tm> date;     // "%%CreationDate"; unset: now
};

// The EPS text of an equation (its QNF text is taken from it).  The text
// ends with "end QNDEF restore" and a CR (no NUL: the string knows its size).
ExportResult ExportEpsf(CEqn& equation, const EpsOptions& options = {});
// The same from QNF text.
ExportResult ExportEpsfFromQnf(std::string_view qnf, const EpsOptions& options = {});

} // namespace qn::exporter
