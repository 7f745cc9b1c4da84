// Token elements (mi, mn, mo, mtext, mglyph, ms, mspace) and the making of
// character and symbol leaves.
#include "MathMLConvert/core/MlBoldGreek.h"
#include "MathMLConvert/mathml/CMlMathML.h"
#include "MathMLConvert/mathml/MlMathMLText.h"
#include "MathMLConvert/mathml/MlTemplateCodes.h"

#include <string_view>
#include <utility>

#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlNumberText.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlUnicode.h"
#include "foundation/MathAlphanumerics.h"
#include "foundation/TextConvert.h"

using namespace mlmathml;

namespace {

// Template kinds of a sign that stands alone (its operand follows it).
constexpr int kLargeOperatorAlone = 35;
// QNF styles of function names and of text.
constexpr int kFunctionStyle = 1;
constexpr int kTextStyle = 7;

// How a mathvariant value draws letters: a face and a special alphabet.
struct Variant {
    int face = ML_FACE_UNSET;
    int style = -1;
    bool lettersOnly = false; // the alphabet has no digits
};

Variant VariantOf(const std::string& variant) {
    if (variant == "double-struck") return {ML_FACE_UNSET, ML_STYLE_DOUBLE_STRUCK, false};
    if (variant == "script") return {ML_FACE_UNSET, ML_STYLE_SCRIPT, true};
    if (variant == "bold-script") return {ML_FACE_BOLD, ML_STYLE_SCRIPT, true};
    if (variant == "fraktur") return {ML_FACE_UNSET, ML_STYLE_FRAKTUR, true};
    if (variant == "bold-fraktur") return {ML_FACE_BOLD, ML_STYLE_FRAKTUR, true};
    if (variant == "sans-serif") return {ML_FACE_UNSET, ML_STYLE_SANS_SERIF, false};
    if (variant == "bold-sans-serif") return {ML_FACE_BOLD, ML_STYLE_SANS_SERIF, false};
    if (variant == "sans-serif-italic") return {ML_FACE_ITALIC, ML_STYLE_SANS_SERIF, false};
    if (variant == "sans-serif-bold-italic") return {ML_FACE_BOLD | ML_FACE_ITALIC, ML_STYLE_SANS_SERIF, false};
    if (variant == "monospace") return {ML_FACE_UNSET, ML_STYLE_MONOSPACE, false};
    return {};
}

// The attribute of a text drawn in a mathvariant's alphabet: its capital
// and small letters, and its digits where it has them.
void ApplyVariant(const Variant& v, uint32_t first, CMlAttribute& attribute) {
    if (v.style == -1) return;
    if (!(IsLetter(first) || (!v.lettersOnly && IsDigit(first)))) return;
    attribute.m_bExist = true;
    attribute.m_iStyle = v.style;
    if (v.face != ML_FACE_UNSET) attribute.m_iFace = v.face;
}

} // namespace

bool mlmathml::MathAlphanumeric(uint32_t code, uint32_t& plain, int& face, int& style) {
    qn::MathLetter letter;
    if (!qn::math_alphanumeric(code, letter)) return false;
    plain = letter.plain;
    face = letter.bold && letter.italic ? (ML_FACE_BOLD | ML_FACE_ITALIC)
           : letter.bold                ? ML_FACE_BOLD
           : letter.italic              ? ML_FACE_ITALIC
                                        : ML_FACE_UNSET;
    style = letter.alphabet;
    if (style != -1 && plain >= 0x80) {
        // A Greek letter (or ∂, ∇) of the sans-serif alphabet: an equation
        // holds Greek letters in their own styles, so it is the bold letter,
        // said.
        std::string character;
        qn::appendUtf8(character, static_cast<char32_t>(code));
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning(kMlSansSerifGreekWarning, character);
        style = -1;
    }
    return true;
}

