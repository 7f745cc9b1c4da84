// MathML text from files and the clipboard goes through the preparation
// step before any parser sees it; version words come from QNF files.
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlInformation.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    st_import_param param{};
    param.szDTDPath = "/tmp/MATHML.DTD";
    const std::string prepared = PrepareMathMLText(text, param);
    // Nothing of a DOCTYPE survives but the one naming the local DTD.
    if (prepared.find("<!ENTITY") != std::string::npos && text.find("<!ENTITY") == std::string::npos) __builtin_trap();
    param.bLocalDTD = 0;
    (void)PrepareMathMLText(text, param);
    CMlInformation info;
    info.SetVersion(1, text.substr(0, 32));
    (void)IsLatexString(text);
    (void)MakeWolframAlphaAddress(text);
    return 0;
}
