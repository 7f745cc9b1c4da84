// Reading one LaTeX content: the style commands at its start, its records
// joined with their scripts, the dispatch by kind, and the leaves.
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/core/MlBoldGreek.h"
#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlLongArrow.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlUnicode.h"
#include "MathMLConvert/mathml/MlMathMLText.h"
#include "MathMLConvert/readers/CMlLatex.h"
#include "MathMLConvert/readers/MlReaderKinds.h"

#include <algorithm>
#include <array>
#include <charconv>

using namespace mlreaders;

namespace {

// Script and limit template kinds.
constexpr int kLimitsBoth = 21;
constexpr int kScriptBoth = 24, kScriptSub = 25, kScriptSup = 26;
constexpr int kIntegralSub = 31, kIntegralSubSup = 32, kIntegralUnder = 33, kIntegralUnderOver = 34;
constexpr int kSumSub = 36, kSumSubSup = 37, kSumUnder = 38, kSumUnderOver = 39;
constexpr int kRightBoth = 15, kRightSub = 16, kRightSup = 17;
constexpr int kLeftBoth = 18, kLeftSub = 19, kLeftSup = 20;
// Long arrows with text under and over, under only, over only.
// Targets before this release have no multiscript: scripts are templates.

constexpr double kDisplayScale = 1.2;
constexpr double kScriptScale = 0.7;
constexpr double kScriptScriptScale = 0.5;

bool IsScript(int32_t kind) { return kind == LK_SUBSCRIPT || kind == LK_SUPERSCRIPT; }

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether name stands at pos as a whole command ("\iota" is not "\it").
bool StyleAt(std::string_view text, size_t pos, std::string_view name) {
    if (text.compare(pos, name.size(), name) != 0) return false;
    const size_t after = pos + name.size();
    return after >= text.size() || !IsAsciiLetter(static_cast<unsigned char>(text[after]));
}

// Whether the command at pos (a backslash) is one GetAttribute may take: a
// size or style command is a whole word of letters, so a word that is
// none of theirs is no such command.
bool MayBeSizeOrStyle(std::string_view text, size_t pos) {
    static constexpr std::string_view kWords[] = {
        "tiny",     "scriptsize", "footnotesize", "small",        "normalsize", "large",       "Large",
        "LARGE",    "huge",       "Huge",         "displaystyle", "textstyle",  "scriptstyle", "scriptscriptstyle",
        "boldmath", "bf",         "bfseries",     "it",           "itshape",    "rm",          "upshape",
        "sf",       "tt",         "sl",           "em",
    };
    size_t end = pos + 1;
    while (end < text.size() && IsAsciiLetter(static_cast<unsigned char>(text[end]))) ++end;
    const std::string_view word = text.substr(pos + 1, end - pos - 1);
    // Most words are none of these: their first letter and length tell at once.
    static const std::array<uint64_t, 128> kLengthsByFirst = [] {
        std::array<uint64_t, 128> lengths{};
        for (const std::string_view known : kWords)
            lengths[static_cast<unsigned char>(known[0])] |= 1ull << known.size();
        return lengths;
    }();
    if (word.empty() || word.size() >= 64 ||
        (kLengthsByFirst[static_cast<unsigned char>(word[0])] >> word.size() & 1) == 0)
        return false;
    for (const std::string_view known : kWords)
        if (word == known) return true;
    return false;
}

// Whether a group sets nothing: blanks, braces, empty math and text boxes,
// sizes and styles only ("\\text{\\Large $$}", the empty slot of an
// operator written in a size of its own).
bool SetsNothing(std::string_view group) {
    for (size_t p = 0; p < group.size();) {
        const char c = group[p];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '{' || c == '}' || c == '$') {
            ++p;
            continue;
        }
        if (c != '\\') return false;
        size_t end = p + 1;
        while (end < group.size() && IsAsciiLetter(static_cast<unsigned char>(group[end]))) ++end;
        const std::string_view word = group.substr(p + 1, end - p - 1);
        if (word != "text" && word != "mbox" && word != "hbox" && !MayBeSizeOrStyle(group, p)) return false;
        p = end;
    }
    return true;
}

// The leading decimal number of a text ("0.5", "-1", ".25"); 0 when none.
double LeadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    double value = 0;
    const char* begin = text.data() + i;
    std::from_chars(begin, text.data() + text.size(), value);
    return value;
}

} // namespace

