// Document reading of the QNF readers: creator, setting block, style slots
// and the content into the element tree.

#include "MathMLConvert/qnf_readers/CMlQnfReaderBase.h"

#include "MathMLConvert/core/CMlBase.h"
#include "MathMLConvert/core/CMlInformation.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/elements/CMlTopEquation.h"
#include "MathMLConvert/elements/MlTextRuns.h"
#include "foundation/CMlError.h"
#include "foundation/QnfNesting.h"
#include "foundation/RecentFew.h"
#include "foundation/ThreadOwn.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Style and size numbers of a style set: 0 to 10 for the styles, the same
// for the size levels (with room for the levels older targets add).
constexpr int kDefaultLevels = 16;

enum SettingKind { kStyle, kSize, kSpacing, kQnFonts, kFont, kColor, kClr };

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Where `name` first occurs in `text` at or after `from`, as find gives it.
// A block name is looked for through the whole head of the text, whose every
// line begins with a backslash: find stops at each backslash to compare,
// where memmem passes over the text by its own steps.
// How many bytes of `text` are `byte`, sixteen at a time where SSE2 is.
size_t countByte(std::string_view text, char byte) {
    size_t count = 0, i = 0;
#if defined(__SSE2__)
    // Each lane counts its matches (a match is -1, taken away) for up to
    // 255 blocks, then the lanes are summed.
    const __m128i wanted = _mm_set1_epi8(byte);
    while (i + 16 <= text.size()) {
        __m128i lanes = _mm_setzero_si128();
        for (int blocks = 0; blocks < 255 && i + 16 <= text.size(); ++blocks, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, wanted));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += size_t(_mm_cvtsi128_si32(sums)) + size_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; i < text.size(); ++i) count += text[i] == byte;
    return count;
}

size_t findName(std::string_view text, std::string_view name, size_t from = 0) {
    if (from > text.size()) return std::string_view::npos;
    const void* at = ::memmem(text.data() + from, text.size() - from, name.data(), name.size());
    return at ? size_t(static_cast<const char*>(at) - text.data()) : std::string_view::npos;
}

struct SettingMemo;

// What reading the head of a text (its information and setting blocks, up to
// and just past the content's name) found, kept for the next text that begins
// with the same bytes: the export of a batch run reads the same head for
// every formula.  The head is compared whole, byte for byte; a head longer
// than kMaxKeptHead is not kept.  A few heads are kept:
// a formula with a colour of its own carries a head of its own, which would
// otherwise send the next plain formula through the whole head again.
struct HeadMemo {
    bool valid = false;
    std::string key;
    // The bytes of the text as it was given, line ends and all, whose copy
    // without them is the key: a text beginning with them has the key as the
    // start of its copy.
    std::string raw;
    int16_t compactAsked = 0; // the reader's own flag, which decides a text showing no spelling
    int16_t platform = 0;
    std::string version;
    bool compact = false;
    size_t settingAt = 0, settingSize = 0;
    size_t contentAt = 0;
    size_t braces = 0; // the opening braces of the key
    int16_t versionNumber = 0; // the release the creator's version gives
    // The setting record its block was read through last, while that
    // record's stamp is still `settingStamp` (its block is then this
    // head's, with the same platform and spelling).
    SettingMemo* setting = nullptr;
    uint64_t settingStamp = 0;
    // Set anew each time the record is filled: a text copy that begins with
    // the key says so by this record and stamp.
    uint64_t stamp = 0;
};
constexpr size_t kMaxKeptHead = 64 * 1024;
constexpr size_t kKeptHeads = 4;

// The style slots a head sets (0 to 10), and a kept style set's mark for
// slots not yet worked out from it.
constexpr int kStyleSlots = 11;
constexpr int kNoSlots = -2;

// A setting block read, with the style set it gives: see ReadQnf.
struct SettingMemo {
    std::string text;
    bool compact = false;
    int16_t platform = -1;
    std::shared_ptr<CMlPreference> preference;
    // The block has no sizes and no styles of its own.
    bool lacksSizesAndStyles = false;
    // Colour 0 and the style slots as worked out from this style set,
    // with the built-in styles of the creator `slotsKey` added when the
    // block lacks its own (-1: the block's own; kNoSlots: none yet).
    int slotsKey = kNoSlots;
    uint32_t color0 = 0;
    bool slotExists[kStyleSlots] = {};
    CMlAttribute slots[kStyleSlots];
    // The slots of a reader that had set none before, shared by such readers.
    std::shared_ptr<const CMlQnfReaderBase::StyleSlots> freshSlots;
    // Set anew each time the record is filled (0 while it is being filled):
    // a head that read its block through this record finds it again by
    // the pointer only while the stamp is the one it saw.
    uint64_t stamp = 0;
};

// A slot as a new reader holds it: the values a set slot takes, the flag off.
void unsetSlot(CMlAttribute& slot) {
    slot.m_bExist = false;
    slot.m_iNudgeX = slot.m_iNudgeY = 0;
    slot.m_uiColor = 0;
    slot.m_iColorIndex = 0;
    slot.m_dSize = -1.0;
    slot.m_iFace = 0;
    slot.m_iFontIndex = -1;
    slot.m_iStyle = -1;
}

