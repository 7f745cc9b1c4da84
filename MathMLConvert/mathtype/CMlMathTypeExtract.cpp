// Finding the MTEF bytes in their container, the bounded cursor, and the
// header and version dispatch of the MathType reader.
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/elements/CMlTopEquation.h"
#include "MathMLConvert/mathtype/CMlMathType.h"
#include "MathMLConvert/mathtype/MtefNames.h"
#include "foundation/SwapByte.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

using namespace mtef;

namespace {

// All sizes and offsets of containers are taken in 64-bit arithmetic and
// checked against the data length before a byte is looked at.
inline bool Has(uint64_t length, uint64_t offset, uint64_t count) {
    return offset <= length && count <= length - offset;
}

inline unsigned BE16(const uint8_t* p) { return unsigned(p[0]) << 8 | p[1]; }
inline unsigned LE16(const uint8_t* p) { return unsigned(p[1]) << 8 | p[0]; }

// The first bytes of bare MTEF: a version MathType writes (2 to 5) and a
// platform and product of 0 or 1.  The product version byte is not
// looked at, so later releases ("5, 1, 0, 7") are recognised too.
bool LooksLikeMtefHeader(const uint8_t* p, uint64_t length) {
    if (length < 5) return false;
    return p[0] >= 2 && p[0] <= 5 && p[1] <= 1 && p[2] <= 1;
}

// Value of an encoding character of the text form, -1 for any other byte.
int EncodedValue(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '-') return 63;
    return -1;
}

} // namespace

CMlMathType::CMlMathType(const st_import_param& param) : CMlReaderFrame(param) {}

CMlMathType::~CMlMathType() = default;

int CMlMathType::Fail(const char* place) {
    SetMlError(ML_ERR_MTEF_FORMAT, place);
    return -1;
}

// ---- the bounded cursor ----

int CMlMathType::Read_byte() {
    if (m_iOffset >= m_vData.size()) throw Stop{"CMlMathType::Read_byte"};
    return m_vData[m_iOffset++];
}

int CMlMathType::Read_sbyte() { return static_cast<int8_t>(static_cast<uint8_t>(Read_byte())); }

int CMlMathType::Try_byte(size_t n) const {
    if (n >= m_vData.size() || m_iOffset >= m_vData.size() - n) throw Stop{"CMlMathType::Try_byte"};
    return m_vData[m_iOffset + n];
}

unsigned CMlMathType::Read_word() {
    const unsigned lo = static_cast<unsigned>(Read_byte());
    return lo | static_cast<unsigned>(Read_byte()) << 8;
}

unsigned CMlMathType::Read_ushort() {
    const unsigned b = static_cast<unsigned>(Read_byte());
    return b < 255 ? b : Read_word();
}

void CMlMathType::Skip(size_t n) {
    if (n > m_vData.size() - m_iOffset) throw Stop{"CMlMathType::Skip"};
    m_iOffset += n;
}

std::string CMlMathType::Read_name(const char* place, size_t maxKept) {
    std::string name;
    for (;;) {
        if (AtEnd()) throw Stop{place};
        const int c = Read_byte();
        if (c == 0) return name;
        if (name.size() >= maxKept) throw Stop{place};
        name += static_cast<char>(c);
    }
}

void CMlMathType::EnterList() {
    if (++m_iDepth > kMaxDepth) throw Stop{"CMlMathType nesting depth"};
}

void CMlMathType::LeaveList(int expected, const char* place) {
    if (m_iDepth != expected) throw Stop{place};
    --m_iDepth;
}

// ---- containers ----

bool CMlMathType::ExtractMTEF(const uint8_t* bytes, size_t length) {
    m_vData.clear();
    m_vExtracted.clear();
    if (!bytes) length = 0;
    DetectFormat(bytes, length);
    if (!ExtractMTData(bytes, length)) {
        m_vData.clear();
        return false;
    }
    m_vExtracted = m_vData;
    return true;
}

