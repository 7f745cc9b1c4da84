// MTEF 5 record lists: lines, piles, matrices, template heads, style and
// definition records; and the helpers both MTEF readers share (nudges,
// sizes, the leaf builders).
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlUnicode.h"
#include "MathMLConvert/mathtype/CMlMathType.h"
#include "MathMLConvert/mathtype/MtefNames.h"

#include <algorithm>

using namespace mtef;

namespace {

bool HasNudge(const CMlAttribute& a) { return a.m_iNudgeX != 0 || a.m_iNudgeY != 0; }

// A font name from the file as it may stand in QNF: control characters and
// the characters QNF gives a meaning to are left out.
std::string CleanFontName(const std::string& name) {
    std::string out;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) continue;
        if (c == '\\' || c == '{' || c == '}' || c == '(' || c == ')' || c == ',' || c == '[' || c == ']') continue;
        out += c;
    }
    return out;
}

} // namespace

// ---- shared helpers ----

void CMlMathType::Warn(const char* detail) { SetWarning("The Equation was not converted", detail); }

bool CMlMathType::IsNewTarget() const {
    return (m_stParam.iPlatform == 1 && m_stParam.iVersion >= 585) ||
           (m_stParam.iPlatform == 0 && m_stParam.iVersion >= 372);
}

void CMlMathType::Read_nudge_position(CMlAttribute& style) {
    // Two bytes, each the offset plus 128; two bytes of 128 announce two
    // 16-bit signed offsets, low byte first.
    const int b0 = Read_byte();
    const int b1 = Read_byte();
    if (b0 == 128 && b1 == 128) {
        style.m_iNudgeX = static_cast<int16_t>(Read_word());
        style.m_iNudgeY = static_cast<int16_t>(Read_word());
    } else {
        style.m_iNudgeX = b0 - 128;
        style.m_iNudgeY = b1 - 128;
    }
}

bool CMlMathType::TabStopsAt(size_t at, int count) const {
    // A tab stop is a type byte (left, centre, right, decimal) and an offset.
    constexpr int kLastTabType = 3;
    for (int k = 0; k < count; ++k) {
        const size_t type = at + 3 * static_cast<size_t>(k);
        if (type + 2 >= m_vData.size() - std::min(m_vData.size(), m_iOffset)) return false;
        if (Try_byte(type) > kLastTabType) return false;
    }
    return true;
}

void CMlMathType::Read_ruler_field() {
    // The ruler of a line or pile: its record tag when it has one, a count,
    // then three bytes per tab stop.  A first byte of 7 is either the tag or
    // a count of seven stops: the reading whose stops are stops wins; when
    // both could be, the one that more stops bear out.
    if (Try_byte(0) == kRuler) {
        const int tagged = static_cast<int8_t>(Try_byte(1));
        const bool taggedFits = tagged <= 0 || TabStopsAt(2, tagged);
        const bool untaggedFits = TabStopsAt(1, kRuler);
        if (!untaggedFits || (taggedFits && tagged >= kRuler)) Read_byte();
    }
    const int n = Read_sbyte();
    if (n > 0) Skip(3 * static_cast<size_t>(n));
}

void CMlMathType::Read_size(CMlAttribute& style) {
    // Sizes and deltas are in 32nds of a point.
    const int kind = Read_sbyte();
    if (kind == kSizeExplicit) {
        style.m_dSize = Read_word() / 32.0;
    } else if (kind == kSizeLargeDelta) {
        // The delta is signed: a smaller size too.
        const int typesize = Read_sbyte();
        const int delta = static_cast<int16_t>(Read_word());
        style.m_dSize = GetFontSize(typesize, 2, m_dFullSize) + delta / 32.0;
    } else {
        // The small delta is stored plus 128.
        const int delta = Read_byte() - 128;
        const double base = kind == 5 || kind == 6 ? kind : GetFontSize(kind, 2, m_dFullSize);
        style.m_dSize = base + delta / 32.0;
    }
    // A size that a damaged record makes vanish or turn negative is the full size.
    if (!(style.m_dSize > 0)) style.m_dSize = m_dFullSize;
}

double CMlMathType::GetFontSize(int index, unsigned unit, double base) const {
    stsize record{};
    if (!m_pPreference || index < 0 || !m_pPreference->GetFontSize(index, record)) return m_dFullSize;
    const double v = record.dSizeValue;
    double points = v;
    switch (record.iSizeUnit) {
    case 1: points = v * base / 100.0; break;
    case 3: points = v * 0.708661; break;
    case 4: points = v * 2.83465; break;
    case 5: points = v * 72.0; break;
    case 6: points = v * 12.0; break;
    default: break;
    }
    switch (unit) {
    case 1: return base != 0 ? points * 100.0 / base : points;
    case 3: return points / 0.708661;
    case 4: return points / 2.83465;
    case 5: return points / 72.0;
    case 6: return points / 12.0;
    default: return points;
    }
}