// Slot n as worked out for a kept style set: the parts the working out sets,
// and no other.
void takeSlot(CMlAttribute& slot, const SettingMemo& memo, int n) {
    if (!memo.slotExists[n]) {
        slot.m_bExist = false;
        return;
    }
    const CMlAttribute& from = memo.slots[n];
    slot.m_bExist = true;
    slot.m_iNudgeX = from.m_iNudgeX;
    slot.m_iNudgeY = from.m_iNudgeY;
    slot.m_uiColor = from.m_uiColor;
    slot.m_iColorIndex = from.m_iColorIndex;
    slot.m_strSizeUnit = from.m_strSizeUnit;
    slot.m_dSize = from.m_dSize;
    slot.m_iFace = from.m_iFace;
    slot.m_strFontName = from.m_strFontName;
    slot.m_iFontIndex = from.m_iFontIndex;
    slot.m_iStyle = from.m_iStyle;
}

RecentFew<SettingMemo, kKeptHeads>& settingMemos() { return qn::ThreadOwn<RecentFew<SettingMemo, kKeptHeads>>(); }

// The last stamp given to a kept record (a head or a setting block) of the
// thread: each filling of a record takes the next.
uint64_t nextStamp() {
    thread_local uint64_t last = 0;
    return ++last;
}

RecentFew<HeadMemo, kKeptHeads>& headMemos() {
    thread_local RecentFew<HeadMemo, kKeptHeads> m;
    return m;
}

} // namespace

namespace {

// The content lists and the text copy that the last QNF reader of the thread left behind;
// none once the thread is ending and they are gone (a reader kept by the thread for its next
// conversion can outlive them: it then frees its own itself).  The copy comes with what its
// first bytes are: the key of the kept head `textHead` while its stamp is `textHeadStamp`.
struct LeftBehind {
    std::vector<std::unique_ptr<CMlQnfReaderBase::ContentLists>> lists;
    std::vector<uint32_t> braceEnds;
    std::string text;
    const void* textHead = nullptr;
    uint64_t textHeadStamp = 0;
    ~LeftBehind();
};
thread_local bool t_leftBehindGone = false;
LeftBehind::~LeftBehind() { t_leftBehindGone = true; }

LeftBehind* leftBehind() {
    if (t_leftBehindGone) return nullptr;
    thread_local LeftBehind left;
    return &left;
}

// The largest text copy left for the next reader, and the most brace notes.
constexpr size_t kKeptTextBytes = 256 * 1024;
constexpr size_t kKeptBraceNotes = 64 * 1024;

// The working lists keep the room of a usual row from one read to the next;
// the room of a long one is given back once the content is read, so that it
// is not held while the tree is written (nor by the next reader).
constexpr size_t kKeptListEntries = 4096;

void releaseLargeLists(std::vector<std::unique_ptr<CMlQnfReaderBase::ContentLists>>& levels) {
    for (auto& lists : levels)
        if (lists && (lists->subs.capacity() > kKeptListEntries || lists->parts.capacity() > kKeptListEntries ||
                      lists->kinds.capacity() > kKeptListEntries || lists->ends.capacity() > kKeptListEntries ||
                      lists->joined.capacity() > 16 * kKeptListEntries ||
                      lists->slotSubs.capacity() > kKeptListEntries || lists->slotParts.capacity() > kKeptListEntries))
            lists.reset();
}

} // namespace

CMlQnfReaderBase::CMlQnfReaderBase(Kind kind, const char* className, int16_t compact)
    : m_eKind(kind), m_pszClass(className), m_sCompact(compact) {
    if (LeftBehind* left = leftBehind()) {
        m_contentLists.swap(left->lists);
        m_braceEnds.swap(left->braceEnds);
        m_strQnf.swap(left->text);
        m_textHead = left->textHead;
        m_textHeadStamp = left->textHeadStamp;
        left->textHead = nullptr;
    }
}

const CMlAttribute* CMlQnfReaderBase::UnsetSlots() {
    // Slots start as a set slot would look, with the flag off.
    static const StyleSlots unset = [] {
        StyleSlots slots;
        for (CMlAttribute& slot : slots.slot) unsetSlot(slot);
        return slots;
    }();
    return unset.slot;
}

CMlAttribute* CMlQnfReaderBase::OwnSlots() {
    if (!m_ownSlots || m_aStyleAttribute != m_ownSlots.get()) {
        if (!m_ownSlots) m_ownSlots = std::make_unique<CMlAttribute[]>(kStyleSlots);
        for (int n = 0; n < kStyleSlots; ++n) m_ownSlots[n] = m_aStyleAttribute[n];
        m_aStyleAttribute = m_ownSlots.get();
        m_sharedSlots.reset();
    }
    return m_ownSlots.get();
}

