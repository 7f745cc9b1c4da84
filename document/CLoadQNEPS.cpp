/*
 * Recovers equation text from EPS, PDF, picture and metafile data. EPS and PDF data is first
 * searched for the program's own embedded block, then for MathType data, as MathML or in
 * MathType's binary form in the order the preferences set. Picture data is first classified by the
 * markers in its bytes, and that class picks the reader; a metafile is searched for its own
 * compressed block before MathType is tried. The file overloads only read bytes and hand them to
 * the in-memory ones. An empty optional means nothing was recovered, and a few of these failures
 * also alert the user.
 */
#include "document/CLoadQNEPS.h"

#include "MathMLConvert/core/CMlConvert.h"
#include "actions/PasteSource.h"
#include "app/CPref.h"
#include "app/UserDataFolder.h"
#include "document/CFileInspector.h"
#include "document/QNFile.h"
#include "export/EmbeddedQnf.h"
#include "foundation/Alerts.h"
#include "foundation/CompressedBlock.h"
#include "foundation/Memory.h"

#include <chrono>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBlockBegin = "%%QNFDataBegin";
constexpr std::string_view kBlockEnd = "%%QNFDataEnd";
constexpr std::string_view kMathTypeMathML = "%MathType!MathML!";
constexpr std::string_view kClip30Marker = "QNCL30##########";
constexpr std::string_view kClip35Marker = "QNCL35##########";
constexpr std::string_view kMathType3Signature = "\xB7\x78\x70\x72";
constexpr std::string_view kWmfMarker = "Quillnote";
constexpr std::string_view kDosEpsSignature = "\xC5\xD0\xD3\xC6";
constexpr size_t kDosEpsHeaderBytes = 12; // signature, offset and length of the PostScript section
constexpr size_t kTrailerRun = 10;        // the '#' that end a picture comment's text
// Counted in the sixtieths of a second of ticks_now, so just under 11 seconds.
constexpr uint64_t kSlowImportTicks = 659;
constexpr unsigned short kImportList = 203;
constexpr unsigned short kMsgSlowMathML = 2;
constexpr unsigned short kMsgMathMLFailed = 5;
constexpr unsigned short kGeneralList = 201;
constexpr unsigned short kMsgMathType3 = 81;

// Reads four bytes, lowest first: 0C 00 00 00 gives 12. There is no bounds check, so the caller
// must have made sure that `at + 4` lies within the data.
uint32_t le32(std::string_view s, size_t at) {
    return uint32_t(uint8_t(s[at])) | (uint32_t(uint8_t(s[at + 1])) << 8) | (uint32_t(uint8_t(s[at + 2])) << 16) |
           (uint32_t(uint8_t(s[at + 3])) << 24);
}

// The lines of a text, each ending at CR or LF (each counts as a line end),
// read at most kMaxBlockLine characters long.
class Lines {
public:
    explicit Lines(std::string_view text) : t(text) {}
    bool next(std::string_view& line) {
        if (pos >= t.size()) return false;
        size_t end = pos;
        while (end < t.size() && t[end] != '\r' && t[end] != '\n') ++end;
        // The line is a view into the text, which must outlive it. The part of a line beyond the
        // limit is dropped, since `pos` moves on to the real line end.
        line = t.substr(pos, std::min(end - pos, kMaxBlockLine));
        // Steps over a single end character, so CR LF yields an extra empty line; the readers
        // below add nothing for empty lines.
        pos = end < t.size() ? end + 1 : end;
        return true;
    }

private:
    std::string_view t;
    size_t pos = 0;
};

