/*
 * Builds the texts that describe what stands at the caret or at the moving end of a selection.
 * DescribeCaret asks CharacterInfoNode for the node and then fills numbered slots by the node's
 * type: 0 font, 1 size and style, 2 measurements, 3 character or symbol code, 4 the enclosing
 * template or box. Slots that do not apply stay empty. The naming functions above it turn levels,
 * styles, faces and templates into words and do not touch the editor.
 */
#include "document/CharacterInfo.h"

#include "editor/CEqEdit.h"
#include "foundation/TextConvert.h"
#include "layout/CEqLayout.h"
#include "layout/NodeFont.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/SymbolTable.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// The character sub-kinds of a character or accent node.
constexpr std::uint32_t kCharPlain = 0;
constexpr std::uint32_t kCharTwoByte = 1;
constexpr std::uint32_t kCharSymbol = 2;
// A text is cut at this many characters (the panes' limit).
constexpr std::size_t kMaxPaneText = 254;
// The level goes at no more than this many characters from the name's start.
constexpr std::size_t kMaxTemplateNameBeforeLevel = 200;
// Shapes above this kind have no name.
constexpr unsigned kLastNamedShape = 94;

// Output beyond 599 characters is dropped by vsnprintf, which still ends the buffer with a zero.
// The attribute makes the compiler check the arguments against the format string.
__attribute__((format(printf, 1, 2))) std::string format(const char* fmt, ...) {
    char buf[600];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

std::string cut(std::string s) {
    if (s.size() > kMaxPaneText) s.resize(kMaxPaneText);
    return s;
}

// The Mac Roman codes of Latin characters beyond ASCII.
constexpr unsigned kFirstMacRoman = 0x80;
constexpr unsigned kLastMacRoman = 0xFF;

// A character as the panes show it (UTF-8); a code that is no character
// (a control or a surrogate half) shows as U+FFFD.
std::string shown(unsigned u) {
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) u = 0xFFFD;
    std::string out;
    qn::appendUtf8(out, char32_t(u));
    return out;
}

// Gives null for a row outside the symbol table, so callers must test the result before reading
// the glyph or name.
const EQSYMBOL* symbolRow(std::uint32_t row) { return row < EQ_SYMBOL_COUNT ? &CEqn::m_EqSymbolTbl[row] : nullptr; }

bool isTemplate(const CEq* n) { return n && n->m_Type == EQ_TEMPLATE; }

// The box-only text of 'ins5' (with or without the step through a multi-line box).
std::string boxText(const CEq* box, bool throughMultiline) {
    if (!box) return {};
    const CEq* p = box->m_Parent;
    if (!p) return "Equation Box";
    if (isTemplate(p)) return TemplateText(p);
    // A box inside a multi-line box is one of its lines, so the template, if there is one, sits a
    // level higher. Without the flag such a box falls to the next test and reads "Equation Box".
    if (throughMultiline && p->m_Type == EQ_MULTIBOX)
        return isTemplate(p->m_Parent) ? TemplateText(p->m_Parent) : "Equation Box";
    // Relies on the order of the node type values: every type up to EQ_MULTIBOX counts as an
    // equation box here, so new types must be placed with care.
    if (p->m_Type <= EQ_MULTIBOX) return "Equation Box";
    if (p->m_Type == EQ_ROWBOX) return "Matrix Box";
    return {};
}

// Decides only which label a shape gets: 8 and 11 are variable symbols, while 9 and 10 are shown
// as direct drawings.
bool isVariableSymbolShape(unsigned k) {
    return (k >= 1 && k <= 8) || (k >= 11 && k <= 20) || k == 33 || k == 34 || (k >= 39 && k <= 44) || k == 81;
}

} // namespace

const char* SizeLevelName(unsigned level) {
    static const char* const kNames[] = {"Full Size",
                                         "Subscript Size",
                                         "Sub-Subscript Size",
                                         "Large Symbol Size",
                                         "Subscript Size of Large Symbol",
                                         "User defined Size 1",
                                         "User defined Size 2",
                                         "User defined Size 3",
                                         "Integral Symbol Size",
                                         "Script Size of Integral Symbol",
                                         "Sub-Sub-Subscript Size"};
    // Ties the table to the enumeration: a level added without a name stops the build instead of
    // letting the lookup below run past the table.
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == EQSIZE_COUNT);
    return level < EQSIZE_COUNT ? kNames[level] : "Unknown Size";
}