CMlQnfReaderBase::~CMlQnfReaderBase() {
    if (LeftBehind* left = leftBehind()) {
        // Lists grown past every usual nesting are not kept, nor a long text.
        if (m_contentLists.size() <= kKeptContentLevels) m_contentLists.swap(left->lists);
        if (m_braceEnds.capacity() <= kKeptBraceNotes) m_braceEnds.swap(left->braceEnds);
        if (m_strQnf.capacity() <= kKeptTextBytes) {
            m_strQnf.swap(left->text);
            left->textHead = m_textHead;
            left->textHeadStamp = m_textHeadStamp;
        }
    }
    DropPreference();
    delete m_pInformation;
    delete m_pTopEquation;
}

CMlPreference* CMlQnfReaderBase::OwnPreference() {
    if (!m_pOwnPref) {
        std::unique_ptr<CMlPreference> own = CMlPreference::Make();
        if (m_sharedPref) *own = *m_sharedPref;
        m_pOwnPref = own.release();
    }
    m_sharedPref.reset();
    m_pPref = m_pOwnPref;
    return m_pOwnPref;
}

void CMlQnfReaderBase::DropPreference() {
    if (CMlBase::m_pPreference == m_pOwnPref && m_pOwnPref) CMlBase::m_pPreference = nullptr;
    CMlPreference::Recycle(std::unique_ptr<CMlPreference>(m_pOwnPref));
    m_pOwnPref = nullptr;
    m_sharedPref.reset();
    m_pPref = nullptr;
}

std::string CMlQnfReaderBase::Place(const char* operation) const { return std::string(m_pszClass) + "::" + operation; }

bool CMlQnfReaderBase::Fail(int code, const char* operation) const {
    SetMlError(code, Place(operation));
    return false;
}

bool CMlQnfReaderBase::ReadSettingItems(std::string_view block, std::string_view keyword, int which) {
    CMlPreference& pref = *OwnPreference();
    size_t pos = 0;
    while ((pos = block.find(keyword, pos)) != std::string_view::npos) {
        unsigned long p = pos + keyword.size();
        m_bUnclosed = false;
        const std::string_view argument = GetInside(1, block, &p);
        if (argument.empty() || m_bUnclosed) {
            m_bUnclosed = false;
            return false;
        }
        pos = p;
        const Fields f = SplitFields(argument);
        static const size_t kFields[] = {3, 3, 3, 2, 2, 6, 9};
        if (f.size() < kFields[which]) return false;
        switch (which) {
        case kStyle: {
            ststyle record{};
            record.iStyleNo = ReadInt(f[0]);
            MlCopyField(record.szStyleFont, std::string(f[1]));
            record.iStyleFace = ReadInt(f[2]);
            pref.SetStyle(record);
            break;
        }
        case kSize: {
            stsize record{};
            record.iSizeNo = ReadInt(f[0]);
            record.iSizeUnit = ReadInt(f[1]);
            record.dSizeValue = ReadReal(f[2]);
            pref.SetFontSize(record);
            break;
        }
        case kSpacing: {
            stspacing record{};
            record.iSpacingNo = ReadInt(f[0]);
            record.iSpacingValue1 = ReadInt(f[1]);
            record.iSpacingValue2 = ReadInt(f[2]);
            pref.SetSpacing(record);
            break;
        }
        case kQnFonts: {
            stqnfonts record{};
            record.iFontNo = ReadInt(f[0]);
            MlCopyField(record.szFontName, std::string(f[1]));
            pref.SetQNFonts(record);
            break;
        }
        case kFont: {
            stfontname record{};
            record.iFontNo = ReadInt(f[0]);
            MlCopyField(record.szFontName, std::string(f[1]));
            pref.SetFontName(record);
            break;
        }
        case kColor: {
            stcolor record{};
            record.iColorNo = ReadInt(f[0]);
            MlCopyField(record.szColorName, std::string(f[1]));
            record.dRed = ReadReal(f[2]);
            record.dGreen = ReadReal(f[3]);
            record.dBlue = ReadReal(f[4]);
            record.dOpacity = ReadReal(f[5]);
            pref.SetColor(record);
            break;
        }
        case kClr: {
            // \CLR(id,name,model,kind,c1,c2,c3,c4,opacity[,flags]): 16-bit
            // components of an RGB (1, 4), CMYK (2) or grey (3) colour.
            stcolor record{};
            record.iColorNo = ReadInt(f[0]);
            MlCopyField(record.szColorName, std::string(f[1]));
            const int model = ReadInt(f[2]);
            double c[4];
            for (int k = 0; k < 4; ++k) c[k] = std::clamp(ReadReal(f[4 + k]), 0.0, 65535.0);
            double rgb[3] = {0, 0, 0};
            if (model == 2) {
                for (int k = 0; k < 3; ++k) {
                    const double x = std::min(1.0, c[k] / 65535.0 + c[3] / 65535.0);
                    rgb[k] = (1 - x) * 65535.0;
                }
            } else if (model == 3) {
                rgb[0] = rgb[1] = rgb[2] = c[0];
            } else {
                for (int k = 0; k < 3; ++k) rgb[k] = c[k];
            }
            // The style set keeps components in the scale of the creator's
            // platform: 0 to 65535 on the Mac, 0 to 1 on Windows.
            const double scale = m_sPlatform != 0 ? 1.0 : 1.0 / 65535.0;
            record.dRed = rgb[0] * scale;
            record.dGreen = rgb[1] * scale;
            record.dBlue = rgb[2] * scale;
            record.dOpacity = ReadReal(f[8]);
            pref.SetColor(record);
            break;
        }
        default: break;
        }
    }
    return true;
}

