#include "MathMLConvert/elements/CMlCharacter.h"

#include "MathMLConvert/elements/CMlMultiScript.h"

#include "MathMLConvert/elements/CMlUnicode.h"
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

// The characters LaTeX reads as markup in math and text mode alike, which a
// backslash before them prints as themselves.
bool IsLatexSpecial(char c) {
    switch (c) {
    case '$':
    case '%':
    case '_':
    case '}':
    case '&':
    case '#':
    case '{': return true;
    default: return false;
    }
}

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

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsCapital(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool HasLetter(const std::string& s) {
    for (unsigned char c : s)
        if (IsLetter(c)) return true;
    return false;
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
        const bool continuesNumber = inNumber && i > 0 &&
                                     (IsDigit(static_cast<unsigned char>(m_strText[i - 1])) || DecimalPointAt(i - 1));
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
    if (!bContent && tag == "mo" && text.size() == 1 && IsBracket(text[0]))
        SetAttr(target, "stretchy", "false");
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
            if (c == '\\' || c == ',' || c == '(' || c == ')' || c == '{' || c == '}' || c == '[' || c == ']') out += '\\';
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

std::string CMlCharacter::GenerateLatex(const st_export_param_ltx& param) const {
    // A function's name is its operator ("\\sin"), unless it is set italic.
    const bool italic = HasFace(ML_FACE_ITALIC);
    const bool bold = m_Attribute.m_iFace > 0 && (m_Attribute.m_iFace & ML_FACE_BOLD) != 0;
    // Upright letters other than a function's name, and text.
    const bool letters = !m_strText.empty() && std::all_of(m_strText.begin(), m_strText.end(), [](char c) {
        return IsLetter(static_cast<unsigned char>(c)) || c == ' ';
    });
    // A function's name set bold: "\\mathbf{\\max}" would not reach the
    // operator's own font, which "\\operatorname" sets; bold inside it does.
    if (!italic && bold && !BoldLetters() && letters && m_strText.size() > 1 && m_Attribute.m_iStyle != ML_STYLE_TEXT &&
        m_strText.find(' ') == std::string::npos &&
        (CMlEntities::IsFaceNoneString(m_strText) || m_Attribute.m_iStyle == ML_STYLE_FUNCTION)) {
        NoteLatexPackages(0x1);
        return GenarateLatexAttribute("\\operatorname{\\mathbf{" + m_strText + "}}", param, true);
    }
    // Bold letters that spell a name ("\\mathbf{max}") are bold letters.
    if (!italic && !BoldLetters() && CMlEntities::IsFaceNoneString(m_strText)) return LatexOperatorName(m_strText);
    // A word of letters in the function style ("tr", "sinc") is a name the
    // table lacks: an operator name, one base for its scripts and spaced as a
    // function.  One letter in that style is only an upright letter ("d").
    if (!italic && letters && m_strText.size() > 1 && m_Attribute.m_bExist &&
        m_Attribute.m_iStyle == ML_STYLE_FUNCTION && m_strText.find(' ') == std::string::npos)
        return GenarateLatexAttribute(LatexOperatorName(m_strText), param);
    if (m_Attribute.m_bExist && m_Attribute.m_iStyle == ML_STYLE_TEXT && !m_strText.empty())
        return GenarateLatexAttribute(LatexText(param), param, TextFace() != ML_FACE_NONE);
    // Letters set as variables that hold a function's name are italic
    // letters ("\\mathit{cost}"): written bare, a reader that styles plain
    // letters as typed ones would find the name among them.
    if (letters && !bold && VariableLettersHoldName() && m_strText.find(' ') == std::string::npos)
        return GenarateLatexAttribute("\\mathit{" + m_strText + "}", param, true);
    if (letters && !bold && !IsSpecialAlphabet() && UprightLetter(std::string(1, m_strText[0])) &&
        m_strText.find(' ') == std::string::npos)
        return GenarateLatexAttribute("\\mathrm{" + m_strText + "}", param);

    // Every character that LaTeX would read as markup is written so that it
    // prints as itself: imported text never turns into a live command.
    std::string t;
    t.reserve(m_strText.size() + 8);
    for (size_t i = 0; i < m_strText.size(); ++i) {
        const char c = m_strText[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // A character outside ASCII goes through the table of LaTeX
            // forms; raw, LaTeX would stop at it.
            t += CMlUnicode::LatexOfCode(qn::decodeUtf8(m_strText, i), param, m_bWord);
            --i;
            continue;
        }
        if (IsLatexSpecial(c)) {
            t += '\\';
            t += c;
            continue;
        }
        switch (c) {
        case '\\': t += "\\backslash{}"; break;
        case '^': t += "\\hat{}"; break;
        case '~': t += "\\sim{}"; break;
        // Math mode drops blanks: a blank of the text is a control space.
        case ' ': t += "\\ "; break;
        default: t += c; break;
        }
    }
    // No group around the run: a relation or binary operator in braces
    // loses its class and its spacing.  The row keeps a control word apart
    // from letters that follow it.
    return GenarateLatexAttribute(t, param);
}

std::string CMlCharacter::LatexText(const st_export_param_ltx& param) const {
    // A text run is text whatever it begins with ("(see below)", "1st
    // case", "-th term"): every character inside the text command, the ones
    // that LaTeX's text mode reads as markup written so that they print as
    // themselves.  A character beyond ASCII takes its own LaTeX form, inside
    // the text when that form is text.
    const std::string open = LatexTextCommand(param) + "{";
    // Bold and italic text say their face with the text commands of LaTeX,
    // which set text in math mode too: "\\mathbf" around a text would not.
    const int face = TextFace();
    const std::string faceOpen = face == (ML_FACE_BOLD | ML_FACE_ITALIC) ? "\\textbf{\\textit{"
                                 : face == ML_FACE_BOLD                  ? "\\textbf{"
                                 : face == ML_FACE_ITALIC                ? "\\textit{"
                                                                         : open;
    const std::string faceClose = face == (ML_FACE_BOLD | ML_FACE_ITALIC) ? "}}" : "}";
    std::string out, text;
    const auto close = [&] {
        if (!text.empty()) out += faceOpen + text + faceClose;
        text.clear();
    };
    for (size_t i = 0; i < m_strText.size(); ++i) {
        const char c = m_strText[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const size_t at = i;
            const char32_t code = qn::decodeUtf8(m_strText, i);
            // An accented Latin letter stays in the word as itself (UTF-8,
            // which LaTeX and every web reader read as that letter): as an
            // accent command ("\\'{a}") it would cut the text in pieces.
            if (code >= 0xC0 && code < 0x250 && code != 0xD7 && code != 0xF7) {
                text.append(m_strText, at, i - at);
                --i;
                continue;
            }
            const std::string form = CMlUnicode::LatexOfCode(code, param, m_bWord);
            --i;
            if (form.compare(0, open.size(), open) == 0 && form.back() == '}' &&
                form.find('{', open.size()) == std::string::npos) {
                text += form.substr(open.size(), form.size() - open.size() - 1);
                // A control word ends at the first character that is not a
                // letter, and swallows the spaces after it: "{}" ends it
                // before whatever the text goes on with ("\\texttrademark{}b").
                size_t letters = text.size();
                while (letters > 0 && std::isalpha(static_cast<unsigned char>(text[letters - 1]))) --letters;
                if (letters > 0 && letters < text.size() && text[letters - 1] == '\\' && i + 1 < m_strText.size())
                    text += "{}";
            } else {
                close();
                out += form;
            }
            continue;
        }
        if (IsLatexSpecial(c)) {
            text += '\\';
            text += c;
            continue;
        }
        switch (c) {
        case '\\': text += "\\textbackslash{}"; break;
        case '^': text += "\\textasciicircum{}"; break;
        case '~': text += "\\textasciitilde{}"; break;
        // The OT1 text font has other glyphs at these codes.
        case '<': text += "\\textless{}"; break;
        case '>': text += "\\textgreater{}"; break;
        case '|': text += "\\textbar{}"; break;
        default: text += c; break;
        }
    }
    close();
    return out;
}

bool CMlCharacter::VariableLetters() const {
    return m_Attribute.m_bExist && m_Attribute.m_iStyle == ML_STYLE_VARIABLE && !m_strText.empty() &&
           std::all_of(m_strText.begin(), m_strText.end(),
                       [](char c) { return IsLetter(static_cast<unsigned char>(c)); });
}

bool CMlCharacter::ItalicOrVariable() const {
    // A word the function or math style gives is a name, italic or not.
    if (!m_Attribute.m_bExist || m_Attribute.m_iStyle == ML_STYLE_FUNCTION || m_Attribute.m_iStyle == ML_STYLE_MATH)
        return false;
    return m_Attribute.m_iStyle == ML_STYLE_VARIABLE || HasFace(ML_FACE_ITALIC);
}

bool CMlCharacter::BoldToken(std::string_view text) const {
    if (!HasFace(ML_FACE_BOLD)) return false;
    if (text.empty()) return false;
    // The several letters of a name, upright (a bold italic one says so above).
    if (IsLetter(static_cast<unsigned char>(text[0])))
        return text.size() > 1 && (m_Attribute.m_iFace & ML_FACE_ITALIC) == 0 &&
               std::all_of(text.begin(), text.end(), [](char c) { return IsLetter(static_cast<unsigned char>(c)); });
    // A number, with its decimal point.
    return std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(static_cast<unsigned char>(c)) || c == '.'; });
}

