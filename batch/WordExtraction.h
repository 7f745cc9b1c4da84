#pragma once
// The one entry of Word extraction: picks the reader by the file's
// extension (.doc or .docx, in any letter case) and runs it.  The paths of
// the QNF files written go to list; those of the document's own pictures
// (not the objects' previews) to pictures, when given.
#include "batch/CWDExtractor.h"

#include <string>
#include <vector>

class CWDReport;

bool ExtractOleObjectFromWord(const std::string& srcPath, const std::string& tmpDir, const std::string& imageDir,
                              const std::string& baseName, bool extractImages, bool replaceExisting, CWDReport* report,
                              std::vector<std::string>* list, const MathTypeImporter& importer = nullptr,
                              std::vector<std::string>* pictures = nullptr);
