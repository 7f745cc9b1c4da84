// MTEF 5 characters and embellishments, and the embellishment table both
// MTEF readers share.
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlAlign.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/mathtype/CMlMathType.h"
#include "MathMLConvert/mathtype/MtefNames.h"

using namespace mtef;
using namespace mlkind;

namespace {

// What an embellishment kind builds.
struct EmbellRow {
    enum Kind { kWarn, kAccent, kUnderOver } kind;
    int a; // accent position or template kind
    int b; // accent kind or arrow shape
};

// Indexed by the embellishment kind minus 2 (kinds 2 to 37).
constexpr EmbellRow kEmbellTable[] = {
    {EmbellRow::kAccent, kAccentOver, 8},                     // 2 one dot
    {EmbellRow::kAccent, kAccentOver, 9},                     // 3 two dots
    {EmbellRow::kAccent, kAccentOver, 10},                    // 4 three dots
    {EmbellRow::kAccent, kAccentRight, 5},                    // 5 prime
    {EmbellRow::kAccent, kAccentRight, 6},                    // 6 double prime
    {EmbellRow::kAccent, kAccentLeft, 16},                    // 7 backward prime
    {EmbellRow::kAccent, kAccentOver, 4},                     // 8 tilde
    {EmbellRow::kAccent, kAccentOver, 12},                    // 9 hat
    {EmbellRow::kAccent, kAccentThrough, 0},                  // 10 slash through
    {EmbellRow::kAccent, kAccentOver, 3},                     // 11 right arrow over
    {EmbellRow::kUnderOver, kTArrowOver, kArrowLeft},         // 12
    {EmbellRow::kUnderOver, kTArrowOver, kArrowBoth},         // 13
    {EmbellRow::kUnderOver, kTArrowOver, kHarpoonRightUp},    // 14
    {EmbellRow::kUnderOver, kTArrowOver, kHarpoonLeftUp},     // 15
    {EmbellRow::kAccent, kAccentThrough, 1},                  // 16 bar through
    {EmbellRow::kAccent, kAccentOver, 2},                     // 17 bar over
    {EmbellRow::kAccent, kAccentRight, 7},                    // 18 triple prime
    {EmbellRow::kAccent, kAccentOver, 25},                    // 19 frown (MTEF 2/3: not converted)
    {EmbellRow::kAccent, kAccentOver, 13},                    // 20 smile
    {EmbellRow::kAccent, kAccentThrough, 18},                 // 21 crossed bars
    {EmbellRow::kAccent, kAccentThrough, 0},                  // 22 rising bar
    {EmbellRow::kAccent, kAccentThrough, 17},                 // 23 falling bar
    {EmbellRow::kWarn, 0, 0},                                 // 24 four dots
    {EmbellRow::kWarn, 0, 0},                                 // 25 dot under
    {EmbellRow::kWarn, 0, 0},                                 // 26
    {EmbellRow::kWarn, 0, 0},                                 // 27
    {EmbellRow::kWarn, 0, 0},                                 // 28
    {EmbellRow::kWarn, 0, 0},                                 // 29 bar under
    {EmbellRow::kWarn, 0, 0},                                 // 30 tilde under
    {EmbellRow::kWarn, 0, 0},                                 // 31 frown under
    {EmbellRow::kWarn, 0, 0},                                 // 32 smile under
    {EmbellRow::kUnderOver, kTArrowUnder, kArrowRight},       // 33
    {EmbellRow::kUnderOver, kTArrowUnder, kArrowLeft},        // 34
    {EmbellRow::kUnderOver, kTArrowUnder, kArrowBoth},        // 35
    {EmbellRow::kUnderOver, kTArrowUnder, kHarpoonRightDown}, // 36
    {EmbellRow::kUnderOver, kTArrowUnder, kHarpoonLeftDown},  // 37
};
static_assert(sizeof kEmbellTable / sizeof kEmbellTable[0] == kEmbellLast - kEmbellFirst + 1);

constexpr int kEmbellFrown = 19;

} // namespace

int CMlMathType::Build_embell(int kind, CMlAttribute& e, CMlTemplate* container, bool placeholder, bool v3) {
    if (kind < kEmbellFirst || kind > kEmbellLast)
        return Fail(v3 ? "CMlMathType::Read_v3_embell" : "CMlMathType::Read_v5_embell");
    const EmbellRow& row = kEmbellTable[kind - kEmbellFirst];
    // MTEF 2/3 has no frown the engine can draw.
    if (row.kind == EmbellRow::kWarn || (v3 && kind == kEmbellFrown)) {
        Warn("Over equation");
        return 1;
    }
    CMlTemplate* element = nullptr;
    if (row.kind == EmbellRow::kAccent) {
        element = new CMlAccent(row.a, row.b, -1);
    } else {
        const bool over = row.a == kTArrowOver;
        const bool known =
            over ? CMlEntities::CanImportVariableOverArrow(row.b, m_stParam.iPlatform, m_stParam.iVersion)
                 : CMlEntities::CanImportVariableUnderArrow(row.b, m_stParam.iPlatform, m_stParam.iVersion);
        if (!known) {
            Warn(over ? "Overarrow" : "Underarrow");
            return 1;
        }
        element = new CMlUnderOver(row.a, row.b);
    }
    container->AddChild(element);
    element->SetAttribute(e);
    if (placeholder) {
        CMlTemplate* content = static_cast<CMlTemplate*>(element->GetChild(0));
        if (!CreateCharacter('%', e, content)) return -1;
    }
    return 1;
}