std::string StyleName(unsigned style, bool symbolCharacter) {
    // The table is indexed by the style value itself, and slot 0 has no name. Style 0 must be
    // answered before the lookup, because a std::string cannot be built from a null pointer.
    static const char* const kNames[] = {nullptr,
                                         "Function Style",
                                         "Variable Style",
                                         "LowerCase Greek Style",
                                         "UpperCase Greek Style",
                                         "Vector or Matrix Style",
                                         "Number Style",
                                         "Two byte or Other Text Style",
                                         "User Style 1",
                                         "User Style 2",
                                         "Operator"};
    static const char* const kAlphabets[] = {"Blackboard Bold Style", "Calligraphic Style", "Fraktur Style",
                                             "Sans Serif Style", "Monospace Typewriter"};
    if (style == EQSTYLE_MATH) return symbolCharacter ? "Default Symbol Style" : "Default Math Style";
    if (style <= EQSTYLE_OPERATOR) return kNames[style];
    // Needs the alphabet styles to be consecutive and in the table's order, since the offset from
    // EQSTYLE_BLACKBOARD is the index. Values outside both tables are shown by number.
    if (style >= EQSTYLE_BLACKBOARD && style <= EQSTYLE_MONOSPACE) return kAlphabets[style - EQSTYLE_BLACKBOARD];
    return format("Other Style (%d)", int(style));
}

// Each suffix brings its own comma, so the result can be appended straight to a font name; face 0
// adds nothing.
const char* FaceSuffix(int face) {
    switch (face) {
    case 0: return "";
    case 1: return ", Bold";
    case 2: return ", Italic";
    case 3: return ", Bold Italic";
    case 129: return ", ExtraBold";
    case 131: return ", ExtraBold Italic";
    default: return ", Unknown";
    }
}

std::string TemplateText(const CEq* t) {
    if (!t) return {};
    std::string s = eq_template_kind_name(t->m_SubType);
    int level = t->m_TempParam;
    if (level == 0) return cut(s);
    // Shortening the name first keeps the level from being lost in the final cut: 200 characters,
    // 16 for " (Height Level: " and the closing bracket make 217, which leaves 37 of the 254 for
    // the number.
    if (s.size() > kMaxTemplateNameBeforeLevel) s.resize(kMaxTemplateNameBeforeLevel);
    bool width = t->m_SubType == EQTEMP_UPPER_HORIZONTAL || t->m_SubType == EQTEMP_LOWER_HORIZONTAL ||
                 t->m_SubType == EQTEMP_UNDER || t->m_SubType == EQTEMP_OVER;
    s += width ? " (Width Level: " : " (Height Level: ";
    s += float2str(float(level), 1, true);
    s += ")";
    return cut(s);
}

// Picks the node at the moving end of a selection, or at the caret when nothing is selected. The
// result is null when there is nothing there, for example in an empty box, and callers must handle
// that.
CEq* CharacterInfoNode(const CEqEdit& e) {
    if (e.m_Blocking) {
        // End 1 is the anchor side, end 2 the moving one.
        CEq* box1 = e.m_BlockStartBox;
        CEq* box2 = e.m_BlockEndBox;
        CEq* n1 = e.m_BlockStartNode;
        CEq* n2 = e.m_BlockEndNode;
        if (n1 && n1 == n2) return n1;
        // The node following the moving end; with no node recorded there, the end is taken to be
        // at the box's start and the first child is used.
        auto after2 = [&]() -> CEq* {
            if (n2) return n2->m_Next;
            return box2 ? box2->m_Child : nullptr;
        };
        // With the ends in different boxes the node indices cannot be compared, so the box indices
        // give the direction of the selection.
        if (box1 != box2 || !box1) {
            if (e.m_BlockStartBoxIndex >= e.m_BlockEndBoxIndex) return after2();
            return n2 ? n2 : (box2 ? box2->m_Child : nullptr);
        }
        // A selection made backwards, say from index 4 to 1, covers the nodes after the moving
        // end, so the following node is wanted. Made forwards, from 1 to 4, the node at the moving
        // end is itself the last one covered.
        if (e.m_BlockStartIndex >= e.m_BlockEndIndex) return after2();
        return n2;
    }
    if (e.m_CurrentNode) return e.m_CurrentNode;
    return e.m_CurrentBox ? e.m_CurrentBox->m_Child : nullptr;
}

