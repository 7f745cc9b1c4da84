/*
 * Walks the text of a Word binary document and hands its special characters to ReadSpecial(),
 * which extracts the equations and their pictures. Extract() opens the output folders, loads the
 * compound file and sets up streams over its WordDocument, table and Data bytes.
 * DecodeSimpleWord() then reads the piece table and the character bin table, both of which
 * ReadMain() needs to find each character and its formatting. The streams point into memory held
 * by m_compound, which must therefore outlive them. Below DecodeSimpleWord(), a thrown
 * std::exception is the signal for a damaged structure.
 */
#include "batch/CWDExtractor.h"

#include "batch/CWDReport.h"
#include "batch/CWDUtil.h"

#include <exception>
#include <new>
#include <string>

namespace {

// The file information block: its size as copied, and its fields.
constexpr size_t kFibSize = 898;
// Offsets into m_fib. Extract() requires at least kFibSize bytes before copying it, so fib16() and
// fib32() can read at these places without a check. The table fields are pairs: the offset in the
// table stream, then the length 4 bytes further on.
constexpr size_t kFibIdent = 0x0000, kFibVersion = 0x0002, kFibFlags = 0x000A;
constexpr size_t kFibStshf = 0x00A2, kFibPlcfsed = 0x00CA, kFibPlcfbteChpx = 0x00FA, kFibPlcfbtePapx = 0x0102,
                 kFibClx = 0x01A2;
constexpr uint16_t kMacWord5Ident = 0x37FE;
constexpr uint16_t kOldestFib = 105;
constexpr uint16_t kFlagComplex = 0x0004, kFlagWhichTable = 0x0200;

constexpr uint32_t kPageSize = 512;
constexpr uint32_t kPageNumberMask = 0x3FFFFF;
constexpr uint8_t kClxPrc = 1, kClxPcdt = 2;
constexpr size_t kPcdSize = 8, kSedSize = 12;
// The most characters one document's walk looks at (pieces may overlap).
constexpr uint64_t kMaxWalkedCharacters = 64u * 1024u * 1024u;

// Property modifiers that set the character properties this reader needs.
constexpr uint16_t kSprmCFSpec = 0x0855, kSprmCFOle2 = 0x080A, kSprmCPicLocation = 0x6A03, kSprmCObjLocation = 0x680E;

uint16_t fib16(const std::vector<uint8_t>& fib, size_t at) { return uint16_t(fib[at] | (fib[at + 1] << 8)); }
uint32_t fib32(const std::vector<uint8_t>& fib, size_t at) {
    return uint32_t(fib[at]) | (uint32_t(fib[at + 1]) << 8) | (uint32_t(fib[at + 2]) << 16) |
           (uint32_t(fib[at + 3]) << 24);
}

// An empty folder stays empty, so that paths built from it remain relative instead of starting at
// the root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// The size of a modifier's operand from its kind (bits 13-15); -1 for the
// kind whose size byte comes first.
int operandSize(uint16_t sprm) {
    // The kind is the top three bits: 0x6A03 >> 13 is 3, a 4-byte operand, and 0x0855 >> 13 is 0,
    // a single byte. Only kind 6 reaches the default.
    switch (sprm >> 13) {
    case 0:
    case 1: return 1;
    case 2:
    case 4:
    case 5: return 2;
    case 3: return 4;
    case 7: return 3;
    default: return -1;
    }
}

} // namespace

CWDExtractor::CWDExtractor(std::string srcPath, std::string tmpDir, std::string imageDir, std::string baseName,
                           bool extractImages, bool replaceExisting, CWDReport* report, std::vector<std::string>* list)
    : m_src(std::move(srcPath)), m_tmpDir(withSlash(std::move(tmpDir))), m_imageDir(withSlash(std::move(imageDir))),
      m_base(std::move(baseName)), m_extractImages(extractImages), m_replace(replaceExisting), m_report(report),
      m_list(list), m_importer(DefaultMathTypeImporter()) {}

CWDExtractor::~CWDExtractor() = default;

