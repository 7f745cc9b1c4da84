#pragma once
// What the two Word readers share about embedded equation objects.
#include "MathMLConvert/core/CMlParams.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CWDCompoundBinary;
class CWDReport;
struct ST_DirectoryEntry;

// The OLE header in front of the equation data of an "Equation Native" stream.
inline constexpr size_t kEquationOleHeaderSize = 28;

extern const char* const kMsgOleNotSupported;
extern const char* const kMsgMathTypeNotSupported;
extern const char* const kMsgImageNotSupported;

enum class EquationClass { kNone, kOwn, kEquation3, kEquation2 };
// The equation class of an object storage's CLSID (16 bytes as stored).
EquationClass ClassOfObject(const uint8_t* clsid);

// The import options the Word readers hand to the MathType reader.
st_import_param WordImportParam();

// Writes the QNF text of equation `number` as folder + base + "_" + number +
// ".tmp" (a new private file) and adds its path to the list; false with the
// code in the report.
bool WriteEquationFile(const std::string& folder, const std::string& base, int number, const std::string& qnf,
                       CWDReport* report, std::vector<std::string>* list);

// The stream entry of that exact name among the children of a storage.
bool ChildNamed(const CWDCompoundBinary& file, const ST_DirectoryEntry& storage, const std::string& name,
                uint32_t& number);
