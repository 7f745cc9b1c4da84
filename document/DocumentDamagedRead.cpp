// Reading a QNF text that may be damaged: what can be read of it, and how
// much of what it holds that is.  A recovery file and a document opened by
// the user are read alike; each says the outcome in its own note.
#include "document/CEqDocument.h"
#include "document/DamagedQnf.h"
#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Alerts kept from the user while a recovery file is read: what the reading
// of a damaged file finds wrong is said once, in the note of what came back.
class QuietReading final : public qn::AlertService {
public:
    QuietReading() : mPrevious(qn::setAlertService(this)) {
        // No question about the file's format version either.
        mPrefs = qn_model::prefs();
        mPrefs.showNewerFormatAlert = mPrefs.showOlderFormatAlert = 0;
        mScope.emplace(mPrefs);
    }
    ~QuietReading() override {
        mScope.reset();
        qn::setAlertService(mPrevious);
    }
    QuietReading(const QuietReading&) = delete;
    QuietReading& operator=(const QuietReading&) = delete;
    short showAlert(const qn::AlertRequest&) override { return 1; }
    void beep() override {}

private:
    qn::AlertService* mPrevious;
    qn_model::ModelPrefs mPrefs;
    std::optional<qn_model::ScopedModelPrefs> mScope;
};

// Where a QNF text's blocks begin: the settings, the content.
constexpr std::string_view kRecoverySettingCommand = "\\SETTING";
constexpr std::string_view kRecoveryContentCommand = "\\CONTENT";
constexpr std::string_view kInformationCommand = "\\INFORMATION";
// The line ends after the last brackets of a text the editor wrote.
constexpr std::size_t kClosingLineEnds = 2;

// Whether the head of a QNF text (the blocks before its content) can be
// read: a text whose head cannot fails to load whatever its content.
bool headReads(CEqn& scratch, std::string_view head) {
    std::string probe(head);
    probe += "\\CONTENT\r{\r\\B{}\r}\r";
    CEq* root = scratch.eq_load(probe, EQSIZE_FULL);
    if (!root) return false;
    eq_dispose_all(root);
    return true;
}

// A text a recovery file gave, and what the document held once it loaded.
struct RecoveryCandidate {
    std::string text;
    QnfHoldings back;
    bool salvaged = false;
    int closed = 0;
    std::size_t dropped = 0;
};

} // namespace

