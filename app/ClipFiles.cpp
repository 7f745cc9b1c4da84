#include "app/ClipFiles.h"

#include "app/SafeFileNames.h"
#include "foundation/CompressedBlock.h"
#include "foundation/Memory.h"
#include "foundation/SixBitText.h"
#include "platform/resources/ResourceFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRun = 10;          // '#' characters that mark a piece's edge
constexpr std::size_t kMarkerLead = 6;    // "QNCL35" before the run
constexpr std::size_t kMaxShortName = kClipNameField - 1;
constexpr std::size_t kMaxFileNameBytes = 200; // well inside the file system's 255
constexpr const char* kMarker30 = "QNCL30##########";
constexpr const char* kMarker35 = "QNCL35##########";

void putLE16(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8);
}

void putLE32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

std::uint32_t getLE32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | std::uint8_t(s[at + std::size_t(i)]);
    return v;
}

// The first `max` bytes of a UTF-8 text, not cutting a character in two.
std::string cutUtf8(const std::string& s, std::size_t max) {
    if (s.size() <= max) return s;
    std::size_t n = max;
    while (n > 0 && (std::uint8_t(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

std::optional<std::string> readLimited(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size > kMaxClipFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(std::size_t(size), '\0');
    in.read(bytes.data(), std::streamsize(size));
    if (std::size_t(in.gcount()) != size) return std::nullopt;
    // A file that grew meanwhile is not read past the limit either.
    if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    return bytes;
}

} // namespace

std::string DecodeClipText35(const std::string& six) {
    if (six.empty() || six.size() > kMaxClipFileBytes) return {};
    std::string text(six);
    std::vector<unsigned char> bytes(3 * (text.size() / 4) + 3);
    const int n = make8BitData(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), int(text.size()));
    if (n <= 0) return {};
    Handle h = unzip(reinterpret_cast<char*>(bytes.data()), unsigned(n));
    if (!h) return {};
    const long size = GetHandleSize(h);
    std::string out(*h, std::size_t(std::max(0L, size)));
    DisposeHandle(h);
    // The expander adds zero bytes; the text ends at the first one.
    out.resize(std::strlen(out.c_str()));
    return out;
}

std::string MakeClipFile(const qn_editor::Macro& macro, std::int16_t position) {
    std::string out(kClipHeaderBytes, '\0');
    const std::string shortName = cutUtf8(macro.name, kMaxShortName);
    if (macro.name.size() > kMaxShortName) {
        const std::string full = macro.name.substr(0, 255);
        out[0] = char(full.size());
        std::memcpy(out.data() + 1, full.data(), full.size());
    }
    putLE16(out, kClipPositionAt, std::uint16_t(position));
    std::memcpy(out.data() + kClipNameAt, shortName.data(), shortName.size());
    putLE32(out, kClipHotKeyAt, macro.key.modifiers);
    out[kClipHotKeyAt + 4] = char(macro.key.keyCode);
    out[kClipHotKeyAt + 5] = char(macro.key.charCode);
    out += macro.picture;
    return out;
}

ClipVersion ClipVersionOf(const std::string& picture) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        run = picture[i] == '#' ? run + 1 : 0;
        if (run != kRun) continue;
        const std::size_t start = i + 1 - kRun;
        if (start < kMarkerLead) return ClipVersion::None; // no room for the marker's lead
        const std::string marker = picture.substr(start - kMarkerLead, kMarkerLead + kRun);
        if (marker == kMarker30) return ClipVersion::V30;
        if (marker == kMarker35) return ClipVersion::V35;
        return ClipVersion::None;
    }
    return ClipVersion::None;
}

std::string ExtractClipText(const std::string& picture, bool allPieces) {
    std::string out;
    bool inside = false;
    std::size_t run = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        const bool last = i + 1 == picture.size();
        if (c == '#') {
            ++run;
            // A run of exactly ten ends here when the next byte is no '#'.
            const bool endsTen = run == kRun && (last || picture[i + 1] != '#');
            if (!inside) {
                if (endsTen) {
                    inside = true;
                    run = 0;
                }
                continue;
            }
            if (endsTen) {
                if (!allPieces) return out;
                inside = false;
                run = 0;
                continue;
            }
            if (last) out.append(run, '#');
            continue;
        }
        if (inside) {
            out.append(run, '#');
            out += c;
        }
        run = 0;
    }
    return out;
}