bool CMlLatex::ReadContent(std::string_view text, const CMlAttribute& attribute, CMlTemplate* parent, int mode,
                           bool nested, bool topLevel) {
    DepthGuard guard(m_iDepth);
    if (TooDeep("CMlLatex::ReadContent")) return false;
    size_t pos = SkipBlank(text, 0);
    ContentState state(attribute);
    if (nested) {
        state.attribute.m_iNudgeX = 0;
        state.attribute.m_iNudgeY = 0;
    }
    int mathMode = m_iMathMode;
    // Most contents begin with no style command (every one begins with a
    // backslash): their text is read as it is, not copied.
    std::string_view styled;
    const bool restyled =
        pos < text.size() && text[pos] == '\\' && GetAttribute(text, pos, state.attribute, mathMode, styled);
    const std::string_view rest = restyled ? styled : text;
    const int saved = m_iMathMode;
    m_iMathMode = mathMode;

    Commands list = GetArrayOfCommands(rest);
    // The list's room is given back however the read ends.
    struct GiveBack {
        Commands& list;
        ~GiveBack() { GiveBackCommands(list); }
    } giveBack{list};
    if (m_bTooDeep) {
        m_iMathMode = saved;
        return false;
    }
    state.mode = mode;
    state.topLevel = topLevel;
    state.count = list.size();
    bool ok = true;
    for (size_t i = 0; ok && i < list.size();) ok = ReadItem(list, i, state, parent);
    if (ok && state.pendingOffset > 0) ReadTrailingKern(state.pendingOffset, parent);
    m_iMathMode = saved;
    return ok;
}

bool CMlLatex::ReadItem(const Commands& list, size_t& i, ContentState& state, CMlTemplate* parent) {
    state.attribute.m_iNudgeX = state.pendingOffset;
    state.pendingOffset = 0;
    const st_latexconvertcommand& record = list[i];

    const st_latexconvertcommand* base = &record;
    size_t first = i + 1;
    static const st_latexconvertcommand kEmptyBase = [] {
        st_latexconvertcommand empty;
        empty.kind = LK_GROUP;
        return empty;
    }();
    if (IsScript(record.kind)) {
        base = &kEmptyBase;
        first = i;
    }
    if (first < list.size() && IsScript(list[first].kind)) {
        const st_latexconvertcommand* sub = nullptr;
        const st_latexconvertcommand* sup = nullptr;
        size_t next = first;
        (list[next].kind == LK_SUBSCRIPT ? sub : sup) = &list[next];
        ++next;
        if (next < list.size() && IsScript(list[next].kind) && list[next].kind != list[first].kind) {
            (list[next].kind == LK_SUBSCRIPT ? sub : sup) = &list[next];
            ++next;
        }
        // Scripts on an empty group stand before what follows, as its left
        // scripts ("\\alpha+{}^{4}_{2}\\mathrm{He}"), unless scripts stand
        // just before them: then they are staggered after those scripts, on
        // nothing ("T^{\\mu}{}_{\\nu}x", "\\sum_{i}{}^{n}"), as every reader
        // sets them.  After an item at the end of a row ("a{}_1^2") they
        // stand on nothing too: a left-script template with no base, which
        // no item before takes as its scripts.
        // An operator that sets nothing ("\\mathop{\\text{\\Large $$}}\\nolimits")
        // is an empty group too: its scripts are left scripts of what follows.
        const bool emptyGroup = base != &kEmptyBase && base->kind == LK_GROUP &&
                                (base->name.find_first_not_of(" \t\r\n") == std::string::npos ||
                                 (state.classFlag && SetsNothing(base->name)));
        const bool afterScripts = i > 0 && IsScript(list[i - 1].kind);
        // An empty operator with limits ("\\mathop{}\\limits_{a}^{b}") is the
        // template of limits under and over an empty slot.
        const bool emptyOperator =
            state.classFlag && ((sub && sub->name == "\\limits_") || (sup && sup->name == "\\limits^"));
        if (emptyGroup && !afterScripts && !emptyOperator && m_stParam.iVersion >= kFirstMultiScriptRelease &&
            (next < list.size() || i > 0)) {
            if (!ReadLeftScripts(sub, sup, list, next, state, parent)) return false;
            state.classFlag = false;
            i = next;
            return true;
        }
        // A script without a base takes no operand.
        const bool operand = base != &kEmptyBase;
        if (!ReadScript(*base, sub, sup, state, parent, list, operand ? &next : nullptr)) return false;
        state.classFlag = false;
        i = next;
        return true;
    }
    size_t next = i + 1;
    const bool ok = ReadCommand(record, state, parent, &list, &next);
    i = next;
    return ok;
}

bool CMlLatex::ReadOperand(const Commands& list, size_t& i, const CMlAttribute& attribute, int mode, CMlBox* row) {
    if (i >= list.size()) return true;
    DepthGuard guard(m_iDepth);
    if (TooDeep("CMlLatex::ReadOperand")) return false;
    ContentState state(attribute);
    state.attribute.m_iNudgeX = 0;
    state.mode = mode;
    state.count = 1;
    return ReadItem(list, i, state, row);
}