bool starts(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The compressed block at `data` expanded (its ten trailing zero bytes dropped).
std::optional<std::string> unzip_text(std::string_view data) {
    if (data.empty() || data.size() > kMaxUnzippedSize) return std::nullopt;
    // unzip is given a pointer to writable characters, so it works on a copy and the caller's data
    // stays untouched.
    std::string copy(data);
    Handle h = unzip(copy.data(), unsigned(copy.size()));
    if (!h) return std::nullopt;
    const long size = GetHandleSize(h);
    std::optional<std::string> out;
    // Exactly ten bytes give an empty but present text; fewer count as a failure. The handle is
    // released either way.
    if (size >= 10) out = std::string(*h, size_t(size - 10));
    DisposeHandle(h);
    return out;
}

// The text of the picture comment that starts after the next run of exactly
// ten '#' at or after `from`: up to the next run of ten or more '#' followed
// by another byte.  `from` moves past that closing run.
std::optional<std::string> next_comment_text(std::string_view d, size_t& from) {
    // `from` changes only on success, so a failed call leaves it where it was. In
    // "QNCL35##########ab#c##########x" the text is "ab#c" and `from` ends at the "x".
    size_t i = from;
    // The opening run: exactly ten '#' followed by another byte.
    for (;;) {
        const size_t run = d.find('#', i);
        if (run == std::string_view::npos) return std::nullopt;
        size_t end = run;
        while (end < d.size() && d[end] == '#') ++end;
        if (end - run == kTrailerRun && end < d.size()) {
            i = end;
            break;
        }
        // The whole run is skipped, so the tail of a run of eleven is never mistaken for a run of
        // ten.
        i = end;
        if (i >= d.size()) return std::nullopt;
    }
    std::string text;
    while (i < d.size()) {
        if (d[i] != '#') {
            text += d[i++];
            continue;
        }
        size_t end = i;
        while (end < d.size() && d[end] == '#') ++end;
        if (end - i >= kTrailerRun && end < d.size()) {
            // The closing run is used up here; the next comment needs an opening run of its own.
            from = end;
            return text;
        }
        text.append(d.substr(i, end - i)); // a shorter run belongs to the text
        i = end;
    }
    return std::nullopt; // no closing run
}

uint64_t ticks_now() {
    using namespace std::chrono;
    // Sixty ticks a second from a clock that never runs backwards; only differences between two
    // calls mean anything.
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) * 60 / 1000;
}

} // namespace

// The preferences are read at each call, so a changed setting applies from the next import.
RecoveryOptions CLoadQNEPS::Options() {
    RecoveryOptions o;
    const ImportExportOption& p = CPref::GetDefault()->options;
    o.compactQnf = p.useCompactQnf != 0;
    o.mathMLOverMTEF = p.mathTypePreferMathML != 0;
    o.ignoreRemoteDtd = p.mathMLIgnoreRemoteDtd != 0;
    return o;
}

st_import_param CLoadQNEPS::ImportParams(const RecoveryOptions& o) {
    st_import_param p;
    p.bCompact = o.compactQnf ? 1 : 0;
    p.iPlatform = 1;
    p.iVersion = 933;
    p.iMathIndex = 1;
    p.bLocalDTD = o.ignoreRemoteDtd ? 1 : 0;
    // This can create the DTD file on disk, and is empty when the file cannot be provided.
    p.szDTDPath = GetMathMLDTDPath();
    return p;
}

// ---- EPS and PDF ----

std::optional<std::string> CLoadQNEPS::getQNDataFromQNEPS(std::string_view text) {
    Lines lines(text);
    std::string_view line;
    bool inBlock = false;
    std::string data;
    while (lines.next(line)) {
        if (!inBlock) {
            // Only the start of the line is compared, so anything after the keyword is allowed.
            // The marker line itself adds no data.
            inBlock = starts(line, kBlockBegin);
            continue;
        }
        // The text is returned still encoded. Only this end marker completes a block: if the data
        // stops before it, what was collected is dropped.
        if (starts(line, kBlockEnd)) return data;
        size_t k = 0;
        while (k < line.size() && (line[k] == ' ' || line[k] == '%')) ++k;
        // Only leading blanks and percent signs are comment dressing; a later "%" stays, so "%
        // ab%c" adds "ab%c".
        data.append(line.substr(k));
    }
    return std::nullopt;
}

std::optional<std::string_view> CLoadQNEPS::dosEpsSection(std::string_view data) {
    // Data without the binary signature has no header to skip and is returned whole.
    if (!starts(data, kDosEpsSignature)) return data;
    if (data.size() < kDosEpsHeaderBytes) return std::nullopt;
    const uint64_t offset = le32(data, 4), length = le32(data, 8);
    // The length is compared with what is left after the offset, so nothing can wrap around: in
    // 1000 bytes, offset 30 accepts a length up to 970. The first two checks must precede the
    // subtraction.
    if (offset < kDosEpsHeaderBytes || offset > data.size() || length > data.size() - offset) return std::nullopt;
    return data.substr(size_t(offset), size_t(length));
}

