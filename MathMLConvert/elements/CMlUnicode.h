#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

#include <cstdint>

// One character given by its UTF-16 value ("\u" in QNF).
class CMlUnicode : public CMlBase {
public:
    CMlUnicode(uint16_t code, int spacing);

    ML_FORMAT_WRITERS;
    std::string GenerateQnf(const st_import_param& param) const override;
    // "#x2024": the numeric character reference of a code, without "&" and ";".
    static std::string NumericReference(uint16_t code);

    // The LaTeX of one character outside ASCII, without formatting: its
    // command, or (with the warning recorded) the warning comment or nothing
    // when LaTeX has no form for it that the options allow.  With `typed`
    // (a character the user typed as text) a character of another script is
    // kept as text in every dialect, the warning naming what pdflatex needs.
    static std::string LatexOfCode(uint32_t code, const st_export_param_ltx& param, bool typed = false);

    uint16_t m_usCode;
    int m_iSpacing;

private:
    std::string AsciiText() const;
};