bool CMlCharacter::BoldCharacterBeyondAscii(std::string_view text) const {
    if (!HasFace(ML_FACE_BOLD) || text.empty() || static_cast<unsigned char>(text[0]) < 0x80) return false;
    // One character: its lead byte and its continuation bytes.
    return std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
}

bool CMlCharacter::BoldLetters() const {
    // Bold letters of no style of their own ("\\mathbf{max}", Bold from the
    // toolbar) or of a bold style (the vector style) are letters, as italic
    // ones are; a name in the function or math style set bold stays a name.
    if (!HasFace(ML_FACE_BOLD)) return false;
    const int style = m_Attribute.m_iStyle;
    return style != ML_STYLE_FUNCTION && style != ML_STYLE_MATH && style != ML_STYLE_TEXT;
}

namespace {

// The variable letters of an element of a row, or null.
const CMlCharacter* VariableRun(const CMlBase* b) {
    if (!b || b->GetType() != ML_TYPE_CHARACTER) return nullptr;
    const auto* c = static_cast<const CMlCharacter*>(b);
    return c->VariableLetters() ? c : nullptr;
}

// The scripts whose base is the row `box`, with no script before it, or null.
const CMlMultiScript* RightScriptsOnBase(const CMlBase* box) {
    const CMlBase* up = box ? box->GetParent() : nullptr;
    if (!up || up->GetType() != ML_TYPE_MULTI_SCRIPT) return nullptr;
    const auto* scripts = static_cast<const CMlMultiScript*>(up);
    return scripts->m_pBaseBox == box && scripts->m_iLeftCount == 0 ? scripts : nullptr;
}

// The letters of a right script's base when they are all variable letters
// (the last letter of a run, cut off as the script's base), else "".
std::string VariableBaseLetters(const CMlBase* b) {
    if (!b || b->GetType() != ML_TYPE_MULTI_SCRIPT) return std::string();
    const auto* scripts = static_cast<const CMlMultiScript*>(b);
    if (scripts->m_iLeftCount != 0 || !scripts->m_pBaseBox) return std::string();
    std::string letters;
    for (int k = 0; k < scripts->m_pBaseBox->GetNumOfChildren(); ++k) {
        const CMlCharacter* c = VariableRun(scripts->m_pBaseBox->GetChild(k));
        if (!c) return std::string();
        letters += c->m_strText;
    }
    return letters;
}

} // namespace

