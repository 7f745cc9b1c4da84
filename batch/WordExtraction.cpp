/*
 * Chooses a Word reader by the file's extension, passes it the paths, options, report and list,
 * and returns the result of its Extract.
 */
#include "batch/WordExtraction.h"

#include "batch/CWDExtractor2007.h"
#include "batch/CWDReport.h"

#include <cctype>

bool ExtractOleObjectFromWord(const std::string& srcPath, const std::string& tmpDir, const std::string& imageDir,
                              const std::string& baseName, bool extractImages, bool replaceExisting, CWDReport* report,
                              std::vector<std::string>* list, const MathTypeImporter& importer,
                              std::vector<std::string>* pictures) {
    // The report is used without a check, so it must not be null.
    report->OutputStartLog(srcPath);
    const size_t dot = srcPath.rfind('.');
    if (dot == std::string::npos) {
        report->setCode(kWordNotWordFile);
        return false;
    }
    std::string ext = srcPath.substr(dot);
    // tolower is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".doc") {
        CWDExtractor reader(srcPath, tmpDir, imageDir, baseName, extractImages, replaceExisting, report, list);
        // An empty importer is not passed on, so the reader keeps its own setting.
        if (importer) reader.SetMathTypeImporter(importer);
        return reader.Extract();
    }
    if (ext == ".docx") {
        CWDExtractor2007 reader(srcPath, tmpDir, imageDir, baseName, extractImages, replaceExisting, report, list);
        if (importer) reader.SetMathTypeImporter(importer);
        // Only this branch uses pictures; for a .doc file the list is left as it came.
        reader.SetPictureList(pictures);
        return reader.Extract();
    }
    report->setCode(kWordNotWordFile);
    return false;
}
