// MTEF 2/3 record lists, characters and embellishments.  The tag byte holds
// the record type in its low nibble and the options in its high nibble.
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/elements/CMlAlign.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/mathtype/CMlMathType.h"
#include "MathMLConvert/mathtype/MtefNames.h"

using namespace mtef;
using namespace mlkind;

namespace {

// Typeface bytes of MTEF 2/3 (typeface number + 128).
enum : int {
    // Taking 128 off gives the number the symbol table is searched by; Build_v3_char turns 132
    // into 4 that way.
    kV3Text = 129,
    kV3Function = 130,
    kV3Variable = 131,
    kV3LcGreek = 132,
    kV3UcGreek = 133,
    kV3Symbol = 134,
    kV3Vector = 135,
    kV3Number = 136,
    kV3User1 = 137,
    kV3User2 = 138,
    kV3MtExtra = 139,
    kV3Hidden = 140,
    kV3FirstUnused = 141,
    kV3LastUnused = 149,
    kV3Unicode = 150,
    kV3Marker = 151,
    kV3Space = 152,
};

// The vector typeface's one character MathType drew as a letter.
constexpr int kV3VectorP = 193;

} // namespace

// Reads siblings until Read_v3_element gives something other than 1. The styles live in a local
// copy, so a size change inside this list carries on to later siblings but does not reach the
// caller. The list counts as read when it closed with 0 and the depth equals the one passed in.
int CMlMathType::Read_v3_elements(int depth, const CMlAttribute& attribute, CMlTemplate* container, bool build) {
    CMlAttribute list = attribute;
    int r = 1;
    while ((r = Read_v3_element(list, container, build)) == 1) {}
    return r == 0 && m_iDepth == depth ? 1 : -1;
}

// Returns 1 for a record read, 0 at an END or at the end of the data, and -1 on failure. Callers
// that want exactly one object must therefore treat 0 as a failure too.
int CMlMathType::Read_v3_element(CMlAttribute& listStyle, CMlTemplate* container, bool build) {
    // As for MTEF 5: the list style is copied only when style records stand
    // in front of the record.
    CMlAttribute styled;
    CMlAttribute* w = &listStyle;
    // The tag is peeked at, not taken, because Read_v3_attribute looks at the same byte again.
    if (!AtEnd() && (Try_byte(0) & 0x0F) >= kRuler && (Try_byte(0) & 0x0F) <= kSubSym) {
        styled = listStyle;
        w = &styled;
        for (;;) {
            const int r = Read_v3_attribute(styled);
            // 2 means a style record was consumed and another may follow. 0 and 1 both leave the
            // loop: the data has ended, or the next byte is the tag of an ordinary record.
            if (r == 2) continue;
            if (r == -1) return -1;
            break;
        }
    }
    if (AtEnd()) {
        // Running out of data is accepted at depth 0 alone, where it closes the list like an END.
        // Inside a nested list it stops the reading.
        if (m_iDepth > 0) throw Stop{"CMlMathType::Read_v3_element"};
        if (w == &styled) listStyle = styled;
        m_bV3RanOut = true;
        return 0;
    }
    const int tag = Read_byte();
    const int r = Read_v3_record(tag, *w, container, build, "CMlMathType::Read_v3_element");
    // The styles read here are handed back to the list so that they hold for later siblings. A
    // LINE directly inside a multi-line container is the exception: styles in front of it hold for
    // that line and must not leak into the next one.
    if (w == &styled && !((tag & 0x0F) == kLine && container && container->GetType() == ML_TYPE_MULTI_LINE))
        listStyle = styled;
    return r;
}

