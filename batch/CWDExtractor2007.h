#pragma once
// Reader of Word .docx packages: finds the MathType equation objects and the
// pictures of "word/document.xml", converts each object's "Equation Native"
// stream to a numbered QNF file and, when asked, copies the pictures out.
// An entry whose relationship, part or picture is missing is reported and
// the others are still extracted.
#include "batch/CWDExtractor.h"
#include "batch/CWDHeldFolder.h"
#include "batch/CWDUnzip.h"
#include "batch/CWDUtil.h"

#include <map>
#include <memory>
#include <optional>

#include <string>
#include <vector>

class CWDReport;

class CWDExtractor2007 {
public:
    CWDExtractor2007(std::string srcPath, std::string tmpDir, std::string imageDir, std::string baseName,
                     bool extractImages, bool replaceExisting, CWDReport* report, std::vector<std::string>* list);

    // True when the document held at least one entry and nothing failed that
    // stops the whole document; false with the reason in the report's code.
    bool Extract();

    void SetMathTypeImporter(MathTypeImporter importer) { m_importer = std::move(importer); }
    // Receives the paths of the document's own pictures written (not the
    // objects' previews), which may carry equations of their own.
    void SetPictureList(std::vector<std::string>* pictures) { m_pictures = pictures; }

private:
    // Converts and writes one equation object: false when the document must stop.
    bool SaveNativeFile(const std::string& progId, const std::string& partName);
    bool SaveImageFile(const std::string& partName, bool documentPicture);
    // The QNF text of an equation object part; false (reported) when it has none.
    bool ConvertPart(const std::string& partName, std::string& qnf);

    std::string m_src, m_tmpDir, m_imageDir, m_base;
    bool m_extractImages, m_replace;
    CWDReport* m_report;
    std::vector<std::string>* m_list;
    MathTypeImporter m_importer;
    std::unique_ptr<CWDUnzip::Archive> m_archive; // open while the entries are read
    int m_objectCounter = 1;
    int m_written = 0; // QNF and picture files
    std::vector<std::string>* m_pictures = nullptr;
    CWDPictureBudget m_pictureBudget;                              // pictures and equation files
    CWDHeldFolder m_imageFolder;                                   // the picture folder, held open
    std::map<std::string, std::optional<std::string>> m_converted; // part name: its QNF, none when it had none
};