std::optional<std::string> CLoadQNEPS::loadEPS(const fs::path& file) {
    std::string out;
    // A PDF (any name that opens as one) is read whole (capped); an EPS only
    // from its PostScript section's start.
    if (CFileInspector::isPDF(file)) {
        if (!QNFile::ReadWhole(file, out, kMaxDocumentFileBytes, nullptr)) return std::nullopt;
    } else {
        std::string head;
        // Reads just enough to tell a binary header from plain PostScript, which is then read
        // again from offset 0.
        if (!QNFile::ReadRange(file, 0, kDosEpsHeaderBytes, head)) return std::nullopt;
        uint64_t offset = 0, limit = kMaxEpsReadBytes;
        if (starts(head, kDosEpsSignature)) {
            if (head.size() < kDosEpsHeaderBytes) return std::nullopt;
            std::error_code ec;
            const uint64_t size = fs::file_size(file, ec);
            offset = le32(head, 4);
            const uint64_t length = le32(head, 8);
            if (ec || offset < kDosEpsHeaderBytes || offset > size || length > size - offset) return std::nullopt;
            // A section longer than the cap is cut to it, not refused.
            limit = std::min<uint64_t>(length, kMaxEpsReadBytes);
        }
        if (!QNFile::ReadRange(file, offset, size_t(limit), out)) return std::nullopt;
    }
    if (out.size() < kMinEpsBytes) return std::nullopt;
    return out;
}

std::optional<std::string> CLoadQNEPS::load(std::string_view data) {
    // A block that is too short or does not decode does not end the search; the MathType forms are
    // tried next.
    if (auto block = getQNDataFromQNEPS(data); block && block->size() >= kMinBlockChars)
        if (auto qnf = qn::exporter::decode_qnf_data(*block)) return qnf;
    const RecoveryOptions o = Options();
    // These are lambdas so that the second form is read only when the preferred one gives nothing.
    // That matters because a failed MathML import alerts the user.
    auto mathml = [&]() -> std::optional<std::string> {
        auto found = getMathTypeDataFromQNEPS(data);
        if (!found) return std::nullopt;
        return ReadMathTypeMathMLToHandle(AddSpacetoMathTypeMathML(*found));
    };
    auto mtef = [&]() { return loadMathTypePICT(data); };
    if (o.mathMLOverMTEF) {
        if (auto r = mathml()) return r;
        return mtef();
    }
    if (auto r = mtef()) return r;
    return mathml();
}

std::optional<std::string> CLoadQNEPS::load(const fs::path& file) {
    auto data = loadEPS(file);
    if (!data) return std::nullopt;
    return load(std::string_view(*data));
}

// ---- MathType ----

std::optional<std::string> CLoadQNEPS::getMathTypeDataFromQNEPS(std::string_view text) {
    Lines lines(text);
    std::string_view line;
    bool in = false;
    std::string out;
    while (lines.next(line)) {
        if (!in) {
            in = starts(line, kMathTypeMathML);
            continue;
        }
        // A line starting with "/" ends the MathML, and so does the end of the text, unlike the
        // program's own block, which needs its end marker.
        if (!line.empty() && line[0] == '/') break;
        // Drops the first character of each line, the comment sign in front of the data.
        if (!line.empty()) out.append(line.substr(1));
    }
    if (!in) return std::nullopt;
    return out;
}

// Puts back spaces missing between an element name and its first attribute. The "math display"
// entry matters most, because ReadMathTypeMathMLToHandle searches for "<math display"; its
// replacement also ends in a space to part it from a following attribute.
std::string CLoadQNEPS::AddSpacetoMathTypeMathML(std::string_view text) {
    static const std::pair<std::string_view, std::string_view> kFixes[] = {
        {"<?xmlversion", "<?xml version"},
        {"mathdisplay='block'", "math display='block' "},
        {"annotationencoding", "annotation encoding"},
        {"mtablecolumnalign", "mtable columnalign"},
        {"mstyledisplaystyle", "mstyle displaystyle"},
        {"mfracbevelled", "mfrac bevelled"},
        {"mostretchy", "mo stretchy"},
        {"mtdcolumnalign", "mtd columnalign"},
        {"mtrcolumnalign", "mtr columnalign"},
        {"mtablegroupalign", "mtable groupalign"},
        {"mtablecolumnlines", "mtable columnlines"},
        {"mtablerowlines", "mtable rowlines"},
        {"mstylescriptlevel", "mstyle scriptlevel"},
        {"moveraccent", "mover accent"},
        {"munderaccent", "munder accent"},
        {"mspacedepth", "mspace depth"},
        {"mstylefontsize", "mstyle fontsize"},
        {"mpaddedwidth", "mpadded width"},
        {"mimathvariant", "mi mathvariant"},
    };
    std::string out(text);
    for (const auto& [from, to] : kFixes)
        if (size_t at = out.find(from); at != std::string::npos) out.replace(at, from.size(), to);
    return out;
}

