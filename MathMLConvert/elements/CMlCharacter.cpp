#include "MathMLConvert/elements/CMlCharacter.h"

#include "MathMLConvert/elements/CMlMultiScript.h"

#include "MathMLConvert/elements/CMlUnicode.h"
#include "MathMLConvert/elements/MlAsciiClasses.h"
#include "MathMLConvert/elements/MlElemUtil.h"
#include "foundation/FunctionNames.h"
#include "foundation/MathAlphanumerics.h"
#include "foundation/QnfTwoByteForm.h"
#include "foundation/TextConvert.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

using namespace mlelem;

namespace {

bool IsBracket(char c) {
    switch (c) {
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case '|': return true;
    default: return false;
    }
}

std::string ReplaceAmp(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// The mathematical alphanumeric character of a letter or digit in a special
// alphabet (33 double-struck, 34 script, 35 fraktur, 36 sans-serif, 37
// monospace), or 0: the letters that have no such code of their own (the
// script e, g and o and the capitals the entity tables write) are not given
// one here.
uint32_t AlphabetLetterCode(int style, unsigned char c) {
    if (style == 34 && (c == 'e' || c == 'g' || c == 'o')) return 0;
    return qn::math_alphanumeric_code(c, false, false, style);
}

} // namespace

CMlCharacter::CMlCharacter(std::string_view text, bool word, int mathStruct)
    : m_strText(text), m_bWord(word), m_iMathStruct(mathStruct) {
    m_iType = ML_TYPE_CHARACTER;
}

bool CMlCharacter::IsSpecialAlphabet() const {
    return m_Attribute.m_bExist && m_Attribute.m_iStyle != -1 && (m_Attribute.m_iStyle & 0x20) != 0;
}

std::string CMlCharacter::AddEscape(const std::string& text, const std::string& mark) {
    if (mark.empty()) return text;
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        if (c == mark[0]) out += '\\';
        out += c;
    }
    return out;
}