void CMlMathType::DetectFormat(const uint8_t* bytes, size_t length) {
    m_iFormat = kFormatNone;
    m_bPictHeader = false;
    const uint64_t n = length;
    const std::string_view text(reinterpret_cast<const char*>(bytes ? bytes : reinterpret_cast<const uint8_t*>("")),
                                length);
    if (text.find("MathType!MTEF!") != std::string_view::npos ||
        text.find("MathType@MTEF@") != std::string_view::npos) {
        m_iFormat = kFormatText;
        return;
    }
    // An "Equation Native" stream: the OLE equation header (its own size
    // 28, version 2.0) in front of MTEF.
    if (Has(n, 0, kOleHeader + 5) && LE16(bytes) == kOleHeader && qn::readLE32(bytes + 2) == kOleVersion &&
        LooksLikeMtefHeader(bytes + kOleHeader, n - kOleHeader)) {
        m_iFormat = kFormatOle;
        return;
    }
    if (Has(n, kPictFileHeader, 2) && BE16(bytes + kPictFileHeader) == ((n - kPictFileHeader) & 0xFFFF)) {
        m_iFormat = kFormatPict;
        m_bPictHeader = true;
        return;
    }
    if (Has(n, 0, 2) && BE16(bytes) == (n & 0xFFFF)) {
        m_iFormat = kFormatPict;
        return;
    }
    if (Has(n, 0, kPlaceableHeader) && qn::readLE32(bytes) == kPlaceableKey) {
        unsigned sum = 0;
        for (int i = 0; i < 10; ++i) sum ^= LE16(bytes + 2 * i);
        if (LE16(bytes + 20) == sum) {
            m_iFormat = kFormatPlaceable;
            return;
        }
    }
    if (Has(n, 0, kMetafileHeader) && (LE16(bytes) == 1 || LE16(bytes) == 2) && LE16(bytes + 2) == 9) {
        m_iFormat = kFormatMetafile;
        return;
    }
    if (LooksLikeMtefHeader(bytes, n)) m_iFormat = kFormatBare;
}

bool CMlMathType::ExtractMTData(const uint8_t* bytes, size_t length) {
    switch (m_iFormat) {
    case kFormatText: return ReadEncoded(bytes, length);
    case kFormatPict: return ReadPICT(bytes, length);
    case kFormatPlaceable:
    case kFormatMetafile: return ReadWMF(bytes, length);
    case kFormatOle: return ReadOle(bytes, length);
    case kFormatBare: m_vData.assign(bytes, bytes + length); return true;
    default: SetMlError(ML_ERR_MATHTYPE_DATA, "CMlMathType::ExtractMTData"); return false;
    }
}

bool CMlMathType::ReadEncoded(const uint8_t* bytes, size_t length) {
    const std::string_view all(reinterpret_cast<const char*>(bytes), length);
    static constexpr std::string_view kAnnotation = "annotation encoding='MathType-MTEF'";
    static constexpr std::string_view kAnnotationPrefix = "MathType@MTEF@5@5@+=";
    char terminator = '!';
    bool searching = true;
    std::vector<int> values;
    values.reserve(length);

    // Appends the encoding characters of a text; true when the terminator ended the data.
    auto scan = [&](std::string_view part, bool annotation) {
        for (char raw : part) {
            char c = raw;
            if (annotation) c = c == '@' ? '!' : c == '=' ? '-' : c;
            const int v = EncodedValue(static_cast<unsigned char>(c));
            if (v >= 0)
                values.push_back(v);
            else if (c == terminator)
                return true;
        }
        return false;
    };

    size_t start = 0;
    bool ended = false;
    while (start <= all.size() && !ended) {
        size_t stop = all.find('\n', start);
        if (stop == std::string_view::npos) stop = all.size();
        const std::string_view line = all.substr(start, stop - start);
        start = stop + 1;
        const size_t mark = line.find("MTEF");
        if (searching && mark == std::string_view::npos) continue;
        if (line.find(kAnnotation) != std::string_view::npos) {
            const size_t prefix = line.find(kAnnotationPrefix);
            ended = prefix != std::string_view::npos ? scan(line.substr(prefix + kAnnotationPrefix.size()), true)
                                                     : scan(line, false);
        } else if (searching) {
            if (mark != 0 && mark + 4 < line.size() && line[mark - 1] == line[mark + 4]) terminator = line[mark - 1];
            const size_t cr = line.find('\r', mark);
            searching = false;
            if (cr != std::string_view::npos) ended = scan(line.substr(cr), false);
        } else {
            ended = scan(line, false);
        }
    }
    if (!ended) {
        SetMlError(ML_ERR_MTEF_EXTRACT, "CMlMathType::ReadEncoded");
        return false;
    }
    m_vData.clear();
    m_vData.reserve(values.size() / 4 * 3 + 3);
    for (size_t i = 0; i < values.size(); i += 4) {
        uint32_t number = 0;
        for (size_t j = 0; j < 4; ++j)
            if (i + j < values.size()) number |= static_cast<uint32_t>(values[i + j]) << (6 * j);
        m_vData.push_back(static_cast<uint8_t>(number & 0xFF));
        m_vData.push_back(static_cast<uint8_t>((number >> 8) & 0xFF));
        m_vData.push_back(static_cast<uint8_t>(number >> 16));
    }
    return true;
}