std::optional<std::string> CLoadQNEPS::ReadMathTypeMathMLToHandle(std::string_view data) {
    size_t start = data.find("<math display");
    if (start == std::string_view::npos) return std::nullopt;
    const size_t close = data.find("</math>", start);
    if (close == std::string_view::npos) return std::nullopt;
    // Keeps everything from the opening tag through the 7 characters of "</math>", without zero
    // and FF bytes. Picture data arrives here raw, so such bytes may lie between the characters.
    std::string mathml;
    for (char c : data.substr(start, close + 7 - start))
        if (c != '\0' && c != '\xFF') mathml += c;
    const uint64_t began = ticks_now();
    std::string out;
    if (ImportFromMathML(mathml, out, ImportParams(Options())) && !out.empty()) return out;
    // Reached only after a failed import, so a slow one that succeeds says nothing. Data without a
    // math element has already returned without an alert.
    if (ticks_now() - began > kSlowImportTicks) NoteAlertToUser(kImportList, kMsgSlowMathML);
    NoteAlertToUser(kImportList, kMsgMathMLFailed);
    return std::nullopt;
}

std::optional<std::string> CLoadQNEPS::loadMathTypePICT(std::string_view data) {
    std::string out;
    if (ImportFromMathType(reinterpret_cast<const uint8_t*>(data.data()), data.size(), out, ImportParams(Options())) &&
        !out.empty())
        return out;
    return std::nullopt;
}

// ---- pictures ----

int CLoadQNEPS::getPICTClipVersion(std::string_view data) {
    // The last kPictScanTail bytes are never searched for markers, and data no longer than that
    // has no version.
    if (data.size() <= kPictScanTail) return kClipNone;
    const std::string_view scan = data.substr(0, data.size() - kPictScanTail);
    // Own comments first, in the order they appear.
    for (size_t at = scan.find("QNCL3"); at != std::string_view::npos; at = scan.find("QNCL3", at + 1)) {
        // Near the end of the scanned part this is shorter than a marker and matches neither.
        const std::string_view s = scan.substr(at, kClip35Marker.size());
        if (s == kClip35Marker) return kClip35;
        if (s == kClip30Marker) return kClip30;
    }
    struct Mark {
        std::string_view text;
        int version;
    };
    static const Mark kMarks[] = {{"QuillnoteQNF", kClipMarkers},
                                  {"QuillnotQNF", kClipMarkers},
                                  {"tEXtQuillnote", kClipMarkers},
                                  {"DSMT5", kClipMathType5},
                                  {"DSMT6", kClipMathType6}};
    size_t first = std::string_view::npos;
    int version = kClipNone;
    // The mark nearest the start wins, whatever its place in the table: "DSMT6" at 400 beats
    // "DSMT5" at 900. A mark not found gives npos, which is never below `first`.
    for (const Mark& m : kMarks)
        if (size_t at = scan.find(m.text); at < first) {
            first = at;
            version = m.version;
        }
    if (version != kClipNone) return version;
    // The four-byte signature is the last resort, consulted only when no textual mark was found.
    return scan.find(kMathType3Signature) != std::string_view::npos ? kClipMathType3 : kClipNone;
}

std::optional<std::string> CLoadQNEPS::ReadClip35ToHandle(std::string_view data) {
    size_t from = 0;
    auto first = next_comment_text(data, from);
    if (!first) return std::nullopt;
    if (auto qnf = qn::exporter::decode_qnf_data(*first)) return qnf;
    // A text too long for one picture comment is spread over several
    // comments in a row: join them.
    std::string joined = *first;
    // Decoding is tried again after each added comment and stops at the first success, so later
    // comments in the picture are not mixed in. The size limit is checked before joining.
    while (auto more = next_comment_text(data, from)) {
        if (joined.size() + more->size() > qn::exporter::kMaxWebData) return std::nullopt;
        joined += *more;
        if (auto qnf = qn::exporter::decode_qnf_data(joined)) return qnf;
    }
    return std::nullopt;
}

// Here the comments hold the text itself: all of them are joined and nothing is decoded. The
// result is empty of value only when no comment was found.
std::optional<std::string> CLoadQNEPS::ReadClip30ToHandle(std::string_view data) {
    size_t from = 0;
    std::optional<std::string> joined;
    while (auto text = next_comment_text(data, from)) {
        if (!joined) joined.emplace();
        joined->append(*text);
    }
    return joined;
}