CharacterInfoTexts DescribeCaret(CEqEdit& e) {
    CharacterInfoTexts out;
    auto& t = out.text;
    CEq* n = CharacterInfoNode(e);
    if (!n) {
        // Without a node only the surroundings can be described, so the other slots stay empty.
        t[4] = boxText(e.m_CurrentBox, true);
        return out;
    }
    switch (n->m_Type) {
    case EQ_CHAR:
    case EQ_ACCENT:
    case EQ_VARIABLE:
    case EQ_LARGE_SYMBOL:
    case EQ_INTEGRAL: {
        CEqLayout layout(e);
        std::string family = layout.font_name(n);
        short face = layout.font_face(n);
        float points = layout.font_size(n);
        std::string full = family;
        std::int16_t shownFace = face;
        // Works on copies, because the font format lookup below still needs the original family
        // name. An expanded name is shown without a face suffix, and if it comes back empty the
        // family name is used.
        bool expanded = qn_layout::expand_otf_name(full, shownFace);
        if (expanded) shownFace = 0;
        std::string s1 = (expanded && !full.empty() ? full : family) + FaceSuffix(shownFace);
        std::uint32_t fmt = 0;
        // The format code is also read when the answer is false, to tell the other font kinds
        // apart. It starts at 0, so a font that leaves it unset gets no label.
        if (isOpenTypeFont(family, 0, &fmt)) {
            s1 = format(fmt == qn_fourcc("true") ? "%s  (TrueType)" : "%s  (OpenType)", s1.c_str());
        } else if (fmt == qn_fourcc("LWFN") || fmt == qn_fourcc("typ1")) {
            s1 += "  (PostScript Type 1)";
        } else if (fmt == qn_fourcc("ttcf") || fmt == qn_fourcc("true")) {
            s1 += "  (TrueType)";
        }
        t[0] = cut(s1);

        unsigned level = n->m_Size;
        std::string sizeText = SizeLevelName(level);
        // An unknown level has no row in the size table, so it keeps the bare "Unknown Size" text.
        if (level < EQSIZE_COUNT) {
            const HUnit& u = e.m_EqDefineSizeTbl[level];
            char unit[8] = {0};
            u.get_unit_string(unit);
            std::string value = float2str(u.value(), 2, false);
            sizeText = u.unit() == kUnitPercent
                           ? format("%s (%s%s of Full size)", sizeText.c_str(), value.c_str(), unit)
                           : format("%s (%s %s)", sizeText.c_str(), value.c_str(), unit);
        }
        // Only a plain character node counts as a symbol here; an accent of the same sub-kind does
        // not. It changes the text for EQSTYLE_MATH alone.
        bool symbol = n->m_Type == EQ_CHAR && n->m_SubType == kCharSymbol;
        t[1] = cut(format("%s  /  %s ", sizeText.c_str(), StyleName(n->m_Style, symbol).c_str()));

        // The absolute value gives a positive size whichever of the two edges is the larger.
        long h = std::labs(long(n->m_Rect.bottom) - n->m_Rect.top);
        long w = std::labs(long(n->m_Rect.right) - n->m_Rect.left);
        t[2] = cut(format("%s pt  (View size: %s pt, Bound H x W: %d x %d pt)", float2str(points, 2, false).c_str(),
                          float2str(e.eq_get_view_size(points), 2, false).c_str(), int(h), int(w)));

        unsigned code = n->m_Code;
        if (n->m_Type == EQ_CHAR || n->m_Type == EQ_ACCENT) {
            // Must come before the general plain case, which would print the raw Mac Roman byte as
            // ASCII. Code 0x8E, for instance, is an e with an acute accent and is shown as Unicode
            // 233, 0xE9.
            if (n->m_SubType == kCharPlain && code >= kFirstMacRoman && code <= kLastMacRoman) {
                // A Mac Roman character: shown as itself, with its Unicode value.
                const unsigned u = MacRoman2Unicode(std::uint16_t(code));
                t[3] = format("'%s'  (Character :  Unicode: %u, Hexa: 0x%0X)", shown(u).c_str(), u, u);
            } else if (n->m_SubType == kCharPlain) {
                // Code 65 gives 'A' with ASCII 65 and hexa 0x41. Only the low byte goes to %c,
                // while the numbers show the whole code.
                t[3] = format("'%c'  (Character :  ASCII: %d, Hexa: 0x%0X)", int(code & 0xFF), int(code), code);
            } else if (n->m_SubType == kCharTwoByte) {
                // The code is the character's 16-bit Unicode value.
                t[3] = format("'%s'  (Two Byte :  Hexa: 0x%0X)", shown(code & 0xFFFF).c_str(), code);
            } else if (n->m_SubType == kCharSymbol) {
                // For a symbol the code is a row of the symbol table, not a character; the
                // character and numbers shown come from the row's glyph. A row out of range leaves
                // the slot empty.
                if (const EQSYMBOL* row = symbolRow(code)) {
                    const char* name = row->name ? row->name : "";
                    int g = int(row->glyph);
                    t[3] = row->cls == EQSYMCLASS_GREEK
                               ? format("'%c'  (Greek : ASCII: %d, Hexa: 0x%0X, Symbol Name: %s)", g & 0xFF, g,
                                        unsigned(g), name)
                               : format("'%c'  (Symbol :  ASCII: %d, Hexa: 0x%0X, Symbol Name: %s)", g & 0xFF, g,
                                        unsigned(g), name);
                }
            } else {
                t[3] = format("'%c'  (Unknown :  ASCII: %d, Hexa: 0x%0X)", int(code & 0xFF), int(code), code);
            }
        } else if (n->m_Type == EQ_VARIABLE) {
            unsigned k = n->m_SubType;
            // Checked first so that ShapeName is asked only about kinds up to the last named one.
            if (k > kLastNamedShape)
                t[3] = "Variable symbol or Direct drawing (Unknown name)";
            else
                t[3] = format(isVariableSymbolShape(k) ? "%s (Variable symbol)" : "%s (Direct drawing)", ShapeName(k));
        } else if (const EQSYMBOL* row = symbolRow(n->m_SubType)) {
            // Large symbols and integrals keep their table row in the sub-kind, unlike symbol
            // characters, which keep it in the code.
            if (n->m_Type == EQ_LARGE_SYMBOL)
                t[3] = format("'%c' (Code in the above font: 0x%0X,  Symbol Name: %s)", int(row->glyph & 0xFF),
                              unsigned(row->glyph), row->name ? row->name : "");
            else
                t[3] = format("'%c' (Code in the above font: 0x%0X,  Symbol Name: Inegral)", int(row->glyph & 0xFF),
                              unsigned(row->glyph));
        }
        t[3] = cut(t[3]);

        // The parent is normally the box holding the node and the grandparent is that box's owner.
        // Templates are tried first, so an accent inside a template shows the template and not
        // "Character". The test for a missing parent must precede the one for a missing
        // grandparent, which would otherwise report an equation box. Owners that match no test
        // leave the slot empty.
        CEq* p = n->m_Parent;
        CEq* g = p ? p->m_Parent : nullptr;
        if (isTemplate(g))
            t[4] = TemplateText(g);
        else if (isTemplate(p))
            t[4] = TemplateText(p);
        else if (g && g->m_Type == EQ_MULTIBOX && isTemplate(g->m_Parent))
            t[4] = TemplateText(g->m_Parent);
        else if (n->m_Type == EQ_ACCENT)
            t[4] = "Character";
        else if (!p)
            t[4] = "";
        else if (!g || g->m_Type <= EQ_MULTIBOX)
            t[4] = "Equation Box";
        else if (g->m_Type == EQ_ROWBOX)
            t[4] = "Matrix Box";
        break;
    }
    case EQ_SPACE: {
        CEq* p = n->m_Parent;
        float full = e.eq_get_size_full();
        // A space is measured at the size level of the box holding it, worked out from the full
        // size; without a parent or with an unknown level the full size itself is used.
        float size = p && p->m_Size < EQSIZE_COUNT ? e.eq_get_value(e.eq_get_size_unit(p->m_Size), full) : full;
        // The size is converted to the view size first, so the width shown follows the current
        // view.
        float width = e.eq_get_space_width(char(n->m_SubType), e.eq_get_view_size(size));
        t[2] = cut(
            format("%s  (View Rate Width: %s pt)", SpaceKindName(n->m_SubType), float2str(width, 2, false).c_str()));
        CEq* g = p ? p->m_Parent : nullptr;
        if (isTemplate(g)) t[4] = TemplateText(g);
        break;
    }
    // Other node types are described by the caret's box alone. The step through a multi-line box
    // is off, so a line inside one reads "Equation Box" even when a template encloses it.
    default: t[4] = boxText(e.m_CurrentBox, false); break;
    }
    return out;
}
