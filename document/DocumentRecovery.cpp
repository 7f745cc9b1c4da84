// Auto-recovery: while it is on, every document keeps a recovery file in the
// "AutoRecovery" folder of the user data folder with its equation's QNF
// text, rewritten after changes and after its window moved; the file goes
// away with the document, so a file that survives tells of a run that ended
// without closing it.
//
// A recovery file exists only with the text in it: it is made by its first
// write, under a name no other file has, and a write that fails leaves
// nothing behind (a new file is removed again, an old one keeps what it
// held).  A folder that cannot be written is said once per document; the
// document goes on without a recovery file and tries again now and then,
// silently.  While a document keeps its recovery file it holds the file's
// lock (RecoveryFileLock, taken before the file is made), so that another
// editor running on the same home leaves the file alone.
#include "app/CEqPref.h"
#include "app/RecoveryFileLock.h"
#include "app/UserDataFolder.h"
#include "document/CEqDocument.h"
#include "document/CFileInspector.h"
#include "document/DamagedQnf.h"
#include "document/DocumentClock.h"
#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "foundation/TextConvert.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "platform/framework/LPeriodical.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using namespace doc_types;

namespace {

constexpr uint32_t kTickDigitsMask = 2047;
// Names tried before giving up (each try takes the next tick count).
constexpr int kNameAttempts = 2048;
// The idle recovery save waits this long after the last one (or the last
// failed try).
constexpr uint32_t kRecoveryIntervalTicks = 500;
// The answer of a recovery file's making without a user data folder (none
// was found at start, which was said then).
constexpr int kNoUserDataFolder = -1;

// Gives the documents' recovery saves time on idle.
class RecoveryIdler final : public LPeriodical {
public:
    // Starting here makes the periodical list outlive this object at exit.
    RecoveryIdler() { StartIdling(); }
    void SpendTime(const EventRecord&) override { CEqDocument::SaveAllAutoRecoveryFiles(kRecoveryIntervalTicks); }
    std::optional<std::uint32_t> TicksUntilDue() const override {
        return CEqDocument::TicksUntilAutoRecoverySave(kRecoveryIntervalTicks);
    }
};

void startIdler() { static RecoveryIdler idler; }

// Writes every byte; 0 or an errno value (a write cut short by the disk or
// by the file-size limit is a full disk).
int writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno == EFBIG || errno == EDQUOT ? ENOSPC : errno;
        if (n == 0) return ENOSPC;
        done += size_t(n);
    }
    return 0;
}

bool sameFrame(const QNF_WINDOW& a, const QNF_WINDOW& b) {
    return a.hasFrame == b.hasFrame &&
           (!a.hasFrame || (a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right));
}

} // namespace

fs::path CEqDocument::AutoRecoveryFolder() { return UserDataPath("AutoRecovery"); }

std::string CEqDocument::MakeAutoRecoveryFileName(const std::tm& t, uint32_t ticks) {
    char name[32];
    std::string digits = std::to_string(ticks & kTickDigitsMask);
    if (digits.size() > 3) digits.resize(3);
    std::snprintf(name, sizeof name, "%02d%02d-%02d%02d-%s.qnf", t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                  digits.c_str());
    return name;
}

void CEqDocument::StartAutoRecovery() {
    startIdler();
    if (mRecoveryWanted) return;
    mRecoveryWanted = true;
    // The first recovery save waits as long after the start as later ones
    // after it.
    mLastRecoverySave = doc_clock::ticks();
}

