// Scripts (msub, msup, msubsup), under and over scripts (munder, mover,
// munderover) and multiscripts.  MathML writes many constructs of the
// target as scripts; the first character of the base or of the script
// decides which one an element stands for: an integral or large operator
// with limits (taking the element after it as its operand), a prime or an
// accent, a stretchy bar, brace or arrow, a long arrow with text, a wide
// accent, a relation with text stacked over it, or plain limits.
#include "MathMLConvert/mathml/CMlMathML.h"
#include "MathMLConvert/mathml/MlTemplateCodes.h"

#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlLongArrow.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/elements/CMlUpperLowerHorizontal.h"
#include "MathMLConvert/elements/CMlWide.h"
#include "foundation/EquationKinds.h"

using namespace mlmathml;

namespace {

// Template kinds.
constexpr int kRightBoth = 15;
constexpr int kLeftBoth = 18, kLeftSub = 19, kLeftSup = 20;
constexpr int kBoxOver = 23;
constexpr int kOperatorSubSup = 24;
constexpr int kIntegralUnder = 33;
constexpr int kSumUnder = 38;
constexpr int kLongArrowBoth = 40, kLongArrowUnder = 41, kLongArrowOver = 42;
constexpr int kUnderArrow = 43, kOverArrow = 44, kUnderBar = 45;
constexpr int kUpperBrace = 3, kLowerBrace = 4;
constexpr int kAccentOver = 2, kAccentLeftSup = 0;
constexpr int kAccentTemplateLeft = 48, kAccentTemplateOver = 49, kAccentTemplateRight = 50;
// Stretchy shapes of a fraction bar drawn as a relation.
constexpr int kEqualsBar = 25, kIdentityBar = 58;
// Release of the Mac target from which accents sit on whole rows.
constexpr int kMacRowAccents = 510;

struct FirstChar {
    std::string text;
    uint32_t code = 0;
    int count = 0;
};

FirstChar FirstOf(const CMlXMLNode& node) {
    FirstChar f;
    CMlMathML::GetCharacterValue(node, f.text, f.code, f.count);
    return f;
}

// The single prime sign that a run of one to three primes written as
// separate characters stands for ("′′" is the double prime); else the code.
uint32_t JoinedPrimes(const CMlXMLNode& node, const FirstChar& first) {
    if (first.count < 2 || first.count > 3 || first.code != 0x2032) return first.code;
    std::string text;
    CMlXMLNode token = node;
    while (!token.IsNull() && token.GetNodeType() == CMlXMLNode::kElementNode) {
        const CMlXMLNode child = token.GetFirstChild();
        if (child.IsNull() || !child.GetNextSibling().IsNull()) return first.code;
        token = child;
    }
    if (token.IsNull()) return first.code;
    for (const char c : token.GetNodeText())
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') text += c;
    const std::string prime = "\xE2\x80\xB2";
    return text == prime + prime ? 0x2033 : text == prime + prime + prime ? 0x2034 : first.code;
}

// The spacing forms of accents that other writers use, as the combining
// characters the import tables know.
uint32_t AccentCode(uint32_t code, bool under) {
    switch (code) {
    case '^':
    case 0x02C6: return 0x0302;
    case '~': return 0x02DC;
    case 0x02C7: return 0x030C;
    case '`': return 0x0300;
    case 0x203E:
    case 0x2015:
    case 0x02C9: return 0x00AF;
    case '_': return under ? 0x00AF : code;
    case '.': return 0x02D9;
    default: return code;
    }
}

// Whether the last element of a row sets scripts on its base (scripts, or
// limits of a large operator), spaces aside.
bool EndsInScripts(const CMlTemplate* row) {
    for (int i = row->GetNumOfChildren() - 1; i >= 0; --i) {
        const CMlBase* child = row->GetChild(i);
        if (child->GetType() == ML_TYPE_SPACE) continue;
        if (child->GetType() == ML_TYPE_MULTI_SCRIPT)
            return static_cast<const CMlMultiScript*>(child)->m_iRightCount > 0;
        return child->GetType() == ML_TYPE_SCRIPT || dynamic_cast<const CMlSum*>(child) ||
               dynamic_cast<const CMlIntegral*>(child);
    }
    return false;
}

bool IsNone(const CMlXMLNode& node) {
    std::string name = node.GetNodeName();
    if (const size_t colon = name.rfind(':'); colon != std::string::npos) name.erase(0, colon + 1);
    return name == "none";
}

// The long-arrow shape of an arrow character: the import table's, else
// the character's own stretchy shape when the target draws it as a long arrow.
int LongArrowShape(int32_t (*lookup)(uint32_t, int, int), uint32_t code, int platform, int version) {
    const int shape = lookup(code, platform, version);
    if (shape != -1) return shape;
    const int own = CMlEntities::GetVariableId(code);
    const bool drawn = own != -1 && (CMlEntities::CanImportVariableUnderOverLongArrow(own, platform, version) ||
                                     CMlEntities::CanImportVariableOverArrow(own, platform, version) ||
                                     CMlEntities::CanImportVariableUnderArrow(own, platform, version));
    return drawn ? own : -1;
}

} // namespace

