#include "app/AutoRecovery.h"

#include "app/RecoveryFileLock.h"

#include "foundation/Alerts.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "model/CEqn.h"
#include "platform/files/SafeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxTrashNameTries = 1000;
// The parts of a recovery file's name: "MMDD-HHMM-" and up to three digits.
constexpr std::size_t kRecoveryStampDigits = 4;
constexpr std::size_t kMaxRecoveryTickDigits = 3;
constexpr std::string_view kRecoveryExtension = ".qnf";

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A path as a freedesktop trash info file writes it: percent-encoded bytes.
std::string encodePath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out += char(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Creates the info file of a trash name exclusively; false when the name is taken.
bool reserveInfo(const fs::path& info, const std::string& text) {
    int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(info.c_str());
    return ok;
}

// The save date a recovery file's information block carries ("" when none).
std::string savedDate(const fs::path& file) {
    std::string text; // the information and settings blocks come first
    qn::files::ReadRegularFilePrefix(file, 64 * 1024, text);
    auto scratch = std::make_unique<CEqn>();
    if (scratch->eq_load_header_only(std::string_view(text)) && scratch->m_Loaded) return scratch->m_Loaded->savedDate;
    return {};
}

// A document that came back: its name, when its work was last kept, and,
// for a damaged file, what was lost and where the file is now.
struct RecoveredNote {
    std::string name, date, lost;
    bool partial;
};

// The most recovered documents one note names; the rest are counted.
constexpr std::size_t kMaxNamedRecovered = 10;

// Tells the user, in one note however many came back, which documents came
// back and when their work was last kept, and, for damaged files, what was
// lost and where the file is now.  Documents that lost something are named
// first, so that what they lost is never among the ones only counted; the
// others follow by name.
void tellRecovered(std::vector<RecoveredNote> back) {
    if (back.empty()) return;
    qn::AlertRequest r;
    r.kind = qn::AlertKind::Note;
    r.alertID = kRecoveredAlert;
    if (back.size() == 1) {
        const RecoveredNote& d = back.front();
        const std::string macName = qn::utf8ToMacRoman(d.name);
        r.params[0] = qn::fillStringListFormat(
            qn::stringListText(201, d.partial ? kMsgRecoveredPart : kMsgRecoveredDocument), {macName});
        if (!d.date.empty())
            r.params[0] += " " + qn::fillStringListFormat(qn::stringListText(201, kMsgRecoveredWhen), {d.date});
        if (!d.lost.empty()) r.params[0] += "\n\n" + qn::utf8ToMacRoman(d.lost);
        r.params[1] = macName;
        r.params[2] = d.date;
        qn::alertService().showAlert(r);
        return;
    }
    std::stable_sort(back.begin(), back.end(), [](const RecoveredNote& a, const RecoveredNote& b) {
        return std::make_pair(a.lost.empty(), std::string_view(a.name)) <
               std::make_pair(b.lost.empty(), std::string_view(b.name));
    });
    r.params[0] =
        qn::fillStringListFormat(qn::stringListText(201, kMsgRecoveredSeveral), {std::to_string(back.size())});
    for (std::size_t i = 0; i < back.size() && i < kMaxNamedRecovered; ++i) {
        const RecoveredNote& d = back[i];
        // A blank line under the count, one document a line.
        r.params[0] +=
            (i == 0 ? "\n\n" : "\n") +
            qn::fillStringListFormat(qn::stringListText(201, d.partial ? kMsgRecoveredOnePart : kMsgRecoveredOne),
                                     {qn::utf8ToMacRoman(d.name)});
        if (!d.date.empty())
            r.params[0] += " " + qn::fillStringListFormat(qn::stringListText(201, kMsgRecoveredWhen), {d.date});
        if (!d.lost.empty()) r.params[0] += " " + qn::utf8ToMacRoman(d.lost);
    }
    if (back.size() > kMaxNamedRecovered)
        r.params[0] += "\n" + qn::fillStringListFormat(qn::stringListText(201, kMsgRecoveredMore),
                                                       {std::to_string(back.size() - kMaxNamedRecovered)});
    qn::alertService().showAlert(r);
}

// Where a recovery file that was not read whole is now.
std::string whereNow(bool keptByDocument, bool trashed) {
    if (keptByDocument)
        return " The damaged file stays in the AutoRecovery folder until the document is saved or closed.";
    if (trashed) return " The damaged file is in the Trash.";
    return " The damaged file stays in the AutoRecovery folder.";
}

// A recovery file of which nothing could be read, and where it is now.
struct UnreadableFile {
    fs::path file;
    bool trashed;
};

// The most unreadable files one alert names; the rest are counted.
constexpr std::size_t kMaxNamedUnreadable = 10;

// Tells the user, in one alert, which recovery files could not be read at
// all (nothing of them came back) and where they are now.
void tellUnreadable(const std::vector<UnreadableFile>& files) {
    if (files.empty()) return;
    std::string text;
    if (files.size() == 1) {
        text = "The Auto Recovery file \"" + files[0].file.filename().string() +
               "\" could not be read: nothing of it came back.";
        text += files[0].trashed ? " It is in the Trash." : " It stays in the AutoRecovery folder.";
    } else {
        text = std::to_string(files.size()) + " Auto Recovery files could not be read: nothing of them came back (";
        for (std::size_t i = 0; i < files.size() && i < kMaxNamedUnreadable; ++i)
            text += (i ? ", \"" : "\"") + files[i].file.filename().string() + "\"";
        if (files.size() > kMaxNamedUnreadable)
            text += " and " + std::to_string(files.size() - kMaxNamedUnreadable) + " more";
        text += ").";
        const auto trashed = std::count_if(files.begin(), files.end(), [](const UnreadableFile& f) { return f.trashed; });
        if (trashed == static_cast<std::ptrdiff_t>(files.size()))
            text += " They are in the Trash.";
        else if (trashed == 0)
            text += " They stay in the AutoRecovery folder.";
        else
            text += " " + std::to_string(trashed) + " of them are in the Trash, the others stay in the AutoRecovery folder.";
    }
    qn::AlertRequest r;
    r.kind = qn::AlertKind::Caution;
    r.alertID = qn::kNoteAlertID;
    r.params[0] = qn::utf8ToMacRoman(text);
    qn::alertService().showAlert(r);
}

} // namespace