bool CMlMathType::ReadPICT(const uint8_t* bytes, size_t length) {
    // A picture with its 512-byte file header is searched after the
    // header, one without it from its first byte.
    const uint64_t n = length;
    const uint64_t from = m_bPictHeader ? kPictFileHeader : 0;
    uint64_t tag = n;
    for (uint64_t i = from; Has(n, i, 4); ++i)
        if (std::memcmp(bytes + i, "MATH", 4) == 0) {
            tag = i;
            break;
        }
    if (tag == n || !Has(n, tag, kPictMathHeader)) {
        SetMlError(ML_ERR_MTEF_EXTRACT, "CMlMathType::ReadPICT");
        return false;
    }
    const uint8_t* header = bytes + tag;
    const unsigned flag = BE16(header + 4);
    const int count = static_cast<int16_t>(BE16(header + 6));
    const unsigned checksum = BE16(header + 8);
    if (count < 0 || !Has(n, tag + kPictMathHeader, static_cast<uint64_t>(count))) {
        SetMlError(ML_ERR_MTEF_EXTRACT, "CMlMathType::ReadPICT");
        return false;
    }
    const uint8_t* data = header + kPictMathHeader;
    unsigned sum = 0;
    for (int i = 0; i < count; ++i) sum = (sum + data[i]) & 0xFFFF;
    if (flag == 1 && sum != checksum) {
        SetMlError(ML_ERR_MTEF_EXTRACT, "CMlMathType::ReadPICT");
        return false;
    }
    m_vData.assign(data, data + count);
    return true;
}

bool CMlMathType::ReadWMF(const uint8_t* bytes, size_t length) {
    const uint64_t n = length;
    uint64_t at = (m_iFormat == kFormatPlaceable ? kPlaceableHeader : 0) + kMetafileHeader;
    static constexpr char kFirst[] = "MathTypeUU";
    static constexpr char kSecond[] = "Design Science, Inc.";
    while (Has(n, at, 6)) {
        const uint64_t words = qn::readLE32(bytes + at);
        const unsigned function = LE16(bytes + at + 4);
        if (words <= 2 || !Has(n, at, words * 2)) break;
        const uint64_t paramAt = at + 6;
        const uint64_t paramLength = words * 2 - 6;
        const uint8_t* param = bytes + paramAt;
        if (function == kWmfEscape) {
            int64_t count = 0;
            uint64_t mtefAt = 0;
            if (paramLength >= 16 && std::memcmp(param + 4, kFirst, 10) == 0) {
                count = static_cast<int16_t>(LE16(param + 14));
                mtefAt = 16;
            } else if (paramLength >= 43 && std::memcmp(param + 22, kSecond, 20) == 0) {
                count = static_cast<int16_t>(LE16(param + 18));
                mtefAt = 43;
            }
            if (count > 0) {
                if (static_cast<uint64_t>(count) > paramLength - mtefAt) break;
                m_vData.assign(param + mtefAt, param + mtefAt + count);
                return true;
            }
        }
        at += words * 2;
    }
    SetMlError(ML_ERR_MTEF_EXTRACT, "CMlMathType::ReadWMF");
    return false;
}