bool CMlMathML::ReadMScript(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent, bool hasSub,
                            bool hasSup, const CMlXMLNode* next, bool* consumed) {
    if (consumed) *consumed = false;
    const Elements elems = ElementChildren(node);
    if (elems.empty()) return Fail("CMlMathML::ReadMScript");
    const int baseElements = static_cast<int>(ElementChildren(elems[0]).size());
    const FirstChar base = FirstOf(elems[0]);
    const int platform = m_stParam.iPlatform, version = m_stParam.iVersion;
    CMlAttribute copy = attribute;
    GetAttribute(node, copy);

    const bool special = baseElements == 1 || base.count < 2 || IsNewMac(kMacRowAccents);
    if (!special) {
        const int kind = hasSub && hasSup ? kOperatorSubSup : hasSub ? kOperatorSub : kOperatorSup;
        auto* script = AddElement<CMlScript>(parent, copy, kind);
        if (!ReadChildNode(elems, copy, script->m_pBaseBox, 1)) return false;
        if (hasSub && hasSup)
            return ReadChildNode(elems, copy, script->m_pLowerBox, 2) &&
                   ReadChildNode(elems, copy, script->m_pUpperBox, 3);
        return ReadChildNode(elems, copy, hasSub ? script->m_pLowerBox : script->m_pUpperBox, 2);
    }

    if (base.count == 1 && hasSub) {
        st_convertintegraldata integral{};
        st_convertsumdata sum{};
        CMlBox* lower = nullptr;
        CMlBox* upper = nullptr;
        CMlBox* operand = nullptr;
        if (CMlEntities::GetImportIntegralData(base.code, platform, version, integral)) {
            auto* e = AddElement<CMlIntegral>(parent, copy, kIntegralSub + (hasSup ? 1 : 0), integral.bByCount != 0,
                                              integral.iIntegralKind, integral.iSignCount);
            lower = e->m_pLowerBox;
            upper = e->m_pUpperBox;
            operand = e->m_pIntegrandBox;
        } else if (CMlEntities::GetImportSumData(base.code, platform, version, sum)) {
            auto* e = AddElement<CMlSum>(parent, copy, kSumSub + (hasSup ? 1 : 0), sum.iSymbolId);
            lower = e->m_pLowerBox;
            upper = e->m_pUpperBox;
            operand = e->m_pOperandBox;
        }
        if (lower) {
            if (!ReadChildNode(elems, copy, lower, 2) || (hasSup && !ReadChildNode(elems, copy, upper, 3)))
                return false;
            if (next) {
                if (!ReadNode(*next, copy, operand, nullptr, nullptr, false)) return false;
                *consumed = true;
            }
            return true;
        }
    }

    if (elems.size() < 2) return Fail("CMlMathML::ReadMScript");
    FirstChar second = FirstOf(elems[1]);
    if (const uint32_t joined = JoinedPrimes(elems[1], second); joined != second.code)
        second = {second.text, joined, 1};
    // A prime on the base; with a subscript as well the scripts are kept as
    // a script pair instead, so that nothing is dropped.
    if (!hasSub && second.count == 1) {
        const int accent = CMlEntities::GetAccentImportRightSupId(second.code, platform, version);
        // A prime on nothing (a minute or second sign after a number that
        // stands before the script) is the sign itself.
        if (accent != -1 && base.count == 0) return ReadChildNode(elems, attribute, parent, 2);
        if (accent != -1) {
            auto* e = AddElement<CMlAccent>(parent, attribute, kAccentRightSup, accent,
                                            base.count < 2 ? -1 : kAccentTemplateRight);
            return ReadChildNode(elems, attribute, e->m_pBox, 1);
        }
    }
    // Scripts on an empty base (KaTeX writes "\\alpha+{}^{4}_{2}\\mathrm{He}"
    // so) stand before what follows, as its left scripts, the element after
    // them their base; after an item at the end of a row they stand on
    // nothing, a left-script template with no base.  Just after scripts
    // ("T^{\\mu}{}_{\\nu}") they are staggered after those, on nothing.
    const bool emptyBase = baseElements == 0 && base.count == 0 && base.text.empty();
    const bool following = next && !next->IsNull();
    if (emptyBase && !EndsInScripts(parent) && (following || parent->GetNumOfChildren() > 0)) {
        auto* left = AddElement<CMlMultiScript>(parent, copy, 1, 0);
        left->SetLeftTemplateNumber(0, hasSub && hasSup ? kLeftBoth : hasSub ? kLeftSub : kLeftSup);
        const bool scripts =
            hasSub && hasSup
                ? ReadChildNode(elems, copy, left->GetLeftDownScriptBox(0), 2) &&
                      ReadChildNode(elems, copy, left->GetLeftUpScriptBox(0), 3)
                : ReadChildNode(elems, copy, hasSub ? left->GetLeftDownScriptBox(0) : left->GetLeftUpScriptBox(0), 2);
        if (!scripts) return false;
        if (!following) return true;
        if (consumed) *consumed = true;
        return ReadNode(*next, attribute, left->m_pBaseBox, nullptr, nullptr, false);
    }
    auto* multi = AddElement<CMlMultiScript>(parent, copy, 0, 1);
    if (!ReadChildNode(elems, copy, multi->m_pBaseBox, 1)) return false;
    int kind = kRightSup;
    if (hasSub && hasSup) {
        if (!ReadChildNode(elems, copy, multi->GetRightDownScriptBox(0), 2) ||
            !ReadChildNode(elems, copy, multi->GetRightUpScriptBox(0), 3))
            return false;
        kind = kRightBoth;
    } else if (hasSub) {
        if (!ReadChildNode(elems, copy, multi->GetRightDownScriptBox(0), 2)) return false;
        kind = kRightSub;
    } else if (!ReadChildNode(elems, copy, multi->GetRightUpScriptBox(0), 2)) {
        return false;
    }
    multi->SetRightTemplateNumber(0, kind);
    return true;
}

