#pragma once

#include "MathMLConvert/qnf_readers/CMlQnfReaderBase.h"

#include <string>

// The LaTeX reader: reads QNF into the element tree and writes it as LaTeX,
// bare, between "<math>" lines, between math delimiters, or with comment
// lines inside an optional whole document.
class CMlQnfLtx : public CMlQnfReaderBase {
public:
    // Adjusts its copy of the options: AMS mode asks for the AMS packages,
    // MediaWiki mode fixes the packages and drops warning comments, and
    // mathdesign is dropped (with a warning) beside AMS or MnSymbol.
    CMlQnfLtx(const st_export_param_ltx& param, const std::string& creator, const std::string& qnfAnnotation,
              const std::string& texAnnotation);
    ~CMlQnfLtx() override = default;

    // Always true; mode is the caller's output mode (4: the formula alone).
    bool OutputLatex(std::string& out, short mode);

    st_export_param_ltx m_stExportParam;
    std::string m_strCreator;
    std::string m_strQnfAnnotation;
    std::string m_strTexAnnotation;
};