int CMlMathType::Read_v5_embell(CMlAttribute& w, CMlTemplate* container, bool build, bool placeholder) {
    CMlAttribute e = w;
    const int entry = m_iDepth;
    EnterList();
    const int options = Read_byte();
    if (options & kOptNudge) Read_nudge_position(e);
    const int kind = Read_sbyte();
    LeaveList(entry + 1, "CMlMathType::Read_v5_embell");
    if (!build) return 1;
    return Build_embell(kind, e, container, placeholder, false);
}

int CMlMathType::Peek_byte(size_t n) const {
    return n < m_vData.size() && m_iOffset < m_vData.size() - n ? m_vData[m_iOffset + n] : -1;
}

bool CMlMathType::OwnEmbellEndAfterList(const CMlTemplate* row) const {
    if (Peek_byte(0) != kEnd) return false;
    // A record that stands only in a line cannot follow the line's END.
    const int next = Peek_byte(1);
    if (next == kChar || next == kTmpl || next == kEmbell) return true;
    // The END of a pile's line and the pile's next line: read as the line's
    // END and the pile's, the next line would stand where no line may (in a
    // line holding the pile).  A pile that is a template's slot may be
    // followed by the template's next slot: that reading stays.
    if (next != kEnd || Peek_byte(2) != kLine || !row) return false;
    const CMlBase* pile = row->GetParent();
    const CMlBase* holder = pile && pile->GetType() == ML_TYPE_MULTI_LINE ? pile->GetParent() : nullptr;
    const CMlBase* above = holder && holder->GetType() == ML_TYPE_BOX ? holder->GetParent() : nullptr;
    return above && (above->GetType() == ML_TYPE_TOP_EQUATION || above->GetType() == ML_TYPE_MULTI_LINE ||
                     above->GetType() == ML_TYPE_BOX);
}

int CMlMathType::Read_v5_EmbellListSkip(CMlAttribute& style, const CMlTemplate* row) {
    // Some writers close each EMBELL record with an END of its own as well as
    // the list with its END: an END followed by another EMBELL record is the
    // record's own, and so is one after the list's END that the list's
    // surroundings could not take (OwnEmbellEndAfterList).
    const int depth = m_iDepth;
    int r = 1;
    for (;;) {
        if (Peek_byte(0) == kEnd && Peek_byte(1) == kEmbell) {
            Read_byte();
            continue;
        }
        if ((r = Read_v5_element(style, nullptr, false)) != 1) break;
    }
    if (r != 0 || m_iDepth != depth) return -1;
    if (OwnEmbellEndAfterList(row)) Read_byte();
    return 1;
}

int CMlMathType::Read_v5_char(CMlAttribute& w, CMlTemplate* container, bool build) {
    CMlAttribute c = w;
    const int options = Read_byte();
    if (options & kOptNudge) Read_nudge_position(c);
    const int typeface = Read_byte();
    const bool hasCode = (options & kOptCharNoMtcode) == 0;
    const unsigned mtcode = hasCode ? Read_word() : 0;
    int fontPos = -1;
    if (options & kOptCharEncChar8)
        fontPos = Read_byte();
    else if (options & kOptCharEncChar16)
        Skip(2);
    const bool embellished = (options & kOptCharEmbell) != 0;
    if (!build) return embellished ? Read_v5_EmbellListSkip(c, nullptr) : 1;
    CMlTemplate* target = container;
    if (embellished) {
        target = Read_EmbellFromCharOption(c, container, false);
        if (!target) return -1;
    }
    if (Build_v5_char(typeface - 128, options, mtcode, fontPos, c, target) == -1) return -1;
    return embellished ? Read_v5_EmbellListSkip(c, container) : 1;
}