namespace {

// The place the steps of ReadQnf report their errors at.
constexpr const char* kReadQnfPlace = "ReadQnf";

// Whether the next command of `text` from `from` on, past white space, is
// `name` (and not a longer name beginning with it).
bool nextCommandIs(std::string_view text, unsigned long from, std::string_view name) {
    while (from < text.size() && (text[from] == ' ' || text[from] == '\t' || text[from] == '\r' || text[from] == '\n'))
        ++from;
    return text.substr(from, name.size()) == name &&
           (from + name.size() >= text.size() || !std::isalpha(static_cast<unsigned char>(text[from + name.size()])));
}

// The record `head`'s block is read through from now on.
void linkSetting(HeadMemo& head, SettingMemo& memo) {
    head.setting = memo.stamp != 0 ? &memo : nullptr;
    head.settingStamp = memo.stamp;
}

// The face bits a style's font name and face flags give a style slot.
int styleSlotFace(const ststyle& style, std::string_view name) {
    int face = 0;
    if (style.iStyleFace & 1) face += 2;
    if (style.iStyleFace & 2) face += 4;
    if (name.size() >= 12 && endsWith(name, " Bold Italic")) {
        face = 6;
    } else {
        if (name.size() >= 7 && endsWith(name, " Italic")) face |= 4;
        if (name.size() >= 5 && endsWith(name, " Bold")) face |= 2;
    }
    return face;
}

} // namespace

// What the steps of ReadQnf find, for the steps after them.
struct CMlQnfReaderBase::DocumentRead {
    // The text as given, up to its first NUL, and the reader's copy of it
    // without line ends.
    std::string_view qnf;
    std::string_view text;
    // The kept head the text begins with (asked for in the same spelling);
    // `kept`: that head, or the one a new head may take the place of.
    HeadMemo* found = nullptr;
    bool keptHead = false;
    HeadMemo* kept = nullptr;
    // What the head gives: the setting block, its spelling, the creator's
    // version text, and where the content's name stands.
    std::string_view setting;
    bool compact = false;
    std::string_view version;
    size_t at = 0;
    // Where the blocks read end: the creator, the information block (none:
    // npos) and the setting block.
    size_t creatorEnd = 0, informationEnd = std::string_view::npos, settingEnd = 0;
    // The kept record of the setting block's style set.
    SettingMemo* memo = nullptr;
    // The text has too few braces to nest too deep.
    bool shallow = false;
    std::string_view content;
    // The creator (platform and release) as one number.
    int creatorKey = 0;
    double size0 = 0;
    std::string unit0;
    uint32_t color0 = 0;
};

// The text up to its first NUL, without CR and LF.  A text beginning with
// the bytes of a kept head (which hold no NUL) starts with the head's copy;
// only the rest is copied.  The kept head found is one asked for in the
// same spelling; any other whose bytes the text begins with still gives
// the copy.
void CMlQnfReaderBase::CopyText(std::string_view qnf, DocumentRead& read) {
    // (The notes of the last content's braces are of the text about to be replaced.)
    m_notedContent = nullptr;
    RecentFew<HeadMemo, kKeptHeads>& heads = headMemos();
    auto beginsWithRaw = [qnf](const HeadMemo& h) {
        return h.valid && qnf.size() >= h.raw.size() && std::memcmp(qnf.data(), h.raw.data(), h.raw.size()) == 0;
    };
    read.found = heads.Find([&](HeadMemo& h) { return h.compactAsked == m_sCompact && beginsWithRaw(h); });
    const HeadMemo* raw = read.found ? read.found : heads.Find([&](HeadMemo& h) { return beginsWithRaw(h); });
    const bool rawHead = raw != nullptr;
    const size_t copied = rawHead ? raw->raw.size() : 0;
    // The copy may begin with that head's key already (the text copy of the
    // reader before, which read the same head).
    const bool keyCopied = rawHead && m_textHead == raw && m_textHeadStamp == raw->stamp &&
                           m_strQnf.size() >= raw->key.size();
    m_textHead = nullptr;
    m_strQnf.resize(keyCopied ? raw->key.size() : 0);
    const size_t nul = qnf.find('\0', copied);
    if (nul != std::string_view::npos) qnf = qnf.substr(0, nul);
    m_strQnf.reserve(qnf.size());
    if (rawHead && !keyCopied) m_strQnf.assign(raw->key);
    if (rawHead) {
        m_textHead = raw;
        m_textHeadStamp = raw->stamp;
    }
    // Copied a line at a time: written QNF has few line ends or none.
    size_t nextCr = qnf.find('\r', copied), nextLf = qnf.find('\n', copied);
    for (size_t from = copied; from < qnf.size();) {
        if (nextCr != std::string_view::npos && nextCr < from) nextCr = qnf.find('\r', from);
        if (nextLf != std::string_view::npos && nextLf < from) nextLf = qnf.find('\n', from);
        const size_t end = std::min({nextCr, nextLf, qnf.size()});
        m_strQnf.append(qnf.data() + from, end - from);
        from = end + 1;
    }
    read.qnf = qnf;
}

