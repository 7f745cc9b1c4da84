#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct st_import_param;

// Installs the MathType reader as the conversion facade's MathType import
// (ImportFromMathType).  Call once at start, before the first conversion;
// later calls change nothing.
void CMlInstallMathTypeReader();

// One MathType import: MTEF found in its container and read into QNF text.
// False with the engine's error record set.
bool MlImportMathType(const uint8_t* bytes, size_t count, std::string& qnf, const st_import_param& param);