int CMlMathType::Build_v5_char(int k, int options, unsigned m, int f, CMlAttribute& c, CMlTemplate* target) {
    const bool hasCode = (options & kOptCharNoMtcode) == 0;
    const bool hasPos = f >= 0;
    const int platform = m_stParam.iPlatform, version = m_stParam.iVersion;
    auto lookup = [&](int typeface) -> int {
        int id = CMlEntities::GetSymbolIdByMathType(typeface, static_cast<uint8_t>(f));
        // The symbol table files every Greek letter under the capitals' typeface.
        if (id == -1 && typeface == kFnLcGreek)
            id = CMlEntities::GetSymbolIdByMathType(kFnUcGreek, static_cast<uint8_t>(f));
        // A font position the table lacks: the character's code, when the
        // record has one ("⋅" in Symbol, "…" in MT Extra), says what it is.
        if (id == -1 && hasCode && m > 0x7E) id = CMlEntities::GetSymbolId(m);
        if (id == -1 && hasCode && m > 0x7E && m <= 0xFFFF && (m < 0xE000 || m > 0xF8FF))
            return CreateCode(m, c, target) ? 1 : -1;
        if (id == -1) {
            Warn("Symbol");
            return 1;
        }
        return CreateSymbol(id, c, target) ? 1 : -1;
    };
    // A character beyond one byte keeps its whole code: a symbol when the
    // table has one ("α"), else its code.
    auto wide = [&](unsigned code) -> int {
        if (code > 0xFF && code <= 0xFFFF) {
            if (const int id = CMlEntities::GetSymbolId(code); id != -1) return CreateSymbol(id, c, target) ? 1 : -1;
            return CreateCode(code, c, target) ? 1 : -1;
        }
        return CreateCode(code & 0xFF, c, target) ? 1 : -1;
    };
    // The one-byte codes of the target stand for characters outside ASCII only.
    auto HasOneByteCode = [&](unsigned code) {
        return code >= 0x80 && CMlEntities::GetAsciiFromUnicode(static_cast<uint16_t>(code), platform, version) != 0;
    };
    auto unicode = [&]() {
        BuildUnicode(static_cast<uint16_t>(m), c, target);
        return 1;
    };
    if (k == 0) return Fail("CMlMathTYpe::Read_v5_char");
    if (k < 0) {
        if (hasCode && m >= 32 && m <= 127) return CreateCharacter(static_cast<unsigned char>(m), c, target) ? 1 : -1;
        if (hasPos && f >= 32 && f <= 127) {
            const bool letter = (f >= 'A' && f <= 'Z') || (f >= 'a' && f <= 'z');
            if (IsNewTarget() && letter && k >= -3) c.m_iStyle = ML_STYLE_DOUBLE_STRUCK - 1 - k;
            return CreateCharacter(static_cast<unsigned char>(f), c, target) ? 1 : -1;
        }
        if (!hasCode) {
            Warn("Character");
            return 1;
        }
        if (HasOneByteCode(m)) return unicode();
        return CreateCode(m, c, target) ? 1 : -1;
    }
    switch (k) {
    case kFnText:
    case kFnFunction:
    case kFnVariable:
    case kFnVector:
        // These typefaces take the character from its code alone.
        if (!hasCode) {
            Warn("Character");
            return 1;
        }
        if (m == 0x2020) return CreateSymbol(kSymDagger, c, target) ? 1 : -1;
        if (HasOneByteCode(m)) return unicode();
        if (k == kFnText) c.m_iStyle = kStyleText;
        if (k == kFnFunction) c.m_iStyle = kStyleFunction;
        if (k == kFnVector) c.m_iStyle = kStyleVector;
        if (k == kFnVariable) {
            c.m_iStyle = kStyleUnset;
            if (c.m_iFace == ML_FACE_NONE) c.m_iFace = ML_FACE_ITALIC;
        }
        return wide(m);
    case kFnLcGreek:
    case kFnUcGreek:
        if (!hasPos) return Fail("CMlMathType::Read_v5_char");
        return lookup(k);
    case kFnSymbol:
        if (!hasPos) return Fail("CMlMathType::Read_v5_char");
        if (f == '2') return CreateCharacter('2', c, target) ? 1 : -1;
        if (f == 203) {
            auto* accent = new CMlAccent(kAccentThrough, 0, -1);
            target->AddChild(accent);
            accent->SetAttribute(c);
            return CreateSymbol(kSymNotSign, c, static_cast<CMlTemplate*>(accent->GetChild(0))) ? 1 : -1;
        }
        return lookup(kFnSymbol);
    case kFnNumber:
    case kFnUser1:
    case kFnUser2:
        if (!hasCode) {
            Warn("Character");
            return 1;
        }
        if (k == kFnUser1) c.m_iStyle = kStyleUser1;
        if (k == kFnUser2) c.m_iStyle = kStyleUser2;
        return wide(m);
    case kFnMtExtra: {
        if (!hasPos || !hasCode) return Fail("CMlMathType::Read_v5_char");
        c.m_iStyle = kStyleFunction;
        const char letter = m == 0x2102   ? 'C'
                            : m == 0x2115 ? 'N'
                            : m == 0x211A ? 'Q'
                            : m == 0x211D ? 'R'
                            : m == 0x2124 ? 'Z'
                                          : 0;
        if (letter) {
            // The double-struck capitals (the sets of numbers) keep their
            // alphabet where the target has it.
            if (IsNewTarget()) c.m_iStyle = ML_STYLE_DOUBLE_STRUCK;
            return CreateCharacter(static_cast<unsigned char>(letter), c, target) ? 1 : -1;
        }
        return lookup(kFnMtExtra);
    }
    case kFnMarker: target->AddChild(new CMlAlign()); return 1;
    case kFnSpace: {
        int kind = -1;
        if (hasCode) {
            switch (m) {
            case 0xEF01: kind = kSpaceZero; break;
            case 0xEF02: kind = kSpaceHair; break;
            case 0xEF04: kind = kSpaceThick; break;
            case 0xEF05: kind = kSpaceEm; break;
            case 0xEF08: kind = kSpaceThin; break;
            default: break;
            }
        }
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