std::optional<ClipFile> ReadClipFile(const std::string& bytes) {
    if (bytes.size() <= kClipHeaderBytes || bytes.size() > kMaxClipFileBytes) return std::nullopt;
    ClipFile clip;
    const std::string picture = bytes.substr(kClipHeaderBytes);
    clip.version = ClipVersionOf(picture);
    if (clip.version == ClipVersion::None) return std::nullopt;
    clip.position = std::int16_t(std::uint8_t(bytes[kClipPositionAt]) | std::uint8_t(bytes[kClipPositionAt + 1]) << 8);
    // The name field may lack its zero byte: never read past the field.
    const char* field = bytes.data() + kClipNameAt;
    const std::size_t shortLen = std::find(field, field + kClipNameField, '\0') - field;
    clip.macro.name.assign(field, shortLen);
    // A longer name kept in the header's first bytes, when it begins with the field's name.
    const std::size_t fullLen = std::uint8_t(bytes[0]);
    if (fullLen > shortLen && fullLen > kMaxShortName) {
        std::string full(bytes.data() + 1, fullLen);
        if (full.find('\0') == std::string::npos && full.compare(0, shortLen, clip.macro.name) == 0)
            clip.macro.name = full;
    }
    clip.macro.key.modifiers = getLE32(bytes, kClipHotKeyAt);
    clip.macro.key.keyCode = std::uint8_t(bytes[kClipHotKeyAt + 4]);
    clip.macro.key.charCode = std::uint8_t(bytes[kClipHotKeyAt + 5]);
    clip.macro.picture = picture;
    if (clip.version == ClipVersion::V35)
        clip.macro.qnf = DecodeClipText35(ExtractClipText(picture, false));
    else
        clip.macro.qnf = ExtractClipText(picture, true);
    return clip;
}

std::string ClipFileName(const std::string& name, std::size_t position) {
    std::optional<std::string> encoded = FileNameForDisplayName(name);
    if (!encoded) return "Macro " + std::to_string(position + 1);
    std::string f = *encoded;
    if (f.size() > kMaxFileNameBytes) {
        std::size_t n = kMaxFileNameBytes;
        // Neither a '%XX' nor a UTF-8 character is cut in two.
        while (n > 0 && ((std::uint8_t(f[n]) & 0xC0) == 0x80)) --n;
        if (n >= 1 && f[n - 1] == '%') n -= 1;
        else if (n >= 2 && f[n - 2] == '%') n -= 2;
        f = f.substr(0, n) + "~" + std::to_string(position + 1);
    }
    return f;
}

bool LoadClipFolder(const fs::path& folder, qn_editor::MacroList& list, ClipFolderState& state) {
    std::error_code ec;
    if (folder.empty()) return false;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    std::vector<fs::path> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Only plain files: a link could lead out of the folder.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        // Clip file names never begin with '.': such a file is a half-written
        // temporary file or someone else's.
        const std::string n = it->path().filename().string();
        if (n.empty() || n[0] == '.') continue;
        names.push_back(it->path());
    }
    if (ec) return false;
    std::sort(names.begin(), names.end());
    if (names.size() > kMaxClipFiles) {
        state.skipped.insert(state.skipped.end(), names.begin() + long(kMaxClipFiles), names.end());
        names.resize(kMaxClipFiles);
    }
    struct Found {
        fs::path path;
        ClipFile clip;
    };
    std::vector<Found> found;
    for (const fs::path& p : names) {
        std::optional<std::string> bytes = readLimited(p);
        std::optional<ClipFile> clip = bytes ? ReadClipFile(*bytes) : std::nullopt;
        if (!clip) {
            state.skipped.push_back(p);
            continue;
        }
        found.push_back({p, std::move(*clip)});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.clip.position < b.clip.position; });
    for (Found& f : found) {
        // Every macro is kept: a name another macro has gets a number.
        std::string name = f.clip.macro.name.empty() ? "Macro" : f.clip.macro.name;
        if (list.GetSameNameIndex(name) >= 0) {
            const std::string base = name.substr(0, 240);
            for (int k = 2; list.GetSameNameIndex(name) >= 0; ++k) name = base + "-" + std::to_string(k);
        }
        f.clip.macro.name = name;
        list.Append(std::move(f.clip.macro));
        state.ownFiles.insert(f.path);
    }
    return true;
}

bool SaveClipFolder(const fs::path& folder, const qn_editor::MacroList& list, ClipFolderState& state) {
    std::error_code ec;
    if (folder.empty()) return false;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    std::set<fs::path> written;
    std::set<std::string> usedNames;
    bool allWritten = true;
    for (unsigned i = 0; i < list.Count(); ++i) {
        const qn_editor::Macro& m = list.At(i);
        const std::string base = ClipFileName(m.name, i);
        std::string name = base;
        // A name used in this round, or a file that is not ours, gets a number.
        for (int k = 2;; ++k) {
            const fs::path p = folder / name;
            const bool foreign = fs::exists(fs::symlink_status(p, ec)) && !state.ownFiles.count(p);
            if (!usedNames.count(name) && !foreign) break;
            name = base + " (" + std::to_string(k) + ")";
        }
        usedNames.insert(name);
        const fs::path target = folder / name;
        const std::string bytes = MakeClipFile(m, std::int16_t(std::min<unsigned>(i, 0x7FFF)));
        if (qn::res::writeFileAtomically(target, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) !=
            qn::res::noErr) {
            allWritten = false;
            continue;
        }
        written.insert(target);
    }
    if (allWritten) {
        // Only now do the files of macros that are gone leave the folder.
        for (const fs::path& p : state.ownFiles)
            if (!written.count(p) && p.parent_path() == folder) fs::remove(p, ec);
        state.ownFiles = written;
    } else {
        state.ownFiles.insert(written.begin(), written.end());
    }
    return allWritten;
}
