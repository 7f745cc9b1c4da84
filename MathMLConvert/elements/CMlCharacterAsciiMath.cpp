// The AsciiMath and Wolfram Alpha writers of a run of characters.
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

bool HasLetter(const std::string& s) {
    for (unsigned char c : s)
        if (IsLetter(c)) return true;
    return false;
}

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
        !(CMlEntities::IsFaceNoneString(m_strText) ||
          (m_Attribute.m_bExist && m_Attribute.m_iStyle == ML_STYLE_FUNCTION)))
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