bool CMlLatex::ReadBaseInto(const st_latexconvertcommand& base, const ContentState& outer, CMlBox* row) {
    ContentState state(outer.attribute);
    state.mode = outer.mode;
    state.classFlag = outer.classFlag;
    state.count = 1;
    return ReadCommand(base, state, row, nullptr, nullptr);
}

bool CMlLatex::GetAttribute(std::string_view text, size_t& pos, CMlAttribute& attribute, int& mathMode,
                            std::string_view& rest) {
    mathMode = m_iMathMode;
    pos = SkipBlank(text, pos);
    bool matched = false;
    // Every size and style command begins with a backslash.
    for (; pos < text.size() && text[pos] == '\\' && MayBeSizeOrStyle(text, pos);) {
        size_t length = 0;
        double size = 0;
        if (const int n = m_pPreference->GetFontSizeFromLatex(text, pos, size); n > 0) {
            length = static_cast<size_t>(n);
            attribute.m_dSize = size;
        } else if (StyleAt(text, pos, "\\displaystyle")) {
            length = 13;
            attribute.m_dSize *= kDisplayScale;
            mathMode = LATEX_MATH_DISPLAY;
        } else if (StyleAt(text, pos, "\\textstyle")) {
            length = 10;
        } else if (StyleAt(text, pos, "\\scriptstyle")) {
            length = 12;
            attribute.m_dSize *= kScriptScale;
        } else if (StyleAt(text, pos, "\\scriptscriptstyle")) {
            length = 18;
            attribute.m_dSize *= kScriptScriptScale;
        } else if (StyleAt(text, pos, "\\boldmath")) {
            length = 9;
            attribute.m_iFace = (attribute.m_iFace < 0 ? 0 : attribute.m_iFace) | ML_FACE_BOLD | ML_FACE_ITALIC;
        } else if (StyleAt(text, pos, "\\bf") || StyleAt(text, pos, "\\bfseries")) {
            length = StyleAt(text, pos, "\\bf") ? 3 : 9;
            attribute.m_iFace = ((attribute.m_iFace < 0 ? 0 : attribute.m_iFace) & ~ML_FACE_ITALIC) | ML_FACE_BOLD;
        } else if (StyleAt(text, pos, "\\it") || StyleAt(text, pos, "\\itshape")) {
            length = StyleAt(text, pos, "\\it") ? 3 : 8;
            attribute.m_iFace = (attribute.m_iFace < 0 ? 0 : attribute.m_iFace) | ML_FACE_ITALIC;
        } else if (StyleAt(text, pos, "\\rm") || StyleAt(text, pos, "\\upshape")) {
            length = StyleAt(text, pos, "\\rm") ? 3 : 8;
            attribute.m_iFace = ML_FACE_PLAIN;
        } else if (StyleAt(text, pos, "\\sf") || StyleAt(text, pos, "\\tt") || StyleAt(text, pos, "\\sl") ||
                   StyleAt(text, pos, "\\em")) {
            length = 3;
            Ignored(text.substr(pos, 3));
        } else {
            break;
        }
        matched = true;
        pos += length;
        if (pos < text.size() && text[pos] == ' ') {
            pos = SkipBlank(text, pos);
            continue;
        }
        break;
    }
    pos = SkipBlank(text, pos);
    if (!matched) return false;
    attribute.m_bExist = true;
    // What follows, a group included, is read with the style: a style
    // command reaches to the end of its content.
    rest = text.substr(pos);
    return true;
}

bool CMlLatex::VisibleRule(const st_latexconvertcommand& command) {
    if (command.arguments.size() < 2) return false;
    for (const std::string_view argument : command.arguments) {
        const std::string_view length = RemoveBlank(argument);
        if (length.empty() || length == "{}") return false;
        size_t pos = 0;
        std::string_view number, unit;
        if (GetSizeParameter(length, pos, number, unit) && LeadingNumber(number) == 0.0) return false;
    }
    return true;
}