// What the readings of one under or over script share.
struct CMlMathML::UnderOverParts {
    const Elements& elems;
    const CMlAttribute& attribute;
    CMlAttribute copy; // the attribute with the element's own
    CMlTemplate* parent;
    bool hasSup;
    const CMlXMLNode* next;
    bool* consumed;
    bool accentAttribute; // the element calls its script an accent
    FirstChar base;
    FirstChar script;
};

// Limits on an integral or large operator sign; the next element is its
// operand.  Sets `done` when the base is such a sign.
bool CMlMathML::ReadUnderOverLimits(const UnderOverParts& u, bool& done) {
    done = false;
    const int platform = m_stParam.iPlatform, version = m_stParam.iVersion;
    st_convertintegraldata integral{};
    st_convertsumdata sum{};
    CMlBox *lower = nullptr, *upper = nullptr, *operand = nullptr;
    const int step = u.hasSup ? 1 : 0;
    if (CMlEntities::GetImportIntegralData(u.base.code, platform, version, integral)) {
        auto* e = AddElement<CMlIntegral>(u.parent, u.copy, kIntegralUnder + step, integral.bByCount != 0,
                                          integral.iIntegralKind, integral.iSignCount);
        lower = e->m_pLowerBox, upper = e->m_pUpperBox, operand = e->m_pIntegrandBox;
    } else if (CMlEntities::GetImportSumData(u.base.code, platform, version, sum)) {
        auto* e = AddElement<CMlSum>(u.parent, u.copy, kSumUnder + step, sum.iSymbolId);
        lower = e->m_pLowerBox, upper = e->m_pUpperBox, operand = e->m_pOperandBox;
    } else {
        return true;
    }
    done = true;
    if (!ReadChildNode(u.elems, u.copy, lower, 2) || (u.hasSup && !ReadChildNode(u.elems, u.copy, upper, 3)))
        return false;
    if (u.next) {
        if (!ReadNode(*u.next, u.copy, operand, nullptr, nullptr, false)) return false;
        *u.consumed = true;
    }
    return true;
}