// The temporary folder is needed in every run, the picture folder only when pictures are wanted.
// Either failure sets the same code, and the message tells them apart.
bool OpenExtractionFolders(const std::string& tmpDir, bool extractImages, CWDHeldFolder& imageFolder,
                           const std::string& imageDir, CWDReport* report) {
    if (!CWDUtil::CreateDirectory(tmpDir)) {
        report->OutputMessage("Refused: the temporary folder " + tmpDir + " cannot be made");
        report->setCode(kWordCannotMakeFolder);
        return false;
    }
    if (extractImages && !imageFolder.Open(imageDir)) {
        report->OutputMessage("Refused: the picture folder: " + imageFolder.Refusal());
        report->setCode(kWordCannotMakeFolder);
        return false;
    }
    // A document without pictures leaves no empty picture folder.
    if (extractImages) imageFolder.RemoveWhenLeftEmpty();
    return true;
}

// Succeeds only if at least one equation file was written. Equations that were found but refused
// do not count.
bool CWDExtractor::Extract() {
    if (!OpenExtractionFolders(m_tmpDir, m_extractImages, m_imageFolder, m_imageDir, m_report)) return false;
    m_compound = std::make_unique<CWDCompoundBinary>(m_src, m_report);
    if (!m_compound->IsValid()) return false;

    const auto wordName = CWDEntryName("WordDocument", false);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // The name is a prefix match, so the entry may be a storage without data; hence the test for
    // null.
    if (!m_compound->GetStreamData(wordName, data, size) || !data || size < kFibSize) {
        m_report->setCode(kWordBadStructure);
        return false;
    }
    // A copy of the fixed part, so later reads of its fields do not move the position of m_word.
    m_fib.assign(data, data + kFibSize);
    if (fib16(m_fib, kFibIdent) == kMacWord5Ident || fib16(m_fib, kFibVersion) < kOldestFib) {
        m_report->setCode(kWordUnsupportedVersion);
        m_report->OutputMessage("This Word version is not supported (code " +
                                std::to_string(int(kWordUnsupportedVersion)) + ")");
        return false;
    }
    m_word = CWDStream(data, size);

    const uint16_t flags = fib16(m_fib, kFibFlags);
    bool found;
    // The flag chooses which of the two table streams belongs to this document. "1Table" is
    // searched from the end of the directory and "0Table" from the start, which matters when
    // several names begin alike.
    if (flags & kFlagWhichTable) {
        const auto name = CWDEntryName("1Table", false);
        found = m_compound->GetStreamDataReverse(name.data(), name.size(), data, size);
    } else {
        found = m_compound->GetStreamData(CWDEntryName("0Table", false), data, size);
    }
    if (!found || !data) {
        m_report->setCode(kWordBadStructure);
        return false;
    }
    m_table = CWDStream(data, size);
    // The Data stream is optional: without it the equations are still read, and ExtractPicture()
    // logs each picture as unreadable.
    if (m_compound->GetStreamData(CWDEntryName("Data", false), data, size) && data) {
        m_data = CWDStream(data, size);
        m_hasData = true;
    }
    // Fast-saved documents are refused here, before any of the tables is decoded.
    if (flags & kFlagComplex) {
        m_report->setCode(kWordFastSaved);
        return false;
    }
    if (!DecodeSimpleWord()) return false;
    if (m_written == 0) {
        m_report->setCode(kWordNothingFound);
        return false;
    }
    return true;
}

