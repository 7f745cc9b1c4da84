#include "batch/CWDExtractor2007.h"

#include "batch/CWDCompoundBinary.h"
#include "batch/CWDEquationObjects.h"
#include "batch/CWDPackageParts2007.h"
#include "batch/CWDReport.h"
#include "batch/CWDUnzip.h"
#include "batch/CWDUtil.h"

namespace {

const char* const kDocumentPart = "word/document.xml";
const char* const kRelationsPart = "word/_rels/document.xml.rels";

std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

} // namespace

CWDExtractor2007::CWDExtractor2007(std::string srcPath, std::string tmpDir, std::string imageDir, std::string baseName,
                                   bool extractImages, bool replaceExisting, CWDReport* report,
                                   std::vector<std::string>* list)
    : m_src(std::move(srcPath)), m_tmpDir(withTrailingSlash(std::move(tmpDir))),
      m_imageDir(withTrailingSlash(std::move(imageDir))), m_base(std::move(baseName)), m_extractImages(extractImages),
      m_replace(replaceExisting), m_report(report), m_list(list), m_importer(DefaultMathTypeImporter()) {}

bool CWDExtractor2007::Extract() {
    if (!OpenExtractionFolders(m_tmpDir, m_extractImages, m_imageFolder, m_imageDir, m_report)) return false;
    m_archive = std::make_unique<CWDUnzip::Archive>(m_src);
    std::string text;
    if (!m_archive->Read(kDocumentPart, text)) {
        m_report->setCode(kWordPartUnreadable);
        return false;
    }
    CWDDocument2007 document(m_report);
    if (!document.ExtractOleObjectInformation(text)) return false;
    text.clear();
    if (!m_archive->Read(kRelationsPart, text)) {
        m_report->setCode(kWordPartUnreadable);
        return false;
    }
    CWDRelation2007 relations(m_report);
    if (!relations.Create(text)) return false;

    const auto& entries = document.GetOleObjectInformation();
    for (const auto& entry : entries) {
        // Every entry takes its number, so that an object and its picture
        // share one, whatever happens to the others.
        if (entry.kind == ST_OLEINFO2007::kEquationObject) {
            m_report->ObjectFound();
            std::string target;
            const std::string part = relations.GetTargetName(entry.objectId, target) ? ResolvePartName(target) : "";
            if (part.empty())
                m_report->ObjectRefused(entry.objectId, "The equation object " + entry.objectId + " has no part");
            else if (!SaveNativeFile(entry.progId, part))
                return false;
        }
        if (m_extractImages && entry.imageId.empty()) {
            // An equation object without a preview has no picture to take,
            // and nothing is wrong; a picture that names no image is said.
            if (entry.kind == ST_OLEINFO2007::kPicture)
                m_report->OutputMessage("A picture of the document names no image, and none was taken");
        } else if (m_extractImages) {
            std::string target;
            const std::string part = relations.GetTargetName(entry.imageId, target) ? ResolvePartName(target) : "";
            if (part.empty())
                m_report->OutputMessage("The picture " + entry.imageId + " has no part");
            else if (!SaveImageFile(part, entry.kind == ST_OLEINFO2007::kPicture))
                return false;
        }
        ++m_objectCounter;
    }
    if (entries.empty() || m_written == 0) {
        m_report->setCode(kWordNothingFound);
        return false;
    }
    return true;
}

bool CWDExtractor2007::ConvertPart(const std::string& partName, std::string& qnf) {
    std::string bytes;
    if (!m_archive->Read(partName, bytes)) {
        // One unreadable object part does not stop the others.
        m_report->ObjectRefused(partName, "The part " + partName + " cannot be read");
        return false;
    }
    // The object is read where it lies in memory: no temporary copy on disk.
    CWDCompoundBinary object(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), m_report);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (object.GetStreamData(CWDEntryName("Equation Native", true), data, size) && data) {
        if (size < kEquationOleHeaderSize ||
            !m_importer(data + kEquationOleHeaderSize, size - kEquationOleHeaderSize, qnf)) {
            m_report->ObjectRefused(partName, kMsgMathTypeNotSupported);
            return false;
        }
    } else if (object.GetStreamData(CWDEntryName("Contents", true), data, size) && data &&
               size >= kEquationOleHeaderSize) {
        qnf.assign(reinterpret_cast<const char*>(data) + kEquationOleHeaderSize, size - kEquationOleHeaderSize);
    } else {
        m_report->setCode(kWordNoEquationStream);
        m_report->ObjectRefused(partName, kMsgOleNotSupported);
        return false;
    }
    return true;
}

bool CWDExtractor2007::SaveNativeFile(const std::string& progId, const std::string& partName) {
    (void)progId;
    // A part that several entries name is read and converted once; each
    // entry still gets its numbered file, within the document's byte budget.
    auto known = m_converted.find(partName);
    const bool firstTime = known == m_converted.end();
    if (firstTime) {
        std::string qnf;
        const bool converted = ConvertPart(partName, qnf);
        known =
            m_converted.emplace(partName, converted ? std::optional<std::string>(std::move(qnf)) : std::nullopt).first;
    }
    if (!known->second) {
        // Each entry naming a refused part counts as refused.
        if (!firstTime) m_report->ObjectRefused(partName, "The part " + partName + " was refused before");
        return true;
    }
    const std::string& qnf = *known->second;
    if (!m_pictureBudget.Spend(qnf.size())) {
        m_report->ObjectRefused(partName, CWDPictureBudget::kMessage);
        return true;
    }
    if (!WriteEquationFile(m_tmpDir, m_base, m_objectCounter, qnf, m_report, m_list)) return false;
    ++m_written;
    return true;
}

bool CWDExtractor2007::SaveImageFile(const std::string& partName, bool documentPicture) {
    // A part that several entries name is read and written once.
    if (!m_pictureBudget.FirstTime(partName)) {
        m_report->OutputMessage("The part " + partName + " was written before");
        return true;
    }
    std::string bytes;
    if (!m_archive->Read(partName, bytes)) {
        m_report->OutputMessage("The part " + partName + " cannot be read");
        return true;
    }
    if (!m_pictureBudget.Spend(bytes.size())) {
        m_report->OutputMessage(CWDPictureBudget::kMessage);
        return true;
    }
    const std::string path = m_imageDir + m_base + "_" + std::to_string(m_objectCounter) + PictureExtension(partName);
    bool kept = false;
    const int codeBefore = m_report->code();
    const bool saved =
        CWDUtil::WriteReportedFile(path, bytes.data(), bytes.size(), m_replace, m_report, &m_imageFolder, &kept);
    if (!saved) {
        if (!PictureFileFailed(m_report->code())) return false;
        // A picture file that cannot be made or written costs that picture
        // only: the document's other equations are still read.
        m_report->OutputMessage("The picture " + partName +
                                " could not be written: " + WordReasonWords(m_report->code()));
        m_report->setCode(codeBefore);
    } else {
        ++m_written;
    }
    if (!m_pictures || !documentPicture) return true;
    if (saved && !kept) {
        m_pictures->push_back(path);
        return true;
    }
    // The file of that name is not this picture's: the equation the picture
    // carries is read from a copy in the temporary folder, which the run
    // removes with the equation files.
    const std::string copy = m_tmpDir + m_base + "_" + std::to_string(m_objectCounter) + PictureExtension(partName);
    if (CWDUtil::WriteNewFile(copy, bytes.data(), bytes.size()) == kWordOk) {
        if (!saved) ++m_written;
        m_pictures->push_back(copy);
    } else
        m_report->OutputMessage("The picture " + partName + " cannot be read for its equation");
    return true;
}
