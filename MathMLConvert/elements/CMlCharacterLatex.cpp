// The LaTeX writer of a run of characters: the escapes, the text and
// font commands, the names set as operators.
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

} // namespace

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
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return IsDigit(static_cast<unsigned char>(c)) || c == '.'; });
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
        "arccos", "arcsin", "arctan", "arg", "bmod", "cos", "cosh", "cot",  "coth", "csc",    "deg",
        "det",    "dim",    "exp",    "gcd", "hom",  "inf", "ker",  "lg",   "lim",  "liminf", "limsup",
        "ln",     "log",    "max",    "min", "Pr",   "sec", "sin",  "sinh", "sup",  "tan",    "tanh"};
    for (std::string_view own : kOwn)
        if (own == name) return "\\" + name;
    // amsmath's command: a document of LaTeX without packages loads it.
    NoteLatexPackages(0x1);
    return "\\operatorname{" + name + "}";
}
