#pragma once
// QNF contents that tests of different readers share, so that each reader is
// checked against the same texts.
#include <string>

namespace qnfsample {

// A box holding n fractions nested in each other's numerators: the braces
// nest two levels a fraction, two more for the content block and the box.
inline std::string nested_fractions(int n) {
    std::string content = "\\B{";
    for (int i = 0; i < n; ++i) content += "\\T(6){\\B{";
    content += "\\C(x)";
    for (int i = 0; i < n; ++i) content += "}\\B{\\C(y)}\\V(23)}";
    return content + "}";
}

} // namespace qnfsample