bool CMlLatex::ReadCommand(const st_latexconvertcommand& command, ContentState& state, CMlTemplate* parent,
                           const Commands* list, size_t* next) {
    const CMlAttribute& a = state.attribute;
    const int mode = state.mode;
    // The pile flag: an environment alone in the equation's content.
    auto pileFlag = [&state]() {
        if (state.count == 1) return state.topLevel;
        state.topLevel = false;
        return false;
    };
    auto firstArgument = [&command]() { return Argument(command, 0); };

    switch (command.kind) {
    case LK_GROUP:
        if (state.classFlag) {
            // An operator name: "\mathop{lim}".
            state.classFlag = false;
            return ReadOperatorName(command.name, a, parent, mode);
        }
        return ReadContent(command.name, a, parent, mode, false, state.topLevel);
    case LK_FRACTION:
    case LK_BINOM: return ReadFraction(command, a, parent, mode);
    case LK_BOXED: return ReadFBox(command, a, parent, mode);
    case LK_SQRT: return ReadRoot(command, a, parent, mode);
    case LK_CBRT: return ReadFixedRoot(command, a, parent, mode, "3");
    case LK_QDRT: return ReadFixedRoot(command, a, parent, mode, "4");
    case LK_UNDEROVER: return ReadUnderOver(command, a, parent, mode);
    case LK_UNDEROVER_ARROW: return ReadUnderOverArrow(command, a, parent, mode);
    case LK_ACCENT: return ReadAccentUpper(command, a, parent, mode);
    case LK_OALIGN: return ReadAlign(command, a, parent, mode);
    case LK_STACKREL:
    case LK_BUILDREL: return ReadStackrel(command, a, parent, mode);
    case LK_FUNCTION: return ReadTrigon(command, a, parent);
    case LK_MOD: return ReadMod(command, a, parent, mode);
    case LK_NEGSPACE: state.pendingOffset = CMlAttribute::AddNudges(ReadMinusSpace(command), a.m_iNudgeX); return true;
    case LK_KERN: state.pendingOffset = CMlAttribute::AddNudges(ReadKern(command), a.m_iNudgeX); return true;
    case LK_SPACE: return ReadSpace(command, parent);
    case LK_HSPACE: {
        int32_t pull = 0;
        if (!ReadHSpace(command, parent, pull)) return false;
        if (pull != 0) state.pendingOffset = CMlAttribute::AddNudges(pull, a.m_iNudgeX);
        return true;
    }
    case LK_FENCE: return ReadFence(command, a, parent, mode);
    case LK_ARRAY: return ReadArray(command, a, parent, mode, pileFlag());
    case LK_VERBATIM: return ReadVerbatim(command, a, parent);
    case LK_SYMBOL: return ReadSymbol(command, state, parent, list, next);
    case LK_CHARACTER: return ReadText(command, a, parent);
    case LK_MBOX: return ReadMBox(command, a, parent);
    case LK_INLINE_MATH: return ReadContent(command.name, a, parent, LATEX_MODE_MATH, false, false);
    case LK_FONT_FACE: return ReadFontFace(command, a, parent, mode);
    case LK_COLOR:
        if (command.arguments.size() < 2) {
            // A colour switch: what follows in the group takes the colour.
            SetColor(command, state.attribute);
            return true;
        }
        return ReadColor(command, a, parent, mode);
    case LK_COLORBOX: return ReadColorBox(command, a, parent);
    case LK_PHANTOM: return ReadPhantom(command, a, parent, mode);
    case LK_MATH_CLASS: state.classFlag = true; return true;
    case LK_RULE:
        // A strut (a rule without width or height) draws nothing; a visible
        // rule has no element here, and is said to be lost.
        if (VisibleRule(command)) Ignored(command.name);
        return true;
    case LK_COMMENT:
    case LK_FBOXSEP:
    case LK_LABEL:
    case LK_IGNORE: return true;
    case LK_HBOX_TO:
    case LK_RAISEBOX:
    case LK_MAKEBOX:
    case LK_SMASH: Ignored(command.name); [[fallthrough]];
    case LK_OOALIGN:
    case LK_HBOX: return ReadContent(firstArgument(), a, parent, mode, false, false);
    case LK_NOT:
    case LK_CANCEL:
    case LK_RLAP: return ReadLap(command, a, parent, mode);
    case LK_RAISE:
    case LK_LOWER: return ReadRaiseLower(command.kind, command, a, parent, mode);
    case LK_DISPLAYSTYLE: {
        std::string styled(command.name);
        styled += ' ';
        styled += firstArgument();
        return ReadContent(styled, a, parent, mode, false, false);
    }
    case LK_GATHERED:
    case LK_ALIGN_ENV: return ReadGather(command, a, parent, mode, pileFlag());
    case LK_MATRIX: return ReadMatrix(command, a, parent, mode);
    case LK_LONG_ARROW: return ReadLongArrow(command, a, parent, mode);
    case LK_OVERUNDER_SET: return ReadUnderOverSet(command, a, parent, mode);
    case LK_TEXT: return ReadTextMode(command, a, parent);
    case LK_INFIX_FRACTION: return ReadMiddle(command, a, parent, mode);
    case LK_CR_ROWS: return ReadArrayCR(command, a, parent, mode, pileFlag());
    default: Ignored(command.name); return true;
    }
}

