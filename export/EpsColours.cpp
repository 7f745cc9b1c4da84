/*
 * Chooses the PostScript colour line for each colour drawn, preferring the document's own
 * definition of the colour to its screen value. The constructor walks the equation tree once to
 * find the identifiers in use, keeps the matching table entries and indexes them by screen colour.
 * Asked for a drawn colour, the class looks it up in that index and writes it in the entry's own
 * colour model, or falls back to a plain process colour. The same pass notes which inks are needed
 * and prepares the header comments for custom colours.
 */
#include "export/EpsColours.h"

#include "export/PostScriptText.h"
#include "foundation/EquationKinds.h"
#include "foundation/TextConvert.h"
#include "model/CEqn.h"
#include "platform/graphics/GrafPort.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace qn::exporter {

namespace {

constexpr uint16_t kModelRgb = 1, kModelCmyk = 2, kModelGrey = 3, kModelWeb = 4;
constexpr uint16_t kKindCustom = 2;
constexpr uint16_t kOverprintOff = 2, kOverprintOn = 3;
// Longest colour name written into a comment or a string.
constexpr size_t kNameLimit = 63;

// A component (0..65535) as a fraction with at most three decimals.
std::string fraction(double v) { return float2str(float(v), 3); }

// Three 16-bit parts sit side by side in 64 bits, so two different colours cannot share a key.
uint64_t screen_key(const qn::graphics::RGBColor& c) {
    return (uint64_t(c.red) << 32) | (uint64_t(c.green) << 16) | uint64_t(c.blue);
}

std::string colour_name(const COLOR_UNIT& c) { return ps_string_body(dsc_value(pstr_get(c.name), kNameLimit)); }

// The inks of a named colour as usedCMYKColor and the colour line take them.
CmykInks inks_of(const COLOR_UNIT& c) {
    switch (c.model) {
    case kModelRgb:
    case kModelWeb: return ConvertRGBtoCMYK(c.components[0], c.components[1], c.components[2]);
    case kModelCmyk: return {c.components[0], c.components[1], c.components[2], c.components[3]};
    // Any other model is read as grey, with 0 as black and 65535 as white, so the inverse goes
    // into the black ink alone.
    default: return {0, 0, 0, uint16_t(65535 - c.components[0])};
    }
}

std::string cmyk_text(const CmykInks& k) {
    return fraction(k.cyan / 65535.0) + " " + fraction(k.magenta / 65535.0) + " " + fraction(k.yellow / 65535.0) + " " +
           fraction(k.black / 65535.0);
}

double grey_fraction(const qn::graphics::RGBColor& c) { return qn::graphics::greyLevel(c) / 65535.0; }

} // namespace

// findcmykcustomcolor, setcustomcolor and setcmykcolor are each defined only where the interpreter
// does not know them already. On language level 1 a custom colour is its four inks times the tint;
// from level 2 on it becomes a Separation colour space.
const char* const kCustomColourProcs =
    "/bdef {bind def} bind def\r/xdef {exch def} bdef\r/makereadonlyarray { % size => [array]\r/packedarray where "
    "{pop packedarray}{array astore readonly} ifelse} bdef\r/L1? {/languagelevel where {pop languagelevel 2 "
    "lt}{true} ifelse} bdef\r/findcmykcustomcolor where {pop} {\r/findcmykcustomcolor {5 makereadonlyarray} bdef } "
    "ifelse\r/setcustomcolor where {pop} {\rL1? {/setcustomcolor { exch aload pop pop\r4 { 4 index mul 4 1 roll } "
    "repeat\r5 -1 roll pop\rsetcmykcolor } bdef }{\r/setcustomcolor { exch\r[ exch /Separation exch dup 4 get exch "
    "/DeviceCMYK exch\r 0 4 getinterval\r [ exch /dup load exch cvx {mul exch dup}\r  /forall load /pop load dup] "
    "cvx\r] setcolorspace setcolor } bdef } ifelse } ifelse\r/ik 0 def /iy 0 def /im 0 def /ic 0 def\r/imagetint { "
    "% converts cmyk to grayscale equiv\ric .3 mul im .59 mul iy .11 mul\rik add add add dup 1 gt {pop 1} if } "
    "bdef\r/setcmykcolor where { pop } {\r/setcmykcolor { /ik xdef /iy xdef /im xdef /ic xdef\rimagetint 1 exch "
    "sub setgray } bdef } ifelse\r";