bool CMlCharacter::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                                  const st_export_param& param) const {
    CMlXMLElement container = parent;
    if (m_iMathStruct >= 4 && m_iMathStruct <= 6) {
        CMlXMLElement outer = MakePresentationSementics(bContent, doc, parent);
        CMlXMLElement pad = AppendElement(doc, outer, "mpadded");
        if (m_iMathStruct == 4) {
            SetAttr(pad, "lspace", ".5 width");
            SetAttr(pad, "width", "2 width");
        } else if (m_iMathStruct == 5) {
            SetAttr(pad, "width", "2 width");
        } else {
            SetAttr(pad, "lspace", "1 width");
        }
        container = pad;
        bContent = false;
    }

    const int style = m_Attribute.m_iStyle;
    if (IsSpecialAlphabet() && style >= 33 && style <= 37) {
        for (unsigned char c : m_strText) {
            std::string e;
            if (style == 33)
                e = CMlEntities::GetBBEntity(c, param.iEntityMode);
            else if (style == 34)
                e = CMlEntities::GetCalEntity(c, param.iEntityMode);
            else if (style == 35)
                e = CMlEntities::GetFrakEntity(c, param.iEntityMode);
            else
                e = "?";
            // A letter that the entity tables do not write is its own
            // character of the alphabet: renderers draw it without the
            // mathvariant attribute they no longer read, and it reads back.
            // So is a bold letter of the alphabets that have bold ones (𝕻,
            // bold fraktur P) and a slanted sans-serif letter.
            const int32_t ownFace = m_Attribute.m_iFace > 0 ? m_Attribute.m_iFace : 0;
            const bool bold = (ownFace & ML_FACE_BOLD) != 0, italic = (ownFace & ML_FACE_ITALIC) != 0;
            const uint32_t faced = (bold || (italic && style == ML_STYLE_SANS_SERIF))
                                       ? qn::math_alphanumeric_code(c, bold, italic, style)
                                       : 0;
            if (faced != 0) e = "?";
            const uint32_t letter = faced != 0 ? faced : e == "?" ? AlphabetLetterCode(style, c) : 0;
            if (letter != 0) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "#x%x", static_cast<unsigned>(letter));
                e = hex;
            }
            // Sans-serif and monospace runs are written with a plain face.
            CMlAttribute face = m_Attribute;
            if (style == 36 || style == 37) face.m_iFace = 1;
            ScopedAttribute scoped(this, face);

            // A letter of an alphabet is an identifier and a digit a number,
            // whatever spells it (an entity, a reference, the character):
            // renderers space an <mo> as an operator.
            const char* name = bContent ? "ci" : IsDigit(c) ? "mn" : "mi";
            CMlXMLElement el = AppendNamedElement(doc, container, name);
            bool col = false, size = false, fc = false;
            CheckAttributeChange(col, size, fc, false);
            CMlXMLElement target = el;
            if (bContent && (col || size)) target = AppendElement(doc, el, "mi");
            if ((e == "?" || (fc && letter == 0)) && m_Attribute.m_iFace != 0) {
                std::string ff = GetFontFace();
                if (!ff.empty() && !param.bMinimizeAttr) SetAttr(target, "mathvariant", ff);
            }
            if (size && m_Attribute.m_dSize > 0 && m_Attribute.m_strSizeUnit != "%")
                SetAttr(target, "mathsize", GetFontSize());
            if (col && m_Attribute.m_uiColor != 0) SetAttr(target, "mathcolor", GetColor());
            if (e == "?")
                AppendText(doc, target, ReplaceAmp(std::string(1, static_cast<char>(c))));
            else
                AppendEntityReference(e, doc, target);
        }
        return true;
    }

    // An ordinary run (also a run in an alphabet without a rendering of its
    // own, which is written as plain characters).  Renderers space and
    // screen readers read tokens by their element: a number is one <mn>, a
    // function name one <mi>, every other letter an <mi> of its own (a run
    // "ad" in one <mi> would be set upright and read as a word), and an
    // operator or punctuation character an <mo>.
    if (bContent || m_strText.empty()) {
        const unsigned char first = m_strText.empty() ? 0 : static_cast<unsigned char>(m_strText[0]);
        WriteToken(doc, container, bContent, IsDigit(first) ? PlainName("cn") : PlainName("ci"), m_strText, param);
        return true;
    }
    // Text is one <mtext>: renderers set it upright and screen readers read
    // it as words, not as a product of letters ("\\text{max}" too).
    if (m_Attribute.m_bExist && m_Attribute.m_iStyle == ML_STYLE_TEXT) {
        WriteToken(doc, container, false, "mtext", m_strText, param);
        return true;
    }
    // A function's name is one <mi>, which renderers set upright and read
    // as one name.  Letters set as variables or italic that spell a name
    // ("\\mathit{max}"), and bold letters ("\\mathbf{max}"), are
    // variables: each its own <mi> below, which keeps its face.
    if (CMlEntities::IsFaceNoneString(m_strText) && !ItalicOrVariable() && !BoldLetters()) {
        WriteToken(doc, container, false, "mi", m_strText, param);
        return true;
    }
    // Where the run is the whole of a part that must be one element (a
    // numerator, a script base), its tokens go into one <mrow>.
    const auto* row = static_cast<const CMlTemplate*>(GetParent());
    if (bRow && (!row || row->GetNumOfChildren() == 1) && TokenCount() > 1)
        container = AppendElement(doc, parent, "mrow");
    // The letters of a function's name, and of a word in the math style
    // given ("\\mathrm{cost}"), are one word.
    const bool functionStyle =
        m_Attribute.m_bExist && (m_Attribute.m_iStyle == ML_STYLE_FUNCTION || m_Attribute.m_iStyle == ML_STYLE_MATH);
    for (size_t i = 0; i < m_strText.size();) {
        const unsigned char c = static_cast<unsigned char>(m_strText[i]);
        size_t next = i + 1;
        PlainName name = "mi";
        if (IsDigit(c) || DecimalPointAt(i)) {
            // A decimal number ("12.5", ".5") is one <mn>.
            while (next < m_strText.size() &&
                   (IsDigit(static_cast<unsigned char>(m_strText[next])) || DecimalPointAt(next)))
                ++next;
            name = "mn";
        } else if (IsLetter(c) && functionStyle) {
            // The letters of a function's name are one word.
            while (next < m_strText.size() && IsLetter(static_cast<unsigned char>(m_strText[next]))) ++next;
        } else if (c >= 0x80) {
            // The whole UTF-8 sequence of one character.
            while (next < m_strText.size() && (static_cast<unsigned char>(m_strText[next]) & 0xC0) == 0x80) ++next;
        } else if (IsOperatorCharacter(c)) {
            name = "mo";
        } else if (c == ' ') {
            name = "mtext";
        }
        WriteToken(doc, container, false, name, std::string_view(m_strText).substr(i, next - i), param);
        i = next;
    }
    return true;
}

