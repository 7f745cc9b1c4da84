#pragma once
// The batch conversion dialog: the user adds files and folders, picks what
// to read, the output format, the naming and the options, and presses
// Convert; the run then happens while the dialog is up, showing "file n of
// m" and stopping between files on Escape or Ctrl+period, and a note says
// at the end what became of the files.  The settings live in the
// preferences object (CPref) and are stored when Convert is pressed.
#include "batch/BatchConvert.h"
#include "platform/framework/FrameworkTypes.h"

#include <cstdio>
#include <string>

class LCommander;
class LDialogBox;

// The dialog's layout, the destination options dialog's, and the pane IDs
// of the controls.
inline constexpr ResIDT kBatchDialogLayout = 1130;
inline constexpr ResIDT kBatchOptionsLayout = 1131;
// The style-set pop-up's factory-setting item; the style sets follow a divider.
inline constexpr int kStyleFactoryItem = 1;
enum BatchPane : PaneIDT {
    kPaneBatchReadFormat = 200,
    kPaneBatchSaveFormat = 201,
    kPaneBatchOptions = 202,
    kPaneBatchDefaultName = 203,
    kPaneBatchFormatName = 204,
    kPaneBatchKeepExisting = 205,
    kPaneBatchNextNumber = 207,
    kPaneBatchNameFormat = 208,
    kPaneBatchApplyStyle = 210,
    kPaneBatchStyleSet = 211,
    kPaneBatchWriteLog = 212,
    kPaneBatchExtractImages = 214,
    kPaneBatchResetStyles = 215,
    kPaneBatchAddFiles = 300,
    kPaneBatchAddFolder = 301,
    kPaneBatchItems = 302,
    kPaneBatchProgress = 400,
    // Panes of the destination options dialog.
    kPaneBatchUseLocation = 500,
    kPaneBatchLocationPath = 501,
};

class BatchConvertDialog {
public:
    explicit BatchConvertDialog(LCommander* super);
    // Runs the dialog until Convert (after the run) or Cancel; 0, or the
    // message that ended it.
    MessageT ShowDialog();

    // The worker and the last run's counts, for tests.
    qn::batch::BatchConvert& Worker() { return mWorker; }
    const qn::batch::BatchConvert::Counts& LastCounts() const { return mCounts; }

private:
    void InitControls(LDialogBox& d);
    void UpdateControlStatus(LDialogBox& d);
    void ReadFormatChanged(LDialogBox& d);
    void SavePreferences(LDialogBox& d);
    void RunOptionsDialog();
    void AddFiles(LDialogBox& d, bool folder);
    // Shows how many items were chosen and which of them the read format leaves out.
    void ShowChosen(LDialogBox& d);
    // The style-set choice of the dialog, with the style set's name.
    qn::batch::StyleSetChoice GetStyleName(LDialogBox& d, std::string& name);
    // The log opened for appending, and its path; null (and an empty path)
    // when no log is kept or it cannot be opened.
    std::FILE* OpenLogFile(std::string& path);
    void DoConvert(LDialogBox& d);

    LCommander* mSuper;
    qn::batch::BatchConvert mWorker;
    qn::batch::BatchConvert::Counts mCounts;
};