bool CMlCharacter::VariableLettersHoldName() const {
    if (!VariableLetters()) return false;
    // The word is every run of such letters side by side (a reader gives
    // each letter a run of its own), the last letter of a run that bears a
    // right script ("\\mathit{max}_2") included: a reader joins the letters
    // before the script to its base.
    std::string word = m_strText;
    const CMlBase* from = this;
    for (const CMlBase* row = GetParent(); row;) {
        const auto* letters = static_cast<const CMlTemplate*>(row);
        const int at = letters->IndexOfChild(from);
        if (at < 0) break;
        int k = at - 1;
        for (; k >= 0; --k) {
            const CMlCharacter* c = VariableRun(letters->GetChild(k));
            if (!c) break;
            word.insert(0, c->m_strText);
        }
        // From the first letters of a script's base to the run before it.
        const CMlMultiScript* scripts = k < 0 ? RightScriptsOnBase(row) : nullptr;
        if (!scripts) break;
        from = scripts;
        row = scripts->GetParent();
    }
    if (const auto* row = static_cast<const CMlTemplate*>(GetParent())) {
        const int at = row->IndexOfChild(this);
        for (int k = at + 1; at >= 0 && k < row->GetNumOfChildren(); ++k) {
            const CMlCharacter* c = VariableRun(row->GetChild(k));
            if (c) {
                word += c->m_strText;
                continue;
            }
            // The base of the script that ends the word.
            word += VariableBaseLetters(row->GetChild(k));
            break;
        }
    }
    for (size_t i = 0; i < word.size(); ++i) {
        long pos = 0, length = 0;
        if (qn::eq_is_function_str(word.data() + i, word.size() - i, pos, length) && length > 1) return true;
    }
    return false;
}