bool CMlMathType::ReadOle(const uint8_t* bytes, size_t length) {
    // The header's object size counts the MTEF bytes; a size of 0 or one
    // beyond the data takes everything after the header.
    const uint64_t rest = length - kOleHeader;
    uint64_t count = qn::readLE32(bytes + 8);
    if (count == 0 || count > rest) count = rest;
    m_vData.assign(bytes + kOleHeader, bytes + kOleHeader + count);
    return true;
}

// ---- reading ----

bool CMlMathType::ReadMathType(const uint8_t* bytes, size_t length) {
    if (!ExtractMTEF(bytes, length)) return false;
    return Read_mt();
}

bool CMlMathType::Read_mt() {
    m_iOffset = 0;
    m_iDepth = 0;
    m_vColorDef.clear();
    m_vFontDef.clear();
    bool ok = false;
    if (BeginRead("CMlMathType::Read_mt SetVersionNumber")) {
        stsize full{};
        m_dFullSize = 12.0;
        if (m_pPreference->GetFontSize(0, full) && full.iSizeUnit != 1) {
            m_dFullSize = 12.0;
            m_dFullSize = GetFontSize(0, 2, 12.0);
        }
        if (m_vData.empty()) {
            SetMlError(ML_ERR_MTEF_FORMAT, "CMlMathType::Read_mt");
        } else {
            const int version = m_vData[0];
            try {
                switch (version) {
                case 1:
                case 2:
                case 3:
                case 4:
                case 101: ok = Read_v3(); break;
                case 5:
                case 6: ok = Read_v5(); break;
                default: {
                    char place[64];
                    std::snprintf(place, sizeof place, "%s : %d", "CMlMathType::Read_mt version", version);
                    SetMlError(ML_ERR_MATHTYPE_VERSION, place);
                }
                }
            } catch (const Stop& stop) {
                SetMlError(ML_ERR_MTEF_FORMAT, stop.place);
                ok = false;
            }
            // A read never fails without saying why.
            if (!ok && CMlSingleton<CMlError>::GetInstance()->m_iErrorCode == ML_ERR_NONE)
                SetMlError(ML_ERR_MTEF_FORMAT, "CMlMathType::Read_mt");
        }
    }
    m_vData.clear();
    m_iOffset = 0;
    m_iDepth = 0;
    m_vColorDef.clear();
    m_vFontDef.clear();
    return ok;
}

bool CMlMathType::Read_v3_layout_fits(bool charEnd, size_t start, size_t& rest, bool* exact) {
    m_bV3CharEnd = charEnd;
    m_iOffset = start;
    m_iDepth = 0;
    m_bV3RanOut = false;
    bool fits = false;
    try {
        CMlAttribute fresh;
        fits = Read_v3_elements(0, fresh, nullptr, false) == 1 && m_iDepth == 0;
    } catch (const Stop&) {
        fits = false;
    }
    rest = m_vData.size() - std::min(m_vData.size(), m_iOffset);
    // Exactly: the equation's list ends with its own END on the last byte.
    if (exact) *exact = fits && rest == 0 && !m_bV3RanOut;
    m_vFontDef.clear();
    return fits;
}

bool CMlMathType::Read_v3_char_ends(size_t listEnd) const {
    if (m_bV3CharEnd) return true;
    if (m_bV3CharEndByContext) {
        // An END followed by what only a line holds (a character, a
        // template, an embellishment), or by a line's END and the next line:
        // read as the line's END, the records after it would stand where
        // they cannot.
        const int next = Peek_byte(1) & 0x0F;
        return (Peek_byte(0) & 0x0F) == kEnd && Peek_byte(1) >= 0 &&
               (next == kChar || next == kTmpl || next == kEmbell ||
                (next == kEnd && Peek_byte(2) >= 0 && (Peek_byte(2) & 0x0F) == kLine));
    }
    for (const size_t at : m_vV3CharEndAt)
        if (at == listEnd) return true;
    return false;
}