// GetCLX() and the character bin table must come before ReadMain(), which uses m_cp, m_pcd,
// m_chpFc and m_chpBte.
bool CWDExtractor::DecodeSimpleWord() {
    try {
        GetCLX();
        // The stylesheet, the paragraph bin table and the section table are
        // not used; they are only checked to lie inside the table stream.
        CheckTableRange(fib32(m_fib, kFibStshf), fib32(m_fib, kFibStshf + 4));
        std::vector<uint32_t> papFc, papBte;
        GetBinTable(fib32(m_fib, kFibPlcfbtePapx), fib32(m_fib, kFibPlcfbtePapx + 4), papFc, papBte);
        GetBinTable(fib32(m_fib, kFibPlcfbteChpx), fib32(m_fib, kFibPlcfbteChpx + 4), m_chpFc, m_chpBte);
        const uint32_t lcbSed = fib32(m_fib, kFibPlcfsed + 4);
        CheckTableRange(fib32(m_fib, kFibPlcfsed), lcbSed);
        // A section table holds n + 1 positions of 4 bytes and n records of 12, so its length is 4
        // + 16 * n: 36 bytes for two sections. A length of zero is accepted.
        if (lcbSed != 0 && (lcbSed < 4 || (lcbSed - 4) % (4 + kSedSize) != 0)) throw std::exception();
        ReadMain();
    } catch (const std::bad_alloc&) {
        m_report->setCode(kWordNoMemory);
        return false;
    } catch (const std::exception&) {
        m_report->setCode(kWordBadStructure);
        return false;
    }
    return true;
}

void CWDExtractor::CheckTableRange(uint32_t fc, uint32_t lcb) {
    // Added in 64 bits, because an offset near the top of the 32-bit range would wrap around and
    // appear to fit.
    if (uint64_t(fc) + lcb > m_table.Length()) throw std::exception();
}

// Walks the elements of the table until their lengths add up to lcbClx, skipping property blocks
// and loading the piece table into m_cp and m_pcd. Any other element type is refused. Afterwards
// m_cp holds one more value than m_pcd, or both are empty.
void CWDExtractor::GetCLX() {
    const uint32_t fcClx = fib32(m_fib, kFibClx), lcbClx = fib32(m_fib, kFibClx + 4);
    CheckTableRange(fcClx, lcbClx);
    m_table.Seek(fcClx, CWDStream::kFromStart);
    uint64_t consumed = 0;
    while (consumed < lcbClx) {
        uint8_t type;
        m_table.GetUChar(type);
        if (type == kClxPrc) {
            uint16_t cb;
            m_table.GetUShort(cb);
            m_table.Skip(cb);
            // One type byte and two length bytes precede the skipped data.
            consumed += 3u + cb;
        } else if (type == kClxPcdt) {
            uint32_t lcb;
            m_table.GetULong(lcb);
            if (lcb != 0 && (lcb < 4 || lcb > m_table.Left())) throw std::exception();
            // The piece table has n + 1 positions of 4 bytes and n descriptors of 8: a length of
            // 28 gives (28 - 4) / 12 = 2 pieces with 3 positions.
            const uint32_t n = lcb == 0 ? 0 : (lcb - 4) / (4 + kPcdSize);
            m_cp.assign(n + (lcb == 0 ? 0 : 1), 0);
            for (auto& cp : m_cp) m_table.GetULong(cp);
            m_pcd.assign(n, PCD{});
            // Only the middle 4 bytes of a descriptor are kept; the 2-byte words around them are
            // read to keep the position right.
            for (auto& pcd : m_pcd) {
                uint16_t word;
                m_table.GetUShort(word);
                m_table.GetULong(pcd.fc);
                m_table.GetUShort(word);
            }
            // The table's own length decides where the next element starts.
            const int64_t end = int64_t(fcClx) + int64_t(consumed) + 5 + lcb;
            m_table.Seek(end, CWDStream::kFromStart);
            consumed += uint64_t(lcb) + 5;
        } else {
            throw std::exception();
        }
    }
    // ReadMain() subtracts neighbouring positions as unsigned numbers, so they must not decrease.
    // Equal neighbours are allowed and make an empty piece.
    for (size_t i = 0; i + 1 < m_cp.size(); ++i)
        if (m_cp[i + 1] < m_cp[i]) throw std::exception();
}

// The table holds m + 1 offsets followed by m page numbers, 4 bytes each: 20 bytes give 3 offsets
// and 2 pages. Entry i covers fcs[i] up to but not including fcs[i + 1]. A length of zero leaves
// both lists empty.
void CWDExtractor::GetBinTable(uint32_t fc, uint32_t lcb, std::vector<uint32_t>& fcs, std::vector<uint32_t>& btes) {
    fcs.clear();
    btes.clear();
    if (lcb == 0) return;
    CheckTableRange(fc, lcb);
    if (lcb < 4) throw std::exception();
    const uint32_t m = (lcb - 4) / 8;
    m_table.Seek(fc, CWDStream::kFromStart);
    fcs.assign(m + 1, 0);
    for (auto& v : fcs) m_table.GetULong(v);
    btes.assign(m, 0);
    for (auto& v : btes) m_table.GetULong(v);
}