// The plain under, over or under-and-over script template.
bool CMlMathML::ReadUnderOverScript(const UnderOverParts& u, int kind) {
    auto* script = AddElement<CMlScript>(u.parent, u.copy, kind);
    if (!ReadChildNode(u.elems, u.copy, script->m_pBaseBox, 1)) return false;
    if (kind == kBoxUnderOver)
        return ReadChildNode(u.elems, u.copy, script->m_pLowerBox, 2) &&
               ReadChildNode(u.elems, u.copy, script->m_pUpperBox, 3);
    return ReadChildNode(u.elems, u.copy, kind == kBoxUnder ? script->m_pLowerBox : script->m_pUpperBox, 2);
}

// A bar, brace or arrow decorating the base.
bool CMlMathML::ReadUnderOverDecoration(const UnderOverParts& u, int kind, int shape) {
    auto* e = AddElement<CMlUnderOver>(u.parent, u.copy, kind, shape);
    return ReadChildNode(u.elems, u.attribute, e->m_pBaseBox, 1);
}

// "munderover": a long arrow with text under and over it, limits, a
// relation with text stacked over and under it, or the script template.
bool CMlMathML::ReadMUnderAndOver(const UnderOverParts& u) {
    const int platform = m_stParam.iPlatform, version = m_stParam.iVersion;
    const FirstChar& base = u.base;
    if (base.count == 1) {
        const int arrow =
            LongArrowShape(&CMlEntities::GetVariableImportUnderOverLongArrowId, base.code, platform, version);
        if (arrow != -1) {
            auto* e = AddElement<CMlLongArrow>(u.parent, u.copy, kLongArrowBoth, arrow);
            return ReadChildNode(u.elems, u.copy, e->m_pLowerBox, 2) &&
                   ReadChildNode(u.elems, u.copy, e->m_pUpperBox, 3);
        }
        bool done = false;
        const bool ok = ReadUnderOverLimits(u, done);
        if (done || !ok) return ok;
        if (base.text == "=" || base.code == 0x2261) {
            auto* e = AddElement<CMlFraction>(u.parent, u.copy, kVerticalFraction,
                                              base.text == "=" ? kEqualsBar : kIdentityBar);
            return ReadChildNode(u.elems, u.copy, e->GetNumeBox(), 3) &&
                   ReadChildNode(u.elems, u.copy, e->GetDenoBox(), 2);
        }
    }
    return ReadUnderOverScript(u, kBoxUnderOver);
}

// A labelled brace: the export writes the braced content with its brace as
// the base of the label.  Sets `handled` when the element has that form.
bool CMlMathML::ReadLabelledBrace(const UnderOverParts& u, const CMlXMLNode& node, bool hasSub, bool& handled) {
    handled = false;
    if (u.elems[0].GetNodeName() != node.GetNodeName()) return true;
    const int platform = m_stParam.iPlatform, version = m_stParam.iVersion;
    const Elements braced = ElementChildren(u.elems[0]);
    const FirstChar brace = braced.size() == 2 ? FirstOf(braced[1]) : FirstChar();
    const int shape = brace.count != 1 ? -1
                      : hasSub         ? CMlEntities::GetVariableImportUnderId(brace.code, platform, version)
                                       : CMlEntities::GetVariableImportOverId(brace.code, platform, version);
    if (shape < EQV_OVERBRACE || shape > EQV_UNDERPAREN) return true;
    handled = true;
    auto* e = AddElement<CMlUpperLowerHorizontal>(u.parent, u.copy, hasSub ? kLowerBrace : kUpperBrace, shape);
    return ReadChildNode(braced, u.copy, e->m_pBaseBox, 1) && ReadChildNode(u.elems, u.copy, e->m_pLabelBox, 2);
}