bool CMlLatex::ReadScript(const st_latexconvertcommand& base, const st_latexconvertcommand* sub,
                          const st_latexconvertcommand* sup, ContentState& state, CMlTemplate* parent,
                          const Commands& list, size_t* next) {
    const bool hasSub = sub != nullptr;
    const bool hasSup = sup != nullptr;
    bool limits;
    // "\\limits" after the operator holds for both of its scripts, whichever
    // it stands before; "\\nolimits" likewise.
    if (hasSub && sub->name == "_")
        limits = (state.classFlag && m_iMathMode != LATEX_MATH_INLINE && !(hasSup && sup->name == "\\nolimits^")) ||
                 (hasSup && sup->name == "\\limits^");
    else if (hasSub && sub->name == "\\limits_")
        limits = true;
    else
        limits = hasSup && sup->name == "\\limits^";

    // In a display, the limits of "\lim", "\max" and the like go below.
    if (hasSub && sub->name == "_" && base.kind == LK_FUNCTION && m_iMathMode != LATEX_MATH_INLINE) {
        static constexpr std::string_view kLimitNames[] = {"\\lim", "\\liminf", "\\limsup", "\\max", "\\min",
                                                           "\\sup", "\\inf",    "\\det",    "\\gcd", "\\Pr"};
        for (std::string_view name : kLimitNames) limits = limits || base.name == name;
    }
    // "\\operatorname*" is an operator name with limits, as "\\lim" is.
    if (hasSub && sub->name == "_" && base.kind == LK_FONT_FACE && base.name == "\\operatorname*" &&
        m_iMathMode != LATEX_MATH_INLINE)
        limits = true;

    const CMlAttribute& a = state.attribute;
    const int mode = state.mode;
    auto readScript = [&](const st_latexconvertcommand* script, CMlBox* row) {
        if (!script || script->arguments.empty()) return true;
        return ReadContent(script->arguments[0], a, row, mode, true, false);
    };
    const int platform = m_stParam.iPlatform;
    const int version = m_stParam.iVersion;
    // The sign of a large operator or integral: a symbol, or a group that
    // holds only one ("\mathop{\sum}").
    std::string_view baseName = base.kind == LK_SYMBOL ? base.name : std::string_view();
    if (base.kind == LK_GROUP && base.name.size() > 1 && base.name[0] == '\\') {
        const Commands inside = GetArrayOfCommands(base.name);
        if (inside.size() == 1 && inside[0].kind == LK_SYMBOL) baseName = inside[0].name;
    }

    // A long arrow made an operator with its labels as limits
    // ("\\mathop{\\longrightarrow}\\limits_{b}^{a}", plain LaTeX's way of
    // writing an arrow with text under and over it).
    if (limits && base.kind == LK_GROUP && LongArrowKind(baseName) != -1) {
        const int kind = hasSub && hasSup ? kArrowTextBoth : hasSub ? kArrowTextUnder : kArrowTextOver;
        auto* e = LatexAdd<CMlLongArrow>(parent, a, kind, LongArrowKind(baseName));
        return readScript(sub, e->m_pLowerBox) && readScript(sup, e->m_pUpperBox);
    }

    if (version < kFirstMultiScriptRelease) {
        const int kind = limits ? (hasSub && hasSup ? kLimitsBoth
                                   : hasSub         ? kLimitsUnder
                                                    : kLimitsOver)
                                : (hasSub && hasSup ? kScriptBoth
                                   : hasSub         ? kScriptSub
                                                    : kScriptSup);
        auto* e = LatexAdd<CMlScript>(parent, a, kind);
        return ReadBaseInto(base, state, e->m_pBaseBox) && readScript(sub, e->m_pLowerBox) &&
               readScript(sup, e->m_pUpperBox);
    }
    st_convertintegraldata integral{};
    st_convertsumdata sum{};
    if (hasSub && !baseName.empty() &&
        CMlEntities::GetImportIntegralDataByLatex(baseName, platform, version, integral)) {
        const int kind =
            limits ? (hasSup ? kIntegralUnderOver : kIntegralUnder) : (hasSup ? kIntegralSubSup : kIntegralSub);
        auto* e =
            LatexAdd<CMlIntegral>(parent, a, kind, integral.bByCount != 0, integral.iIntegralKind, integral.iSignCount);
        if (!readScript(sub, e->m_pLowerBox) || !readScript(sup, e->m_pUpperBox)) return false;
        return !next || ReadOperand(list, *next, a, mode, e->m_pIntegrandBox);
    }
    if (hasSub && !baseName.empty() && CMlEntities::GetImportSumDataByLatex(baseName, platform, version, sum)) {
        const int kind = limits ? (hasSup ? kSumUnderOver : kSumUnder) : (hasSup ? kSumSubSup : kSumSub);
        auto* e = LatexAdd<CMlSum>(parent, a, kind, sum.iSymbolId);
        if (!readScript(sub, e->m_pLowerBox) || !readScript(sup, e->m_pUpperBox)) return false;
        return !next || ReadOperand(list, *next, a, mode, e->m_pOperandBox);
    }
    if (limits) {
        const int kind = hasSub && hasSup ? kLimitsBoth : hasSub ? kLimitsUnder : kLimitsOver;
        auto* e = LatexAdd<CMlScript>(parent, a, kind);
        return ReadBaseInto(base, state, e->m_pBaseBox) && readScript(sub, e->m_pLowerBox) &&
               readScript(sup, e->m_pUpperBox);
    }
    auto* e = LatexAdd<CMlMultiScript>(parent, a, 0, 1);
    e->SetRightTemplateNumber(0, hasSub && hasSup ? kRightBoth : hasSub ? kRightSub : kRightSup);
    // Only the boxes of the scripts written are made.
    return ReadBaseInto(base, state, e->m_pBaseBox) && (!sub || readScript(sub, e->GetRightDownScriptBox(0))) &&
           (!sup || readScript(sup, e->GetRightUpScriptBox(0)));
}