int CMlCharacter::TextFace() const {
    const int face = m_Attribute.m_bExist && m_Attribute.m_iFace > 0 ? m_Attribute.m_iFace : 0;
    return face & (ML_FACE_BOLD | ML_FACE_ITALIC);
}

std::string CMlCharacter::LatexOperatorName(const std::string& name) {
    // LaTeX's own operator commands; the other names the editor sets as
    // functions ("cov", "cosec", "Im": "\\Im" is the letter ℑ) are named.
    static constexpr std::string_view kOwn[] = {
        "arccos", "arcsin", "arctan", "arg", "bmod", "cos", "cosh", "cot", "coth", "csc", "deg", "det", "dim", "exp", "gcd",
        "hom", "inf", "ker", "lg", "lim", "liminf", "limsup", "ln", "log", "max", "min", "Pr", "sec", "sin", "sinh", "sup",
        "tan", "tanh"};
    for (std::string_view own : kOwn)
        if (own == name) return "\\" + name;
    // amsmath's command: a document of LaTeX without packages loads it.
    NoteLatexPackages(0x1);
    return "\\operatorname{" + name + "}";
}

namespace {

// A colon and a bracket that AsciiMath reads together as one token.
bool IsColonPair(char left, char right) {
    if (left == ':') return right == '|' || right == ')' || right == '}';
    if (right == ':') return left == '|' || left == '(' || left == '{';
    return false;
}

} // namespace