// A new tree and style set; empty line lists.  (The MathML reader makes its
// own style set only where the setting block needs one: it mostly shares a
// kept one.)
void CMlQnfReaderBase::StartTree() {
    DropPreference();
    delete m_pTopEquation;
    m_pTopEquation = nullptr;
    m_pTopEquation = new CMlTopEquation();
    if (!IsMathML()) CMlBase::m_pPreference = OwnPreference();
    ResetMatrixLine();
    m_iDepth = 0;
    m_keptTexts.clear();
}

// The kept head the text's copy begins with, when the copy did not find
// one already, and what it gives; else the record a new head may fill.
void CMlQnfReaderBase::TakeKeptHead(DocumentRead& read) {
    RecentFew<HeadMemo, kKeptHeads>& heads = headMemos();
    const std::string_view text = read.text;
    if (!read.found)
        read.found = heads.Find([&](HeadMemo& h) {
            return h.valid && h.compactAsked == m_sCompact && text.size() >= h.key.size() &&
                   std::memcmp(text.data(), h.key.data(), h.key.size()) == 0;
        });
    read.keptHead = read.found != nullptr;
    read.kept = read.keptHead ? read.found : &heads.Replace();
    if (!read.keptHead) return;
    const HeadMemo& kept = *read.kept;
    m_sPlatform = kept.platform;
    read.version = kept.version;
    // (Kept only once the version was read as a known release.)
    m_sVersion = kept.versionNumber;
    read.setting = text.substr(kept.settingAt, kept.settingSize);
    read.compact = kept.compact;
    read.at = kept.contentAt;
}

bool CMlQnfReaderBase::VersionFail(const char* suffix) const {
    if (IsMathML())
        SetMlError(ML_ERR_QNF_VERSION, Place(kReadQnfPlace) + " " + suffix);
    else
        SetMlError(ML_ERR_QNF_VERSION, Place(kReadQnfPlace));
    return false;
}

// The creator's platform and version.
bool CMlQnfReaderBase::ReadCreator(DocumentRead& read) {
    const std::string_view text = read.text;
    const size_t at = findName(text, "\\CREATOR");
    if (at == std::string_view::npos) return Fail(ML_ERR_QNF_FORMAT, kReadQnfPlace);
    unsigned long p = at + 8;
    m_bUnclosed = false;
    const std::string_view creator = GetInside(1, text, &p);
    read.creatorEnd = p;
    if (creator.empty() || m_bUnclosed) return Fail(ML_ERR_QNF_FORMAT, kReadQnfPlace);
    const size_t lastBlank = creator.rfind(' ');
    if (lastBlank == std::string_view::npos || lastBlank == 0) return Fail(ML_ERR_QNF_FORMAT, kReadQnfPlace);
    const size_t blank = creator.rfind(' ', lastBlank - 1);
    if (blank == std::string_view::npos) return Fail(ML_ERR_QNF_FORMAT, kReadQnfPlace);
    const std::string_view platform = creator.substr(blank + 1, lastBlank - blank - 1);
    read.version = creator.substr(lastBlank + 1);
    if (platform == "Win")
        m_sPlatform = 0;
    else if (platform == "Mac")
        m_sPlatform = 1;
    else
        return VersionFail("1");
    // The version text is read as a number ("v10.2" is release 1020, after
    // every 9.x release), so new creators are accepted and ordered right.
    CMlInformation release;
    if (!release.SetVersion(m_sPlatform, std::string(read.version))) return VersionFail("2");
    m_sVersion = release.GetVersionNumber();
    if (m_sVersion == 0) return VersionFail("3");
    return true;
}

// The information block (if any) and the setting block, and the spelling the
// setting block is read in.
bool CMlQnfReaderBase::ReadSettingBlock(DocumentRead& read) {
    const std::string_view text = read.text;
    // The blocks follow each other once each, as the editor's own reader
    // takes them: the information block, the setting block right after it,
    // the content right after that.  A second information or setting block
    // is refused there, so it is refused here too.
    const size_t information = findName(text, "\\INFORMATION");
    if (information != std::string_view::npos) {
        unsigned long after = information + 12;
        m_bUnclosed = false;
        GetInside(2, text, &after);
        read.informationEnd = after;
        if (m_bUnclosed || !nextCommandIs(text, after, "\\SETTING")) return Fail(ML_ERR_QNF_FORMAT, kReadQnfPlace);
    }

    read.at = findName(text, "\\SETTING");
    if (read.at == std::string_view::npos) return Fail(ML_ERR_QNF_FORMAT, kReadQnfPlace);
    unsigned long p = read.at + 8;
    m_bUnclosed = false;
    read.setting = GetInside(2, text, &p);
    read.settingEnd = p;
    if (read.setting.empty() || m_bUnclosed || !nextCommandIs(text, p, "\\CONTENT"))
        return Fail(ML_ERR_QNF_FORMAT, kReadQnfPlace);
    // The caller's flag says which spelling it asked the writer for; the text
    // itself decides when it shows one, since reading with the other spelling
    // would lose every setting (and fail for want of the size table).
    read.compact = findName(read.setting, "\\sz(") != std::string_view::npos     ? true
                   : findName(read.setting, "\\SIZE(") != std::string_view::npos ? false
                                                                                 : m_sCompact != 0;
    return true;
}

