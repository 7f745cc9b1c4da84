// The spoken-text writer of a run of characters.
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
    if (m_Attribute.m_iStyle == ML_STYLE_TEXT && IsLetter(first)) SetWarning("The text style is not spoken", m_strText);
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
