// LaTeX spaces, kerns, shifts and strikes, and the lengths they are given.
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/readers/CMlLatex.h"
#include "MathMLConvert/readers/MlReaderKinds.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {

// LaTeX's \! is -3 mu, a sixth of an em: 64 nudge units at the 12-point full size.
constexpr int kNegativeThinSpace = -64;
// Releases from which elements carry nudges (Macintosh, Windows).
constexpr int kNudgesMac = 570, kNudgesWin = 370;
constexpr int kStrikeRising = 21, kStrikeHorizontal = 23, kStrikeFalling = 36, kStrikeCross = 37;
// Math units: 18 to the em.
constexpr double kMuPerEm = 18.0;

constexpr std::array<std::string_view, 8> kUnits = {"em", "ex", "pt", "in", "mm", "cm", "pc", "mu"};

double LengthNumber(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Nudge units of a length.
int32_t Nudge(std::string_view number, std::string_view unit) {
    if (unit == "mu") return CMlAttribute::LengthToNudge(LengthNumber(number) / kMuPerEm, "em");
    return CMlAttribute::LengthToNudge(LengthNumber(number), std::string(unit));
}

} // namespace

bool CMlLatex::HasNudges() const {
    return m_stParam.iPlatform != 0 ? m_stParam.iVersion >= kNudgesMac : m_stParam.iVersion >= kNudgesWin;
}

bool CMlLatex::GetSizeParameter(std::string_view text, size_t& pos, std::string_view& number,
                                std::string_view& unit) {
    number = {};
    unit = {};
    // Blanks may stand before a length ("\kern 2pt"), as TeX reads it.
    pos = SkipBlank(text, pos);
    if (pos >= text.size()) {
        SetMlError(ML_ERR_LATEX_FORMAT, "CMlLatex::GetSizeParameter");
        return false;
    }
    const bool braced = text[pos] == '{';
    if (braced) pos = SkipBlank(text, pos + 1);
    const size_t start = pos;
    if (pos < text.size() && text[pos] == '-') ++pos;
    while (pos < text.size() && ((text[pos] >= '0' && text[pos] <= '9') || text[pos] == '.')) ++pos;
    number = text.substr(start, pos - start);
    if (number == "-") number = {};
    if (braced) {
        const size_t close = text.find('}', pos);
        const size_t end = close == std::string::npos ? text.size() : close;
        unit = RemoveBlank(text.substr(pos, end - pos));
        pos = close == std::string::npos ? text.size() : close + 1;
    } else {
        const size_t at = SkipBlank(text, pos);
        for (std::string_view u : kUnits) {
            if (text.compare(at, u.size(), u) == 0) {
                unit = u;
                pos = at + u.size();
                break;
            }
        }
    }
    if (number.empty()) {
        SetMlError(ML_ERR_LATEX_FORMAT, "CMlLatex::GetSizeParameter");
        return false;
    }
    return true;
}

bool CMlLatex::ReadSpace(const st_latexconvertcommand& c, CMlTemplate* parent) {
    const int kind = CMlSpace::GetEqSpaceByLatex(c.name, m_stParam.iPlatform, m_stParam.iVersion);
    if (kind == -1) {
        Ignored(c.name);
        return true;
    }
    LatexAdd<CMlSpace>(parent, CMlAttribute(), kind);
    return true;
}

bool CMlLatex::ReadHSpace(const st_latexconvertcommand& c, CMlTemplate* parent, int32_t& pull) {
    const std::string argument = c.arguments.empty() ? std::string() : std::string(c.arguments[0]);
    const int kind = CMlSpace::GetEqSpaceByLatex("\\hspace" + argument, m_stParam.iPlatform, m_stParam.iVersion);
    if (kind != -1) {
        LatexAdd<CMlSpace>(parent, CMlAttribute(), kind);
        return true;
    }
    // Any other width: the nearest space, or a row of spaces for a wide one.
    size_t pos = argument.empty() || argument[0] != '{' ? 0 : 1;
    std::string_view number, unit;
    if (!GetSizeParameter(argument, pos, number, unit)) return false;
    // A negative width draws what follows back, as a negative kern does.
    if (!number.empty() && number[0] == '-' && HasNudges()) {
        pull = Nudge(number, unit);
        return true;
    }
    const std::vector<int> kinds = CMlSpace::GetEqSpacesBySize(std::string(number), std::string(unit),
                                                               m_stParam.iPlatform, m_stParam.iVersion);
    if (kinds.empty()) Ignored(c.name);
    for (const int k : kinds) LatexAdd<CMlSpace>(parent, CMlAttribute(), k);
    return true;
}