// Text as AsciiMath writes it: in quotes, or, holding a quote, in text(…)
// (which ends at the first closing parenthesis); a text holding both is
// several texts, each quote in text(…).
std::string CMlCharacter::AsciiMathQuoted(const std::string& text) {
    if (text.find('"') == std::string::npos) return "\"" + text + "\"";
    if (text.find(')') == std::string::npos) return "text(" + text + ")";
    std::string out, part;
    for (const char c : text) {
        if (c != '"') {
            part += c;
            continue;
        }
        if (!part.empty()) out += "\"" + part + "\"";
        part.clear();
        out += "text(\")";
    }
    if (!part.empty()) out += "\"" + part + "\"";
    return out;
}

std::string CMlCharacter::AsciiMathBold(const std::string& letters) {
    // A lone letter after a blank ("bbb" is the double-struck face); several
    // in parentheses, apart where a name would form among them ("bb(max)"
    // is the bold function's name, "bb(m a x)" three bold letters).
    if (letters.size() < 2) return "bb " + letters;
    return "bb(" + AsciiMathLettersApart(letters) + ")";
}

std::string CMlCharacter::GenerateAsciiMath(const st_export_param_asciimath&) const {
    std::string r;
    const int style = m_Attribute.m_iStyle;
    if (IsSpecialAlphabet() && style >= 33 && style <= 37) {
        // Each letter its own word, apart: "ttdttx" would read the d and
        // the next word's t as "dt".
        static const char* const prefix[] = {"bbb", "cc", "fr", "sf", "tt"};
        for (char c : m_strText) {
            if (!r.empty()) r += ' ';
            r += prefix[style - 33];
            r += c;
        }
        // AsciiMath's alphabets have no bold or slanted letters (𝕻, bold
        // fraktur P, is written fr P): said.
        if (m_Attribute.m_iFace > 0 && (m_Attribute.m_iFace & (ML_FACE_BOLD | ML_FACE_ITALIC)) != 0)
            SetWarning("AsciiMath has no bold or slanted letters of this alphabet: written in the alphabet", m_strText);
    } else if (m_Attribute.m_bExist && style == ML_STYLE_TEXT && !m_strText.empty() &&
               m_strText.find_first_not_of(' ') != std::string::npos) {
        // A text run is text whatever it begins with ("(see below)", "1st").
        r = (m_Attribute.m_iFace == 2 || m_Attribute.m_iFace == 6 ? "bb" : "") + AsciiMathQuoted(m_strText);
    } else if (!m_strText.empty() && IsLetter(static_cast<unsigned char>(m_strText[0]))) {
        // Letters of variables are written apart where a reader would take
        // some of them for a name ("in" for the element sign, "xx" for the
        // cross, "tt" for the typewriter font).
        switch (m_Attribute.m_iFace) {
        case 2:
            // Bold letters are letters; a bold name or word is bold text.
            r = BoldLetters() ? AsciiMathBold(m_strText) : "bb\"" + m_strText + "\"";
            break;
        case 6: r = AsciiMathBold(m_strText); break;
        case 4: r = AsciiMathVariablesApart(m_strText); break;
        default:
            // A function's name is its word where the readers know the
            // function; any other name ("Pr", "ker", "arg") is text, which
            // they read as one word, not as letters multiplied.
            if ((CMlEntities::IsFaceNoneString(m_strText) ||
                 (m_Attribute.m_bExist && m_Attribute.m_iStyle == ML_STYLE_FUNCTION)) &&
                IsAsciiMathFunctionWord(m_strText)) {
                r = m_strText;
                break;
            }
            r = "\"" + m_strText + "\"";
            // AsciiMath has quotes for text only: upright letters that are
            // not text read back as text.
            if (m_Attribute.m_iStyle != ML_STYLE_TEXT) SetWarning("Upright letters were written as text", m_strText);
            break;
        }
    } else if (BoldToken(m_strText)) {
        // A bold number, or its decimal point: "bb 12" would set only the
        // first digit bold in some readers.
        r = "bb(" + m_strText + ")";
    } else {
        // A typed asterisk is "**": a reader may drop a lone "*" as the
        // multiplication it stands for.  A typed solidus is "//", the
        // solidus itself: "/" would make a fraction of its neighbours.
        // A colon beside a bracket would read as one of AsciiMath's own
        // tokens (":|", "(:", ":}"), and the colon would be lost: a blank
        // keeps them apart.
        for (const char c : AsciiMathLettersApart(m_strText)) {
            if (!r.empty() && IsColonPair(r.back(), c)) r += ' ';
            r += c == '*' ? std::string(" ** ") : c == '/' ? std::string(" // ") : std::string(1, c);
        }
    }
    if (HasLetter(r)) r = " " + r + " ";
    return r;
}