bool CMlMathType::CreateCharacter(unsigned char c, CMlAttribute& style, CMlTemplate* container) {
    if (c != 0 && (c < 0x20 || c >= 0x7F)) return CreateCode(c, style, container);
    const std::string text = c == 0 ? std::string() : std::string(1, static_cast<char>(c));
    const int id = CMlEntities::GetImportSymbolByLatex(text);
    if (id != -1) {
        auto* symbol = new CMlSymbol(id, 0);
        container->AddChild(symbol);
        CMlAttribute slot = m_aStyleAttribute[0];
        if (style.m_dSize == slot.m_dSize) slot.m_bExist = false;
        // A nudged "=" or "+" keeps its nudge like a nudged letter.
        slot.m_iNudgeX = style.m_iNudgeX;
        slot.m_iNudgeY = style.m_iNudgeY;
        if (HasNudge(slot)) slot.m_bExist = true;
        symbol->SetAttribute(slot);
        return true;
    }
    auto* character = new CMlCharacter(text, false, 0);
    container->AddChild(character);
    character->SetAttribute(style);
    return true;
}

bool CMlMathType::CreateCode(unsigned code, CMlAttribute& style, CMlTemplate* container) {
    // Bytes outside printable ASCII never go into QNF text as they are: a
    // high byte there could be read as the first half of a two-byte
    // character and take the closing parenthesis with it.
    if (code == 0 || (code >= 0x20 && code < 0x7F))
        return CreateCharacter(static_cast<unsigned char>(code), style, container);
    auto* leaf = new CMlUnicode(static_cast<uint16_t>(code), 0);
    container->AddChild(leaf);
    leaf->SetAttribute(style);
    return true;
}

bool CMlMathType::CreateSymbol(int id, CMlAttribute& style, CMlTemplate* container) {
    auto* symbol = new CMlSymbol(id, 0);
    CMlAttribute a = style;
    if (a.m_bExist) {
        int slot = 0;
        if (CMlEntities::IsUpperGreek(id)) {
            if (a.m_iFace != ML_FACE_UNSET) a.m_iFace &= ~ML_FACE_ITALIC;
            slot = ML_SLOT_UPPER_GREEK;
        } else if (CMlEntities::IsLowerGreek(id)) {
            if (a.m_iFace != ML_FACE_UNSET) a.m_iFace &= ~ML_FACE_ITALIC;
            slot = ML_SLOT_LOWER_GREEK;
        }
        // The size, face and colour of the slot need not be written; a nudge
        // must (the slot has none).
        if (a.IsEqualSizeFaceColor(m_aStyleAttribute[slot]) && !HasNudge(a)) a.m_bExist = false;
    }
    container->AddChild(symbol);
    symbol->SetAttribute(a);
    return true;
}

void CMlMathType::BuildUnicode(uint16_t code, CMlAttribute& style, CMlTemplate* target) {
    style.m_iStyle = mlkind::kStyleText;
    auto* leaf = new CMlUnicode(code, 0);
    target->AddChild(leaf);
    leaf->SetAttribute(style);
    m_pPreference->ChangeTextStyleFontName(m_stParam.iPlatform, m_stParam.iVersion);
}

// ---- record lists ----

int CMlMathType::Read_v5_elements(int depth, const CMlAttribute& attribute, CMlTemplate* container, bool build) {
    CMlAttribute list = attribute;
    int r = 1;
    while ((r = Read_v5_element(list, container, build)) == 1) {}
    return r == 0 && m_iDepth == depth ? 1 : -1;
}

int CMlMathType::Read_v5_element(CMlAttribute& listStyle, CMlTemplate* container, bool build) {
    // The record readers copy the style they are given; only style records
    // in front of the record change it, so the list style is copied only
    // when there are some.
    CMlAttribute styled;
    CMlAttribute* w = &listStyle;
    if (!AtEnd() && Try_byte(0) >= kRuler && Try_byte(0) <= kEncodingDef) {
        styled = listStyle;
        w = &styled;
        for (;;) {
            const int r = Read_v5_attribute(styled);
            if (r == 2) continue;
            if (r == -1) return -1;
            break;
        }
    }
    if (AtEnd()) {
        // Only the top list may end with the bytes; anything nested is cut short.
        if (m_iDepth > 0) throw Stop{"CMlMathType::Read_v5_element"};
        if (w == &styled) listStyle = styled;
        return 0;
    }
    const int tag = Read_byte();
    const int r = Read_v5_record(tag, *w, container, build, "CMlMathType::Read_v5_element");
    if (w == &styled && !(tag == kLine && container && container->GetType() == ML_TYPE_MULTI_LINE)) listStyle = styled;
    return r;
}

