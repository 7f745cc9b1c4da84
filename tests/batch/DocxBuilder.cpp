/*
 * Makes the .docx test inputs: one function deflates a map of part names and contents into a zip
 * file, the other wraps equation bytes in a compound file and returns it as a string, ready to be
 * stored as a part in that map.
 */
#include "DocxBuilder.h"

#include "CfbBuilder.h"
#include "DocBuilder.h"

#include <minizip/zip.h>

namespace batchtest {

bool WriteZip(const std::filesystem::path& path, const Parts& parts) {
    zipFile z = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!z) return false;
    bool ok = true;
    for (const auto& [name, data] : parts) {
        zip_fileinfo info{};
        ok =
            ok && zipOpenNewFileInZip(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(z, data.data(), unsigned(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(z) == ZIP_OK;
    }
    // zipClose comes first in the condition, so the archive is closed even after a part has
    // failed.
    return zipClose(z, nullptr) == ZIP_OK && ok;
}

std::string OleObject(const std::vector<uint8_t>& mtef) {
    CfbNode native;
    native.name = "Equation Native";
    native.data = EquationNative(mtef);
    const auto f = BuildCfb({native}, 4096, kEquation3Clsid);
    return std::string(f.bytes.begin(), f.bytes.end());
}

} // namespace batchtest
