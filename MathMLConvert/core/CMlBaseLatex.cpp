// Wrapping of an element's LaTeX text in the commands of its formatting,
// and the small LaTeX text helpers that every element uses.
#include "MathMLConvert/core/CMlBase.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlNumberText.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlWarning.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace {

bool startsWithLetter(const std::string& text) {
    if (text.empty()) return false;
    const char c = text.front();
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string wrap(const char* command, const std::string& text) { return std::string(command) + "{" + text + "}"; }

bool IsLowercaseGreekCommand(std::string_view text) {
    static constexpr std::string_view kLetters[] = {
        "\\alpha", "\\beta",   "\\gamma",  "\\delta",   "\\epsilon", "\\varepsilon", "\\zeta",    "\\eta",
        "\\theta", "\\vartheta", "\\iota", "\\kappa",   "\\lambda",  "\\mu",         "\\nu",      "\\xi",
        "\\pi",    "\\varpi",  "\\rho",    "\\varrho",  "\\sigma",   "\\varsigma",   "\\tau",     "\\upsilon",
        "\\phi",   "\\varphi", "\\chi",    "\\psi",     "\\omega"};
    for (std::string_view letter : kLetters)
        if (text == letter) return true;
    return false;
}

} // namespace

std::string CMlBase::GenarateLatexAttribute(const std::string& text, const st_export_param_ltx& param,
                                            bool faceWritten) const {
    if (!m_Attribute.m_bExist) return text;
    bool colorChanged = false, sizeChanged = false, faceChanged = false;
    CheckAttributeChange(colorChanged, sizeChanged, faceChanged, true);
    const CMlAttribute& a = m_Attribute;
    const bool plainDialect = param.iDialect == 0 || param.iDialect == 1;
    std::string r = text;

    if (colorChanged && HasPhantomColor()) {
        // Content in the phantom colour is a phantom: it keeps its room
        // whatever the page's colour.
        r = wrap("\\phantom", r);
    } else if (colorChanged && (param.ulPackages & 0x2)) {
        // The bare formula is read by the web's LaTeX readers, which know no
        // colour model in brackets: the colour by its name, or in
        // hexadecimal where it has none of the colour package's names.
        if (param.bWebReaders)
            r = "\\textcolor{" + LatexWebColour(a.m_uiColor) + "}{" + r + "}";
        else
            r = "{\\color[rgb]{" + LatexRgb(a.m_uiColor) + "}{" + r + "}}";
    }

    if (faceChanged && !faceWritten) {
        const int32_t s = a.m_iStyle;
        const int32_t f = a.m_iFace;
        const bool normalStyle = s == -1 || (s & ML_STYLE_ALPHABET_BIT) == 0;
        if (normalStyle) {
            // An unset face inherits: nothing to write for it.
            if (f != ML_FACE_UNSET) {
                const bool bold = (f & ML_FACE_BOLD) != 0;
                const bool italic = (f & ML_FACE_ITALIC) != 0;
                // Bold italic: with amsmath (AMS-LaTeX, MediaWiki, a bare
                // formula, LaTeX with the AMS packages) \boldsymbol; LaTeX
                // without packages sets \boldmath in a box.
                if (bold && italic)
                    r = param.iDialect == 0 && !LatexHasAmsMath(param) ? "\\mbox{\\boldmath $" + r + "$}"
                                                                      : wrap("\\boldsymbol", r);
                else if (bold) {
                    r = wrap("\\mathbf", r);
                    // The readers of LaTeX math read \mathbf{\alpha} bold upright;
                    // pdflatex's \mathbf does not reach lowercase Greek (the math
                    // italic's letters), which has no upright form without a
                    // package (upgreek): it sets the letter in normal italic.
                    if (!param.bWebReaders && plainDialect && IsLowercaseGreekCommand(text))
                        SetWarning("pdflatex sets bold upright lowercase Greek in normal italic", text);
                }
                else if (italic) {
                    if (!text.empty() && text.front() == '\\') r = wrap("\\mathit", r);
                } else if (startsWithLetter(text) && s != -1 && s != ML_STYLE_VARIABLE && (s & 2) != 0) {
                    r = wrap("\\mathrm", r);
                }
            }
        } else if (s >= ML_STYLE_DOUBLE_STRUCK && s <= ML_STYLE_MONOSPACE) {
            static const char* const kAlphabets[] = {"\\mathbb", "\\mathcal", "\\mathfrak", "\\mathsf", "\\mathtt"};
            const bool needsPackage = s == ML_STYLE_DOUBLE_STRUCK || s == ML_STYLE_FRAKTUR;
            r = wrap(kAlphabets[s - ML_STYLE_DOUBLE_STRUCK], r);
            // The alphabets with bold letters of their own (𝕻, bold fraktur P):
            // with amsmath (the bare formula too, which the web's readers
            // read) \boldsymbol, which pdflatex sets in the bold alphabet and
            // no reader refuses; LaTeX without packages sets \boldmath in a box.
            if (f > 0 && (f & ML_FACE_BOLD) && s >= ML_STYLE_SCRIPT && s <= ML_STYLE_SANS_SERIF)
                r = param.iDialect == 0 && !LatexHasAmsMath(param) ? "\\mbox{\\boldmath $" + r + "$}"
                                                                  : wrap("\\boldsymbol", r);
            // LaTeX's math alphabets have no slanted sans-serif letters (𝘈).
            if (f > 0 && (f & ML_FACE_ITALIC) && s == ML_STYLE_SANS_SERIF)
                SetWarning("LaTeX has no slanted sans-serif letters: written upright", text);
            if (plainDialect && needsPackage && (param.ulPackages & 0x31) == 0) {
                // The alphabet is kept; the document loads amssymb for it,
                // and a bare formula says that it needs it.
                NoteLatexPackages(0x1);
                const std::string message = "The style needs a package" + GetAvailablePackageComment(0x31);
                if (param.bWarningComment && param.bDocument != 1)
                    r += AppendLatexWarningComment("For better output", message, param.szNewLine);
                if (param.bDocument != 1) SetWarning("For better output", message);
            }
        }
    }

    if (sizeChanged) {
        const int32_t base = m_pPreference ? m_pPreference->GetLatexBaseSize() : 11;
        if (plainDialect) {
            r = LatexTextCommand(param) + "{" + CMlPreference::LatexSizeCommand(base, a.m_dSize) + " $" + r + "$}";
        } else {
            const std::string command = CMlPreference::LatexSizeCommandWiki(base, a.m_dSize);
            if (!command.empty()) r = "{" + command + " " + r + "}";
        }
    }

    if (plainDialect && a.m_iNudgeY != 0) {
        // The lengths are in points, the Nudge window's unit (32 nudge units
        // each), whatever the font: the LaTeX reader gets the same nudge back.
        if (a.m_iNudgeY > 0)
            r = "\\lower" + CMlAttribute::NudgeToLength(a.m_iNudgeY, "pt") + "pt\\hbox{$" + r + "$}";
        else
            r = "\\raise" + CMlAttribute::NudgeToLength(CMlAttribute::OppositeNudge(a.m_iNudgeY), "pt") +
                "pt\\hbox{$" + r + "$}";
    }
    if (plainDialect && a.m_iNudgeX != 0) r = "\\kern" + CMlAttribute::NudgeToLength(a.m_iNudgeX, "pt") + "pt" + r;
    return r;
}

