#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

#include <cstdint>

// One symbol of the symbol dictionary ("\S" with its id).
class CMlSymbol : public CMlBase {
public:
    CMlSymbol(int symbolId, int spacing);

    ML_FORMAT_WRITERS;
    ML_QNF_BY_APPENDING;
    // The Latin letter a Greek capital is drawn as ("A" for Alpha), or 0.
    static char LatinTwinOfGreekCapital(uint32_t code);
    bool IsStrikeThroughMark() const override { return m_iSymbolId == kStrikeThroughSymbol; }
    bool IsNormBar() const override { return m_iSymbolId == kDoubleBarSymbol; }

    // The symbol number of the double vertical bar ("\\Vert").
    static constexpr int kDoubleBarSymbol = 50;
    // The symbol number of the long solidus that strikes through.
    static constexpr int kStrikeThroughSymbol = 320;

    int m_iSymbolId;
    int m_iSpacing;

    // Colour given to a symbol that the target version does not know.
    static uint32_t m_uiErrorColor;
    // Highest symbol id the target version knows; -1 when the version tables
    // give no limit.
    static int32_t m_iMaxSymbolId;
};

// The MathML token of a symbol or Unicode character: the padding of the
// spacing codes 4 to 6, the content-markup wrapper and the style attributes;
// an <mi> for a letter or letter-like symbol of character `code`, else an <mo>.
void MlWriteTokenWithEntity(const CMlBase* element, CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent,
                            int spacing, const std::string& entity, uint32_t code);

// Whether a character is an identifier in MathML (a letter, a letter-like
// symbol or an ordinary symbol such as infinity), not an operator.
bool MlIsIdentifierCode(uint32_t code);