bool CMlCharacter::UprightLetter(std::string_view text) const {
    if (text.size() != 1 || !IsLetter(static_cast<unsigned char>(text[0])) || !m_Attribute.m_bExist) return false;
    if (m_Attribute.m_iStyle == ML_STYLE_FUNCTION || m_Attribute.m_iStyle == ML_STYLE_TEXT) return true;
    // The math style given takes the face of its style row: upright unless
    // that row is italic ("\\mathrm{He}" cut before a left script).
    if (m_Attribute.m_iStyle == ML_STYLE_MATH)
        return m_Attribute.m_iFace >= ML_FACE_NONE && (m_Attribute.m_iFace & ML_FACE_ITALIC) == 0;
    return m_Attribute.m_iFace >= ML_FACE_PLAIN && (m_Attribute.m_iFace & ML_FACE_ITALIC) == 0;
}

size_t CMlCharacter::TokenCount() const {
    size_t count = 0;
    for (size_t i = 0; i < m_strText.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(m_strText[i]);
        const bool inNumber = IsDigit(c) || DecimalPointAt(i);
        const bool continuesNumber =
            inNumber && i > 0 && (IsDigit(static_cast<unsigned char>(m_strText[i - 1])) || DecimalPointAt(i - 1));
        const bool continuesWord =
            m_Attribute.m_bExist &&
            (m_Attribute.m_iStyle == ML_STYLE_FUNCTION || m_Attribute.m_iStyle == ML_STYLE_MATH) && IsLetter(c) &&
            i > 0 && IsLetter(static_cast<unsigned char>(m_strText[i - 1]));
        if (!continuesNumber && !continuesWord && (c & 0xC0) != 0x80) ++count;
    }
    return count;
}

bool CMlCharacter::DecimalPointAt(size_t i) const {
    return i < m_strText.size() && m_strText[i] == '.' && i + 1 < m_strText.size() &&
           IsDigit(static_cast<unsigned char>(m_strText[i + 1]));
}

bool CMlCharacter::IsOperatorCharacter(unsigned char c) {
    switch (c) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '<':
    case '>':
    case '=':
    case '!':
    case ':':
    case ';':
    case ',':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case '|':
    case '?':
    case '~':
    case '^':
    case '\'': return true;
    default: return false;
    }
}

