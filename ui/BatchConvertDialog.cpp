#include "ui/BatchConvertDialog.h"
#include "ui/ImportExportOptions.h"

#include "app/CPref.h"
#include "app/UserDataFolder.h"
#include "foundation/Alerts.h"
#include "foundation/TextConvert.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UFileChooser.h"
#include "ui/BatchFormats.h"
#include "ui/BatchSave.h"
#include "ui/BatchSummary.h"

#include "app/CEqApp.h"
#include "app/CStyleSetManager.h"

#include <QApplication>
#include <QKeyEvent>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace qn::batch;
using namespace qn::ui;

namespace {

const char* const kLogName = "BatchConvert.log";
// The divider items of the read pop-up.
const int kReadDividers[] = {3, 6, 11};

LControl* control(LDialogBox& d, PaneIDT id) { return dynamic_cast<LControl*>(d.FindPaneByID(id)); }

int32_t valueOf(LDialogBox& d, PaneIDT id) {
    LControl* c = control(d, id);
    return c ? c->GetValue() : 0;
}

void setValue(LDialogBox& d, PaneIDT id, int32_t v) {
    if (LControl* c = control(d, id)) c->SetValue(v);
}

void enable(LDialogBox& d, PaneIDT id, bool on) {
    if (LPane* p = d.FindPaneByID(id)) on ? p->Enable() : p->Disable();
}

// The log file opened for appending: a regular file, never through a
// symbolic link put at its name; null when it cannot be.
std::FILE* appendToLog(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "a");
    if (!f) ::close(fd);
    return f;
}

// Watches the keyboard while a run goes on: Escape or Ctrl+period asks it to stop.
class StopKeys : public QObject {
public:
    StopKeys() { qApp->installEventFilter(this); }
    ~StopKeys() override { qApp->removeEventFilter(this); }
    bool requested() {
        QApplication::processEvents();
        return mStop;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape ||
                (key->key() == Qt::Key_Period && (key->modifiers() & Qt::ControlModifier))) {
                mStop = true;
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool mStop = false;
};

} // namespace

BatchConvertDialog::BatchConvertDialog(LCommander* super) : mSuper(super) {}

MessageT BatchConvertDialog::ShowDialog() {
    StDialogHandler handler(kBatchDialogLayout, mSuper);
    LDialogBox& d = *handler.GetDialog();
    InitControls(d);
    for (;;) {
        const MessageT m = handler.DoDialog();
        switch (m) {
        // Word documents are read: "Same Format" is not an output for their
        // equations, whichever of the two pop-ups changed last.
        case kPaneBatchReadFormat:
        case kPaneBatchSaveFormat: ReadFormatChanged(d); break;
        case kPaneBatchDefaultName:
        case kPaneBatchFormatName: {
            // The two radio buttons always hold opposite values.
            const PaneIDT other = m == kPaneBatchDefaultName ? kPaneBatchFormatName : kPaneBatchDefaultName;
            setValue(d, other, valueOf(d, m) ? 0 : 1);
            UpdateControlStatus(d);
            break;
        }
        case kPaneBatchApplyStyle: UpdateControlStatus(d); break;
        case kPaneBatchOptions: RunOptionsDialog(); break;
        case kPaneBatchAddFiles: AddFiles(d, false); break;
        case kPaneBatchAddFolder: AddFiles(d, true); break;
        case msg_OK:
            SavePreferences(d);
            DoConvert(d);
            return msg_OK;
        case msg_Cancel: return msg_Cancel;
        default: break;
        }
    }
}

