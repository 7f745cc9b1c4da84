#include "app/ClipFiles.h"

#include "app/SafeFileNames.h"
#include "foundation/BoundedUnzip.h"
#include "foundation/CompressedBlock.h"
#include "foundation/Memory.h"
#include "foundation/QnfNesting.h"
#include "foundation/SixBitText.h"
#include "platform/files/SafeFiles.h"
#include "platform/resources/ResourceFile.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>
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
    // A regular file of the folder only: no pipe, no device, no link.
    std::string bytes;
    if (qn::files::ReadRegularFile(path, kMaxClipFileBytes, bytes, true) != qn::files::ReadStatus::Read)
        return std::nullopt;
    return bytes;
}

// FNV-1a over the bytes: tells whether a file would change.
std::uint64_t fingerprint(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

ClipFolderState::Contents contentsOf(std::string_view bytes) {
    return {bytes.size(), fingerprint(bytes), fingerprint(bytes.substr(0, kClipHeaderBytes))};
}

} // namespace

std::string DecodeClipText35(const std::string& six) {
    if (six.empty() || six.size() > kMaxClipFileBytes) return {};
    std::string text(six);
    std::vector<unsigned char> bytes(3 * (text.size() / 4) + 3);
    const int n = make8BitData(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), int(text.size()));
    if (n <= 0) return {};
    // The text may expand to a bounded multiple of its stored size only.
    const auto limit = std::min<std::uint32_t>(qn::expansionLimit(six.size()), std::uint32_t(qn::kMaxQnfBytes));
    Handle h = qn::unzipBounded(reinterpret_cast<char*>(bytes.data()), unsigned(n), limit);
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

std::string MacroPicture(const qn_editor::Macro& macro) {
    if (!macro.picture.empty() || macro.pictureFile.empty()) return macro.picture;
    std::optional<std::string> bytes = readLimited(macro.pictureFile);
    if (!bytes || bytes->size() <= kClipHeaderBytes) return {};
    std::string picture = bytes->substr(kClipHeaderBytes);
    // Only a picture that is still a clip's.
    return ClipVersionOf(picture) == ClipVersion::None ? std::string() : picture;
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
    // Temporaries of a quit that was killed while it wrote clips.
    qn::files::RemoveStaleTemporaries(folder);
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
        ClipFolderState::Contents contents;
    };
    std::vector<Found> found;
    std::uint64_t held = 0;
    for (const fs::path& p : names) {
        std::optional<std::string> bytes = held < kMaxClipFolderBytes ? readLimited(p) : std::nullopt;
        std::optional<ClipFile> clip = bytes ? ReadClipFile(*bytes) : std::nullopt;
        // What the macro keeps in memory: its text.
        const std::uint64_t weight = clip ? clip->macro.qnf.size() + clip->macro.name.size() : 0;
        if (!clip || held + weight > kMaxClipFolderBytes) {
            state.skipped.push_back(p);
            continue;
        }
        held += weight;
        // The picture stays in the file until it is needed.
        std::string().swap(clip->macro.picture);
        clip->macro.pictureFile = p.string();
        found.push_back({p, std::move(*clip), contentsOf(*bytes)});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.clip.position < b.clip.position; });
    // Every macro is kept: a name another macro has gets the next free
    // number.  One set of the names taken keeps this linear in the files.
    std::unordered_set<std::string> taken;
    std::unordered_map<std::string, int> nextNumber;
    for (unsigned i = 0; i < list.Count(); ++i) taken.insert(list.At(i).name);
    for (Found& f : found) {
        std::string name = f.clip.macro.name.empty() ? "Macro" : f.clip.macro.name;
        if (taken.count(name)) {
            const std::string base = name.substr(0, 240);
            int& k = nextNumber.try_emplace(base, 2).first->second;
            do name = base + "-" + std::to_string(k++);
            while (taken.count(name));
        }
        taken.insert(name);
        f.clip.macro.name = name;
        list.Append(std::move(f.clip.macro));
        state.ownFiles.insert(f.path);
        state.contents[f.path] = f.contents;
    }
    return true;
}

bool SaveClipFolder(const fs::path& folder, qn_editor::MacroList& list, ClipFolderState& state) {
    std::error_code ec;
    if (folder.empty()) return false;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    // The file of each macro: a name used in this round, or a file that is
    // not ours, gets a number.
    std::vector<fs::path> targets(list.Count());
    std::unordered_set<std::string> usedNames;
    for (unsigned i = 0; i < list.Count(); ++i) {
        const std::string base = ClipFileName(list.At(i).name, i);
        std::string name = base;
        for (int k = 2;; ++k) {
            const fs::path p = folder / name;
            if (!usedNames.count(name) && (state.ownFiles.count(p) || !fs::exists(fs::symlink_status(p, ec)))) break;
            name = base + " (" + std::to_string(k) + ")";
        }
        usedNames.insert(name);
        targets[i] = folder / name;
    }
    auto unchanged = [&](const fs::path& target) -> const ClipFolderState::Contents* {
        auto known = state.contents.find(target);
        struct stat st {};
        if (known == state.contents.end() || ::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            std::uint64_t(st.st_size) != known->second.size)
            return nullptr;
        return &known->second;
    };
    // What each macro's file will hold; empty when the file stays as it is.
    // Pictures still in their files are all read before any file is written
    // (two macros may take each other's file names).
    std::vector<std::string> images(list.Count());
    std::vector<bool> keep(list.Count(), false);
    bool allWritten = true;
    for (unsigned i = 0; i < list.Count(); ++i) {
        const qn_editor::Macro& m = list.At(i);
        const auto position = std::int16_t(std::min<unsigned>(i, 0x7FFF));
        const ClipFolderState::Contents* known = unchanged(targets[i]);
        if (m.picture.empty() && !m.pictureFile.empty()) {
            qn_editor::Macro header = m;
            header.pictureFile.clear();
            if (known && fs::path(m.pictureFile) == targets[i] &&
                fingerprint(MakeClipFile(header, position)) == known->header) {
                keep[i] = true;
                continue;
            }
            header.picture = MacroPicture(m);
            if (header.picture.empty()) {
                allWritten = false; // its file has gone: nothing to write it from
                continue;
            }
            images[i] = MakeClipFile(header, position);
        } else {
            images[i] = MakeClipFile(m, position);
            if (known && known->whole == fingerprint(images[i])) {
                images[i].clear();
                keep[i] = true;
            }
        }
    }
    std::set<fs::path> written;
    for (unsigned i = 0; i < list.Count(); ++i) {
        if (keep[i]) {
            written.insert(targets[i]);
            continue;
        }
        if (images[i].empty()) continue;
        const ClipFolderState::Contents contents = contentsOf(images[i]);
        qn::files::SaveOptions options;
        options.skipWhenSame = false; // the fingerprint has told already
        options.removeStale = false;  // the folder was cleaned once, at load
        if (qn::files::SaveFileSafely(targets[i], images[i], options) != 0) {
            allWritten = false;
            continue;
        }
        std::string().swap(images[i]);
        state.contents[targets[i]] = contents;
        written.insert(targets[i]);
        if (!list.At(i).pictureFile.empty()) list.SetPictureFile(i, targets[i].string());
    }
    if (allWritten) {
        // Only now do the files of macros that are gone leave the folder.
        for (const fs::path& p : state.ownFiles)
            if (!written.count(p) && p.parent_path() == folder) {
                fs::remove(p, ec);
                state.contents.erase(p);
            }
        state.ownFiles = written;
    } else {
        state.ownFiles.insert(written.begin(), written.end());
    }
    return allWritten;
}