void CMlCharacter::WriteToken(CMlXMLDocument& doc, CMlXMLElement& container, bool bContent, PlainName name,
                              std::string_view text, const st_export_param& param) const {
    const std::string_view tag = name.View();
    bool col = false, size = false, fc = false;
    CheckAttributeChange(col, size, fc, false);
    // White is how the editor holds a phantom's content: invisible, it
    // still takes its room.
    const bool phantom = !bContent && col && HasPhantomColor();
    CMlXMLElement holder = phantom ? AppendElement(doc, container, "mphantom") : container;
    // A blank alone, or at either end of a text, would be dropped as white
    // space by a renderer: a no-break space.
    const bool spaced = text == " " || tag == "mtext";
    std::string written;
    std::string_view content = text;
    // Token texts are a few bytes: looked at in place, not with a call.
    if (spaced || std::find(text.begin(), text.end(), '&') != text.end()) {
        written = ReplaceAmp(text);
        if (spaced) {
            std::string withSpaces;
            for (char c : written) withSpaces += c == ' ' ? std::string("&#xa0;") : std::string(1, c);
            written = std::move(withSpaces);
        }
        content = written;
    }
    // The token made with its text; with a content element whose style
    // changes, the text goes into a token inside it.
    const bool number = !text.empty() && IsDigit(static_cast<unsigned char>(text[0]));
    const bool inner = bContent && (col || size || fc);
    CMlXMLElement el = inner ? AppendElement(doc, holder, name) : AppendTextElement(doc, holder, name, content);
    CMlXMLElement target = inner ? AppendTextElement(doc, el, number ? PlainName("mn") : PlainName("mi"), content) : el;
    // The face's name is made only where it is written.
    if (fc && m_Attribute.m_iFace != 0 && !param.bMinimizeAttr) {
        const std::string ff = GetFontFace();
        if (!ff.empty()) SetAttr(target, "mathvariant", ff);
    }
    // A single letter in an <mi> is italic unless it says otherwise: an
    // upright one ("\\mathrm{d}", a function's letter) says "normal".  This
    // is meaning (a differential d, a bold vector), kept with the fewest
    // attributes too.
    if (!bContent && tag == "mi" && UprightLetter(text))
        SetAttr(target, "mathvariant", (m_Attribute.m_iFace & ML_FACE_BOLD) != 0 ? "bold" : "normal");
    // Bold italic letters (\boldsymbol{A}, a bold italic word) say so too:
    // without it a reader sets the plain italic, or an upright word.
    else if (!bContent && tag == "mi" && !text.empty() &&
             std::all_of(text.begin(), text.end(), [](char c) { return IsLetter(static_cast<unsigned char>(c)); }) &&
             m_Attribute.m_bExist && m_Attribute.m_iFace > 0 && (m_Attribute.m_iFace & ML_FACE_BOLD) != 0 &&
             (m_Attribute.m_iFace & ML_FACE_ITALIC) != 0 && !(fc && !param.bMinimizeAttr))
        SetAttr(target, "mathvariant", "bold-italic");
    // A bold name (the Function style set bold, "\\mathbf{\\max}") and bold
    // digits ("\\mathbf{12}") say so: without it a reader sets them plain.
    else if (!bContent && (tag == "mi" || tag == "mn") && BoldToken(text) && !(fc && !param.bMinimizeAttr))
        SetAttr(target, "mathvariant", GetFontFace());
    // A bold character beyond ASCII (the bold digamma Ϝ, a bold Cyrillic
    // letter) says so: without it a reader sets it plain.
    else if (!bContent && tag == "mi" && BoldCharacterBeyondAscii(text) && !(fc && !param.bMinimizeAttr))
        SetAttr(target, "mathvariant", GetFontFace());
    // Bold or italic text says so (KaTeX's "\\textbf"): it is the text's
    // meaning, kept with the fewest attributes too.
    else if (!bContent && tag == "mtext" && m_Attribute.m_bExist && m_Attribute.m_iStyle == ML_STYLE_TEXT &&
             TextFace() != 0 && !(fc && !param.bMinimizeAttr))
        SetAttr(target, "mathvariant", GetFontFace());
    // Letters set as variables that hold a function's name ("\\mathit{cost}")
    // say they are italic: a reader that styles plain letters as typed ones
    // would find the name among them.
    else if (!bContent && tag == "mi" && text.size() == 1 && IsLetter(static_cast<unsigned char>(text[0])) &&
             VariableLettersHoldName() && !(fc && !param.bMinimizeAttr))
        SetAttr(target, "mathvariant", "italic");
    if (size && m_Attribute.m_dSize > 0 && m_Attribute.m_strSizeUnit != "%") SetAttr(target, "mathsize", GetFontSize());
    if (col && m_Attribute.m_uiColor != 0 && !phantom) SetAttr(target, "mathcolor", GetColor());
    // A typed bracket keeps its size, as the editor draws it: renderers
    // would stretch it beside a fraction.  Fence templates stretch.
    if (!bContent && tag == "mo" && text.size() == 1 && IsBracket(text[0])) SetAttr(target, "stretchy", "false");
}