// "munder": limits, a bar, brace or arrow under the content, a long arrow
// with text, or the script template.
bool CMlMathML::ReadMUnder(const UnderOverParts& u) {
    const int platform = m_stParam.iPlatform, version = m_stParam.iVersion;
    const FirstChar &base = u.base, &script = u.script;
    // An integral or large operator sign takes what is under it as its
    // limit, whatever that is ("=" too).
    if (base.count == 1) {
        bool done = false;
        const bool ok = ReadUnderOverLimits(u, done);
        if (done || !ok) return ok;
    }
    if (script.count == 1) {
        const int bar = CMlEntities::GetVariableImportUnderId(script.code, platform, version);
        if (bar != -1) {
            // A brace under the content is the horizontal brace template.
            return ReadUnderOverDecoration(u, kUnderBar, bar);
        }
        const int arrow = CMlEntities::GetVariableImportUnderArrowId(script.code, platform, version);
        const int longArrow = CMlEntities::GetVariableImportUnderLongArrowId(script.code, platform, version);
        // An arrow under the content decorates it, with or without the
        // accent attribute (Temml and MathJax leave it out); only an arrow
        // that has no decoration form is a long arrow over its label.
        if (arrow != -1) return ReadUnderOverDecoration(u, kUnderArrow, arrow);
        if (!u.accentAttribute && longArrow != -1) {
            auto* e = AddElement<CMlLongArrow>(u.parent, u.copy, kLongArrowOver, longArrow);
            return ReadChildNode(u.elems, u.copy, e->m_pUpperBox, 1);
        }
    }
    if (base.count == 1) {
        const int longArrow =
            LongArrowShape(&CMlEntities::GetVariableImportUnderLongArrowId, base.code, platform, version);
        if (longArrow != -1) {
            auto* e = AddElement<CMlLongArrow>(u.parent, u.copy, kLongArrowUnder, longArrow);
            return ReadChildNode(u.elems, u.copy, e->m_pLowerBox, 2);
        }
    }
    return ReadUnderOverScript(u, kBoxUnder);
}

// "mover": an accent, a bar, brace or arrow over the content, a long arrow
// with text, a wide accent, or the script template.
bool CMlMathML::ReadMOver(const UnderOverParts& u) {
    const int platform = m_stParam.iPlatform, version = m_stParam.iVersion;
    const FirstChar &base = u.base, &script = u.script;
    // A mark that calls itself an accent, under a "mover" that does not,
    // over one character: the accent of that character (a wide accent or
    // an arrow over an expression says so on the "mover").  Over no
    // character (an empty slot, "<mspace/>") it is the accent over a slot:
    // the accent of a character needs one.
    if (script.count == 1 && !u.accentAttribute && Attr(u.elems[1], "accent") == "true" &&
        (base.count < 2 || IsNewMac(kMacRowAccents))) {
        const int accent = CMlEntities::GetAccentImportOverId(script.code, platform, version);
        if (accent != -1) {
            auto* e = AddElement<CMlAccent>(u.parent, u.attribute, kAccentOver, accent,
                                            base.count == 1 ? -1 : kAccentTemplateOver);
            return ReadChildNode(u.elems, u.attribute, e->m_pBox, 1);
        }
    }
    if (script.count == 1) {
        const int bar = CMlEntities::GetVariableImportOverId(script.code, platform, version);
        if (bar != -1) return ReadUnderOverDecoration(u, kOverBar, bar);
        const int arrow = CMlEntities::GetVariableImportOverArrowId(script.code, platform, version);
        const int longArrow = CMlEntities::GetVariableImportOverLongArrowId(script.code, platform, version);
        // An arrow over the content ("\\vec v", "\\overrightarrow{AB}")
        // decorates it, with or without the accent attribute.
        if (arrow != -1) return ReadUnderOverDecoration(u, kOverArrow, arrow);
        if (!u.accentAttribute && longArrow != -1) {
            auto* e = AddElement<CMlLongArrow>(u.parent, u.copy, kLongArrowUnder, longArrow);
            return ReadChildNode(u.elems, u.copy, e->m_pLowerBox, 1);
        }
        const int wide = CMlEntities::GetSymbolImportWideId(script.code, platform, version);
        if (wide != -1) {
            auto* e = AddElement<CMlWide>(u.parent, u.copy, wide);
            return ReadChildNode(u.elems, u.attribute, e->m_pBaseBox, 1);
        }
    }
    if (base.count == 1) {
        const int longArrow =
            LongArrowShape(&CMlEntities::GetVariableImportOverLongArrowId, base.code, platform, version);
        if (longArrow != -1) {
            auto* e = AddElement<CMlLongArrow>(u.parent, u.copy, kLongArrowOver, longArrow);
            return ReadChildNode(u.elems, u.copy, e->m_pUpperBox, 2);
        }
    }
    if (script.count == 1 && (base.count < 2 || IsNewMac(kMacRowAccents))) {
        const int accent = CMlEntities::GetAccentImportOverId(script.code, platform, version);
        if (accent != -1) {
            auto* e = AddElement<CMlAccent>(u.parent, u.attribute, kAccentOver, accent,
                                            base.count == 1 ? -1 : kAccentTemplateOver);
            return ReadChildNode(u.elems, u.attribute, e->m_pBox, 1);
        }
    }
    return ReadUnderOverScript(u, kBoxOver);
}

