// The equation objects of Word binary documents and their pictures: a field
// separator that carries an OLE object of a recognised equation class gives
// one QNF file; the picture character after it gives the object's picture.
#include "batch/CWDEquationObjects.h"
#include "batch/CWDExtractor.h"
#include "batch/CWDPicture.h"
#include "batch/CWDReport.h"
#include "batch/CWDUtil.h"

#include "MathMLConvert/core/CMlConvert.h"

#include <cstring>
#include <exception>
#include <new>
#include <set>

namespace {

constexpr uint16_t kPictureCharacter = 0x01;
constexpr uint16_t kFieldSeparator = 0x14;
// The picture data is taken from this distance after the picture's location, whatever header size
// the record gives.
constexpr size_t kPicfHeaderSize = 68;

// The equation classes by CLSID as stored (the first three fields little-endian).
constexpr uint8_t kOwnEquationClass[16] = {0xCA, 0x78, 0xB1, 0xC5, 0x8D, 0xF0, 0xD1, 0x4F,
                                           0xB0, 0x10, 0xC0, 0x44, 0x6B, 0xDE, 0x6B, 0xF8};
constexpr uint8_t kEquation3Class[16] = {0x03, 0xCE, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr uint8_t kEquation2Class[16] = {0x02, 0xCE, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

} // namespace

const char* const kMsgOleNotSupported = "This OLE format is not supported";
const char* const kMsgMathTypeNotSupported = "This MathType version is not supported";
const char* const kMsgImageNotSupported = "This Image file format is not supported";

// Compares all 16 bytes; kNone covers every other class, which ExtractNativeData() passes over
// without a message.
EquationClass ClassOfObject(const uint8_t* clsid) {
    if (std::memcmp(clsid, kOwnEquationClass, 16) == 0) return EquationClass::kOwn;
    if (std::memcmp(clsid, kEquation3Class, 16) == 0) return EquationClass::kEquation3;
    if (std::memcmp(clsid, kEquation2Class, 16) == 0) return EquationClass::kEquation2;
    return EquationClass::kNone;
}

st_import_param WordImportParam() {
    st_import_param p;
    p.bCompact = 1;
    p.iPlatform = 1;
    p.iVersion = 933;
    p.bLocalDTD = 0;
    p.bOmitAsterisk = 1;
    return p;
}

// The importer receives the data after the OLE header, which ExtractNativeData() has already
// skipped. The extractor's constructor installs this one.
MathTypeImporter DefaultMathTypeImporter() {
    return [](const uint8_t* data, size_t size, std::string& qnf) {
        return ImportFromMathType(data, size, qnf, WordImportParam());
    };
}

// The folder is joined as it stands, so it must end in a slash: "out/" with base "doc" and number
// 3 gives "out/doc_3.tmp". The list may be null, but the report may not. A path is listed only
// after its file was written.
bool WriteEquationFile(const std::string& folder, const std::string& base, int number, const std::string& qnf,
                       CWDReport* report, std::vector<std::string>* list) {
    const std::string path = folder + base + "_" + std::to_string(number) + ".tmp";
    const int code = CWDUtil::WriteNewFile(path, qnf.data(), qnf.size());
    if (code != kWordOk) {
        report->setCode(code);
        return false;
    }
    if (list) list->push_back(path);
    return true;
}

bool ChildNamed(const CWDCompoundBinary& file, const ST_DirectoryEntry& storage, const std::string& name,
                uint32_t& number) {
    // Padding forces a match of the whole name field, so a longer name with the same beginning is
    // not taken.
    const auto wanted = CWDEntryName(name, true);
    // The children of a storage form a tree through the sibling numbers:
    // every entry is visited once, whatever the numbers say.
    std::set<uint32_t> seen;
    std::vector<uint32_t> todo{storage.child()};
    while (!todo.empty()) {
        const uint32_t n = todo.back();
        todo.pop_back();
        // The set ends the walk even when sibling numbers lead back to an entry already visited.
        if (n == ST_DirectoryEntry::kNoStream || !seen.insert(n).second) continue;
        ST_DirectoryEntry e;
        // A number that belongs to no entry in use ends this branch only; the others are still
        // searched.
        if (!file.GetDirectryEntry(n, e)) continue;
        // A storage of the same name does not count, and the search goes on through its siblings.
        if (std::memcmp(e.name(), wanted.data(), 64) == 0 && e.objectType() == ST_DirectoryEntry::kStream) {
            number = n;
            return true;
        }
        todo.push_back(e.leftSibling());
        todo.push_back(e.rightSibling());
    }
    return false;
}

// The "Contents" stream is a fallback for the own class only; for the other classes "Equation
// Native" must be there.
bool CWDExtractor::FindPayload(const ST_DirectoryEntry& storage, bool ownClass, uint32_t& number) {
    if (ChildNamed(*m_compound, storage, "Equation Native", number)) return true;
    return ownClass && ChildNamed(*m_compound, storage, "Contents", number);
}

// Pairs each object with the picture character that follows it. With the counter at 5, a separator
// writes equation 5, the next picture character gives picture 5, and the counter moves to 6. False
// tells ReadMain() to give up the current piece. The location in chp is an object storage number
// for a separator and an offset in the Data stream for a picture.
bool CWDExtractor::ReadSpecial(uint16_t ch, const CHP& chp) {
    if (ch == kPictureCharacter) {
        // A picture character with no equation waiting is an ordinary picture and is passed over.
        if (!m_objectPending) return true;
        if (m_extractImages && !ExtractPicture(chp.location)) return false;
        ++m_objectCounter;
        m_objectPending = false;
        return true;
    }
    if (ch == kFieldSeparator && chp.fOle2 == 1) {
        // The object before this one had no picture character to advance the counter; without this
        // step both would use the same number.
        if (m_objectPending) ++m_objectCounter;
        return ExtractNativeData(chp.location, m_objectPending);
    }
    return true;
}

// Returns false only when the equation file cannot be written. A missing, foreign or refused
// object returns true, so the reading goes on.
bool CWDExtractor::ExtractNativeData(uint32_t storage, bool& pending) {
    // Cleared first, so that the picture of an object that is no equation is not taken for the
    // picture of an earlier one.
    pending = false;
    const std::string storageName = "_" + std::to_string(storage);
    // The storage is named by an underscore and the decimal number, as in "_1234567", and is
    // matched on the whole name field.
    const auto name = CWDEntryName(storageName, true);
    ST_DirectoryEntry entry;
    if (!m_compound->GetDirectryEntry(name.data(), name.size(), entry) ||
        entry.child() == ST_DirectoryEntry::kNoStream) {
        m_report->OutputMessage(kMsgOleNotSupported);
        return true;
    }
    const EquationClass kind = ClassOfObject(entry.clsid());
    if (kind == EquationClass::kNone) return true;
    // Set before the payload is read, so a refused equation still uses up its number and its
    // picture keeps that number.
    pending = true;
    m_report->ObjectFound();

    uint32_t number = 0;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!FindPayload(entry, kind == EquationClass::kOwn, number) || !m_compound->GetStreamData(number, data, size) ||
        !data) {
        m_report->ObjectRefused(storageName, kMsgOleNotSupported);
        return true;
    }
    std::string qnf;
    // Keeps the subtraction below from wrapping. Exactly 28 bytes pass and leave an empty payload.
    if (size < kEquationOleHeaderSize) {
        m_report->ObjectRefused(storageName, kMsgMathTypeNotSupported);
        return true;
    }
    if (kind == EquationClass::kOwn) {
        // The own class stores QNF text directly, so it needs no conversion.
        qnf.assign(reinterpret_cast<const char*>(data) + kEquationOleHeaderSize, size - kEquationOleHeaderSize);
    } else if (!m_importer(data + kEquationOleHeaderSize, size - kEquationOleHeaderSize, qnf)) {
        m_report->ObjectRefused(storageName, kMsgMathTypeNotSupported);
        return true;
    }
    if (!WriteEquationFile(m_tmpDir, m_base, m_objectCounter, qnf, m_report, m_list)) return false;
    ++m_written;
    return true;
}

// Most failures cost this picture only: they are logged and return true. False is left for lack of
// memory and for report codes that do not concern the picture file.
bool CWDExtractor::ExtractPicture(uint32_t location) {
    // Pictures live in the Data stream; the equations do not: a document
    // without one loses its pictures only, each said in the log.
    if (!m_hasData) {
        m_report->OutputMessage("The picture of equation " + std::to_string(m_objectCounter) +
                                " could not be read: the document has no Data stream");
        return true;
    }
    uint32_t lcb = 0;
    uint16_t cbHeader = 0;
    // The seeks are made on this local stream and not on m_data.
    CWDStream data = m_data;
    try {
        data.Seek(location, CWDStream::kFromStart);
        data.GetULong(lcb);
        data.GetUShort(cbHeader);
        data.Seek(int64_t(location) + kPicfHeaderSize, CWDStream::kFromStart);
    } catch (const std::exception&) {
        m_report->OutputMessage(kMsgImageNotSupported);
        return true;
    }
    // The first test protects the unsigned subtraction: 10 - 68 would become 4294967238. The
    // second keeps the picture inside the Data stream.
    if (lcb < cbHeader || lcb - cbHeader > data.Left()) {
        m_report->OutputMessage(kMsgImageNotSupported);
        return true;
    }
    // A picture that several objects name is written once.
    if (!m_pictureBudget.FirstTime(std::to_string(location))) {
        m_report->OutputMessage("The picture at " + std::to_string(location) + " was written before");
        return true;
    }
    const std::string path = m_imageDir + m_base + "_" + std::to_string(m_objectCounter);
    CWDPicture picture(data.Base() + data.Tell(), lcb - cbHeader, m_replace, m_report);
    picture.SetBudget(&m_pictureBudget);
    picture.SetFolder(&m_imageFolder);
    bool written = false;
    bool ok;
    // Kept so that a picture file that fails can be logged without its code becoming the result of
    // the document.
    const int codeBefore = m_report->code();
    try {
        ok = picture.OutputPicture(path, written);
    } catch (const std::bad_alloc&) {
        m_report->setCode(kWordNoMemory);
        return false;
    } catch (const std::exception&) {
        // A damaged drawing record costs this picture only.
        ok = true;
        written = false;
    }
    if (!ok && PictureFileFailed(m_report->code())) {
        // A picture file that cannot be made or written costs that picture
        // only: the equations after it are still read.
        m_report->OutputMessage("The picture of equation " + std::to_string(m_objectCounter) +
                                " could not be written: " + WordReasonWords(m_report->code()));
        m_report->setCode(codeBefore);
        return true;
    }
    // Nothing was written although no error was reported, so the log names the format as the
    // reason.
    if (ok && !written) m_report->OutputMessage(kMsgImageNotSupported);
    return ok;
}