bool CMlLatex::ReadLeftScripts(const st_latexconvertcommand* sub, const st_latexconvertcommand* sup,
                               const Commands& list, size_t& next, const ContentState& state, CMlTemplate* parent) {
    auto* e = LatexAdd<CMlMultiScript>(parent, state.attribute, 1, 0);
    e->SetLeftTemplateNumber(0, sub && sup ? kLeftBoth : sub ? kLeftSub : kLeftSup);
    const auto readScript = [&](const st_latexconvertcommand* script, CMlBox* row) {
        if (!script || script->arguments.empty()) return true;
        return ReadContent(script->arguments[0], state.attribute, row, state.mode, true, false);
    };
    if ((sub && !readScript(sub, e->GetLeftDownScriptBox(0))) || (sup && !readScript(sup, e->GetLeftUpScriptBox(0))))
        return false;
    // The item that follows, with its own scripts, is the base as a whole
    // (a word, a braced group).
    return ReadOperand(list, next, state.attribute, state.mode, e->m_pBaseBox);
}

bool CMlLatex::CreateCharacter(std::string_view text, const CMlAttribute& attribute, CMlTemplate* parent) {
    bool perCharacter = false;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b > 0x7E || CMlEntities::GetImportSymbolByLatex(c) != -1) {
            perCharacter = true;
            break;
        }
    }
    if (!perCharacter) {
        // The element's record is filled where it stands.
        auto element = std::make_unique<CMlCharacter>(text, false, 0);
        SetCharacterAttribute(text, attribute, element->GetAttribute());
        parent->AddChild(element.release());
        return true;
    }
    const CMlAttribute plain = GetCharacterAttribute(text, attribute);
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        const uint32_t code = mlmathml::NextChar(text, pos);
        const std::string_view character = text.substr(at, pos - at);
        if (code == 0xFFFD && pos - at == 1) return true; // no character: the pass ends
        if (code <= 0x7E) {
            if (const int id = pos - at == 1 ? CMlEntities::GetImportSymbolByLatex(text[at]) : -1; id != -1) {
                CMlAttribute copy = GetStyleSlot(ML_SLOT_CHARACTER);
                if (copy.m_dSize == attribute.m_dSize)
                    copy.m_bExist = false;
                else
                    copy.m_dSize = attribute.m_dSize;
                if (attribute.m_bExist && attribute.m_uiColor != copy.m_uiColor) {
                    copy.m_bExist = true;
                    copy.m_uiColor = attribute.m_uiColor;
                    copy.m_iColorIndex = attribute.m_iColorIndex;
                }
                copy.m_iNudgeX = attribute.m_iNudgeX;
                copy.m_iNudgeY = attribute.m_iNudgeY;
                if (copy.m_iNudgeX || copy.m_iNudgeY) copy.m_bExist = true;
                LatexAdd<CMlSymbol>(parent, std::move(copy), id, 0);
            } else {
                LatexAdd<CMlCharacter>(parent, plain, character, false, 0);
            }
            continue;
        }
        // A character beyond ASCII: a symbol when the table has it.
        if (const int id = CMlEntities::GetSymbolId(code); id != -1) {
            if (!CreateSymbol(id, 0, attribute, parent)) return false;
            continue;
        }
        if (CreateWideCharacter(code, attribute, parent)) continue;
        if (code > 0xFFFF) {
            ReplaceBeyondPlane(character, attribute, parent);
            continue;
        }
        CMlAttribute copy = attribute;
        if (copy.m_iStyle == ML_STYLE_VARIABLE) copy.m_iStyle = -1;
        if (!m_strLocaleFont.empty()) {
            copy.m_bExist = true;
            copy.m_strFontName = m_strLocaleFont;
            copy.m_iFontIndex = m_pPreference->GetFontNameIndex(m_strLocaleFont, true);
        }
        LatexAdd<CMlCharacter>(parent, std::move(copy), character, true, 0);
    }
    return true;
}

