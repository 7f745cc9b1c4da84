#pragma once
// The content block of a QNF text as the tests compare it.
#include <string>

namespace qnfblock {

// The text between "\CONTENT{" and its closing brace, without line ends.
inline std::string Content(const std::string& qnf) {
    const size_t at = qnf.find("\\CONTENT");
    if (at == std::string::npos) return "NO CONTENT";
    const size_t open = qnf.find('{', at);
    const size_t close = qnf.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return "NO CONTENT";
    std::string out;
    for (size_t i = open + 1; i < close; ++i)
        if (qnf[i] != '\r' && qnf[i] != '\n') out += qnf[i];
    return out;
}

} // namespace qnfblock