int CEqDocument::CreateAutoRecoveryFile(std::string_view text) {
    const fs::path folder = AutoRecoveryFolder();
    if (folder.empty()) return kNoUserDataFolder;
    // The reason a folder that is not there cannot be made is the making's.
    std::error_code made, ec;
    fs::create_directories(folder, made);
    if (!fs::is_directory(folder, ec)) return made ? made.value() : ec ? ec.value() : ENOTDIR;
    const std::tm now = doc_clock::localTime();
    const uint32_t ticks = doc_clock::ticks();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path file = folder / MakeAutoRecoveryFileName(now, ticks + uint32_t(attempt));
        // The lock comes first: no other editor ever sees the file unheld.
        int lockError = 0;
        std::shared_ptr<RecoveryFileLock> lock = RecoveryFileLock::Take(file, &lockError);
        if (!lock) {
            // Another editor's name, or a link planted in its lock file's place.
            if (lockError == EWOULDBLOCK || lockError == ELOOP) continue;
            return lockError;
        }
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        int err = writeAll(fd, text);
        if (!err && ::fsync(fd) != 0) err = errno;
        if (::close(fd) != 0 && !err) err = errno;
        if (err) {
            // Nothing half made stays behind.
            ::unlink(file.c_str());
            return err;
        }
        mRecoveryFile = std::make_unique<QNFile>(file);
        mRecoveryFile->SetFileInfo(kNVQN, kQNFF);
        mRecoveryLock = std::move(lock);
        return 0;
    }
    return EEXIST;
}

void CEqDocument::SayRecoveryFailed(bool creating, int err) {
    if (mRecoveryErrorShown) return;
    mRecoveryErrorShown = true;
    // Where and why, in the system's words, and what it means for the work.
    std::string text;
    if (creating) {
        const fs::path folder = AutoRecoveryFolder();
        std::error_code ec;
        text = "Can not create the Auto Recovery file. The folder \"" + folder.string() + "\" cannot be " +
               (fs::is_directory(folder, ec) ? "written" : "made") + ": " + std::strerror(err) + ".";
        text += " Until this document is saved, its work is not protected: a crash would lose it.";
    } else {
        text = std::string("The Auto Recovery file cannot be written (") + std::strerror(err) + ").";
        text += " Until this document is saved, the changes since the file was last written are not protected: a "
                "crash would lose them.";
    }
    qn::AlertRequest r;
    r.kind = qn::AlertKind::Caution;
    r.alertID = qn::kSayAlertID;
    r.params[0] = qn::utf8ToMacRoman(text);
    // Said while the user may be typing (the first recovery save comes at an
    // idle moment between keys): the caution does not wait, and the keys
    // typed while it stands go on into the document.
    qn::alertService().showNotice(r);
}

bool CEqDocument::RecoverySaveDue() const {
    if (!mRecoveryWanted || !mEditor) return false;
    if (mEditor->m_EdFlags & ED_FLAG_RECOVERY) return true;
    // The file names its window's place: a window moved or sized since the
    // last write is written again.
    return mRecoveryFile && !sameFrame(SavedWindowFacts(), mRecoveryWindow);
}

bool CEqDocument::SaveAutoRecoveryFile() {
    if (!RecoverySaveDue()) return true;
    // The document's own title and place, also while another window is in front.
    const QNF_WINDOW window = SavedWindowFacts();
    const std::string qnf = mEditor->eq_save_all_text(&window);
    const FinderInfo info{kQNFF, kNVQN};
    int err = 0;
    bool creating = false;
    if (mRecoveryFile) {
        err = mRecoveryFile->WriteWhole(qnf, info);
        std::error_code ec;
        // The file or its folder went away: a new file takes its place.
        if (err != 0 && !fs::exists(fs::symlink_status(mRecoveryFile->GetPath(), ec))) {
            mRecoveryFile.reset();
            mRecoveryLock.reset();
        }
    }
    if (!mRecoveryFile) {
        creating = true;
        err = CreateAutoRecoveryFile(qnf);
    }
    mLastRecoverySave = doc_clock::ticks();
    if (err != 0) {
        // Said once; the change flag stays, so a later idle call tries again.
        if (err != kNoUserDataFolder) SayRecoveryFailed(creating, err);
        return false;
    }
    // Only a written file counts as the recovery save.
    mEditor->m_EdFlags &= uint8_t(~ED_FLAG_RECOVERY);
    mRecoveryWindow = window;
    return true;
}