bool IsAutoRecoveryFileName(const std::string& name) {
    const std::string_view n(name);
    const std::size_t stamp = 2 * (kRecoveryStampDigits + 1);
    if (n.size() <= stamp + kRecoveryExtension.size() ||
        n.size() > stamp + kMaxRecoveryTickDigits + kRecoveryExtension.size() ||
        n.substr(n.size() - kRecoveryExtension.size()) != kRecoveryExtension)
        return false;
    return allDigits(n.substr(0, kRecoveryStampDigits)) && n[kRecoveryStampDigits] == '-' &&
           allDigits(n.substr(kRecoveryStampDigits + 1, kRecoveryStampDigits)) && n[stamp - 1] == '-' &&
           allDigits(n.substr(stamp, n.size() - stamp - kRecoveryExtension.size()));
}

fs::path HomeTrashFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return fs::path(data) / "Trash";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return fs::path(home) / ".local" / "share" / "Trash";
    return {};
}

bool MoveToTrash(const fs::path& file, const fs::path& trash) {
    if (trash.empty()) return false;
    std::error_code ec;
    const fs::path files = trash / "files", infos = trash / "info";
    fs::create_directories(files, ec);
    fs::create_directories(infos, ec);
    if (!fs::is_directory(files, ec) || !fs::is_directory(infos, ec)) return false;
    ::chmod(trash.c_str(), 0700);
    const fs::path absolute = fs::absolute(file, ec);
    if (ec) return false;
    char when[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string info = "[Trash Info]\nPath=" + encodePath(absolute.string()) + "\nDeletionDate=" + when + "\n";
    const std::string base = file.filename().string();
    for (int i = 0; i < kMaxTrashNameTries; ++i) {
        std::string name = base;
        if (i == 1) name += " copy";
        if (i > 1) name += " copy " + std::to_string(i);
        const fs::path infoFile = infos / (name + ".trashinfo");
        if (!reserveInfo(infoFile, info)) {
            if (errno == EEXIST) continue;
            return false;
        }
        const fs::path target = files / name;
        if (fs::exists(fs::symlink_status(target, ec))) {
            ::unlink(infoFile.c_str());
            continue;
        }
        if (::rename(file.c_str(), target.c_str()) == 0) return true;
        ::unlink(infoFile.c_str()); // the file stays where it is
        return false;
    }
    return false;
}

RecoveryReport CheckAutoRecoveryFiles(const fs::path& folder, const fs::path& trash, bool shiftHeld,
                                      const RecoveryOpener& open, std::time_t now) {
    RecoveryReport report;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return report;
    // Temporaries of a write that was cut short: not offered, removed when old.
    // The editor makes no links here: a link is not followed out of the folder.
    qn::files::RemoveStaleTemporaries(folder);
    // The editor's own recovery files only; the lock files that a crash left
    // beside files that are gone are taken and let go of (removed).  Every
    // entry is looked at, however many files of other names the folder
    // holds: each costs a look at its name, and only the editor's own names
    // are kept (up to a bound of each kind).
    std::vector<fs::path> entries, lockFiles;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (entries.size() >= kMaxRecoveryFiles && lockFiles.size() >= kMaxRecoveryFiles) break;
        const std::string name = it->path().filename().string();
        const bool own = IsAutoRecoveryFileName(name);
        const std::string locked = own ? std::string() : RecoveryFileLock::LockedName(name);
        if (!own && !IsAutoRecoveryFileName(locked)) continue;
        if ((own ? entries : lockFiles).size() >= kMaxRecoveryFiles) continue;
        std::error_code kind;
        if (it->is_symlink(kind) || !it->is_regular_file(kind)) continue;
        if (own)
            entries.push_back(it->path());
        else
            lockFiles.push_back(folder / locked);
    }
    for (const fs::path& file : lockFiles)
        if (!fs::exists(fs::symlink_status(file, ec))) RecoveryFileLock::Take(file);
    if (entries.empty() || trash.empty()) return report;

    // Said together once all are looked at: one note for the documents that
    // came back and one alert for the files of which nothing could be read,
    // however many.
    std::vector<RecoveredNote> recovered;
    std::vector<UnreadableFile> unreadable;
    for (const fs::path& file : entries) {
        // A file that an editor running now keeps (this one too) is its
        // live work, not a crash's: left alone.  A lock that cannot be made
        // at all (a folder that cannot be written) tells nothing; the file
        // is looked at.
        int lockError = 0;
        const bool keptHere = RecoveryFileLock::HeldHere(file);
        const std::shared_ptr<RecoveryFileLock> lock = keptHere ? nullptr : RecoveryFileLock::Take(file, &lockError);
        if (keptHere || (!lock && lockError == EWOULDBLOCK)) {
            ++report.inUse;
            continue;
        }
        // Handled meanwhile by another start.
        if (!fs::exists(fs::symlink_status(file, ec))) continue;
        const std::uintmax_t size = fs::file_size(file, ec);
        if (ec || size < kMinRecoveryFileBytes) {
            // Unusable: deleted unless it may still be being written.
            struct stat st {};
            const bool young =
                ::stat(file.c_str(), &st) == 0 && st.st_mtime <= now && now - st.st_mtime < kRecoveryGraceSeconds;
            if (young) {
                ++report.kept;
            } else {
                fs::remove(file, ec);
                ++(ec ? report.kept : report.deleted);
            }
            continue;
        }
        if (shiftHeld || !open) {
            ++(MoveToTrash(file, trash) ? report.trashed : report.kept);
            continue;
        }
        // The reopened document names itself and keeps its work in a
        // recovery file of its own before this one goes to the Trash.
        std::optional<RecoveredDocument> back;
        try {
            back = open(file);
        } catch (...) {
            back.reset();
        }
        const std::string date = back ? savedDate(file) : std::string();
        if (back && back->keepsFile) {
            ++report.opened;
            ++report.kept;
            recovered.push_back(
                {back->name, date, back->lost.empty() ? "" : back->lost + whereNow(true, false), back->partial});
            continue;
        }
        const bool trashed = MoveToTrash(file, trash);
        ++(trashed ? report.trashed : report.kept);
        if (back) {
            ++report.opened;
            recovered.push_back(
                {back->name, date, back->lost.empty() ? "" : back->lost + whereNow(false, trashed), back->partial});
        } else {
            unreadable.push_back({file, trashed});
        }
    }
    tellRecovered(std::move(recovered));
    tellUnreadable(unreadable);
    return report;
}