// The setting block's style set.  Most documents carry the setting block
// that the last one carried (an import writes the same block every time):
// its style set is taken from the last reading instead of being read again.
// A MathML reader, whose style set only reading changes, shares the kept
// one; any other reader copies it.  A kept style set that a reader still
// shares is never changed: the next block read gets a new one.
// A few blocks are kept, as the heads are; a kept head names the record
// its block was read through, which is then not looked for again.
bool CMlQnfReaderBase::ReadStyleSet(DocumentRead& read) {
    const std::string_view setting = read.setting;
    const bool compact = read.compact;
    const HeadMemo& kept = *read.kept;
    RecentFew<SettingMemo, kKeptHeads>& memos = settingMemos();
    SettingMemo* keptSetting =
        read.keptHead && kept.setting && kept.settingStamp != 0 && kept.setting->stamp == kept.settingStamp
            ? kept.setting
            : memos.Find([&](const SettingMemo& m) {
                  return m.platform == m_sPlatform && m.compact == compact && m.text == setting;
              });
    // A block longer than a kept head is read into a record of its own that
    // is never looked for, so that a thread holds no more than one of them.
    thread_local SettingMemo oversized;
    SettingMemo& memo = keptSetting                     ? *keptSetting
                        : setting.size() <= kMaxKeptHead ? memos.Replace()
                                                         : oversized;
    read.memo = &memo;
    if (keptSetting) {
        if (IsMathML() && !memo.lacksSizesAndStyles) {
            DropPreference();
            m_sharedPref = memo.preference;
            m_pPref = m_sharedPref.get();
        } else {
            *OwnPreference() = *memo.preference;
        }
    } else {
        if (!ReadSettingItems(setting, compact ? "\\st" : "\\STYLE", kStyle) ||
            !ReadSettingItems(setting, compact ? "\\sz" : "\\SIZE", kSize) ||
            !ReadSettingItems(setting, compact ? "\\sp" : "\\SPACING", kSpacing) ||
            !ReadSettingItems(setting, compact ? "\\mf" : "\\QNFONTS", kQnFonts) ||
            !ReadSettingItems(setting, "\\FONT", kFont) || !ReadSettingItems(setting, "\\CLR", kClr) ||
            !ReadSettingItems(setting, "\\COLOR", kColor))
            return Fail(ML_ERR_QNF_FORMAT, kReadQnfPlace);
        memo.platform = -1; // invalid while it is being replaced
        memo.stamp = 0;
        const bool keep = &memo != &oversized;
        if (keep)
            memo.text.assign(setting);
        else
            std::string().swap(memo.text);
        memo.compact = compact;
        if (!memo.preference || memo.preference.use_count() > 1) memo.preference = std::make_shared<CMlPreference>();
        *memo.preference = *m_pPref;
        // The text an import writes carries no styles and sizes of its own:
        // the target's built-in ones stand for them (ReadSizes).
        auto lacks = [&setting](const char* name, const char* compactName) {
            return findName(setting, name) == std::string_view::npos &&
                   findName(setting, compactName) == std::string_view::npos;
        };
        memo.lacksSizesAndStyles = lacks("\\SIZE", "\\sz") && lacks("\\STYLE", "\\st");
        memo.slotsKey = kNoSlots;
        if (keep) {
            memo.platform = m_sPlatform;
            memo.stamp = nextStamp();
        }
    }
    if (read.keptHead) linkSetting(*read.kept, memo);
    return true;
}

// The checks of the whole text before the content is read: refused when it
// nests deeper than QNF may (the same limit for every reader of QNF) or is
// larger than the equation model's reader takes, and, for a head not kept,
// when it holds a second information or setting block (as the equation
// model's reader refuses it) or no content.
bool CMlQnfReaderBase::CheckContentBlock(DocumentRead& read) {
    const std::string_view text = read.text;
    // (Braces cannot nest deeper than there are opening braces: with a kept
    // head only the rest of the text is counted before the full reading.)
    read.shallow = read.keptHead && read.kept->braces + countByte(text.substr(read.kept->key.size()), '{') <=
                                        size_t(qn::kMaxQnfBraceDepth);
    if (!read.shallow && qn::qnf_braces_too_deep(text)) return Fail(ML_ERR_QNF_FORMAT, kReadQnfPlace);
    // The same size limit as the equation model's reader: a text it would
    // refuse as too large is refused here too, before any element is made.
    if (qn::qnf_too_large(text)) return Fail(ML_ERR_QNF_FORMAT, kReadQnfPlace);
    if (read.keptHead) return true;
    read.at = findName(text, "\\CONTENT");
    // (A block name holds one backslash, so a second one that begins before
    // the content also ends before it: only the text before it is searched.)
    const std::string_view head = text.substr(0, read.at);
    for (const char* block : {"\\INFORMATION", "\\SETTING"}) {
        const size_t first = findName(head, block);
        if (first != std::string_view::npos && findName(head, block, first + 1) != std::string_view::npos)
            return Fail(ML_ERR_QNF_FORMAT, kReadQnfPlace);
    }
    if (read.at == std::string_view::npos) return Fail(ML_ERR_QNF_FORMAT, kReadQnfPlace);
    return true;
}