std::string CMlBase::LatexRgb(uint32_t colour) {
    return MlDoubleText(((colour >> 16) & 0xFF) / 255.0) + "," + MlDoubleText(((colour >> 8) & 0xFF) / 255.0) + "," +
           MlDoubleText((colour & 0xFF) / 255.0);
}

std::string CMlBase::LatexHexColour(uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

std::string CMlBase::LatexWebColour(uint32_t colour) {
    static const std::pair<uint32_t, const char*> kNamed[] = {
        {0xFF0000, "red"},  {0x00FF00, "green"},   {0x0000FF, "blue"},  {0x00FFFF, "cyan"},
        {0xFF00FF, "magenta"}, {0xFFFF00, "yellow"}, {0x000000, "black"}, {0xFFFFFF, "white"},
    };
    for (const auto& [value, name] : kNamed)
        if ((colour & 0xFFFFFF) == value) return name;
    return LatexHexColour(colour);
}

std::string CMlBase::GetAvailablePackageComment(uint32_t ulMask) {
    if (ulMask == 0) return {};
    std::string out = "  Please use ";
    bool first = true;
    for (int i = 0; i < CMlEntities::GetLatexPackageCount(); ++i) {
        const stlatexpackage& row = CMlEntities::GetLatexPackage(i);
        if ((row.ulPackage & ulMask) == 0) continue;
        if (!first) out += ',';
        out += row.szName;
        first = false;
    }
    out += '.';
    return out;
}

std::string CMlBase::AppendLatexWarningComment(const std::string& place, const std::string& text,
                                               const std::string& newLine) {
    return "%" + place + ":" + text + newLine;
}

bool CMlBase::LatexHasAmsMath(const st_export_param_ltx& param) {
    return param.iDialect == 1 || param.iDialect == 2 || (param.ulPackages & 0x1) != 0;
}

std::string CMlBase::LatexTextCommand(const st_export_param_ltx& param) {
    return LatexHasAmsMath(param) ? "\\text" : "\\mbox";
}

std::string CMlBase::LatexWithTextCommand(const std::string& latex, const st_export_param_ltx& param) {
    static const std::string kText = "\\text{";
    // A text-mode symbol ("\\textasciitilde") stops LaTeX in math mode: it
    // goes inside the dialect's text command.
    if (latex.rfind("\\text", 0) == 0 && latex.size() > 5 && latex.find('{') == std::string::npos)
        return LatexTextCommand(param) + "{" + latex + "}";
    static const std::string kMbox = "\\mbox{";
    if (latex.compare(0, kText.size(), kText) == 0) return LatexTextCommand(param) + latex.substr(kText.size() - 1);
    if (latex.compare(0, kMbox.size(), kMbox) == 0) return LatexTextCommand(param) + latex.substr(kMbox.size() - 1);
    return latex;
}

namespace {
thread_local uint32_t tLatexPackages = 0;
} // namespace

void CMlBase::NoteLatexPackages(uint32_t ulMask) { tLatexPackages |= ulMask; }

uint32_t CMlBase::TakeLatexPackages() {
    const uint32_t mask = tLatexPackages;
    tLatexPackages = 0;
    return mask;
}

namespace {

// Commands of the symbol table that the table files under amsmath/amssymb or
// under LaTeX itself, but that pdflatex with amsmath and amssymb does not
// define (measured with tools/latexrate): each needs its row's other
// package, or the one named here; with none known it is not written.
uint32_t PackagesOutsideAms(std::string_view command, bool& outside) {
    static constexpr std::pair<std::string_view, uint32_t> kOutside[] = {
        {"\\backcong", 0},          {"\\filledmedtriangleright", 0}, {"\\filledmedtriangledown", 0},
        {"\\filledmedtriangleup", 0}, {"\\filledmedtriangleleft", 0},  {"\\emptysetsmall", 0},
        {"\\bprime", 0},            {"\\allsetminus", 0},            {"\\udots", 0},
        {"\\medtriangleright", 0},  {"\\medtriangleleft", 0},        {"\\VDash", 0},
        {"\\notni", 0x80},          {"\\largetriangleup", 0x80},     {"\\largesquare", 0x80},
        {"\\medsquare", 0x80},      {"\\varparallel", 0},            {"\\widetriangle", 0},
        {"\\varangle", 0},          {"\\squaredots", 0},             {"\\notbot", 0},
    };
    for (const auto& [name, package] : kOutside)
        if (name == command) {
            outside = true;
            return package;
        }
    outside = false;
    return 0;
}

} // namespace

std::string CMlBase::LatexCommandOfRow(const std::string& command, uint32_t rowPackages,
                                       const st_export_param_ltx& param) {
    if (command == "?" || command.empty()) return "?";
    bool outside = false;
    const uint32_t named = PackagesOutsideAms(command, outside);
    if (outside) {
        rowPackages &= ~0x1u;
        if (rowPackages == 0) rowPackages = named;
        if (rowPackages == 0) return "?";
    }
    if (param.iDialect == 2 && CMlEntities::IsWikiUnavailable(command)) return "?";
    // The wiki's TeX and the AMS dialect have amsmath and amssymb.
    const uint32_t allowed = param.ulPackages | (param.iDialect == 1 || param.iDialect == 2 ? 0x1u : 0u);
    if (rowPackages != 0 && (rowPackages & allowed) == 0) {
        // MediaWiki loads no packages of its own.
        if (param.iDialect == 2) return "?";
        // One of the row's packages: amsmath where it is one of them.
        const uint32_t package = (rowPackages & 0x1) ? 0x1u : rowPackages & (~rowPackages + 1);
        NoteLatexPackages(package);
        if (param.bDocument != 1 || (param.iDialect != 0 && param.iDialect != 1))
            SetWarning("The LaTeX command needs a package", command + GetAvailablePackageComment(package));
    }
    return LatexWithTextCommand(command, param);
}

std::string CMlBase::PutLatexParenthesis(const std::string& text, int iKind) {
    if (iKind == 1) return "{" + text + "}";
    // An optional argument ends at its first closing bracket outside braces:
    // a text holding one (a nested root, an interval) is braced inside.
    if (iKind == 2) return text.find(']') == std::string::npos ? "[" + text + "]" : "[{" + text + "}]";
    return {};
}