CmykInks ConvertRGBtoCMYK(uint16_t red, uint16_t green, uint16_t blue) {
    const float c = float(1.0 - red / 65535.0), m = float(1.0 - green / 65535.0), y = float(1.0 - blue / 65535.0);
    // The part common to all three inks moves entirely to black. Red 52428, green 26214 and blue 0
    // give 0.2, 0.6 and 1.0; black takes 0.2 and leaves 0, 0.4 and 0.8.
    const float k = std::min({c, m, y, 1.0f});
    auto store = [](float v) { return uint16_t(std::roundf(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); };
    if (k >= 1.0f) return {0, 0, 0, store(k)};
    return {store(c - k), store(m - k), store(y - k), store(k)};
}

namespace {

// Calls `use` with every colour identifier the nodes of the row headed by
// `node` and of the rows below it use, as isColorUsedInEq looks at them;
// stops early when `use` returns true.
template <typename Use>
bool visit_colours(const CEq* node, Use&& use) {
    // Siblings are walked in the loop and children by recursion, so the depth of calls follows the
    // nesting of the equation. A null node is an empty row and gives false.
    for (const CEq* n = node; n; n = n->m_Next) {
        if (n->m_Type == EQ_BOX) {
            if (use(n->m_BkColor)) return true;
        } else if (n->m_Type != EQ_MULTIBOX) {
            if (use(n->m_Color)) return true;
            // A box template keeps its background colour on its second child, so that is asked for
            // here.
            if (n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_BOX && n->m_Child && n->m_Child->m_Next &&
                use(n->m_Child->m_Next->m_BkColor))
                return true;
            if (n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_MATRIX && n->HasMatrixInfo()) {
                const MATRIX_INFO* m = const_cast<CEq*>(n)->GetMatrixInfo();
                for (int i = 0; m && i < EQ_MATRIX_MAX; ++i)
                    for (const MATRIX_LINE* l : {&m->m_RowLine[i], &m->m_ColLine[i]})
                        if (l->m_Line && use(l->m_Line->m_Color)) return true;
            }
        }
        if (visit_colours(n->m_Child, use)) return true;
    }
    return false;
}

} // namespace

bool isColorUsedInEq(uint32_t uid, const CEq* node) {
    return visit_colours(node, [uid](uint32_t u) { return u == uid; });
}

EpsColours::EpsColours(CEqn& e, const EpsColourOptions& options) : m_Options(options) {
    // Without a colour table or a tree nothing is gathered, and line() then writes every colour as
    // a process colour.
    if (!e.m_ColorTable || !e.m_Root) return;
    // One walk of the tree gathers every identifier in use (the same answer
    // as asking isColorUsedInEq colour by colour).
    std::unordered_set<uint32_t> inUse;
    visit_colours(e.m_Root, [&inUse](uint32_t u) {
        inUse.insert(u);
        // Returning false keeps the walk going to the end of the tree.
        return false;
    });
    std::string names, inks;
    for (unsigned i = 0; i < e.m_ColorTable->getUsedCount(); ++i) {
        COLOR_UNIT c;
        // A colour that cannot be read ends the list; what was gathered stays.
        if (e.m_ColorTable->getByIndex(i, &c) != 0) break;
        if (!inUse.count(c.uid)) continue;
        m_Used.push_back(c);
        // A colour of zero strength is left out of the screen index, so line() cannot find it, but
        // it still counts as used and adds its inks below.
        if (c.strength != 0) {
            qn::graphics::RGBColor screen{c.rgb[0], c.rgb[1], c.rgb[2]};
            // Without colour output the index is keyed by the grey of the screen colour, so a
            // drawn colour is found only if it is that same grey.
            if (!options.colour) {
                const uint16_t g = qn::graphics::greyLevel(screen);
                screen = {g, g, g};
            }
            // When two entries look alike on screen, the first in the table keeps the key.
            m_ByScreen.emplace(screen_key(screen), m_Used.size() - 1);
        }
        const CmykInks k = inks_of(c);
        if (k.cyan) m_Inks |= kInkCyan;
        if (k.magenta) m_Inks |= kInkMagenta;
        if (k.yellow) m_Inks |= kInkYellow;
        if (k.black) m_Inks |= kInkBlack;
        if (c.kind == kKindCustom && options.colour) {
            m_Spot = true;
            const std::string name = colour_name(c);
            // The first custom colour opens each comment and later ones continue it with "%%+".
            // The two lists grow side by side and are joined at the end, names first.
            names += (names.empty() ? "%%DocumentCustomColors: (" : "%%+ (") + name + ")\r";
            inks += (inks.empty() ? "%%CMYKCustomColor: " : "%%+ ") + cmyk_text(k) + " (" + name + ")\r";
        }
    }
    m_CustomComments = names + inks;
}

std::string EpsColours::overprint(const std::string& line, bool on) const {
    // A threshold of zero or less means that no overprint setting is written at all.
    if (m_Options.overprintAt <= 0) return line;
    return line + (on ? "true setoverprint\r" : "false setoverprint\r");
}

std::string EpsColours::namedLine(const COLOR_UNIT& c) const {
    const float T = m_Options.overprintAt;
    bool on = false;
    std::string line;
    const qn::graphics::RGBColor screen{c.rgb[0], c.rgb[1], c.rgb[2]};
    if (!m_Options.colour) {
        line = fraction(grey_fraction(screen)) + " setgray\r";
        on = 1.0 - c.components[0] / 65535.0 >= T;
    } else if (m_Options.useRgb && c.kind != kKindCustom) {
        if (c.model == kModelGrey) {
            line = fraction(c.components[0] / 65535.0) + " setgray\r";
            on = 1.0 - c.components[0] / 65535.0 >= T;
        } else {
            line = fraction(c.rgb[0] / 65535.0) + " " + fraction(c.rgb[1] / 65535.0) + " " +
                   fraction(c.rgb[2] / 65535.0) + " setrgbcolor\r";
            on = 1.0 - grey_fraction(screen) >= T;
        }
    } else if (c.model == kModelGrey) {
        line = fraction(c.components[0] / 65535.0) + " setgray\r";
        // The darkness is held against the threshold: a grey component of 13107 is 0.2, so its
        // darkness of 0.8 overprints at a threshold of 0.75.
        on = 1.0 - c.components[0] / 65535.0 >= T;
    } else {
        const CmykInks k = inks_of(c);
        if (c.kind == kKindCustom)
            line = cmyk_text(k) + " (" + colour_name(c) + ") findcmykcustomcolor 1 setcustomcolor\r";
        else
            line = cmyk_text(k) + " setcmykcolor\r";
        on = k.black / 65535.0 >= T;
    }
    // The colour's own setting wins over the threshold. A custom colour without one does not
    // overprint, however dark it is.
    if (c.overprint == kOverprintOff)
        on = false;
    else if (c.overprint == kOverprintOn)
        on = true;
    else if (c.kind == kKindCustom)
        on = false;
    return overprint(line, on);
}

std::string EpsColours::line(const qn::graphics::RGBColor& drawn) const {
    auto it = m_ByScreen.find(screen_key(drawn));
    if (it != m_ByScreen.end()) return namedLine(m_Used[it->second]);
    // A colour of no named colour (paper, guides): a process colour.
    const double grey = grey_fraction(drawn);
    // Equal parts are written as a grey even when colour is on, so a neutral colour uses no
    // coloured ink.
    if (!m_Options.colour || (drawn.red == drawn.green && drawn.green == drawn.blue))
        return overprint(fraction(m_Options.colour ? drawn.red / 65535.0 : grey) + " setgray\r",
                         1.0 - grey >= m_Options.overprintAt);
    if (m_Options.useRgb)
        return overprint(fraction(drawn.red / 65535.0) + " " + fraction(drawn.green / 65535.0) + " " +
                             fraction(drawn.blue / 65535.0) + " setrgbcolor\r",
                         1.0 - grey >= m_Options.overprintAt);
    const CmykInks k = ConvertRGBtoCMYK(drawn.red, drawn.green, drawn.blue);
    // Here the black ink alone decides on overprinting, while the grey and RGB lines above go by
    // overall darkness.
    return overprint(cmyk_text(k) + " setcmykcolor\r", k.black / 65535.0 >= m_Options.overprintAt);
}

} // namespace qn::exporter