// Splits the tag and dispatches on its low nibble; a tag of 0x21 is record type 1 with options 2.
// An unknown type fails, since its length is not known and the reader could not find the next
// record.
int CMlMathType::Read_v3_record(int tag, CMlAttribute& w, CMlTemplate* container, bool build, const char* place) {
    const int options = tag >> 4;
    int r = 1;
    switch (tag & 0x0F) {
    case kEnd: return 0;
    case kLine: r = Read_line(w, container, options, build, true); break;
    case kChar: r = Read_v3_char(w, container, options, build); break;
    case kTmpl: r = Read_v3_templ(w, container, options, build); break;
    case kPile: r = Read_pile(w, container, options, build, true); break;
    case kMatrix: r = Read_matrix(w, container, options, build, true); break;
    case kEmbell: r = Read_v3_embell(w, container, options, build, true); break;
    default: return Fail(place);
    }
    // 0 is kept for END, so whatever a record reader returns other than -1 becomes 1 and cannot
    // end the list early.
    return r == -1 ? -1 : 1;
}

// Returns 2 when it consumed a style record, 1 when the next record is of another type and stays
// unread, 0 at the end of the data and -1 when a font definition fails.
int CMlMathType::Read_v3_attribute(CMlAttribute& w) {
    if (AtEnd()) return 0;
    const int type = Try_byte(0) & 0x0F;
    if (type < kRuler || type > kSubSym) return 1;
    Read_byte();
    switch (type) {
    case kRuler: {
        const int n = Read_sbyte();
        // A ruler entry takes three bytes, so a count of 4 skips 12. The count is signed; the test
        // keeps a negative one from turning into a huge size_t.
        if (n > 0) Skip(3 * static_cast<size_t>(n));
        return 2;
    }
    case kFontStyleDef: return Read_v3_font() == -1 ? -1 : 2;
    case kSize: Read_size(w); return 2;
    // The size is worked out from the full size and not from the current one, so repeated records
    // do not shrink the text step by step. kFull itself asks for index 0.
    default: w.m_dSize = GetFontSize(type - kFull, 2, m_dFullSize); return 2;
    }
}

int CMlMathType::Read_v3_font() {
    Skip(2); // typeface and style
    // The whole name is read to its zero byte; its first characters are kept.
    std::string name = Read_name("CMlMathType::Read_v3_font", m_vData.size());
    if (name.size() > static_cast<size_t>(kMaxV3FontName)) name.resize(kMaxV3FontName);
    m_vFontDef.push_back({0, name});
    return 1;
}

// Reads the nudge, selector, variation and options, in that order, then the slots, then the
// template's END. Slots are read one object at a time, so the body has to consume exactly the
// records stored before that END.
int CMlMathType::Read_v3_templ(CMlAttribute& w, CMlTemplate* container, int options, bool build) {
    const int entry = m_iDepth;
    EnterList();
    // Working on a copy keeps the nudge from moving the siblings that follow.
    CMlAttribute t = w;
    if (options & kOptNudge) Read_nudge_position(t);
    const int selector = Read_sbyte();
    const int variation = Read_sbyte();
    const int templateOptions = Read_sbyte();
    // The selector later indexes tables, so a negative one has to be refused here. A negative
    // variation gets through, which works because the template readers mask it: -1 & 3 is 3.
    if (selector < 0 || selector >= kT3Count || (variation >= 11 && variation <= 127))
        return Fail("CMlMathType::Read_v3_templ");
    if (Read_v3_template_body(selector, variation, templateOptions, t, container, build) != 1) return -1;
    if ((Read_byte() & 0x0F) != kEnd) return Fail("CMlMathType::Read_v3_templ");
    LeaveList(entry + 1, "CMlMathType::Read_v3_templ");
    return 1;
}

// Moves past a fixed number of objects without building them. An END among them gives 0 and fails,
// as a slot is then missing.
int CMlMathType::Skip_v3_element(int count) {
    for (int i = 0; i < count; ++i) {
        CMlAttribute fresh;
        if (Read_v3_element(fresh, nullptr, false) != 1) return -1;
    }
    return 1;
}