namespace {

// Characters other writers use where the tables know a near twin: the dot
// operator is the middle dot.
uint32_t CommonCode(uint32_t code) { return code == 0x22C5 ? 0x00B7 : code; }

// The two epsilons are Greek letters in every writer's MathML; only Word's
// math markup uses them for the open e, and they keep their meaning here.
bool IsGreekEpsilon(uint32_t code) { return code == 0x03B5 || code == 0x03F5; }

// Binary operators that have an n-ary twin: a large operator only when the
// token says so.
bool IsBinaryTwin(uint32_t code) {
    switch (code) {
    case 0x2229:
    case 0x222A:
    case 0x228E:
    case 0x2294:
    case 0x2295:
    case 0x2297:
    case 0x2299: return true;
    default: return false;
    }
}

bool AllLetters(const std::string& text) {
    for (const char c : text)
        if (!IsLetter(static_cast<unsigned char>(c))) return false;
    return !text.empty();
}

// Controls inside a text would break the QNF line structure: they read as blanks.
std::string WithoutControls(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

} // namespace

std::string CMlMathML::RemoveSpace(const std::string& text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
    size_t b = 0, e = text.size();
    while (b < e && isSpace(text[b])) ++b;
    while (e > b && isSpace(text[e - 1])) --e;
    return text.substr(b, e - b);
}

uint32_t CMlMathML::ReplaceOmmlCode(uint32_t code) {
    switch (code) {
    case 0x03B5:
    case 0x03F5:
    case 0x2127: return 0x025B;
    case 0x03FC:
    case 0x2107: return 0x0131;
    case 0x2129: return 0x03B9;
    case 0x212E: return 0x2135;
    case 0x21C7: return 0x03B5;
    case 0x220E: return 0x25AA;
    case 0x2219: return 0x00B7;
    case 0x22C6: return 0x2605;
    case 0x2A00: return 0x2299;
    case 0x2A01: return 0x2295;
    case 0x2A02: return 0x2297;
    case 0x2A04: return 0x228E;
    case 0x2A05: return 0x2293;
    case 0x2A06: return 0x2294;
    default: return code;
    }
}

void CMlMathML::GetCharacterValue(const CMlXMLNode& start, std::string& text, uint32_t& code, int& count) {
    // Document order under `start`, without recursion: outside nesting
    // cannot make the walk deeper than the tree the parser accepted.
    CMlXMLNode node = start.GetFirstChild();
    int depth = 1; // levels below start
    while (!node.IsNull()) {
        const int type = node.GetNodeType();
        if (IsText(type)) {
            const std::string value = node.GetNodeText();
            for (size_t pos = 0; pos < value.size();) {
                const size_t at = pos;
                const uint32_t c = NextChar(value, pos);
                if (c < 0x21) continue;
                if (count == 0) {
                    text = value.substr(at, pos - at);
                    code = c;
                }
                ++count;
            }
        } else if (type == CMlXMLNode::kElementNode) {
            const CMlXMLNode child = node.GetFirstChild();
            if (!child.IsNull()) {
                node = child;
                ++depth;
                continue;
            }
        }
        while (!node.IsNull()) {
            const CMlXMLNode sibling = node.GetNextSibling();
            if (!sibling.IsNull()) {
                node = sibling;
                break;
            }
            node = node.GetParentNode();
            if (--depth == 0) return;
        }
    }
}

bool CMlMathML::ReadMToken(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent,
                           const CMlXMLNode* next, bool* consumed) {
    CMlAttribute copy = attribute;
    GetAttribute(node, copy);
    std::string variant = Attr(node, "mathvariant");
    if (variant.empty()) variant = m_strStyleVariant;
    for (CMlXMLNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        const int type = child.GetNodeType();
        if (type == CMlXMLNode::kEntityReferenceNode) {
            if (!CreateSymbol(CMlEntities::GetSymbolId(child.GetNodeName()), copy, parent)) return false;
        } else if (IsText(type)) {
            if (!ReadTextNode(child, copy, parent, next, consumed, variant)) return false;
        } else if (type == CMlXMLNode::kElementNode) {
            // Markup inside a token (as some writers wrap a stacked relation
            // in an "mo") is read as a row, once.
            return ReadChildren(node, copy, parent);
        }
    }
    return true;
}

bool CMlMathML::ReadMSpace(const CMlXMLNode& node, CMlTemplate* parent) {
    std::string width = Attr(node, "width");
    if (width.empty()) return true;
    // MathML's named spaces, in eighteenths of an em.
    static constexpr std::pair<std::string_view, const char*> kNamedSpaces[] = {
        {"veryverythinmathspace", "0.0556em"},  {"verythinmathspace", "0.1111em"}, {"thinmathspace", "0.1667em"},
        {"mediummathspace", "0.2222em"},        {"thickmathspace", "0.2778em"},    {"verythickmathspace", "0.3333em"},
        {"veryverythickmathspace", "0.3889em"},
    };
    for (const auto& [name, length] : kNamedSpaces)
        if (width == name && CMlSpace::GetEqSpace(width, m_stParam.iPlatform, m_stParam.iVersion) == -1) width = length;
    const int kind = CMlSpace::GetEqSpace(width, m_stParam.iPlatform, m_stParam.iVersion);
    CMlAttribute none;
    if (kind != -1) {
        AddElement<CMlSpace>(parent, none, kind);
        return true;
    }
    // A width written as a length: the nearest space the target has, or a
    // row of spaces for a wide one.
    size_t n = 0;
    while (n < width.size() && (IsDigit(static_cast<unsigned char>(width[n])) || width[n] == '.')) ++n;
    std::vector<int> kinds;
    if (n > 0 && n < width.size())
        kinds =
            CMlSpace::GetEqSpacesBySize(width.substr(0, n), width.substr(n), m_stParam.iPlatform, m_stParam.iVersion);
    // A negative width (a kern) or a zero one draws no space.
    if (kinds.empty() && n > 0 && MlReadDouble(width) > 0)
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning("The Space is not supported", width);
    for (const int k : kinds) AddElement<CMlSpace>(parent, none, k);
    return true;
}

bool CMlMathML::ReadMS(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    std::string left = Attr(node, "lquote");
    std::string right = Attr(node, "rquote");
    if (left.empty()) left = "\"";
    if (right.empty()) right = "\"";
    return CreateCharacter(left, attribute, parent) && ReadMToken(node, attribute, parent, nullptr, nullptr) &&
           CreateCharacter(right, attribute, parent);
}

// A text of ASCII characters: one character element of the whole text,
// upright where it is a function name or a text.
bool CMlMathML::ReadPlainText(const CMlXMLNode& textNode, const std::string& value, const std::string& variant,
                              const CMlAttribute& attribute, CMlTemplate* parent) {
    const Variant v = VariantOf(variant);
    const std::string trimmed = RemoveSpace(value);
    if (trimmed.empty()) return true;
    CMlAttribute copy = attribute;
    ApplyVariant(v, static_cast<unsigned char>(trimmed[0]), copy);
    // A word of letters in an identifier is a function name, and the
    // letters of a text are text: both upright, in their styles.
    const CMlXMLNode token = textNode.GetParentNode();
    // Letters the identifier says are italic are variables, however many
    // ("<mi mathvariant=\"italic\">cost</mi>"): no function's name is
    // looked for among them, by the editor or by any reader.
    if (copy.m_iStyle == -1 && variant == "italic" && IsElementNamed(token, "mi") && AllLetters(trimmed)) {
        copy.m_bExist = true;
        copy.m_iStyle = ML_STYLE_VARIABLE;
    }
    if (copy.m_iStyle == -1) {
        const bool identifier = IsElementNamed(token, "mi");
        const bool upright = identifier && AllLetters(trimmed) && (trimmed.size() > 1 || variant == "normal");
        if (upright || (!identifier && IsElementNamed(token, "mtext"))) {
            copy.m_bExist = true;
            copy.m_iStyle = upright ? kFunctionStyle : kTextStyle;
        }
    }
    return CreateCharacter(trimmed, copy, parent);
}

// A character of the mathematical alphanumeric block: its plain letter or
// digit in the face and style of its alphabet.
bool CMlMathML::ReadMathAlphanumeric(uint32_t plain, int face, int style, const CMlAttribute& attribute,
                                     CMlTemplate* parent) {
    CMlAttribute copy = attribute;
    copy.m_bExist = true;
    if (face != ML_FACE_UNSET)
        copy.m_iFace = face;
    else if (style != -1)
        copy.m_iFace = ML_FACE_NONE;
    copy.m_iStyle = style;
    if (plain > 0x7E) {
        const int id = CMlEntities::GetSymbolId(plain);
        if (id == -1 && plain == 0x03DC) {
            // The capital digamma has no symbol of its own: it keeps its code.
            if (copy.m_dSize == m_aStyleAttribute[ML_SLOT_TEXT].m_dSize) copy.m_dSize = -1;
            AddElement<CMlUnicode>(parent, copy, static_cast<uint16_t>(plain), 0);
        } else if (!(id != -1 ? CreateSymbol(id, copy, parent) : CreateCharacter(Utf8(plain), copy, parent))) {
            return false;
        }
    } else if (!CreateCharacter(std::string(1, static_cast<char>(plain)), copy, parent)) {
        return false;
    }
    return true;
}

// A character beyond ASCII found through the import tables: a large
// operator (taking the node after its token as operand), a character of the
// text font, a symbol, a space, a letter of a styled alphabet, or its
// replacement text.  `textAttribute` is given inside a text.
bool CMlMathML::ReadCodedCharacter(const CMlXMLNode& textNode, uint32_t code, uint32_t written,
                                   const std::string& local, const CMlAttribute& attribute,
                                   const CMlAttribute* textAttribute, CMlTemplate* parent, const CMlXMLNode*& next,
                                   bool* consumed) {
    const int platform = m_stParam.iPlatform;
    const int version = m_stParam.iVersion;
    const bool text = textAttribute != nullptr;
    st_convertintegraldata integral{};
    st_convertsumdata sum{};
    int32_t kind = -1;
    CMlAttribute none;
    if (CMlEntities::GetImportIntegralData(code, platform, version, integral)) {
        auto* e = AddElement<CMlIntegral>(parent, none, kIntegralAlone, integral.bByCount != 0, integral.iIntegralKind,
                                          integral.iSignCount);
        if (next) {
            if (!ReadNode(*next, attribute, e->m_pIntegrandBox, nullptr, nullptr, false)) return false;
            *consumed = true;
            next = nullptr;
        }
    } else if ((!IsBinaryTwin(written) || Attr(textNode.GetParentNode(), "largeop") == "true") &&
               CMlEntities::GetImportSumData(code, platform, version, sum)) {
        auto* e = AddElement<CMlSum>(parent, none, kLargeOperatorAlone, sum.iSymbolId);
        if (next) {
            if (!ReadNode(*next, attribute, e->m_pOperandBox, nullptr, nullptr, false)) return false;
            *consumed = true;
            next = nullptr;
        }
    } else if (const uint8_t ascii =
                   code <= 0xFFFF ? CMlEntities::GetAsciiFromUnicode(static_cast<uint16_t>(code), platform, version)
                                  : 0) {
        (void)ascii;
        // In the text style, at the size of where it stands (a script's
        // character is a script's size).
        CMlAttribute copy = text ? *textAttribute : m_aStyleAttribute[ML_SLOT_TEXT];
        if (copy.m_dSize == m_aStyleAttribute[ML_SLOT_TEXT].m_dSize) copy.m_dSize = -1;
        AddElement<CMlUnicode>(parent, copy, static_cast<uint16_t>(code), 0);
        m_pPreference->ChangeTextStyleFontName(m_stParam.iPlatform, m_stParam.iVersion);
    } else if (const int id = CMlEntities::GetSymbolId(code); id != -1) {
        if (text && code <= 0xFFFF) {
            // A sign of a text (the minus of "a − b") is a character of the text.
            CMlAttribute copy = *textAttribute;
            if (copy.m_dSize == m_aStyleAttribute[ML_SLOT_TEXT].m_dSize) copy.m_dSize = -1;
            AddElement<CMlUnicode>(parent, copy, static_cast<uint16_t>(code), 0);
        } else if (!CreateSymbol(id, attribute, parent)) {
            return false;
        }
    } else if (CMlEntities::GetImportSpaceData(code, platform, version, kind)) {
        AddElement<CMlSpace>(parent, none, kind);
    } else if (const char letter =
                   code <= 0xFFFF ? CMlEntities::GetBBCharacter(static_cast<uint16_t>(code), platform, version) : 0) {
        CMlAttribute copy = attribute;
        copy.m_bExist = true;
        copy.m_iStyle = ML_STYLE_DOUBLE_STRUCK;
        if (!CreateCharacter(std::string(1, letter), copy, parent)) return false;
    } else if (const char cal =
                   code <= 0xFFFF ? CMlEntities::GetCalCharacter(static_cast<uint16_t>(code), platform, version) : 0) {
        CMlAttribute copy = attribute;
        copy.m_bExist = true;
        copy.m_iStyle = ML_STYLE_SCRIPT;
        if (!CreateCharacter(std::string(1, cal), copy, parent)) return false;
    } else if (const char frak =
                   code <= 0xFFFF ? CMlEntities::GetFrakCharacter(static_cast<uint16_t>(code), platform, version) : 0) {
        CMlAttribute copy = attribute;
        copy.m_bExist = true;
        copy.m_iStyle = ML_STYLE_FRAKTUR;
        if (!CreateCharacter(std::string(1, frak), copy, parent)) return false;
    } else {
        const std::string replacement = CMlEntities::GetReplaceableText(code);
        if (replacement.empty()) return true;
        if (code > 0xFFFF) {
            // Beyond the 16-bit codes an equation holds (an emoji): a
            // question mark in its place, said.
            CMlSingleton<CMlWarning>::GetInstance()->SetWarning(kMlBeyondPlaneWarning, local);
            if (!CreateCharacter("?", attribute, parent)) return false;
            return true;
        }
        // A character no table knows keeps its code, not a question mark,
        // at the size of where it stands.
        if (replacement == "?" && code <= 0xFFFF && code >= 0xA0) {
            CMlAttribute copy = text ? *textAttribute : attribute;
            if (copy.m_dSize == m_aStyleAttribute[ML_SLOT_TEXT].m_dSize) copy.m_dSize = -1;
            AddElement<CMlUnicode>(parent, copy, static_cast<uint16_t>(code), 0);
            return true;
        }
        const std::string& made = replacement != "?" || platform == 1 ? replacement : local;
        if (!CreateCharacter(made, attribute, parent)) return false;
    }
    return true;
}

bool CMlMathML::ReadTextNode(const CMlXMLNode& textNode, const CMlAttribute& attribute, CMlTemplate* parent,
                             const CMlXMLNode* next, bool* consumed, const std::string& variant) {
    const std::string value = textNode.GetNodeText();
    const Variant v = VariantOf(variant);
    if (!HasWideChar(value)) return ReadPlainText(textNode, value, variant, attribute, parent);

    // The characters of a text keep the text style and the blanks between
    // its words, beyond ASCII as well ("é ü").
    const bool text = attribute.m_iStyle == -1 && IsElementNamed(textNode.GetParentNode(), "mtext");
    CMlAttribute textAttribute = attribute;
    if (text) {
        textAttribute.m_bExist = true;
        textAttribute.m_iStyle = kTextStyle;
    }
    const std::string inner = RemoveSpace(value);
    const size_t innerBegin = value.find(inner);
    const size_t innerEnd = innerBegin == std::string::npos ? 0 : innerBegin + inner.size();
    for (size_t pos = 0; pos < value.size();) {
        const size_t at = pos;
        uint32_t code = NextChar(value, pos);
        if (code < 0x21) {
            if (text && code == ' ' && at > innerBegin && at < innerEnd && !CreateCharacter(" ", textAttribute, parent))
                return false;
            continue;
        }
        // A no-break space in a text is one of its blanks (writers put it
        // where a renderer would drop a plain blank).
        if (text && code == 0xA0) {
            if (!CreateCharacter(" ", textAttribute, parent)) return false;
            continue;
        }
        const std::string local = value.substr(at, pos - at);
        if (code <= 0x7E) {
            CMlAttribute copy = text ? textAttribute : attribute;
            ApplyVariant(v, code, copy);
            if (!CreateCharacter(local, copy, parent)) return false;
            continue;
        }
        uint32_t plain = 0;
        int face = ML_FACE_UNSET, style = -1;
        if (mlmathml::MathAlphanumeric(code, plain, face, style)) {
            if (!ReadMathAlphanumeric(plain, face, style, attribute, parent)) return false;
            continue;
        }
        const uint32_t written = code;
        // Word's private character choices are mapped back only in Word's
        // MathML; the n-ary circled and square operators in any.
        const bool nary = code == 0x2A00 || code == 0x2A01 || code == 0x2A02 || code == 0x2A04 || code == 0x2A06;
        code = CommonCode(IsGreekEpsilon(code) || !(m_bWordMathML || nary) ? code : ReplaceOmmlCode(code));

        // A Greek letter (and ∂, ∇) outside a text is the symbol typing
        // gives, in the face the token asks for, as the same letter of the
        // bold and italic alphabets comes in (Ω and π have Mac Roman codes
        // too, which hold no face).
        if (const int greek = (code >= 0x370 && code <= 0x3FF) || code == 0x2202 || code == 0x2207
                                  ? CMlEntities::GetSymbolId(code)
                                  : -1;
            !text && greek != -1 && mlcore::AlphabetGreekSymbol(greek)) {
            CMlAttribute copy = attribute;
            if (v.style == ML_STYLE_SANS_SERIF)
                mlcore::HoldSansSerifGreek(copy, v.face != ML_FACE_UNSET && (v.face & ML_FACE_ITALIC) != 0, local);
            if (!CreateSymbol(greek, copy, parent)) return false;
            continue;
        }

        if (!ReadCodedCharacter(textNode, code, written, local, attribute, text ? &textAttribute : nullptr, parent,
                                next, consumed))
            return false;
    }
    return true;
}

bool CMlMathML::CreateCharacter(const std::string& rawText, const CMlAttribute& attribute, CMlTemplate* parent) {
    const std::string text = WithoutControls(rawText);
    bool special = HasWideChar(text);
    // A sign in a text ("-th term", "[note]") is a character of the text,
    // not the sign of mathematics.
    const bool inText = attribute.m_bExist && attribute.m_iStyle == kTextStyle;
    if (!special && !inText)
        for (const char c : text)
            if (CMlEntities::GetImportSymbolByLatex(std::string(1, c)) != -1) {
                special = true;
                break;
            }

    if (special) {
        for (size_t pos = 0; pos < text.size();) {
            const size_t at = pos;
            const uint32_t code = NextChar(text, pos);
            const std::string character = text.substr(at, pos - at);
            if (code == 0xFFFD && pos - at == 1) return true; // an invalid character ends the text
            if (code <= 0x7E && inText) {
                if (!CreateCharacter(character, attribute, parent)) return false;
                continue;
            }
            if (code <= 0x7E) {
                const int id = CMlEntities::GetImportSymbolByLatex(character);
                if (id != -1) {
                    if (!CreateSymbol(id, attribute, parent)) return false;
                } else {
                    AddElement<CMlCharacter>(parent, attribute, character, false, 0);
                }
                continue;
            }
            if (const int id = CMlEntities::GetSymbolId(code); id != -1) {
                AddElement<CMlSymbol>(parent, attribute, id, 0);
                continue;
            }
            CMlAttribute copy = attribute;
            if (!m_strLocaleFont.empty()) {
                copy.m_strFontName = m_strLocaleFont;
                copy.m_iFontIndex = m_pPreference->GetFontNameIndex(m_strLocaleFont, true);
            }
            AddElement<CMlCharacter>(parent, copy, character, true, 0);
        }
        return true;
    }

    CMlAttribute copy = attribute;
    // Italic text keeps its face: the variables' italic is not the text's.
    const bool italicText = inText && copy.m_iFace > 0 && (copy.m_iFace & ML_FACE_ITALIC) != 0;
    const auto first = text.empty() ? 0u : static_cast<unsigned char>(text[0]);
    const bool alphabet = copy.m_iStyle != -1 && (copy.m_iStyle & ML_STYLE_ALPHABET_BIT) != 0;
    const bool styled = copy.m_bExist && copy.m_iStyle != -1;
    if (text.size() == 1 && IsLetter(first) && copy.m_iFace == ML_FACE_UNSET && !alphabet)
        copy.m_iFace = ML_FACE_ITALIC;
    // A bold math letter ("bold", not "bold-italic") is upright: measured
    // against the text slot, its record names a font of its own, which the
    // editor reads as upright.
    const bool boldUpright = IsLetter(first) && copy.m_iStyle == -1 && copy.m_iFace >= ML_FACE_PLAIN &&
                             (copy.m_iFace & ML_FACE_BOLD) != 0 && (copy.m_iFace & ML_FACE_ITALIC) == 0;
    const CMlAttribute& slot = m_aStyleAttribute[boldUpright       ? ML_SLOT_TEXT
                                                 : IsLetter(first) ? ML_SLOT_VARIABLE
                                                 : IsDigit(first)  ? ML_SLOT_NUMBER
                                                                   : ML_SLOT_CHARACTER];
    const auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        const std::string& name = copy.m_strFontName;
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    const auto trimSuffix = [&](const char* suffix, int bits) {
        if (!endsWith(suffix)) return;
        if (copy.m_iFace != ML_FACE_UNSET && (copy.m_iFace & bits) == bits)
            copy.m_iFace &= ~bits;
        else
            copy.m_strFontName.DropEnd(std::string(suffix).size());
    };
    trimSuffix(" Bold Italic", ML_FACE_BOLD | ML_FACE_ITALIC);
    trimSuffix(" Italic", ML_FACE_ITALIC);
    trimSuffix(" Bold", ML_FACE_BOLD);

    // A nudge (a negative space before the character) keeps the record.
    const bool nudged = copy.m_iNudgeX != 0 || copy.m_iNudgeY != 0;
    if (copy.m_bExist && !styled && !nudged && copy.IsEqualSizeFaceColor(slot)) {
        copy.m_bExist = false;
    } else {
        if (copy.m_dSize == slot.m_dSize) copy.m_dSize = -1;
        // An alphabet's letter takes no slant from the slot: a slant it has
        // is its own (𝘈, sans-serif italic A).
        const bool alphabet = copy.m_iStyle >= ML_STYLE_DOUBLE_STRUCK && copy.m_iStyle <= ML_STYLE_MONOSPACE;
        if (copy.m_iFace == slot.m_iFace && !italicText && !alphabet) copy.m_iFace = ML_FACE_UNSET;
    }
    if (copy.m_bExist && copy.m_strFontName != slot.m_strFontName)
        copy.m_iFontIndex = m_pPreference->GetFontNameIndex(copy.m_strFontName, true);
    AddElement<CMlCharacter>(parent, copy, text, false, 0);
    return true;
}

bool CMlMathML::CreateSymbol(int id, const CMlAttribute& attribute, CMlTemplate* parent) {
    CMlAttribute copy = attribute;
    const bool boldUpright = mlcore::BoldUprightFace(copy);
    if (copy.m_bExist) {
        int slotIndex = ML_SLOT_CHARACTER;
        if (CMlEntities::IsUpperGreek(id))
            slotIndex = ML_SLOT_UPPER_GREEK;
        else if (CMlEntities::IsLowerGreek(id))
            slotIndex = ML_SLOT_LOWER_GREEK;
        mlcore::HoldGreekSlant(copy, id);
        const CMlAttribute& slot = m_aStyleAttribute[slotIndex];
        // A nudge (a negative space before the symbol) keeps the record.
        if (copy.m_iNudgeX == 0 && copy.m_iNudgeY == 0 && copy.IsEqualSizeFaceColor(slot)) {
            copy.m_bExist = false;
        } else {
            if (copy.m_dSize == slot.m_dSize) copy.m_dSize = -1;
            if (copy.m_iFace == slot.m_iFace) copy.m_iFace = ML_FACE_UNSET;
        }
    }
    if (boldUpright) mlcore::HoldBoldUprightGreek(copy, id, *m_pPreference);
    AddElement<CMlSymbol>(parent, copy, id, 0);
    return true;
}
