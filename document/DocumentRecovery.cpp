// Auto-recovery: while it is on, every document keeps a recovery file in the
// "AutoRecovery" folder of the user data folder with its equation's QNF
// text, rewritten after changes; the file goes away with the document, so a
// file that survives tells of a run that ended without closing it.
#include "app/CEqPref.h"
#include "app/UserDataFolder.h"
#include "document/CEqDocument.h"
#include "document/CFileInspector.h"
#include "document/DocumentClock.h"
#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "platform/framework/LPeriodical.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

namespace fs = std::filesystem;
using namespace doc_types;

namespace {

constexpr uint32_t kTickDigitsMask = 2047;
// Names tried before giving up (each try takes the next tick count).
constexpr int kNameAttempts = 2048;
// The idle recovery save waits this long after the last one.
constexpr uint32_t kRecoveryIntervalTicks = 500;

// Gives the documents' recovery saves time on idle.
class RecoveryIdler final : public LPeriodical {
public:
    // Starting here makes the periodical list outlive this object at exit.
    RecoveryIdler() { StartIdling(); }
    void SpendTime(const EventRecord&) override { CEqDocument::SaveAllAutoRecoveryFiles(kRecoveryIntervalTicks); }
};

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

void CEqDocument::CreateAutoRecoveryFile() {
    static RecoveryIdler idler;
    mRecoveryWanted = true;
    const fs::path folder = AutoRecoveryFolder();
    if (folder.empty()) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return;
    const std::tm now = doc_clock::localTime();
    const uint32_t ticks = doc_clock::ticks();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path file = folder / MakeAutoRecoveryFileName(now, ticks + uint32_t(attempt));
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            break;
        }
        ::close(fd);
        mRecoveryFile = std::make_unique<QNFile>(file);
        mRecoveryFile->SetFileInfo(kNVQN, kQNFF);
        mLastRecoverySave = doc_clock::ticks();
        return;
    }
    say_alert("%s", "Can not create the Auto Recovery file.");
}

bool CEqDocument::SaveAutoRecoveryFile() {
    if (!mRecoveryWanted || !mEditor || !(mEditor->m_EdFlags & ED_FLAG_RECOVERY)) return true;
    // A file lost earlier is made again.
    if (!mRecoveryFile) CreateAutoRecoveryFile();
    if (!mRecoveryFile) return false;
    // The document's own title and place, also while another window is in front.
    const QNF_WINDOW window = SavedWindowFacts();
    const std::string qnf = mEditor->eq_save_all_text(&window);
    const FinderInfo info{kQNFF, kNVQN};
    int err = mRecoveryFile->WriteWhole(qnf, info);
    if (err != 0) {
        // The file or its folder went away: a new file, written at once.
        mRecoveryFile.reset();
        CreateAutoRecoveryFile();
        if (mRecoveryFile) err = mRecoveryFile->WriteWhole(qnf, info);
    }
    if (err != 0) {
        if (!mRecoveryErrorShown) {
            mRecoveryErrorShown = true;
            say_alert("The Auto Recovery file cannot be written (%s).", std::strerror(err));
        }
        return false;
    }
    // Only a written file counts as the recovery save.
    mEditor->m_EdFlags &= uint8_t(~ED_FLAG_RECOVERY);
    mLastRecoverySave = doc_clock::ticks();
    return true;
}

void CEqDocument::SaveAllAutoRecoveryFiles(uint32_t minTicks) {
    const uint32_t now = doc_clock::ticks();
    // Every changed document, not only the front one: a crash loses none.
    for (CEqDocument* d : AllDocuments())
        if (d->mEditor && (d->mEditor->m_EdFlags & ED_FLAG_RECOVERY) && now - d->mLastRecoverySave >= minTicks)
            d->SaveAutoRecoveryFile();
}

void CEqDocument::KeepAutoRecoveryFile() {
    if (!mRecoveryWanted) return;
    // Written up to the last change, then let go of: closing the document no
    // longer removes it.
    if (!SaveAutoRecoveryFile() || !mRecoveryFile) return;
    mRecoveryFile->CloseDataFork();
    mRecoveryFile.reset();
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
}
