#pragma once
// Colours of an EPS document: which of the equation's named colours the
// picture uses, the structuring comments for their inks (custom colours and
// process colours), and the colour line for each colour the drawing lays
// down: CMYK (or RGB on request) with custom colours by name in colour
// output, grey levels in grey output, and the overprint operator when the
// equation's overprint threshold is above 0.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/ColorTable.h"
#include "platform/graphics/Port.h"

class CEq;
class CEqn;

namespace qn::exporter {

struct CmykInks {
    uint16_t cyan = 0, magenta = 0, yellow = 0, black = 0;
};

// RGB to CMYK as the colour dialog converts: black is the least of the three
// complements, the chromatic parts are what is left of each (not divided by
// 1 - black), each rounded to 1/65535.
CmykInks ConvertRGBtoCMYK(uint16_t red, uint16_t green, uint16_t blue);

// True when a node of the row headed by `node` (or of the rows below it)
// uses the colour: a box by its background, any other node but a multi-line
// box by its colour, a framed box by its frame's background, a matrix by one
// of its lines.  Accents attached to characters are not visited.
bool isColorUsedInEq(uint32_t uid, const CEq* node);

// The process-ink bits of usedCMYKColor.
enum : unsigned { kInkCyan = 1, kInkMagenta = 2, kInkYellow = 4, kInkBlack = 8 };

struct EpsColourOptions {
    bool colour = false;      // colour output (mode 2); else grey
    bool useRgb = false;      // "Use RGB color in EPS"
    float overprintAt = 0.0f; // the overprint threshold (0: no overprint operators)
};

class EpsColours {
public:
    // The colours of `equation`'s table that its tree uses, for a picture
    // drawn from it (in colour output, the drawn screen colours lead back to
    // them).
    EpsColours(CEqn& equation, const EpsColourOptions& options);

    // "%%DocumentCustomColors" and "%%CMYKCustomColor" lines (colour output
    // only) and the process-ink bits of every used colour.
    const std::string& customColourComments() const { return m_CustomComments; }
    unsigned processInks() const { return m_Inks; }
    // True when the body may call the custom-colour procedures.
    bool spotUsed() const { return m_Spot; }

    // The colour line (with its overprint line) for a colour the drawing laid down.
    std::string line(const qn::graphics::RGBColor& drawn) const;
    // The colour line of a named colour.
    std::string namedLine(const COLOR_UNIT& c) const;

private:
    std::string overprint(const std::string& line, bool on) const;

    EpsColourOptions m_Options;
    std::vector<COLOR_UNIT> m_Used; // in table order
    std::unordered_map<uint64_t, size_t> m_ByScreen;
    std::string m_CustomComments;
    unsigned m_Inks = 0;
    bool m_Spot = false;
};

// The custom-colour procedures (findcmykcustomcolor, setcustomcolor with
// their level 1 fallbacks), written when a custom colour is used.
extern const char* const kCustomColourProcs;

} // namespace qn::exporter