int CMlMathType::Read_v5_record(int tag, CMlAttribute& w, CMlTemplate* container, bool build, const char* place) {
    int r = 1;
    switch (tag) {
    case kEnd: return 0;
    case kLine: r = Read_v5_line(w, container, build); break;
    case kChar: r = Read_v5_char(w, container, build); break;
    case kTmpl: r = Read_v5_templ(w, container, build); break;
    case kPile: r = Read_v5_pile(w, container, build); break;
    case kMatrix: r = Read_v5_matrix(w, container, build); break;
    case kEmbell: r = Read_v5_embell(w, container, build, true); break;
    default:
        if (tag < kFirstFuture) return Fail(place);
        Skip(Read_ushort());
        break;
    }
    return r == -1 ? -1 : 1;
}

int CMlMathType::Read_v5_attribute(CMlAttribute& w) {
    if (AtEnd()) return 0;
    const int tag = Try_byte(0);
    if (tag < kRuler || tag > kEncodingDef) return 1;
    Read_byte();
    switch (tag) {
    case kRuler: {
        const int n = Read_sbyte();
        if (n > 0) Skip(3 * static_cast<size_t>(n));
        return 2;
    }
    case kFontStyleDef: return Read_v5_font_style_def(w) == -1 ? -1 : 2;
    case kSize: Read_size(w); return 2;
    case kFull:
    case kSub:
    case kSub2:
    case kSym:
    case kSubSym: w.m_dSize = GetFontSize(tag - kFull, 2, m_dFullSize); return 2;
    case kColor: return Read_v5_color(w) == -1 ? -1 : 2;
    case kColorDef: return Read_v5_color_def() == -1 ? -1 : 2;
    case kFontDef: return Read_v5_font_def() == -1 ? -1 : 2;
    case kEqnPrefs: return Read_v5_eqn_prefs() == -1 ? -1 : 2;
    default: Read_name("CMlMathType::Read_v5_encoding_def", kMaxNameLength); return 2;
    }
}

int CMlMathType::Read_v5_font_style_def(CMlAttribute& w) {
    const unsigned n = Read_ushort();
    const int s = Read_byte();
    if (n == 0) return Fail("CMlMathType::Read_v5_font_style_def");
    // The number counts the font definitions of the equation from 1.
    if (n - 1 < m_vFontDef.size()) w.m_iFontIndex = m_pPreference->GetFontNameIndex(m_vFontDef[n - 1].name, true);
    int face = 0;
    if (s & kCharStyleBold) face |= ML_FACE_BOLD;
    if (s & kCharStyleItalic) face |= ML_FACE_ITALIC;
    w.m_iFace = face == 0 ? ML_FACE_PLAIN : face;
    return 1;
}

int CMlMathType::Read_v5_color(CMlAttribute& w) {
    const unsigned n = Read_ushort();
    if (n != 0) {
        // Every definition keeps its own number, duplicates included.
        if (n - 1 >= m_vColorDef.size()) return 1;
        w.m_uiColor = m_vColorDef[n - 1].color;
    } else {
        uint32_t color = 0;
        m_pPreference->GetColor(0, color, m_stParam.iPlatform);
        w.m_uiColor = color;
    }
    w.m_iColorIndex = m_pPreference->GetColorIndex(w.m_uiColor, true, m_stParam.iPlatform);
    return 1;
}

int CMlMathType::Read_v5_color_def() {
    const int options = Read_byte();
    unsigned r = 0, g = 0, b = 0;
    if (options & kOptColorCmyk) {
        const unsigned c = Read_word(), m = Read_word(), y = Read_word(), k = Read_word();
        r = c + k >= 1000 ? 0 : 1000 - (c + k);
        g = m + k >= 1000 ? 0 : 1000 - (m + k);
        b = y + k >= 1000 ? 0 : 1000 - (y + k);
    } else {
        r = Read_word();
        g = Read_word();
        b = Read_word();
    }
    if (options & kOptColorName) Read_name("CMlMathType::Read_v5_color_def", kMaxNameLength);
    auto component = [](unsigned v) { return static_cast<uint32_t>(std::min(v, 1000u) * 0.255); };
    const uint32_t color = component(r) << 16 | component(g) << 8 | component(b);
    m_vColorDef.push_back({static_cast<int>(m_vColorDef.size()), color});
    return 1;
}

