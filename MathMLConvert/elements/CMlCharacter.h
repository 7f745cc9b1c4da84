#pragma once

#include "MathMLConvert/elements/MlElemCore.h"
#include "MathMLConvert/elements/MlPlainName.h"

#include <string>
#include <string_view>

// A run of ordinary characters (letters, digits, operators, punctuation),
// read from "\C(...)" or "\W(...)" or from the text tokens of an import.
class CMlCharacter : public CMlBase {
public:
    CMlCharacter(std::string_view text, bool word, int mathStruct);
    ~CMlCharacter() override = default;

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override { return QnfByAppending(param); }
    void AppendQnf(std::string& out, const st_import_param& param) const override;
    // The two-byte text as the editor writes it: \W runs, \C or \u for what they cannot hold.
    std::string GenerateQnfTwoByte(const std::string& attribute) const;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    bool IsAsciiMathFunction() const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;
    // Spoken text of the run; kind tells 2 letters of a word, 1 digits and
    // points, 0 other (variables included: each letter is spoken alone).
    std::string GenerateMathSpeechWithKind(const st_export_param_mathspeech& param, int& kind) const override;

    // The LaTeX of a text run: the dialect's text command around it.
    std::string LatexText(const st_export_param_ltx& param) const;
    // The bold and italic bits of a text run's face (0 for plain text).
    int TextFace() const;
    // Whether the run is letters given the variable style among which a
    // function's name stands ("cost" set with "\\mathit").
    bool VariableLettersHoldName() const;
    // Whether the run is letters given the variable style.
    bool VariableLetters() const;
    // Whether the run is given the variable style, or an italic face outside
    // the function and math styles: its letters are variables even where
    // they spell a function's name.
    bool ItalicOrVariable() const;
    // Whether the run is bold letters outside the function, math and text
    // styles ("\\mathbf{max}", the vector style): its letters are variables
    // even where they spell a function's name.
    bool BoldLetters() const;
    // Whether the run's own attributes give it the face bit `face` (bold,
    // italic).
    bool HasFace(int face) const {
        return m_Attribute.m_bExist && m_Attribute.m_iFace > 0 && (m_Attribute.m_iFace & face) != 0;
    }
    // Whether the token `text` of the run is a bold number or the several
    // upright letters of a bold name, which say their face.
    bool BoldToken(std::string_view text) const;
    // Whether the token `text` of the run is one bold character beyond
    // ASCII (a two-byte letter: Ϝ, Ж), which says its face.
    bool BoldCharacterBeyondAscii(std::string_view text) const;
    // The LaTeX of a function's name: "\\sin", or "\\operatorname{cov}".
    static std::string LatexOperatorName(const std::string& name);

    // Bold letters in AsciiMath: "bb x", or "bb(m a x)" for several.
    static std::string AsciiMathBold(const std::string& letters);
    // Text in AsciiMath: quoted, or in text(…) when it holds a quote.
    static std::string AsciiMathQuoted(const std::string& text);

    // A copy of text with a backslash before every occurrence of mark.
    static std::string AddEscape(const std::string& text, const std::string& mark);

    std::string m_strText;
    bool m_bWord;
    int m_iMathStruct;

    // Whether the run's letters form a word (function names, text): the
    // letters of variables are each a quantity of their own.
    bool IsWordRun() const;

private:
    bool IsSpecialAlphabet() const;
    // Characters written as <mo> in MathML.
    static bool IsOperatorCharacter(unsigned char c);
    // Whether text is one letter that is not set italic.
    bool UprightLetter(std::string_view text) const;
    // The number of MathML tokens the run is written as.
    size_t TokenCount() const;
    // Whether the character at i is a point followed by a digit: part of a number.
    bool DecimalPointAt(size_t i) const;
    // Writes one token element with the run's formatting.
    void WriteToken(CMlXMLDocument& doc, CMlXMLElement& container, bool bContent, mlelem::PlainName name,
                    std::string_view text, const st_export_param& param) const;
};