bool CMlCharacter::IsAsciiMathFunction() const {
    const int face = m_Attribute.m_iFace;
    if (IsSpecialAlphabet() || face == 2 || face == 4 || face == 6 ||
        !(CMlEntities::IsFaceNoneString(m_strText) || (m_Attribute.m_bExist && m_Attribute.m_iStyle == ML_STYLE_FUNCTION)))
        return false;
    return IsAsciiMathAppliedName(m_strText);
}

std::string CMlCharacter::GenerateWolframAlpha(const st_export_param_asciimath&) const {
    std::string r;
    const int style = m_Attribute.m_iStyle;
    if (IsSpecialAlphabet() && (style == 33 || style == 35)) {
        const char* small = style == 33 ? "\\[DoubleStruck" : "\\[Gothic";
        const char* capital = style == 33 ? "\\[DoubleStruckCapital" : "\\[GothicCapital";
        for (unsigned char c : m_strText) {
            if (c >= 0x5B && c <= 0x7F) {
                r += small;
                r += static_cast<char>(c - 32);
            } else {
                r += capital;
                r += static_cast<char>(c);
            }
            r += "]";
        }
    } else {
        r = m_strText;
    }
    if (HasLetter(r)) r = " " + r + " ";
    return r;
}

bool CMlCharacter::IsWordRun() const {
    if (CMlEntities::IsFaceNoneString(m_strText)) return true;
    const int style = m_Attribute.m_iStyle;
    return style == ML_STYLE_MATH || style == ML_STYLE_FUNCTION || style == ML_STYLE_TEXT;
}