std::optional<std::string> CLoadQNEPS::ReadQNF6bitToHandle(std::string_view data) {
    return qn::exporter::qnf_from_picture_bytes(data);
}

std::optional<std::string> CLoadQNEPS::ConvertPICTClipToQNFM(std::string_view data) {
    switch (getPICTClipVersion(data)) {
    case kClip30: return ReadClip30ToHandle(data);
    case kClip35: return ReadClip35ToHandle(data);
    case kClipMarkers: return ReadQNF6bitToHandle(data);
    case kClipMathType5: return loadMathTypePICT(data);
    case kClipMathType6:
        // Only this version can carry both forms, so only here does the preference set the order.
        // The picture's bytes go to the MathML reader without the space repair used for EPS.
        if (Options().mathMLOverMTEF) {
            if (auto r = ReadMathTypeMathMLToHandle(data)) return r;
            return loadMathTypePICT(data);
        }
        if (auto r = loadMathTypePICT(data)) return r;
        return ReadMathTypeMathMLToHandle(data);
    case kClipMathType3: NoteAlertToUser(kGeneralList, kMsgMathType3); return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<std::string> CLoadQNEPS::ConvertPICTFileToQNFM(const fs::path& file, int* version) {
    // Set before reading, so the caller gets a defined version even when the file cannot be read.
    // Later it is reported even if the conversion fails.
    if (version) *version = kClipNone;
    std::string data;
    if (!QNFile::ReadWhole(file, data, kMaxDocumentFileBytes, nullptr)) return std::nullopt;
    if (version) *version = getPICTClipVersion(data);
    return ConvertPICTClipToQNFM(data);
}

// ---- metafiles ----

std::optional<std::string> CLoadQNEPS::loadWMF(std::string_view data) {
    // The block is laid out as the marker, a four-byte length with the low byte first, then the
    // compressed data; the head is 9 + 4 = 13 bytes.
    constexpr size_t kHead = kWmfMarker.size() + 4;
    for (size_t at = data.find(kWmfMarker); at != std::string_view::npos; at = data.find(kWmfMarker, at + 1)) {
        // Later markers would have even less room behind them, so the search ends. A length that
        // is too large rules out only this marker, as the name may also occur as ordinary text.
        if (data.size() - at < kHead) break;
        const uint64_t length = le32(data, at + kWmfMarker.size());
        if (length > data.size() - at - kHead) continue;
        if (auto qnf = unzip_text(data.substr(at + kHead, size_t(length)))) return qnf;
    }
    return loadMathTypePICT(data);
}

std::optional<std::string> CLoadQNEPS::loadWMF(const fs::path& file) {
    std::string data;
    if (!QNFile::ReadWhole(file, data, kMaxDocumentFileBytes, nullptr)) return std::nullopt;
    return loadWMF(std::string_view(data));
}

// ---- DTD ----

std::string CLoadQNEPS::GetMathMLDTDPath() {
    const fs::path path = UserDataPath("MATHML.DTD");
    if (path.empty()) return {};
    std::error_code ec;
    // An existing file is kept as it is. If the check itself fails, it counts as missing and the
    // file is written.
    if (!fs::exists(path, ec)) {
        static constexpr std::string_view kDtd =
            "<!-- MathML document type for Quillnote Deskmate imports.\n"
            "     Entity names are resolved by the program's own table; nothing is loaded from\n"
            "     a document's DOCTYPE or from the network. -->\n";
        if (QNFile::WriteWhole(path, kDtd, FinderInfo{qn_fourcc("TEXT"), qn_fourcc("????")}) != 0) return {};
    }
    return path.string();
}

void CLoadQNEPS::InstallPasteServices() {
    auto& s = qn_actions::pasteServices();
    // The type code is ignored: the bytes alone decide how the picture is read. `qnf` is left
    // alone on failure.
    s.pictureToQNF = [](FourCharCode, std::string_view data, std::string& qnf) {
        auto r = ConvertPICTClipToQNFM(data);
        if (!r) return false;
        qnf = std::move(*r);
        return true;
    };
    // Unlike the picture service, this hands back the block still encoded, and refuses one below
    // the minimum length.
    s.embeddedQNF = [](std::string_view data, std::string& sixBit) {
        auto r = getQNDataFromQNEPS(data);
        if (!r || r->size() < kMinBlockChars) return false;
        sixBit = std::move(*r);
        return true;
    };
    s.mathmlDTDPath = [] { return GetMathMLDTDPath(); };
}