// A head read (not kept) is kept for the next text when every block read
// lies before the content's name (then the text's first bytes, to the byte
// after that name, decided all of the above) and the head is of a usual size.
void CMlQnfReaderBase::KeepHead(DocumentRead& read) {
    const std::string_view text = read.text;
    const size_t at = read.at;
    const size_t keyEnd = at + 9;
    if (read.creatorEnd > at || read.informationEnd > at || read.settingEnd > at || keyEnd >= text.size() ||
        keyEnd > kMaxKeptHead)
        return;
    HeadMemo& kept = *read.kept;
    kept.valid = false;
    // The given bytes up to the last one the key was copied from.
    size_t rawEnd = 0;
    for (size_t n = 0; n < keyEnd; ++rawEnd)
        if (read.qnf[rawEnd] != '\r' && read.qnf[rawEnd] != '\n') ++n;
    if (rawEnd > kMaxKeptHead) return;
    kept.raw.assign(read.qnf.data(), rawEnd);
    kept.key.assign(text.data(), keyEnd);
    kept.compactAsked = m_sCompact;
    kept.platform = m_sPlatform;
    kept.version.assign(read.version);
    kept.compact = read.compact;
    kept.settingAt = size_t(read.setting.data() - text.data());
    kept.settingSize = read.setting.size();
    kept.contentAt = at;
    kept.braces = countByte(kept.key, '{');
    kept.versionNumber = m_sVersion;
    linkSetting(kept, *read.memo);
    kept.stamp = nextStamp();
    kept.valid = true;
    m_textHead = &kept;
    m_textHeadStamp = kept.stamp;
}

// The content block's text, noting where its braces close.  Every level of
// contents below opens at least one brace, and each level is cut out of the
// text around it: a text nested far deeper than any content may be is
// refused in one pass here, not after a pass over the rest of the text at
// every level down to the limit.
bool CMlQnfReaderBase::CutContent(DocumentRead& read) {
    unsigned long p = read.at + 8;
    m_bUnclosed = false;
    read.content = GetContentNotingBraces(read.text, &p);
    if (read.content.empty() || m_bUnclosed) return Fail(ML_ERR_QNF_FORMAT, kReadQnfPlace);
    // (No more than the text's braces, which a shallow text has few of.)
    static_assert(qn::kMaxQnfBraceDepth <= kMaxBraceNesting);
    if (read.shallow || countByte(read.content, '{') <= size_t(kMaxBraceNesting)) return true;
    int braces = 0;
    bool escaped = false;
    for (const char c : read.content) {
        if (escaped) {
            escaped = false;
            continue;
        }
        if (c == '\\')
            escaped = true;
        else if (c == '{' && ++braces > kMaxBraceNesting)
            return Fail(ML_ERR_QNF_FORMAT, kReadQnfPlace);
        else if (c == '}' && braces > 0)
            --braces;
    }
    return true;
}

// A size of the style set; a size whose unit is unknown is an error of the
// document, not a silent failure.
bool CMlQnfReaderBase::LookUpSize(int level, double& value, std::string& unit) const {
    if (m_pPref->GetFontSize(level, value, unit)) return true;
    if (CMlSingleton<CMlError>::GetInstance()->m_iErrorCode == ML_ERR_NONE)
        SetMlError(ML_ERR_QNF_FORMAT, "CMlPreference::GetFontSize");
    return false;
}

// The LaTeX base size; the creator's built-in sizes and styles where the
// block has none of its own; size 0.
bool CMlQnfReaderBase::ReadSizes(DocumentRead& read) {
    if (m_eKind == Kind::Latex) {
        OwnPreference()->InitLatexFontSize();
        CMlSingleton<CMlError>::GetInstance()->ResetError();
    }
    const int key = (m_sPlatform != 0 ? 1 << 20 : 0) + (m_sVersion & 0xFFFF); // the creator
    read.creatorKey = key;
    if (read.memo->lacksSizesAndStyles) {
        // The built-in set of the creator, loaded once per creator.
        thread_local CMlPreference defaults;
        thread_local int defaultsKey = -1;
        if (defaultsKey != key) {
            defaults = CMlPreference();
            defaults.LoadPreference(m_sPlatform, m_sVersion);
            defaultsKey = key;
        }
        // Its sizes and styles by number, as they are added, found once.
        thread_local std::vector<stsize> sizes;
        thread_local std::vector<ststyle> styles;
        thread_local int listedKey = -1;
        if (listedKey != key) {
            listedKey = -1;
            sizes.clear();
            styles.clear();
            stsize size;
            for (int level = 0; level < kDefaultLevels; ++level)
                if (defaults.GetFontSize(level, size)) sizes.push_back(size);
            ststyle style;
            for (int n = 0; n < kDefaultLevels; ++n)
                if (defaults.GetStyle(n, style)) styles.push_back(style);
            listedKey = key;
        }
        CMlPreference& own = *OwnPreference();
        own.m_listSize.insert(own.m_listSize.end(), sizes.begin(), sizes.end());
        own.m_listStyle.insert(own.m_listStyle.end(), styles.begin(), styles.end());
    }
    return LookUpSize(0, read.size0, read.unit0);
}