void CMlMathType::Read_v3_choose_layout() {
    // Some writers of MTEF 2/3 close an embellished character with an END
    // of its own after the END of its embellishment list.  Read as one END,
    // such a file closes the character's line early and the records after
    // it land in the wrong slot or are not read at all.  Which layout a
    // file has shows in its records: the layout with the character's END
    // needs an END after every embellishment list, and only the right
    // layout uses up the equation's bytes.  The one-END layout is taken
    // unless the other one reads the whole equation and it does not.
    const size_t start = m_iOffset;
    size_t restOne = 0, restTwo = 0;
    bool exactOne = false, exactTwo = false;
    m_vV3CharEndAt.clear();
    m_bV3CharEndByContext = false;
    std::vector<size_t> candidates;
    m_pV3Candidates = &candidates;
    const bool one = Read_v3_layout_fits(false, start, restOne, &exactOne);
    m_pV3Candidates = nullptr;
    const bool two = Read_v3_layout_fits(true, start, restTwo, &exactTwo);
    m_bV3CharEnd = exactTwo || (!exactOne && two && (!one || restTwo < restOne));
    // A file that mixes both (some characters with their END, some
    // without) reads exactly in neither.  Which END after a list is the
    // character's own shows in most files by what follows it
    // (Read_v3_char_ends): that reading is taken when it reads the whole
    // equation, so that every line of a pile stays a line.
    if (!exactOne && !exactTwo) {
        m_bV3CharEndByContext = true;
        size_t rest = 0;
        bool exact = false;
        Read_v3_layout_fits(false, start, rest, &exact);
        m_bV3CharEndByContext = exact;
        if (exact) {
            m_bV3CharEnd = false;
            candidates.clear();
        }
    }
    // Else the characters that have one are found one at a time, each kept
    // when the equation then reads closer to its last byte.  The number of
    // trials is bounded.
    if (!exactOne && !exactTwo && !candidates.empty()) {
        constexpr size_t kMaxTrials = 64;
        size_t bestRest = one ? restOne : m_vData.size();
        bool found = false;
        for (size_t i = 0; i < candidates.size() && i < kMaxTrials && !found; ++i) {
            m_vV3CharEndAt.push_back(candidates[i]);
            size_t rest = 0;
            bool exact = false;
            const bool fits = Read_v3_layout_fits(false, start, rest, &exact);
            if (exact) {
                found = true;
            } else if (fits && rest < bestRest) {
                bestRest = rest;
            } else {
                m_vV3CharEndAt.pop_back();
            }
        }
        if (found) {
            m_bV3CharEnd = false;
        } else {
            m_vV3CharEndAt.clear();
            m_bV3CharEnd = two && (!one || restTwo < restOne);
        }
    }
    m_iOffset = start;
    m_iDepth = 0;
    CMlSingleton<CMlError>::GetInstance()->ResetError();
}

void CMlMathType::WarnUnreadRecords() {
    // Records after the END of the equation's list: an END read too early
    // (a file laid out in a way this reader does not know) left them out
    // of the tree.  Zero bytes are padding.
    for (size_t i = m_iOffset; i < m_vData.size(); ++i) {
        if (m_vData[i] != 0) {
            Warn("records after the end of the equation");
            return;
        }
    }
}

bool CMlMathType::Read_v3() {
    m_pOpenLine = nullptr;
    Skip(5);
    Read_v3_choose_layout();
    CMlAttribute root = m_aStyleAttribute[ML_SLOT_VARIABLE];
    root.m_iFace = ML_FACE_NONE;
    m_pTopEquation->SetAttribute(root);
    const int r = Read_v3_elements(0, root, m_pTopEquation.get(), true);
    if (r == 1 && m_iDepth != 0) return Fail("CMlMathType::Read_v3") == 1;
    if (r == 1) WarnUnreadRecords();
    return r == 1;
}

bool CMlMathType::Read_v5_header() {
    Skip(5);
    // The application key, a text ended by a zero byte, then the options.
    Read_name("CMlMathType::Read_v5_header", kMaxNameLength);
    Skip(1);
    return true;
}

bool CMlMathType::Read_v5() {
    m_pOpenLine = nullptr;
    if (!Read_v5_header()) return false;
    CMlAttribute root = m_aStyleAttribute[ML_SLOT_VARIABLE];
    root.m_iFace = ML_FACE_NONE;
    m_pTopEquation->SetAttribute(root);
    const int r = Read_v5_elements(0, root, m_pTopEquation.get(), true);
    if (r == 1 && m_iDepth != 0) return Fail("CMlMathType::Read_v5") == 1;
    if (r == 1) WarnUnreadRecords();
    return r == 1;
}
