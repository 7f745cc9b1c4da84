#pragma once

#include "MathMLConvert/qnf_readers/CMlQnfReaderBase.h"

#include <string>

// The AsciiMath reader: reads QNF into the element tree and writes it as
// AsciiMath (with the chosen delimiters) or as WolframAlpha query text.
class CMlQnfAsciiMath : public CMlQnfReaderBase {
public:
    explicit CMlQnfAsciiMath(const st_export_param_asciimath& param);
    ~CMlQnfAsciiMath() override = default;

    bool OutputAsciiMath(std::string& out);
    bool OutputWolframAlpha(std::string& out);

    st_export_param_asciimath m_stExportParam;
};