uint32_t CWDExtractor::GetBTE_FromFC(uint32_t fc) const {
    if (m_chpBte.empty()) throw std::exception(); // text without any character formatting
    for (size_t i = 0; i < m_chpBte.size(); ++i)
        if (m_chpFc[i] <= fc && fc < m_chpFc[i + 1]) return m_chpBte[i];
    // An offset outside all the ranges gets the last page, and GetSimpleCharBounds() then settles
    // on a run there.
    return m_chpBte.back();
}

// Loads one 512-byte page of character runs from the WordDocument stream. The last byte gives the
// number of runs; the page begins with their offsets, one more than the runs, followed by one byte
// per run that locates its properties. The page read last is kept, since neighbouring characters
// usually need the same one.
void CWDExtractor::GetCHPX_FKP(uint32_t pn) {
    if (m_page.loaded && m_page.pn == pn && pn != 0) return;
    m_page = ChpxPage{};
    const uint64_t at = uint64_t(pn) * kPageSize;
    if (at + kPageSize > m_word.Length()) throw std::exception();
    const uint8_t* page = m_word.Base() + at;
    const uint32_t crun = page[kPageSize - 1];
    // The offsets and locator bytes must end before the count byte at 511. That allows at most 101
    // runs: 4 * 102 + 101 = 509.
    if (4u * (crun + 1) + crun > kPageSize - 1) throw std::exception();
    CWDStream s(page, kPageSize);
    m_page.rgfc.assign(crun + 1, 0);
    for (auto& v : m_page.rgfc) s.GetULong(v);
    m_page.grpprl.assign(crun, {});
    for (uint32_t k = 0; k < crun; ++k) {
        uint8_t rgb;
        s.GetUChar(rgb);
        // Zero means that the run has no properties of its own, so its list stays empty.
        if (rgb == 0) continue;
        // The locator counts in 2-byte units: 200 points to byte 400, where a length byte precedes
        // the modifiers.
        const uint32_t off = 2u * rgb;
        if (off >= kPageSize - 1) throw std::exception();
        const uint32_t cb = page[off];
        if (off + 1 + cb > kPageSize - 1) throw std::exception();
        m_page.grpprl[k].assign(page + off + 1, page + off + 1 + cb);
    }
    m_page.pn = pn;
    // Set last, so a page that failed a check halfway is not marked as loaded.
    m_page.loaded = true;
}

// Finds the run that holds fc, its end and its modifiers. The list handed back belongs to m_page,
// so it must be used before another page is loaded. A page without runs gives a null list and a
// runEnd of 0, which ReadMain() replaces with default properties.
void CWDExtractor::GetSimpleCharBounds(uint32_t fc, uint32_t& runEnd, const std::vector<uint8_t>*& grpprl) {
    uint32_t pn = GetBTE_FromFC(fc) & kPageNumberMask;
    GetCHPX_FKP(pn);
    // The run may continue on the following pages; the search stops at the
    // end of the stream and after as many pages as the bin table has.
    const uint32_t lastFc = m_chpFc.back();
    for (size_t step = 0; step <= m_chpBte.size(); ++step) {
        const uint32_t pageLast = m_page.rgfc.back();
        // The last offset of a page is the end of its last run, so a character exactly there
        // belongs to the next page, unless it is also the last offset of the whole bin table.
        if (!(fc > pageLast || (fc == pageLast && fc != lastFc))) break;
        if (uint64_t(pn + 1) * kPageSize + kPageSize > m_word.Length()) break;
        GetCHPX_FKP(++pn);
    }
    grpprl = nullptr;
    runEnd = 0;
    const size_t crun = m_page.grpprl.size();
    if (crun == 0) return;
    // Used when no run contains fc. The resulting runEnd may then lie at or before fc, which
    // ReadMain() corrects.
    size_t run = crun - 1;
    for (size_t k = 0; k < crun; ++k)
        if (m_page.rgfc[k] <= fc && fc < m_page.rgfc[k + 1]) {
            run = k;
            break;
        }
    runEnd = m_page.rgfc[run + 1];
    grpprl = &m_page.grpprl[run];
}

