// Reads arbitrary bytes as the user colour file.  Whatever is read writes
// back into bytes that read again the same colours.
#include "app/UserColourFile.h"
#include "model/ColorTable.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    CColorTable table;
    const std::size_t n = ReadUserColours(table, in);
    if (n > kMaxColourRecords) std::abort();
    const std::string out = UserColourBytes(table);
    CColorTable again;
    ReadUserColours(again, out);
    if (UserColourBytes(again) != out) std::abort();
    return 0;
}