// Colour 0 and the style slots, worked out once for each kept style set:
// they depend on nothing else.
void CMlQnfReaderBase::SetStyleSlots(DocumentRead& read) {
    SettingMemo& memo = *read.memo;
    const int slotsKey = memo.lacksSizesAndStyles ? read.creatorKey : -1;
    if (memo.slotsKey == slotsKey) {
        read.color0 = memo.color0;
        // A reader whose slots are still those it was made with (or these
        // very ones) would set them all as a new reader does: it reads
        // through the shared ones.
        const bool unset = m_aStyleAttribute == UnsetSlots();
        const bool own = m_ownSlots && m_aStyleAttribute == m_ownSlots.get();
        if (unset || (!own && m_sharedSlots == memo.freshSlots)) {
            m_sharedSlots = memo.freshSlots;
            m_aStyleAttribute = m_sharedSlots->slot;
        } else {
            CMlAttribute* slots = OwnSlots();
            for (int n = 0; n < kStyleSlots; ++n) takeSlot(slots[n], memo, n);
        }
        return;
    }
    CMlAttribute* const slots = OwnSlots();
    uint32_t color0 = 0;
    m_pPref->GetColor(0, color0, m_sPlatform);
    read.color0 = color0;
    for (int n = 0; n < kStyleSlots; ++n) {
        CMlAttribute& slot = slots[n];
        const ststyle* found = m_pPref->FindStyle(n);
        memo.slotExists[n] = found != nullptr;
        if (!found) {
            slot.m_bExist = false;
            continue;
        }
        const ststyle& style = *found;
        slot.m_bExist = true;
        slot.m_iNudgeX = slot.m_iNudgeY = 0;
        slot.m_uiColor = color0;
        slot.m_iColorIndex = 0;
        slot.m_strSizeUnit.clear();
        slot.m_dSize = -1.0;
        const std::string_view name(style.szStyleFont, std::strlen(style.szStyleFont));
        slot.m_iFace = styleSlotFace(style, name);
        slot.m_strFontName = std::string(name);
        slot.m_iFontIndex = -1;
        slot.m_iStyle = -1;
        memo.slots[n] = slot;
    }
    memo.color0 = color0;
    auto fresh = std::make_shared<StyleSlots>();
    for (int n = 0; n < kStyleSlots; ++n) {
        unsetSlot(fresh->slot[n]);
        takeSlot(fresh->slot[n], memo, n);
    }
    memo.freshSlots = std::move(fresh);
    memo.slotsKey = slotsKey;
}

// The top equation's attribute.
void CMlQnfReaderBase::SetTopAttribute(const DocumentRead& read) {
    CMlAttribute top;
    top.m_bExist = true;
    top.m_iNudgeX = top.m_iNudgeY = 0;
    top.m_uiColor = read.color0;
    top.m_iColorIndex = 0;
    top.m_dSize = read.size0;
    top.m_iFace = 0;
    top.m_iFontIndex = -1;
    top.m_iStyle = -1;
    if (IsMathML()) {
        // The unit text of the last document, shared rather than made anew.
        thread_local CMlAttributeText lastUnit;
        if (lastUnit.str() != read.unit0) lastUnit = read.unit0;
        top.m_strSizeUnit = lastUnit;
    }
    m_pTopEquation->SetAttribute(top);
}

// The content, then the script sizes.
bool CMlQnfReaderBase::ReadTopContent(const DocumentRead& read) {
    const bool ok = ReadContent(read.content, m_pTopEquation);
    releaseLargeLists(m_contentLists);
    if (!ok) return false;
    // A text is one text in every export, whatever runs the editor saved it in.
    mlelem::JoinTextRuns(*m_pTopEquation);

    double size1 = 0, size2 = 0;
    std::string unit1, unit2;
    if (!LookUpSize(1, size1, unit1) || !LookUpSize(2, size2, unit2)) return false;
    if (IsMathML()) {
        int level = 1;
        m_pTopEquation->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
    }
    return true;
}

bool CMlQnfReaderBase::ReadQnf(std::string_view qnf) {
    DocumentRead read;
    CopyText(qnf, read);
    StartTree();
    read.text = m_strQnf;
    TakeKeptHead(read);
    if (!read.keptHead && (!ReadCreator(read) || !ReadSettingBlock(read))) return false;
    if (!ReadStyleSet(read) || !CheckContentBlock(read)) return false;
    if (!read.keptHead) KeepHead(read);
    if (!CutContent(read) || !ReadSizes(read)) return false;
    SetStyleSlots(read);
    SetTopAttribute(read);
    return ReadTopContent(read);
}
