#pragma once

#include <locale>
#include <sstream>
#include <string>

// A double as a stream writes it by default (six significant digits, no
// trailing zeros), in the C locale whatever the process's locale is.
inline std::string MlDoubleText(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}