int CMlMathType::Read_v5_font_def() {
    const int encoding = static_cast<int>(Read_ushort());
    const std::string name = Read_name("CMlMathType::Read_v5_font_def", kMaxNameLength);
    m_vFontDef.push_back({encoding, CleanFontName(name)});
    return 1;
}

int CMlMathType::Read_nibble() {
    if (m_bNibblePending) {
        m_bNibblePending = false;
        return m_iNibbleByte & 0x0F;
    }
    m_iNibbleByte = Read_byte();
    m_bNibblePending = true;
    return m_iNibbleByte >> 4;
}

int CMlMathType::Read_v5_dimension() {
    Read_nibble(); // the unit
    int digits = 0;
    for (;;) {
        const int v = Read_nibble();
        if (v == 0xF) break;
        if (v >= 0xC || ++digits > kMaxDimensionDigits) return Fail("CMlMathType::Read_v5_eqn_prefs");
    }
    return digits == 0 ? Fail("CMlMathType::Read_v5_eqn_prefs") : 1;
}

int CMlMathType::Read_v5_eqn_prefs() {
    m_bNibblePending = false;
    m_iNibbleByte = 0;
    Read_byte(); // options
    int count = Read_sbyte();
    for (int i = 0; i < count; ++i)
        if (Read_v5_dimension() == -1) return -1;
    m_bNibblePending = false;
    count = Read_sbyte();
    for (int i = 0; i < count; ++i)
        if (Read_v5_dimension() == -1) return -1;
    m_bNibblePending = false;
    // The style array: a font definition number per style, followed by the
    // style bits when it is not 0.
    count = Read_byte();
    for (int i = 0; i < count; ++i)
        if (Read_byte() != 0) Read_byte();
    return 1;
}

// ---- structure records ----

int CMlMathType::Read_v5_line(CMlAttribute& w, CMlTemplate* container, bool build) {
    return Read_line(w, container, Read_byte(), build, false);
}

int CMlMathType::Read_v5_pile(CMlAttribute& w, CMlTemplate* container, bool build) {
    return Read_pile(w, container, Read_byte(), build, false);
}

int CMlMathType::Read_v5_matrix(CMlAttribute& w, CMlTemplate* container, bool build) {
    return Read_matrix(w, container, Read_byte(), build, false);
}

int CMlMathType::Read_v5_templ(CMlAttribute& w, CMlTemplate* container, bool build) {
    const int entry = m_iDepth;
    EnterList();
    CMlAttribute t = w;
    const int options = Read_byte();
    if (options & kOptNudge) Read_nudge_position(t);
    const int selector = Read_sbyte();
    // The variation: one byte, or two when the first has its high bit,
    // the second holding bits 8 to 15.  Taken unsigned.
    unsigned variation = static_cast<unsigned>(Read_byte());
    if (variation & 0x80) variation = (variation & 0x7F) | static_cast<unsigned>(Read_byte()) << 8;
    Read_byte(); // template options
    if (selector < 0 || selector >= kT5Count) return Fail("CMlMathType::Read_v5_templ");
    if (Read_v5_template_body(selector, variation, t, container, build) != 1) return -1;
    if (Read_byte() != kEnd) return Fail("CMlMathType::Read_v5_templ");
    LeaveList(entry + 1, "CMlMathType::Read_v5_templ");
    return 1;
}

// ---- helpers of the template readers ----

int CMlMathType::Skip_v5_element(int count) {
    for (int i = 0; i < count; ++i) {
        CMlAttribute fresh;
        if (Read_v5_element(fresh, nullptr, false) != 1) return -1;
    }
    return 1;
}

int CMlMathType::Read_v5_slot(CMlAttribute& style, CMlTemplate* row) {
    return Read_v5_element(style, row, row != nullptr);
}

int CMlMathType::Read_v5_attributeOfElement(CMlAttribute& style, CMlBase* element, bool apply, bool keep) {
    CMlAttribute a = style;
    for (;;) {
        const int r = Read_v5_attribute(a);
        if (r == 2) continue;
        if (r != 1) return -1;
        break;
    }
    if (apply && element) element->SetAttribute(a);
    if (keep) style = a;
    if (AtEnd()) {
        if (m_iDepth > 0) throw Stop{"CMlMathType::Read_v5_attributeOfElement"};
        return 0;
    }
    const int tag = Read_byte();
    return Read_v5_record(tag, a, nullptr, false, "CMlMathType::Read_v5_attributeOfElement");
}
