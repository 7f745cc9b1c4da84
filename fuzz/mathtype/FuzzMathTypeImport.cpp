// Hostile bytes through the MathType import: as they are, for a new
// Macintosh and an old Windows target, and once more behind the 28-byte
// header of an "Equation Native" stream.

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/mathtype/MlMathType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (CMlInstallMathTypeReader(), true);
    (void)installed;
    if (size > 1 << 16) return 0;
    std::string qnf;
    st_import_param mac;
    mac.szDTDPath.clear();
    ImportFromMathType(data, size, qnf, mac);
    st_import_param windows = mac;
    windows.iPlatform = 0;
    windows.iVersion = 371;
    ImportFromMathType(data, size, qnf, windows);

    std::vector<uint8_t> native = {28, 0, 0, 0, 2, 0, 0x6D, 0xC1, 0, 0, 0, 0};
    native.resize(28, 0);
    native.insert(native.end(), data, data + size);
    ImportFromMathType(native.data(), native.size(), qnf, mac);
    return 0;
}