// Applies the modifiers in stored order, so a later one overrides an earlier one. Modifiers of no
// interest are stepped over by their operand size, and a list that is cut short ends the loop with
// what was gathered so far.
CWDExtractor::CHP CWDExtractor::AssembleSimpleCHP(const std::vector<uint8_t>& grpprl) {
    CHP chp;
    CWDStream s(grpprl.data(), uint32_t(grpprl.size()));
    // The shortest modifier is a 2-byte code with a 1-byte operand.
    while (s.Left() >= 3) {
        uint16_t sprm;
        s.GetUShort(sprm);
        uint8_t b;
        uint32_t v;
        switch (sprm) {
        case kSprmCFSpec: s.GetUChar(chp.fSpec); continue;
        case kSprmCFOle2: s.GetUChar(chp.fOle2); continue;
        case kSprmCPicLocation:
            s.GetULong(chp.location);
            // A picture location makes the character special even without a separate modifier for
            // it; an object location does not.
            chp.fSpec = 1;
            continue;
        case kSprmCObjLocation: s.GetULong(chp.location); continue;
        default: break;
        }
        const int size = operandSize(sprm);
        if (size < 0) {
            if (s.Left() < 1) break;
            s.GetUChar(b);
            v = b;
        } else {
            v = uint32_t(size);
        }
        if (v > s.Left()) break;
        s.Skip(v);
    }
    return chp;
}

// Goes through the pieces in order, looking up formatting once per run rather than per character.
// The pending object and the counter carry over from one piece to the next, so a picture may
// follow its object in a later piece.
void CWDExtractor::ReadMain() {
    uint64_t walked = 0;
    for (size_t i = 0; i < m_pcd.size(); ++i) {
        const PCD& pcd = m_pcd[i];
        const uint32_t width = pcd.compressed() ? 1 : 2;
        const uint64_t count = m_cp[i + 1] - m_cp[i];
        const uint64_t start = pcd.offset();
        // Checked once for the whole piece, which covers each fc computed below. A 2-byte piece of
        // 50 characters at offset 2048 needs 100 bytes, and its character 10 is at 2068.
        if (start + count * width > m_word.Length()) throw std::exception();
        walked += count;
        if (walked > kMaxWalkedCharacters) throw std::exception();
        CHP chp;
        uint32_t runEnd = 0;
        for (uint64_t k = 0; k < count; ++k) {
            const uint32_t fc = uint32_t(start + k * width);
            // A new piece can start anywhere in the stream, so the run found for the previous
            // piece is not reused.
            if (k == 0 || fc >= runEnd) {
                const std::vector<uint8_t>* grpprl = nullptr;
                GetSimpleCharBounds(fc, runEnd, grpprl);
                chp = grpprl ? AssembleSimpleCHP(*grpprl) : CHP{};
                if (runEnd <= fc) runEnd = fc + width; // look again at the next character
            }
            // Ordinary text is passed over without reading its bytes; only special characters can
            // be a field separator or a picture.
            if (!chp.fSpec) continue;
            m_word.Seek(fc, CWDStream::kFromStart);
            uint16_t ch;
            if (width == 1) {
                uint8_t b;
                m_word.GetUChar(b);
                ch = b;
            } else {
                m_word.GetUShort(ch);
            }
            if (!ReadSpecial(ch, chp)) {
                // Whatever follows in this piece is not read: the log says where and why.
                m_report->OutputMessage("Equation " + std::to_string(m_objectCounter) +
                                        " stopped the reading of its part of the document (code " +
                                        std::to_string(m_report->code()) +
                                        "); equations after it in that part were not read");
                // Leaves this piece only; the loop goes on with the next one.
                break;
            }
        }
    }
}
