#pragma once

#include "MathMLConvert/qnf_readers/CMlQnfReaderBase.h"

#include <string>

// The spoken-text reader: reads QNF into the element tree and writes it as
// spoken English text.
class CMlQnfMathSpeech : public CMlQnfReaderBase {
public:
    explicit CMlQnfMathSpeech(const st_export_param_mathspeech& param);
    ~CMlQnfMathSpeech() override = default;

    bool OutputMathSpeech(std::string& out);

    st_export_param_mathspeech m_stExportParam;
};