void CEqDocument::SaveAllAutoRecoveryFiles(uint32_t minTicks) {
    const uint32_t now = doc_clock::ticks();
    // Every changed document, not only the front one: a crash loses none.
    for (CEqDocument* d : AllDocuments())
        if (now - d->mLastRecoverySave >= minTicks && d->RecoverySaveDue()) d->SaveAutoRecoveryFile();
}

std::optional<uint32_t> CEqDocument::TicksUntilAutoRecoverySave(uint32_t minTicks) {
    const uint32_t now = doc_clock::ticks();
    std::optional<uint32_t> first;
    for (const CEqDocument* d : AllDocuments()) {
        if (!d->RecoverySaveDue()) continue;
        const uint32_t since = now - d->mLastRecoverySave;
        const uint32_t due = since >= minTicks ? 0 : minTicks - since;
        if (!first || due < *first) first = due;
    }
    return first;
}

void CEqDocument::KeepAutoRecoveryFile() {
    if (!mRecoveryWanted) return;
    // Written up to the last change, then let go of: closing the document no
    // longer removes it.
    if (!SaveAutoRecoveryFile() || !mRecoveryFile) return;
    mRecoveryFile->CloseDataFork();
    mRecoveryFile.reset();
    // The next start takes it as a crash's.
    mRecoveryLock.reset();
}

void CEqDocument::AdoptRecoveryFile(const fs::path& file) {
    StartAutoRecovery();
    mRecoveryFile = std::make_unique<QNFile>(file);
    // The start-up check holds its lock: it is shared, and stays with the
    // document when the check lets go.
    mRecoveryLock = RecoveryFileLock::Take(file);
    // It holds the work already (a damaged one more than could be read):
    // it is written again only after a change.
    mRecoveryWindow = SavedWindowFacts();
    if (mEditor) mEditor->m_EdFlags &= uint8_t(~ED_FLAG_RECOVERY);
}

bool CEqDocument::ReadRecoveryText(const std::string& text, std::string& lost, bool& partial) {
    lost.clear();
    partial = false;
    RecoveryReading reading;
    if (!ReadDamagedQnf(text, reading)) return false;
    lost = RecoveryLossText(reading);
    partial = reading.CountedLoss() || reading.zerosTookContent;
    return true;
}

std::optional<RecoveredDocument> CEqDocument::MakeRecovered(LCommander* super, const fs::path& file) {
    // A recovery file holds QNF text, whatever the document was opened from.
    std::string text, lost;
    bool partial = false;
    if (!QNFile::ReadWhole(file, text, kMaxDocumentFileBytes, nullptr)) return std::nullopt;
    auto doc = std::make_unique<CEqDocument>(super, nullptr);
    doc->mOpenedAsNew = false;
    doc->UseFileColours();
    if (!doc->ReadRecoveryText(text, lost, partial)) return std::nullopt;
    CEqDocument* d = doc.release();
    d->mSelfOwned = true;
    d->ShowInWindow(WindowPlace::Recovered);
    const bool ownFile = d->BecomeRecovered();
    RecoveredDocument back(d->GetTitle());
    back.lost = lost;
    back.partial = partial;
    if (!ownFile) {
        // The file it came from stays its recovery file, so that the work
        // is not left only in the Trash.
        d->AdoptRecoveryFile(file);
        back.keepsFile = true;
    }
    return back;
}

void CEqDocument::LeaveRecovered() {
    if (!mRecovered) return;
    mRecovered = false;
    if (CEqPref::sAutoRecoveryON) return;
    // Kept only for the recovered work: with auto-recovery off it goes now.
    DeleteAutoRecoveryFile();
    mRecoveryWanted = false;
}

void CEqDocument::DeleteAutoRecoveryFile() {
    if (!mRecoveryFile) return;
    mRecoveryFile->CloseDataFork();
    std::error_code ec;
    fs::remove(mRecoveryFile->GetPath(), ec);
    mRecoveryFile.reset();
    mRecoveryLock.reset();
}