void BatchConvertDialog::InitControls(LDialogBox& d) {
    CPref& pref = *CPref::GetDefault();
    auto* read = dynamic_cast<LStdPopupMenu*>(d.FindPaneByID(kPaneBatchReadFormat));
    auto* save = dynamic_cast<LStdPopupMenu*>(d.FindPaneByID(kPaneBatchSaveFormat));
    for (int item : kReadDividers)
        if (read) read->SetItemEnabled(item, false);
    // The output formats after "Same Format", as the file-format table offers them.
    if (save) {
        for (const std::string& item : SaveFormatItems()) {
            save->AppendItem(item);
            if (item == "-") save->SetItemEnabled(save->CountItems(), false);
        }
        save->SetValue(kSaveQnf);
    }
    setValue(d, kPaneBatchDefaultName, pref.batchNameUseDefault ? 1 : 0);
    setValue(d, kPaneBatchFormatName, pref.batchNameUseDefault ? 0 : 1);
    setValue(d, kPaneBatchReadFormat, kReadAll);
    if (LPane* p = d.FindPaneByID(kPaneBatchNameFormat))
        p->SetDescriptor(pref.batchNameFormat.empty() ? "{DOCNAME}-Converted-{#3}" : pref.batchNameFormat);
    if (LPane* p = d.FindPaneByID(kPaneBatchNextNumber)) p->SetDescriptor(std::to_string(pref.batchNameNextValue));
    setValue(d, kPaneBatchWriteLog, pref.batchWriteLog ? 1 : 0);
    setValue(d, kPaneBatchExtractImages, pref.extractWordImages ? 1 : 0);
    enable(d, kPaneBatchExtractImages, false);
    // The style sets after the factory setting and a divider, in the
    // manager's order.
    auto* styles = dynamic_cast<LStdPopupMenu*>(d.FindPaneByID(kPaneBatchStyleSet));
    if (styles && theApp) {
        CStyleSetManager& manager = theApp->GetStyleSetManager();
        manager.loadStyleSetList();
        if (manager.getCount() > 0) {
            styles->AppendItem("-");
            styles->SetItemEnabled(styles->CountItems(), false);
            for (const StyleSetEntry& e : manager.List()) styles->AppendItem(e.name);
        }
    }
    UpdateControlStatus(d);
}

void BatchConvertDialog::UpdateControlStatus(LDialogBox& d) {
    const bool format = valueOf(d, kPaneBatchFormatName) != 0;
    enable(d, kPaneBatchNextNumber, format);
    enable(d, kPaneBatchNameFormat, format);
    const bool style = valueOf(d, kPaneBatchApplyStyle) != 0;
    enable(d, kPaneBatchStyleSet, style);
    enable(d, kPaneBatchResetStyles, style);
}

void BatchConvertDialog::ReadFormatChanged(LDialogBox& d) {
    const bool word = valueOf(d, kPaneBatchReadFormat) == kReadWord;
    enable(d, kPaneBatchExtractImages, word);
    // Word equations are written as QNF documents when "same format" was chosen.
    if (word && valueOf(d, kPaneBatchSaveFormat) == kSaveSameFormat) setValue(d, kPaneBatchSaveFormat, kSaveQnf);
    // What is read, and so what is left out, changed with it.
    ShowChosen(d);
}

void BatchConvertDialog::SavePreferences(LDialogBox& d) {
    CPref& pref = *CPref::GetDefault();
    pref.batchNameUseDefault = valueOf(d, kPaneBatchDefaultName) ? 1 : 0;
    if (LPane* p = d.FindPaneByID(kPaneBatchNameFormat)) pref.batchNameFormat = p->GetDescriptor();
    pref.batchWriteLog = valueOf(d, kPaneBatchWriteLog) ? 1 : 0;
    pref.extractWordImages = valueOf(d, kPaneBatchExtractImages) ? 1 : 0;
    pref.SavePref();
}

void BatchConvertDialog::RunOptionsDialog() {
    // The import/export options on their folders panel.
    RunImportExportOptions(kOptionsFoldersPanel, true);
}

StyleSetChoice BatchConvertDialog::GetStyleName(LDialogBox& d, std::string& name) {
    name.clear();
    if (!valueOf(d, kPaneBatchApplyStyle)) return StyleSetChoice::kNone;
    auto* styles = dynamic_cast<LStdPopupMenu*>(d.FindPaneByID(kPaneBatchStyleSet));
    const int item = styles ? styles->GetValue() : kStyleFactoryItem;
    if (item == kStyleFactoryItem || !styles) return StyleSetChoice::kFactory;
    name = styles->GetItemText(item);
    return name.empty() || name == "-" ? StyleSetChoice::kFactory : StyleSetChoice::kNamed;
}

void BatchConvertDialog::AddFiles(LDialogBox& d, bool folder) {
    FileChooserRequest request;
    request.title = folder ? "Choose a folder to convert" : "Select files/folders to convert";
    // Only the files the read format converts are shown (folders always are).
    if (!folder) {
        const int32_t filter = qn::ui::ReadFilterForItem(valueOf(d, kPaneBatchReadFormat));
        request.accept = [filter](const std::filesystem::path& p) { return IsReadableFile(p.string(), filter); };
    }
    // A file named in the chooser that the read format does not take is
    // taken all the same, as a folder's are: the dialog says it is left out,
    // and why.
    request.takeTyped = true;
    request.several = !folder;
    const auto answer = folder ? UFileChooser::AskChooseFolder(request) : UFileChooser::AskOpen(request);
    if (!answer) return;
    for (const std::filesystem::path& chosen : answer->All()) mWorker.CollectItem(chosen.string());
    ShowChosen(d);
}