// Two-byte text goes back as the editor keeps it: each character its 16-bit
// Unicode value, high byte first, every reserved byte escaped.  A character
// that form cannot hold (foundation/QnfTwoByteForm.h) is a Latin character
// (\C) when it is ASCII, else a Unicode number (\u).
std::string CMlCharacter::GenerateQnfTwoByte(const std::string& attribute) const {
    std::string out, run;
    char kind = 0;          // the command of the open run
    unsigned char last = 0; // the last byte of the open two-byte run
    auto put = [&run, &last](unsigned char b) {
        if (b == '\\' || b == ',' || b == '(' || b == ')' || b == '{' || b == '}' || b == '[' || b == ']') run += '\\';
        run += static_cast<char>(b);
        last = b;
    };
    auto open = [&](char k) {
        if (kind == k) return;
        if (kind) out += std::string("\\") + kind + attribute + "(" + run + ")";
        run.clear();
        kind = k;
    };
    for (size_t pos = 0; pos < m_strText.size();) {
        const char32_t c = qn::decodeUtf8(m_strText, pos);
        const unsigned char first = static_cast<unsigned char>((c >> 8) & 0xFF);
        if (qn::qnf_two_byte_fits_run(c) && (kind != 'W' || qn::qnf_run_byte_may_follow(last, first))) {
            open('W');
            put(static_cast<unsigned char>(c >> 8));
            put(static_cast<unsigned char>(c & 0xFF));
        } else if (c >= 0x20 && c < 0x7F) {
            open('C');
            put(static_cast<unsigned char>(c));
        } else {
            open(0);
            out += "\\u" + attribute + "(" + std::to_string(static_cast<unsigned long>(c)) + ")";
        }
    }
    open(0);
    return out;
}

void CMlCharacter::AppendQnf(std::string& out, const st_import_param& param) const {
    if (m_bWord) {
        out += GenerateQnfTwoByte(GenerateQnfAttribute(param, 0, true));
        return;
    }
    // Characters beyond ASCII (the text is UTF-8) go as Unicode numbers,
    // which the editor reads as Mac Roman characters or, for other
    // scripts, two-byte characters; their bytes in a \C run would read as
    // other Latin characters.
    if (std::any_of(m_strText.begin(), m_strText.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        const std::string a = GenerateQnfAttribute(param, 0, true);
        char kind = 0;
        for (size_t pos = 0; pos < m_strText.size();) {
            const char32_t c = qn::decodeUtf8(m_strText, pos);
            const char k = c < 0x80 ? 'C' : 'u';
            if (k != kind) {
                if (kind) out += ')';
                out += std::string("\\") + k + a + '(';
                kind = k;
            } else if (k == 'u') {
                out += ',';
            }
            if (k == 'u') {
                out += std::to_string(static_cast<unsigned long>(c));
                continue;
            }
            if (c == '\\' || c == ',' || c == '(' || c == ')' || c == '{' || c == '}' || c == '[' || c == ']')
                out += '\\';
            out += static_cast<char>(c);
        }
        if (kind) out += ')';
        return;
    }
    const auto escaped = [](char c) {
        return c == '\\' || c == ',' || c == '(' || c == ')' || c == '{' || c == '}' || c == '[' || c == ']';
    };
    const std::string& list = QnfAttributeList(param, 0, true);
    // A short run with nothing to escape (most are a letter or a digit)
    // goes into the text in one piece.
    char piece[64];
    const size_t length = list.size() + m_strText.size() + 4;
    if (length <= sizeof piece && std::none_of(m_strText.begin(), m_strText.end(), escaped)) {
        size_t k = 0;
        piece[k++] = '\\';
        piece[k++] = 'C';
        for (const char c : list) piece[k++] = c;
        piece[k++] = '(';
        for (const char c : m_strText) piece[k++] = c;
        piece[k++] = ')';
        out.append(piece, k);
        return;
    }
    // One pass: every backslash, comma, parenthesis, brace and bracket gets
    // a backslash; the runs between them are copied whole.
    out.append("\\C", 2);
    out += list;
    out.push_back('(');
    const char* text = m_strText.data();
    size_t run = 0;
    for (size_t i = 0; i < m_strText.size(); ++i) {
        if (escaped(text[i])) {
            out.append(text + run, i - run);
            out.push_back('\\');
            run = i;
        }
    }
    out.append(text + run, m_strText.size() - run);
    out.push_back(')');
}