// A null row means the slot is stored but not wanted: it is still parsed, so that the next slot
// starts at the right byte. Style records in front of it change the caller's style and so carry
// over to later slots.
int CMlMathType::Read_v3_slot(CMlAttribute& style, CMlTemplate* row) {
    return Read_v3_element(style, row, row != nullptr);
}

// Reads the character a template stores for its own sign. That character is parsed but not built;
// what can be used of it is the style in front, which goes to the element when apply is set. The
// caller's style stays as it was.
int CMlMathType::Read_v3_attributeOfElement(CMlAttribute& style, CMlBase* element, bool apply) {
    CMlAttribute a = style;
    for (;;) {
        const int r = Read_v3_attribute(a);
        if (r == 2) continue;
        if (r != 1) return -1;
        break;
    }
    if (apply && element) element->SetAttribute(a);
    if (AtEnd()) {
        if (m_iDepth > 0) throw Stop{"CMlMathType::Read_v3_attributeOfElement"};
        return 0;
    }
    const int tag = Read_byte();
    return Read_v3_record(tag, a, nullptr, false, "CMlMathType::Read_v3_attributeOfElement");
}

// ---- characters and embellishments ----

int CMlMathType::Read_v3_embell(CMlAttribute& w, CMlTemplate* container, int options, bool build, bool placeholder) {
    CMlAttribute e = w;
    const int entry = m_iDepth;
    EnterList();
    if (options & kOptNudge) Read_nudge_position(e);
    const int kind = Read_sbyte();
    LeaveList(entry + 1, "CMlMathType::Read_v3_embell");
    // The bytes are consumed before this test, so the position is the same whether or not anything
    // is built.
    if (!build) return 1;
    return Build_embell(kind, e, container, placeholder, true);
}

// Reads the typeface, the low byte and the high byte, then the embellishment list if the option
// announces one. The nudge and style changes stay in the copy.
int CMlMathType::Read_v3_char(CMlAttribute& w, CMlTemplate* container, int options, bool build) {
    CMlAttribute c = w;
    if (options & kOptNudge) Read_nudge_position(c);
    const int typeface = Read_byte();
    const int lo = Read_byte();
    const int hi = Read_byte();
    const bool embellished = (options & kOptV3CharEmbell) != 0;
    auto skipList = [&]() {
        const int depth = m_iDepth;
        int r = 1;
        while ((r = Read_v3_element(c, nullptr, false)) == 1) {}
        if (r != 0 || m_iDepth != depth) return -1;
        // A second END straight after the list's own could close the character or the list around
        // it. The offset is noted so that the choice can be made by position; Read_v3_char_ends is
        // asked about the same offset.
        if (m_pV3Candidates && !AtEnd() && (Try_byte(0) & 0x0F) == kEnd) m_pV3Candidates->push_back(m_iOffset);
        // The character's own END, in files laid out so.
        if (Read_v3_char_ends(m_iOffset)) {
            if (AtEnd() || (Try_byte(0) & 0x0F) != kEnd) return Fail("CMlMathType::Read_v3_char");
            Read_byte();
        }
        return 1;
    };
    if (!build) return embellished ? skipList() : 1;
    CMlTemplate* target = container;
    if (embellished) {
        // The box for the embellishments has to exist first, because the character is built into
        // it. The list itself is passed over afterwards by skipList.
        target = Read_EmbellFromCharOption(c, container, true);
        if (!target) return -1;
    }
    if (Build_v3_char(typeface, options, lo, hi, c, target) == -1) return -1;
    return embellished ? skipList() : 1;
}