bool CEqDocument::ReadDamagedQnf(const std::string& damaged, RecoveryReading& reading) {
    reading = RecoveryReading{};
    if (!mEditor) return false;
    QuietReading quiet;
    // What came back is what the document holds once loaded, held against
    // what the file's text holds: a reader takes a damaged text and leaves
    // out what it cannot place.  Zero bytes hold nothing; the reader would
    // stop at the first, so they are taken out of the text that is read
    // (those the file ends with are said as its unreadable end).
    reading.held = CountQnfHoldings(damaged, &reading.countGuessed);
    std::string text;
    text.reserve(damaged.size());
    for (const char c : damaged)
        if (c != '\0') text += c;
    const std::size_t lastByte = damaged.find_last_not_of('\0');
    reading.zeroBytes = lastByte == std::string::npos ? damaged.size() : damaged.size() - lastByte - 1;
    reading.strayZeroBytes = damaged.size() - text.size() - reading.zeroBytes;
    // The texts tried are loaded into an equation of their own, laid out
    // only once one is kept.
    const auto scratchEquation = std::make_unique<CEqn>();
    CEqn& scratch = *scratchEquation;
    const SalvageJudge judge = LoadingJudge(scratch);
    std::optional<RecoveryCandidate> best;
    // What the reading of the text the document holds left out (the last
    // load into it is the text kept), and whether its content is among it.
    CEqn::LeftOut leftOut;
    // (Only the parts that end before `cut`.)
    auto contentLeftOut = [&](const std::string& t, std::size_t cut) {
        const std::size_t content = t.find(kRecoveryContentCommand);
        for (const auto& [from, to] : leftOut.spans)
            if (content != std::string::npos && to > content && to < cut) return true;
        return false;
    };
    auto install = [&](const std::string& t) {
        const bool loaded = LoadQnfText(t);
        if (loaded) {
            leftOut = CEqn::LastLoadLeftOut();
            reading.contentLeftOut = contentLeftOut(t, t.size() + 1);
        }
        return loaded;
    };
    // The text as it is (loaded into the document when `asIs`) and, when
    // less came back or nothing, the salvage's beginnings too: whichever
    // holds more is kept.
    auto read = [&](const std::string& t, bool asIs) {
        if (asIs) {
            best = RecoveryCandidate{t, TreeHoldings(mEditor->m_Root)};
            // All the text holds came back: no beginning of it holds more.
            if (HoldsAll(best->back, reading.held)) return;
        }
        // `unread`: the bytes after the text salvaged that were not read
        // (but the zero bytes the file ends with, counted apart).
        auto keep = [&](const std::optional<SalvagedQnf>& salvaged, std::size_t unread) {
            if (salvaged && (!best || HoldsMore(salvaged->back, best->back)))
                best = RecoveryCandidate{salvaged->text, salvaged->back, true, salvaged->closed,
                                         salvaged->droppedBytes + unread};
        };
        keep(SalvageQnf(t, judge, reading.held, asIs), 0);
        // The beginning up to the first zero byte too: a zero byte that stood
        // for a closing bracket leaves a text whose beginning loads with
        // that bracket closed again.
        if (reading.strayZeroBytes > 0 && !HoldsAll(best ? best->back : QnfHoldings{}, reading.held)) {
            const std::size_t nul = damaged.find('\0');
            keep(SalvageQnf(std::string_view(damaged).substr(0, nul), judge, reading.held, false),
                 damaged.size() - nul - reading.zeroBytes);
        }
    };
    const std::size_t content = text.find(kRecoveryContentCommand);
    const bool asIs = install(text);
    if (asIs || content == std::string::npos || headReads(scratch, std::string_view(text).substr(0, content))) {
        read(text, asIs);
    } else {
        // A head that cannot be read fails every beginning: the block of it
        // that cannot be read (or both) is taken from the head of a document
        // with the editor's settings (this one: nothing has loaded into it),
        // nameless, so that the document is named as a new one.
        QNF_WINDOW nameless;
        const std::string plain = mEditor->eq_save_all_text(&nameless);
        const std::string_view plainView(plain);
        const std::size_t plainSetting = plainView.find(kRecoverySettingCommand);
        const std::size_t plainContent = plainView.find(kRecoveryContentCommand);
        const std::string_view own(text);
        const std::size_t setting = own.substr(0, content).find(kRecoverySettingCommand);
        struct Head {
            std::string_view information, settings;
            bool informationLost, settingsLost;
        };
        std::vector<Head> heads;
        if (plainSetting < plainContent && plainContent != std::string_view::npos) {
            const std::string_view plainInformation = plainView.substr(0, plainSetting);
            const std::string_view plainSettings = plainView.substr(plainSetting, plainContent - plainSetting);
            if (setting != std::string_view::npos) {
                heads.push_back(Head{own.substr(0, setting), plainSettings, false, true});
                heads.push_back(Head{plainInformation, own.substr(setting, content - setting), true, false});
            }
            heads.push_back(Head{plainInformation, plainSettings, true, true});
        } else {
            heads.push_back(Head{plainView.substr(0, plainContent), {}, true, true});
        }
        for (const Head& h : heads) {
            std::string head = std::string(h.information) + std::string(h.settings);
            if (&h != &heads.back() && !headReads(scratch, head)) continue;
            reading.informationLost = h.informationLost;
            reading.settingsLost = h.settingsLost;
            const std::string headed = head + text.substr(content);
            read(headed, install(headed));
            break;
        }
    }
    if (!best) return false;
    // A salvaged text is laid out now (it loaded before, into the scratch
    // equation).
    if (best->salvaged && !install(best->text)) return false;
    reading.back = TreeHoldings(mEditor->m_Root);
    // A salvaged text ends where the damage cut it (the brackets that
    // close it follow): what its reading passed over there is part of what
    // the cut took, said as such.  Parts of the head passed over hold no
    // character either.
    std::size_t cut = best->text.size() + 1;
    if (best->salvaged) {
        const std::size_t closers = best->text.size() - std::size_t(best->closed);
        const std::size_t last = closers == 0 ? std::string::npos : best->text.find_last_not_of(" \t\r\n", closers - 1);
        cut = last == std::string::npos ? 0 : last + 1;
    }
    reading.contentLeftOut = contentLeftOut(best->text, cut);
    reading.valuesLeftOut =
        leftOut.values > 0 || (!leftOut.spans.empty() && !contentLeftOut(best->text, best->text.size() + 1));
    reading.salvaged = best->salvaged;
    reading.closed = best->closed;
    // The salvage's count is of the text read; the zero bytes at the file's
    // end were not in it.
    reading.droppedBytes = best->dropped + reading.zeroBytes;
    // The writer ends a text with the brackets that close it, each block's
    // on a line of its own: zero bytes beyond those took content.
    reading.zerosTookContent = reading.zeroBytes > std::size_t(best->closed) + kClosingLineEnds;
    return true;
}


bool CEqDocument::ReadOpenedQnf(const std::string& text, const fs::path& file) {
    CEq* root = nullptr;
    if (text.find('\0') == std::string::npos) {
        // A damaged file is said once, in the note of what could be read:
        // not part by part while it is read.
        struct Quiet {
            bool was = CEqn::quietMalformed;
            Quiet() { CEqn::quietMalformed = true; }
            ~Quiet() { CEqn::quietMalformed = was; }
        } quiet;
        root = mEditor->eq_load(std::string_view(text), EQSIZE_FULL);
    }
    // What the reader said it left out or replaced, part by part.
    const std::string readerNotes = root ? CEqn::LastLoadNotes() : std::string();
    // A file read whole, its reader passing over nothing, is the document's
    // own: a Save writes it.  Characters the load replaced are kept for the
    // user to be told once the file is open.
    if (root && !CEqn::LastLoadLeftOut().Any() && HoldsAll(TreeHoldings(root), CountQnfHoldings(text))) {
        InstallTree(root);
        mOpenLoadNotes = readerNotes;
        return true;
    }
    // (Read again, as a damaged text.)
    if (root) eq_dispose_all(root);
    // Damaged (its brackets do not pair, or zero bytes stand in it): what
    // can be read of it opens, with one note of what could not.
    RecoveryReading reading;
    if (!ReadDamagedQnf(text, reading)) {
        // Why, when the file is a QNF text cut before its equation begins
        // or whose equation cannot be read at all.
        const std::size_t begins = text.find_first_not_of(" \t\r\n");
        if (begins != std::string::npos && text.compare(begins, kInformationCommand.size(), kInformationCommand) == 0)
            mUnreadBecause = text.find(kRecoveryContentCommand) == std::string::npos
                                 ? "it is damaged: it ends before its equation begins"
                                 : "it is damaged, and nothing of its equation can be read";
        return false;
    }
    // Read whole after all (the count of what the text holds was wrong):
    // the document's own.
    if (!reading.LeftAnythingOut()) return true;
    mOpenLoadNotes = DamagedFileText(reading, file.filename().string());
    if (!readerNotes.empty()) mOpenLoadNotes += "\n" + readerNotes;
    mOpenedDamaged = true;
    return true;
}