bool CMlMathML::ReadMUnderOver(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent, bool hasSub,
                               bool hasSup, const CMlXMLNode* next, bool* consumed) {
    if (consumed) *consumed = false;
    const Elements elems = ElementChildren(node);
    CMlAttribute copy = attribute;
    GetAttribute(node, copy);
    const bool accentAttribute = Attr(node, "accent") == "true" ||
                                 Attr(node, hasSup ? "accent" : "accentunder") == "true" ||
                                 Attr(node, "accentunder") == "true";
    if (elems.empty() || (!(hasSub && hasSup) && elems.size() < 2)) return Fail("CMlMathML::ReadMUnderOver");

    UnderOverParts u{elems, attribute, copy, parent, hasSup, next, consumed, accentAttribute, FirstOf(elems[0]), {}};
    if (hasSub && hasSup) return ReadMUnderAndOver(u);
    bool handled = false;
    const bool ok = ReadLabelledBrace(u, node, hasSub, handled);
    if (handled) return ok;
    u.script = FirstOf(elems[1]);
    if (u.script.count == 1) u.script.code = AccentCode(u.script.code, hasSub);
    return hasSub ? ReadMUnder(u) : ReadMOver(u);
}

bool CMlMathML::ReadMMultiScript(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    const Elements elems = ElementChildren(node);
    if (elems.empty()) return Fail("CMlMathML::ReadChildNode");
    size_t split = elems.size(); // index of the first mprescripts
    for (size_t i = 1; i < elems.size(); ++i) {
        std::string name = elems[i].GetNodeName();
        if (const size_t colon = name.rfind(':'); colon != std::string::npos) name.erase(0, colon + 1);
        if (name == "mprescripts") {
            split = i;
            break;
        }
    }
    const size_t rightCount = split - 1;
    const size_t leftCount = split < elems.size() ? elems.size() - split - 1 : 0;

    // A reversed prime alone before the base is an accent on it.
    if ((leftCount == 1 || leftCount == 2) && rightCount == 0 && leftCount == 2 && IsNone(elems[split + 1])) {
        const FirstChar base = FirstOf(elems[0]);
        const FirstChar prime = FirstOf(elems[split + 2]);
        const int accent =
            prime.count == 1 && (base.count < 2 || IsNewMac(kMacRowAccents))
                ? CMlEntities::GetAccentImportLeftSupId(prime.code, m_stParam.iPlatform, m_stParam.iVersion)
                : -1;
        if (accent != -1) {
            auto* e = AddElement<CMlAccent>(parent, attribute, kAccentLeftSup, accent,
                                            base.count < 2 ? -1 : kAccentTemplateLeft);
            return ReadChildNode(elems, attribute, e->m_pBox, 1);
        }
    }

    CMlAttribute copy = attribute;
    GetAttribute(node, copy);
    auto* multi = AddElement<CMlMultiScript>(parent, copy, static_cast<int>((leftCount + 1) / 2),
                                             static_cast<int>((rightCount + 1) / 2));
    if (!ReadNode(elems[0], copy, multi->m_pBaseBox, nullptr, nullptr, false)) return false;
    // Pairs of (lower, upper) from `from` to `to`; an odd last one is a lower
    // script alone.
    const auto pairs = [&](size_t from, size_t to, bool left) {
        int index = 0;
        for (size_t j = from; j < to; j += 2, ++index) {
            const CMlXMLNode& lower = elems[j];
            const CMlXMLNode* upper = j + 1 < to ? &elems[j + 1] : nullptr;
            const bool hasLower = !IsNone(lower);
            const bool hasUpper = upper && !IsNone(*upper);
            CMlBox* down = left ? multi->GetLeftDownScriptBox(index) : multi->GetRightDownScriptBox(index);
            CMlBox* up = left ? multi->GetLeftUpScriptBox(index) : multi->GetRightUpScriptBox(index);
            if (hasLower && !ReadNode(lower, copy, down, nullptr, nullptr, false)) return false;
            if (hasUpper && !ReadNode(*upper, copy, up, nullptr, nullptr, false)) return false;
            const int kind = hasLower && hasUpper ? (left ? kLeftBoth : kRightBoth)
                             : hasLower           ? (left ? kLeftSub : kRightSub)
                                                  : (left ? kLeftSup : kRightSup);
            if (left)
                multi->SetLeftTemplateNumber(index, kind);
            else
                multi->SetRightTemplateNumber(index, kind);
        }
        return true;
    };
    return pairs(1, split, false) && (split >= elems.size() || pairs(split + 1, elems.size(), true));
}