// The typeface picks a style and a way to look the character up. A character that cannot be mapped
// is dropped with a warning and still returns 1, so the rest of the formula is read; -1 means that
// creating the element failed.
int CMlMathType::Build_v3_char(int t, int options, int lo, int hi, CMlAttribute& c, CMlTemplate* target) {
    // The character is 16 bits: a code beyond one byte ("π", 0x03C0) keeps
    // its high byte, as a symbol when the table has one.  Private-use codes
    // (a font's own positions) keep their low byte as before.
    auto code = [&]() {
        const unsigned full = static_cast<unsigned>(lo) | static_cast<unsigned>(hi) << 8;
        // 0xF061 lies in the private range and becomes 0x61, while 0x03C0 stays whole and is tried
        // as a symbol first.
        if (full > 0xFF && (full < 0xE000 || full > 0xF8FF)) {
            if (const int id = CMlEntities::GetSymbolId(full); id != -1) return CreateSymbol(id, c, target) ? 1 : -1;
            return CreateCode(full, c, target) ? 1 : -1;
        }
        return CreateCode(static_cast<unsigned>(lo), c, target) ? 1 : -1;
    };
    auto symbol = [&](int typeface) {
        const auto low = static_cast<uint8_t>(lo), high = static_cast<uint8_t>(hi);
        int id = CMlEntities::GetSymbolIdByMathTypev3(typeface, low, high);
        // The symbol table files every Greek letter under the capitals' typeface.
        if (id == -1 && typeface == kFnLcGreek) id = CMlEntities::GetSymbolIdByMathTypev3(kFnUcGreek, low, high);
        if (id == -1) {
            Warn("Symbol");
            return 1;
        }
        return CreateSymbol(id, c, target) ? 1 : -1;
    };
    // The function-start option leaves these typefaces without a style
    // number; a variable then keeps its italic face.
    auto styled = [&](int style) {
        if (options & kOptV3CharFuncStart) {
            c.m_iStyle = kStyleUnset;
            // A negative face means none is set. OR-ing the flag into -1 would leave -1, so the
            // flag is assigned instead.
            if (t == kV3Variable) c.m_iFace = c.m_iFace < 0 ? ML_FACE_ITALIC : (c.m_iFace | ML_FACE_ITALIC);
        } else {
            c.m_iStyle = style;
        }
        return code();
    };
    if (t <= 128) return code();
    switch (t) {
    case kV3Text: return styled(kStyleText);
    case kV3Function: return styled(kStyleFunction);
    case kV3Variable: return styled(kStyleVariable);
    case kV3Number: return styled(kStyleNumber);
    case kV3LcGreek:
    case kV3UcGreek:
    case kV3Symbol: return symbol(t - 128);
    case kV3Vector:
        c.m_iStyle = kStyleVector;
        if (lo != kV3VectorP) {
            Warn("Vector");
            return 1;
        }
        return CreateCharacter('p', c, target) ? 1 : -1;
    case kV3User1: c.m_iStyle = kStyleUser1; return code();
    case kV3User2: c.m_iStyle = kStyleUser2; return code();
    case kV3MtExtra: c.m_iStyle = kStyleFunction; return symbol(kFnMtExtra);
    // Nothing is added, yet the character counts as read.
    case kV3Hidden: return 1;
    case kV3Unicode:
        if (CMlEntities::GetAsciiFromUnicode(static_cast<uint16_t>(lo), m_stParam.iPlatform, m_stParam.iVersion) == 0) {
            Warn("Unicode");
            return 1;
        }
        BuildUnicode(static_cast<uint16_t>(lo), c, target);
        return 1;
    case kV3Marker: target->AddChild(new CMlAlign()); return 1;
    case kV3Space: {
        // Codes outside this list, such as 3, give -1 and are dropped with a warning.
        const int kind = lo == 1   ? kSpaceZero
                         : lo == 2 ? kSpaceThin
                         : lo == 4 ? kSpaceHair
                         : lo == 5 ? kSpaceEm
                         : lo == 8 ? kSpaceThick
                                   : -1;
        if (kind < 0) {
            Warn("Space");
            return 1;
        }
        target->AddChild(new CMlSpace(kind));
        return 1;
    }
    default: Warn("Character"); return 1;
    }
}