void BatchConvertDialog::ShowChosen(LDialogBox& d) {
    const int32_t filter = qn::ui::ReadFilterForItem(valueOf(d, kPaneBatchReadFormat));
    if (LPane* p = d.FindPaneByID(kPaneBatchItems)) p->SetDescriptor(ChosenLine(mWorker.Items(), filter));
    // Until the run shows its progress there, the line below says what is left out.
    if (LPane* p = d.FindPaneByID(kPaneBatchProgress)) p->SetDescriptor(LeftOutNote(mWorker.Items(), filter));
}

std::FILE* BatchConvertDialog::OpenLogFile(std::string& path) {
    CPref& pref = *CPref::GetDefault();
    path.clear();
    if (!pref.batchWriteLog) return nullptr;
    if (pref.batchLocationUseDefault && !pref.batchLocationPath.empty()) {
        const std::string chosen = pref.batchLocationPath + "/" + kLogName;
        if (chosen.size() <= 1024)
            if (std::FILE* f = appendToLog(chosen)) {
                path = chosen;
                return f;
            }
    }
    const std::filesystem::path fallback = UserDataPath(kLogName);
    std::FILE* f = fallback.empty() ? nullptr : appendToLog(fallback.string());
    if (f) path = fallback.string();
    return f;
}

void BatchConvertDialog::DoConvert(LDialogBox& d) {
    CPref& pref = *CPref::GetDefault();
    ConvertParam p;
    p.readFilter = qn::ui::ReadFilterForItem(valueOf(d, kPaneBatchReadFormat));
    // What the run leaves out is told at its end.
    const std::string leftOut = LeftOutNote(mWorker.Items(), p.readFilter);
    p.useLocation = pref.batchLocationUseDefault != 0;
    p.locationPath = pref.batchLocationPath;
    if (!pref.batchNameUseDefault) {
        p.nameMacro = pref.batchNameFormat;
        p.nextNumber = valueOf(d, kPaneBatchNextNumber);
    }
    p.saveType = qn::ui::SaveTypeForItem(valueOf(d, kPaneBatchSaveFormat), p.keepColour, p.sameFormat);
    p.styleSet = GetStyleName(d, p.styleSetName);
    // The style set is read once for the run; one that cannot be read is
    // applied to nothing, and the log says so.
    std::optional<EqStyleSettings> styleSettings = BatchStyleSettings(p.styleSet, p.styleSetName);
    if (p.styleSet == StyleSetChoice::kNamed && !styleSettings) p.styleSet = StyleSetChoice::kUnreadable;
    p.keepExisting = valueOf(d, kPaneBatchKeepExisting) != 0;
    p.extractImages = pref.extractWordImages != 0;
    p.applyDefaultStyle = valueOf(d, kPaneBatchResetStyles) != 0;
    // Named and written as the document's Save As names and writes them.
    p.mathmlHtmlHeader = pref.options.mathMLHtmlHeader != 0;
    p.readInput = DocumentInputReader();
    p.writeOutput = DocumentOutputWriter(std::move(styleSettings));
    std::string logPath;
    p.logFile = OpenLogFile(logPath);
    LPane* progress = d.FindPaneByID(kPaneBatchProgress);
    p.progress = [progress](size_t n, size_t m, const std::string& path) {
        if (!progress) return;
        std::ostringstream text;
        text << "Converting file " << n << " of " << m << ": " << std::filesystem::path(path).filename().string();
        progress->SetDescriptor(text.str());
    };
    StopKeys keys;
    p.stopRequested = [&keys] { return keys.requested(); };
    p.beep = [] { SysBeep(1); };
    mCounts = mWorker.DoConvert(p);
    if (!pref.batchNameUseDefault) pref.batchNameNextValue = int32_t(p.nextNumber);
    if (p.logFile && std::fclose(p.logFile) != 0 && mCounts.logError == 0) mCounts.logError = errno ? errno : EIO;
    if (mCounts.logError != 0) {
        // A log the disk took nothing of is not left behind as if it held the run.
        std::error_code ec;
        if (!logPath.empty() && std::filesystem::file_size(logPath, ec) == 0 && !ec)
            std::filesystem::remove(logPath, ec);
        logPath.clear();
    }
    if (progress)
        progress->SetDescriptor(std::to_string(mCounts.converted) + " of " + std::to_string(mCounts.processed) +
                                " files converted.");
    // The dialog closes after the run: the user is told what happened, whole,
    // however long the names and paths it holds (in UTF-8; the note's text is
    // Mac Roman, so that accented names show as such).
    NoteAlertTextToUser(qn::utf8ToMacRoman(
        BatchRunSummary(mCounts, mWorker.Items().size(), logPath, pref.batchWriteLog != 0, leftOut)));
}