std::string CMlCharacter::GenerateMathSpeechWithKind(const st_export_param_mathspeech& param, int& kind) const {
    kind = 0;
    const std::string dash = GetDash(param);
    auto AD = [&](const std::string& w) { return AddDash(w, param, 0); };
    auto lower = [](unsigned char c) { return static_cast<char>(c - 'A' + 'a'); };

    if (IsSpecialAlphabet()) {
        std::string r;
        for (unsigned char c : m_strText) {
            std::string piece;
            if (IsCapital(c) && param.bReadByWord == 0)
                piece = AD("capital") + dash + lower(c);
            else
                piece = std::string(1, static_cast<char>(c));
            // Each alphabet's word before its letter.
            static const char* const kAlphabets[] = {"double struck", "script", "german", "sans serif", "monospace"};
            const int style = m_Attribute.m_iStyle;
            if (style >= 33 && style <= 37) piece = AD(kAlphabets[style - 33]) + dash + piece;
            // A bold or slanted letter of an alphabet (𝕻) says its face first.
            const int32_t ownFace = m_Attribute.m_iFace > 0 ? m_Attribute.m_iFace : 0;
            const bool bold = (ownFace & ML_FACE_BOLD) != 0, italic = (ownFace & ML_FACE_ITALIC) != 0;
            if (bold || italic) piece = AD(bold && italic ? "bold italic" : bold ? "bold" : "italic") + dash + piece;
            if (!r.empty()) r += " ";
            r += piece;
        }
        return r;
    }

    if (m_strText != ".") {
        std::string w = GetMathSpeechTranslation(m_strText);
        if (!w.empty()) {
            w = AD(w);
            if (!w.empty()) return w;
        }
    }
    if (m_strText.empty()) return m_strText;
    const unsigned char first = static_cast<unsigned char>(m_strText[0]);
    if (first < 0x20 || first == ' ' || first >= 0x7F) return m_strText;

    // Letters of variables are spoken one by one ("x x" for x times x);
    // only the letters of a word may be joined.
    const bool word = IsWordRun();
    if (IsLetter(first))
        kind = word ? 2 : 0;
    else if (IsDigit(first) || first == '.')
        kind = 1;
    else
        kind = 0;

    std::string r;
    bool firstPiece = true;
    for (size_t i = 0; i < m_strText.size();) {
        const unsigned char c = static_cast<unsigned char>(m_strText[i]);
        size_t next = i + 1;
        std::string piece;
        if (IsDigit(c) || DecimalPointAt(i)) {
            // A number ("12", "3.14", ".5"): read whole, as a speech engine
            // says it ("3 point 1 4"), or digit by digit with its point said.
            while (next < m_strText.size() &&
                   (IsDigit(static_cast<unsigned char>(m_strText[next])) || DecimalPointAt(next)))
                ++next;
            if (param.bReadWholeNumber == 1) {
                piece = m_strText.substr(i, next - i);
            } else {
                for (size_t d = i; d < next; ++d) {
                    if (d > i) piece += ' ';
                    piece += m_strText[d] == '.' ? AD("point") : std::string(1, m_strText[d]);
                }
            }
        } else if (IsCapital(c) && param.bReadByWord == 0) {
            piece = AD("capital") + dash + lower(c);
            kind = 0;
        } else {
            // A character beyond ASCII is spoken whole: its bytes apart are
            // no characters at all.
            if (c >= 0x80)
                while (next < m_strText.size() && (static_cast<unsigned char>(m_strText[next]) & 0xC0) == 0x80) ++next;
            piece = m_strText.substr(i, next - i);
            if (c == '\'' && m_Attribute.m_iStyle != ML_STYLE_TEXT) {
                // A quote mark in mathematics is the prime, not an apostrophe.
                piece = AD("prime");
                kind = 0;
            } else if (m_strText != ".") {
                std::string t = GetMathSpeechTranslationChar(piece);
                if (!t.empty()) {
                    piece = AD(t);
                    kind = 0;
                }
            }
            // Blanks part the words of a text or a name.
            if (kind == 2 && !IsLetter(c) && c != ' ') kind = 0;
            if (kind == 1 && !(IsDigit(c) || c == '.')) kind = 0;
        }
        if (m_Attribute.m_bExist) {
            if (m_Attribute.m_iFace == 2) {
                piece = AD("bold") + dash + piece;
                kind = 0;
            } else if (m_Attribute.m_iFace == 6) {
                piece = AD("italic bold") + dash + piece;
                kind = 0;
            } else if (m_Attribute.m_iFace == 4 && !IsLetter(c)) {
                piece = AD("italic") + dash + piece;
                kind = 0;
            }
        }
        if (!firstPiece) r += " ";
        r += piece;
        firstPiece = false;
        i = next;
    }
    // Spoken words of a text and of variables sound alike: a reader of the
    // spoken text cannot tell the text style, so it is said to be lost.
    if (m_Attribute.m_iStyle == ML_STYLE_TEXT && IsLetter(first))
        SetWarning("The text style is not spoken", m_strText);
    if (param.bReadByWord == 1 && kind == 2 && word) {
        // Letters spoken together: the run's words, one blank between.
        std::string s;
        for (const char c : m_strText)
            if (c != ' ' || (!s.empty() && s.back() != ' ')) s += c;
        while (!s.empty() && s.back() == ' ') s.pop_back();
        r = s;
    }
    // A function's name is a word of its own: the letters of a run beside
    // it ("sup" and an upright d) are not joined to it.
    if (kind == 2 && CMlEntities::IsFaceNoneString(m_strText)) kind = 0;
    return r;
}