bool CMlLatex::CreateTextRun(std::string_view text, const CMlAttribute& attribute, CMlTemplate* parent) {
    // ASCII stretches stay one run; each character beyond ASCII keeps its
    // code (as a symbol, or a character of the text style).
    size_t start = 0;
    for (size_t pos = 0; pos <= text.size();) {
        if (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (pos > start) LatexAdd<CMlCharacter>(parent, attribute, text.substr(start, pos - start), false, 0);
        if (pos == text.size()) break;
        const size_t at = pos;
        const uint32_t code = mlmathml::NextChar(text, pos);
        start = pos;
        if (code == 0xFFFD && pos - at == 1) continue; // not UTF-8: nothing to keep
        if (const int id = CMlEntities::GetSymbolId(code); id != -1) {
            LatexAdd<CMlSymbol>(parent, attribute, id, 0);
        } else if (!CreateWideCharacter(code, attribute, parent)) {
            if (code > 0xFFFF)
                ReplaceBeyondPlane(text.substr(at, pos - at), attribute, parent);
            else
                Ignored(text.substr(at, pos - at));
        }
    }
    return true;
}

bool CMlLatex::CreateWideCharacter(uint32_t code, const CMlAttribute& attribute, CMlTemplate* parent) {
    // A bold, script, double-struck ... letter or digit typed as itself
    // ("𝐀"): the plain character in that face and alphabet.
    uint32_t plain = 0;
    int face = ML_FACE_UNSET, style = -1;
    if (mlmathml::MathAlphanumeric(code, plain, face, style)) {
        CMlAttribute copy = attribute;
        copy.m_bExist = true;
        copy.m_iFace = face != ML_FACE_UNSET ? face : ML_FACE_PLAIN;
        copy.m_iStyle = style;
        if (plain <= 0x7E) return CreateCharacter(std::string(1, static_cast<char>(plain)), copy, parent);
        const int id = CMlEntities::GetSymbolId(plain);
        if (id != -1) return CreateSymbol(id, 0, copy, parent);
        // A letter the symbol table lacks ("𝟊", the bold capital digamma):
        // its code, in its face.
        if (plain > 0xFFFF) return false;
        LatexAdd<CMlUnicode>(parent, std::move(copy), static_cast<uint16_t>(plain), 0);
        return true;
    }
    // Any other character of the basic plane ("é", "ß") keeps its code.
    if (code > 0xFFFF) return false;
    // At the size of where it stands (a script's character is a script's size).
    CMlAttribute copy = attribute.m_bExist ? attribute : GetStyleSlot(ML_SLOT_TEXT);
    if (copy.m_iStyle == ML_STYLE_VARIABLE) copy.m_iStyle = -1;
    if (copy.m_dSize == GetStyleSlot(ML_SLOT_TEXT).m_dSize) copy.m_dSize = -1;
    LatexAdd<CMlUnicode>(parent, std::move(copy), static_cast<uint16_t>(code), 0);
    return true;
}

void CMlLatex::ReplaceBeyondPlane(std::string_view character, const CMlAttribute& attribute, CMlTemplate* parent) {
    // Equations hold 16-bit codes: a character beyond them is a question
    // mark in its place, and said.
    SetWarning(kBeyondPlane, std::string(character));
    CMlAttribute copy = attribute;
    if (copy.m_iStyle == ML_STYLE_VARIABLE) copy.m_iStyle = -1;
    LatexAdd<CMlCharacter>(parent, std::move(copy), std::string("?"), false, 0);
}

CMlAttribute CMlLatex::GetCharacterAttribute(std::string_view text, const CMlAttribute& attribute) {
    CMlAttribute record;
    SetCharacterAttribute(text, attribute, record);
    return record;
}

void CMlLatex::SetCharacterAttribute(std::string_view text, const CMlAttribute& attribute, CMlAttribute& copy) {
    copy = attribute;
    const auto c = text.empty() ? 0u : static_cast<unsigned char>(text[0]);
    const bool letter = IsAsciiLetter(static_cast<unsigned char>(c));
    const bool digit = c >= '0' && c <= '9';
    const bool alphabet = copy.m_iStyle != -1 && (copy.m_iStyle & ML_STYLE_ALPHABET_BIT) != 0;
    // The variable style given ("\\mathit") holds for letters only, and
    // keeps their record: it says they are no function's name.
    if (!letter && copy.m_iStyle == ML_STYLE_VARIABLE) copy.m_iStyle = -1;
    const bool variable = letter && copy.m_iStyle == ML_STYLE_VARIABLE;
    if (letter && copy.m_iFace == ML_FACE_NONE && !alphabet) copy.m_iFace = ML_FACE_ITALIC;
    // A bold symbol's letters are bold math letters: slanted (a function's
    // name stays upright).
    if (letter && text.size() == 1 && m_bBoldSymbol && copy.m_iFace == ML_FACE_BOLD && !alphabet)
        copy.m_iFace |= ML_FACE_ITALIC;
    // A letter of an upright face, plain or bold ("\\mathrm{d}",
    // "\\mathbf{v}"), is measured against the text slot: its record then
    // names a font of its own, which the editor reads as upright.
    const bool upright = copy.m_iFace >= ML_FACE_PLAIN && (copy.m_iFace & ML_FACE_ITALIC) == 0;
    const int slotIndex = letter  ? (upright ? ML_SLOT_TEXT : ML_SLOT_VARIABLE)
                          : digit ? ML_SLOT_NUMBER
                                  : ML_SLOT_CHARACTER;
    const CMlAttribute& slot = GetStyleSlot(slotIndex);
    if (copy.m_bExist && copy == slot && copy.m_iNudgeX == 0 && copy.m_iNudgeY == 0) copy.m_bExist = false;
    if (copy.m_bExist && !variable && copy.m_iNudgeX == 0 && copy.m_iNudgeY == 0 && copy.IsEqualSizeFaceColor(slot)) {
        copy.m_bExist = false;
    } else {
        if (copy.m_dSize == slot.m_dSize) copy.m_dSize = -1;
        // An alphabet's letter takes no slant from the slot: a slant it has
        // is its own (𝘈, sans-serif italic A).
        if (copy.m_iFace == slot.m_iFace && !alphabet) copy.m_iFace = ML_FACE_UNSET;
    }
    if (copy.m_bExist && slot.m_strFontName != copy.m_strFontName)
        copy.m_iFontIndex = m_pPreference->GetFontNameIndex(copy.m_strFontName, true);
}

bool CMlLatex::CreateSymbol(int symbolId, int spacing, const CMlAttribute& attribute, CMlTemplate* parent) {
    CMlAttribute copy = attribute;
    // The variable style given ("\\mathit") is for Latin letters.
    if (copy.m_iStyle == ML_STYLE_VARIABLE) copy.m_iStyle = -1;
    // "\\mathsf{\\Sigma}": an equation has no sans-serif Greek.
    if (copy.m_iStyle == ML_STYLE_SANS_SERIF && mlcore::AlphabetGreekSymbol(symbolId)) {
        uint32_t packages = 0;
        mlcore::HoldSansSerifGreek(copy, false, CMlEntities::GetSymbolLatex(symbolId, ~0u, packages));
    }
    // "\\mathbf{\\alpha}" is bold upright; "\\boldsymbol" keeps the slant.
    const bool boldUpright = mlcore::BoldUprightFace(copy) && !m_bBoldSymbol;
    if (copy.m_bExist) {
        int slot = ML_SLOT_CHARACTER;
        if (CMlEntities::IsUpperGreek(symbolId)) slot = ML_SLOT_UPPER_GREEK;
        if (CMlEntities::IsLowerGreek(symbolId)) slot = ML_SLOT_LOWER_GREEK;
        mlcore::HoldGreekSlant(copy, symbolId);
        const CMlAttribute& s = GetStyleSlot(slot);
        if (copy.m_iNudgeX == 0 && copy.m_iNudgeY == 0 && copy.IsEqualSizeFaceColor(s)) {
            copy.m_bExist = false;
        } else {
            if (copy.m_dSize == s.m_dSize) copy.m_dSize = -1;
            if (copy.m_iFace == s.m_iFace) copy.m_iFace = ML_FACE_UNSET;
        }
    }
    if (boldUpright) mlcore::HoldBoldUprightGreek(copy, symbolId, *m_pPreference);
    LatexAdd<CMlSymbol>(parent, std::move(copy), symbolId, spacing);
    return true;
}

uint32_t CMlLatex::GetAttributeColor(std::string_view text, bool bytes) {
    // Components are fractions of 1 ("0.5"), or of 255 for bytes; each is
    // kept inside its range so that it never spills into its neighbour.
    uint32_t parts[3] = {0, 0, 0};
    if (text.find(',') == std::string::npos) return 0;
    size_t start = 0;
    for (int k = 0; k < 3 && start <= text.size(); ++k) {
        size_t comma = text.find(',', start);
        if (k == 2 || comma == std::string::npos) comma = text.size();
        double value = LeadingNumber(text.substr(start, comma - start));
        if (!bytes) value *= 255.0;
        value = std::clamp(value, 0.0, 255.0);
        parts[k] = static_cast<uint32_t>(value);
        if (comma >= text.size()) break;
        start = comma + 1;
    }
    return parts[0] << 16 | parts[1] << 8 | parts[2];
}