void CMlLatex::ReadTrailingKern(int32_t nudge, CMlTemplate* parent) {
    // No element follows to be moved: the width stays as the spaces nearest it.
    const std::string width = CMlAttribute::NudgeToLength(nudge, "em");
    for (const int k : CMlSpace::GetEqSpacesBySize(width, "em", m_stParam.iPlatform, m_stParam.iVersion))
        LatexAdd<CMlSpace>(parent, CMlAttribute(), k);
}

int CMlLatex::ReadMinusSpace(const st_latexconvertcommand& c) {
    if (HasNudges()) return kNegativeThinSpace;
    Ignored(c.name);
    return 0;
}

int CMlLatex::ReadKern(const st_latexconvertcommand& c) {
    if (c.options.size() < 2 || !HasNudges()) {
        Ignored(c.name);
        return 0;
    }
    return Nudge(c.options[0], c.options[1]);
}

bool CMlLatex::ReadRaiseLower(int kind, const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent,
                              int mode) {
    if (c.options.size() < 2) {
        Ignored(c.name);
        return true;
    }
    CMlAttribute copy = a;
    if (HasNudges()) {
        const int32_t amount = Nudge(c.options[0], c.options[1]);
        copy.m_iNudgeY = kind == LK_RAISE ? CMlAttribute::OppositeNudge(amount) : amount;
        copy.m_bExist = true;
    } else {
        Ignored(c.name);
    }
    return ReadContent(mlreaders::Argument(c, 0), copy, parent, mode, false, false);
}

bool CMlLatex::ReadLap(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    if (c.kind == LK_NOT) {
        // "\not" over one element: a slash through it.
        auto* e = LatexAdd<CMlThrough>(parent, a, kStrikeRising, -1);
        return ReadContent(mlreaders::Argument(c, 0), a, e->m_pBox, mode, true, false);
    }
    if (c.kind == LK_CANCEL) {
        // The cancel package's strokes through their argument: rising,
        // falling ("\bcancel") and both ("\xcancel").
        const int shape = c.name == "\\bcancel"   ? kStrikeFalling
                          : c.name == "\\xcancel" ? kStrikeCross
                                                   : kStrikeRising;
        auto* e = LatexAdd<CMlThrough>(parent, a, shape, -1);
        return ReadContent(mlreaders::Argument(c, 0), a, e->m_pBox, mode, false, false);
    }
    const std::string_view overlay = RemoveBlank(mlreaders::Argument(c, 0));
    std::string_view symbol = RemoveBlank(mlreaders::Argument(c, 1));
    // A braced group after the overlay is what it strikes through, as the
    // writers here put a stroke over a group ("\\rlap{/}{ab}").
    const bool group = !symbol.empty() && symbol[0] == '{';
    if (group) {
        size_t pos = 0;
        symbol = GetInside(2, symbol, pos);
    }
    const bool single = group || symbol.size() == 1 ||
                        (symbol.size() > 1 && symbol[0] == '\\' && CMlEntities::GetSymbolIdByLatex(symbol) != -1);
    const int shape = overlay == "{/}" ? kStrikeRising : overlay == "{--}" ? kStrikeHorizontal : -1;
    if (!single || shape == -1) {
        // Another overlay: the overlap is lost, what both arguments hold is kept.
        Ignored(c.name);
        return ReadContent(overlay, a, parent, mode, false, false) && ReadContent(symbol, a, parent, mode, false, false);
    }
    auto* e = LatexAdd<CMlThrough>(parent, a, shape, -1);
    return ReadContent(symbol, a, e->m_pBox, mode, true, false);
}
