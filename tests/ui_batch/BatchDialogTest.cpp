// The batch dialog through the scripted answer service: first values, the
// dependent controls, the stored settings, a run with its progress, and a
// run stopped by Escape.
#include "tests/QtTestApp.h"
#include "tests/ui_batch/BatchUiFixture.h"
#include "tests/ScopedEnv.h"

#include "../qnfreaders/QnfReaderTestUtil.h"
#include "app/CEqApp.h"
#include "app/CPref.h"
#include "main/Compose.h"
#include "model/CEqn.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UAlerts.h"
#include "platform/framework/UAnswerService.h"
#include "ui/BatchConvertDialog.h"
#include "ui/BatchFormats.h"
#include "ui/BatchSummary.h"

#include <cerrno>

#include <QCheckBox>
#include <QLabel>
#include <QKeyEvent>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

QNTEST_QT_LEAK_SUPPRESSIONS

namespace {

class BatchDialog : public BatchUiTest {
protected:
    void SetUp() override {
        StartIn("batchdlg", {"in", "out"}); // the log goes to "out", taken literally
        app = std::make_unique<CEqApp>(dir);
        InstallQtAlertService(); // as the composition root does: alerts reach the scripted answers
        CPref& pref = *CPref::GetDefault();
        pref.FactorySettings();
        pref.batchLocationUseDefault = 1;
        pref.batchLocationPath = (dir / "out").string();
        const std::string qnf = qnftest::Doc("\\B{\\C(x)}");
        for (const char* n : {"a.qnf", "b.qnf", "c.qnf"}) std::ofstream(dir / "in" / n) << qnf;
    }
    void TearDown() override {
        CloseApp();
        RemoveFolder();
    }
    static std::int32_t value(LDialogBox& d, PaneIDT id) { return d.FindPaneByIDT<LControl>(id)->GetValue(); }
};

TEST_F(BatchDialog, FirstValuesAndDependentControls) {
    ScriptedAnswers script;
    script.PushDialogStep([&](LDialogBox& d) {
        EXPECT_EQ(value(d, kPaneBatchDefaultName), 1);
        EXPECT_EQ(value(d, kPaneBatchFormatName), 0);
        EXPECT_EQ(d.FindPaneByID(kPaneBatchNameFormat)->GetDescriptor(), "{DOCNAME}-Converted-{#3}");
        EXPECT_EQ(value(d, kPaneBatchNextNumber), 1);
        EXPECT_EQ(value(d, kPaneBatchWriteLog), 1);
        EXPECT_EQ(value(d, kPaneBatchExtractImages), 1);
        EXPECT_FALSE(d.FindPaneByID(kPaneBatchExtractImages)->IsEnabled());
        EXPECT_FALSE(d.FindPaneByID(kPaneBatchNameFormat)->IsEnabled());
        EXPECT_FALSE(d.FindPaneByID(kPaneBatchStyleSet)->IsEnabled());
        d.FindPaneByIDT<LControl>(kPaneBatchFormatName)->SetValue(1);
        return MessageT(kPaneBatchFormatName);
    });
    script.PushDialogStep([&](LDialogBox& d) {
        EXPECT_EQ(value(d, kPaneBatchDefaultName), 0);
        EXPECT_TRUE(d.FindPaneByID(kPaneBatchNameFormat)->IsEnabled());
        EXPECT_TRUE(d.FindPaneByID(kPaneBatchNextNumber)->IsEnabled());
        d.FindPaneByIDT<LControl>(kPaneBatchSaveFormat)->SetValue(qn::ui::kSaveSameFormat);
        d.FindPaneByIDT<LControl>(kPaneBatchReadFormat)->SetValue(qn::ui::kReadWord);
        return MessageT(kPaneBatchReadFormat);
    });
    script.PushDialogStep([&](LDialogBox& d) {
        EXPECT_TRUE(d.FindPaneByID(kPaneBatchExtractImages)->IsEnabled());
        EXPECT_EQ(value(d, kPaneBatchSaveFormat), qn::ui::kSaveQnf);
        // "Same Format" chosen while Word documents are read goes back to QNF.
        d.FindPaneByIDT<LControl>(kPaneBatchSaveFormat)->SetValue(qn::ui::kSaveSameFormat);
        return MessageT(kPaneBatchSaveFormat);
    });
    script.PushDialogStep([&](LDialogBox& d) {
        EXPECT_EQ(value(d, kPaneBatchSaveFormat), qn::ui::kSaveQnf);
        d.FindPaneByIDT<LControl>(kPaneBatchApplyStyle)->SetValue(1);
        return MessageT(kPaneBatchApplyStyle);
    });
    script.PushDialogStep([&](LDialogBox& d) {
        EXPECT_TRUE(d.FindPaneByID(kPaneBatchStyleSet)->IsEnabled());
        EXPECT_TRUE(d.FindPaneByID(kPaneBatchResetStyles)->IsEnabled());
        return msg_Cancel;
    });
    BatchConvertDialog dialog(app.get());
    EXPECT_EQ(dialog.ShowDialog(), msg_Cancel);
    EXPECT_EQ(script.shortfall, 0);
    // Cancel stores nothing.
    EXPECT_EQ(CPref::GetDefault()->batchNameUseDefault, 1);
}

TEST_F(BatchDialog, ConvertStoresTheSettingsAndRuns) {
    ScriptedAnswers script;
    script.PushFileAnswer(FileChooserAnswer{dir / "in", {}});
    script.PushDialogMessage(kPaneBatchAddFolder);
    script.PushDialogStep([&](LDialogBox& d) {
        EXPECT_EQ(d.FindPaneByID(kPaneBatchItems)->GetDescriptor(), "3 files chosen");
        d.FindPaneByIDT<LControl>(kPaneBatchFormatName)->SetValue(1);
        d.FindPaneByID(kPaneBatchNameFormat)->SetDescriptor("{DOCNAME}-{#2}");
        d.FindPaneByIDT<LControl>(kPaneBatchNextNumber)->SetValue(7);
        d.FindPaneByIDT<LControl>(kPaneBatchSaveFormat)->SetValue(qn::ui::SaveItemFor(qn::batch::kMML));
        return MessageT(kPaneBatchFormatName);
    });
    script.PushDialogMessage(msg_OK);
    BatchConvertDialog dialog(app.get());
    EXPECT_EQ(dialog.ShowDialog(), msg_OK);
    EXPECT_EQ(dialog.LastCounts().converted, 3) << [&] {
        std::ifstream in(dir / "out/BatchConvert.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_TRUE(fs::exists(dir / "out/a-07.html"));
    EXPECT_TRUE(fs::exists(dir / "out/c-09.html"));
    EXPECT_TRUE(fs::exists(dir / "out/BatchConvert.log"));
    // The dialog does not close without a word: a note tells the counts and the log.
    ASSERT_EQ(script.alerts.size(), 1u);
    EXPECT_EQ(script.alerts[0].kind, qn::AlertKind::Note);
    EXPECT_EQ(script.alerts[0].params[0],
              "3 of 3 files converted. The log is in " + (dir / "out/BatchConvert.log").string() + ".");
    const CPref& pref = *CPref::GetDefault();
    EXPECT_EQ(pref.batchNameUseDefault, 0);
    EXPECT_EQ(pref.batchNameFormat, "{DOCNAME}-{#2}");
    EXPECT_EQ(pref.batchNameNextValue, 10); // the start plus the items processed
}

// A folder holding an RTF document and a file chosen with Add Files… that
// is one: the dialog counts them as left out and says why, and the note at
// the end of the run names them; the run converts the others.
TEST_F(BatchDialog, FilesNotReadAreLeftOutWithAWord) {
    std::ofstream(dir / "in/Paper.rtf") << "{\\rtf1\\ansi x\\par}";
    std::ofstream(dir / "Not\u00e9s.rtf") << "{\\rtf1\\ansi y\\par}";
    ScriptedAnswers script;
    script.PushFileAnswer(FileChooserAnswer{dir / "in", {}});
    script.PushDialogMessage(kPaneBatchAddFolder);
    script.PushFileAnswer(FileChooserAnswer{dir / "Not\u00e9s.rtf", {}});
    script.PushDialogMessage(kPaneBatchAddFiles);
    script.PushDialogStep([&](LDialogBox& d) {
        EXPECT_EQ(d.FindPaneByID(kPaneBatchItems)->GetDescriptor(), "5 files chosen, 2 left out");
        const std::string note = d.FindPaneByID(kPaneBatchProgress)->GetDescriptor();
        EXPECT_EQ(note.rfind("Left out: Paper.rtf (RTF documents are not read", 0), 0u) << note;
        EXPECT_NE(note.find("; Not\u00e9s.rtf (RTF documents are not read"), std::string::npos) << note;
        // Word documents read: the QNF documents are left out too, and said to be.
        d.FindPaneByIDT<LControl>(kPaneBatchReadFormat)->SetValue(qn::ui::kReadWord);
        return MessageT(kPaneBatchReadFormat);
    });
    script.PushDialogStep([&](LDialogBox& d) {
        EXPECT_EQ(d.FindPaneByID(kPaneBatchItems)->GetDescriptor(), "5 files chosen, 5 left out");
        d.FindPaneByIDT<LControl>(kPaneBatchReadFormat)->SetValue(1);
        return MessageT(kPaneBatchReadFormat);
    });
    script.PushDialogStep([&](LDialogBox& d) {
        EXPECT_EQ(d.FindPaneByID(kPaneBatchItems)->GetDescriptor(), "5 files chosen, 2 left out");
        d.FindPaneByIDT<LControl>(kPaneBatchSaveFormat)->SetValue(qn::ui::SaveItemFor(qn::batch::kMML));
        return msg_OK;
    });
    script.PushAlertAnswer(1); // the note at the end of the run
    BatchConvertDialog dialog(app.get());
    EXPECT_EQ(dialog.ShowDialog(), msg_OK);
    EXPECT_EQ(script.shortfall, 0);
    // The file named in the chooser is taken though the chooser's list would not show it.
    ASSERT_EQ(script.fileRequests.size(), 2u);
    EXPECT_TRUE(script.fileRequests[1].takeTyped);
    EXPECT_EQ(dialog.LastCounts().converted, 3);
    EXPECT_EQ(dialog.LastCounts().processed, 3);
    ASSERT_EQ(script.alerts.size(), 1u);
    const std::string text = script.alerts[0].params[0];
    EXPECT_EQ(text.rfind("3 of 3 files converted. Left out: Paper.rtf (RTF documents are not read", 0), 0u) << text;
    // The note's text is Mac Roman: the accented name shows as such.
    EXPECT_NE(text.find("; Not\x8Es.rtf (RTF documents are not read"), std::string::npos) << text;
    // However long, the note is told whole, up to where the log is.
    const std::string end = "The log is in " + (dir / "out/BatchConvert.log").string() + ".";
    EXPECT_GT(text.size(), 255u);
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), end.size())), end) << text;
}

TEST_F(BatchDialog, EscapeStopsBetweenFiles) {
    ScriptedAnswers script;
    script.PushFileAnswer(FileChooserAnswer{dir / "in", {}});
    script.PushDialogMessage(kPaneBatchAddFolder);
    script.PushDialogStep([&](LDialogBox& d) {
        // The key arrives while the first file is converted.
        QWidget* target =
            QApplication::activeWindow() ? QApplication::activeWindow() : QApplication::topLevelWidgets().value(0);
        if (target) QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        return msg_OK;
    });
    BatchConvertDialog dialog(app.get());
    EXPECT_EQ(dialog.ShowDialog(), msg_OK);
    EXPECT_TRUE(dialog.LastCounts().stopped);
    EXPECT_EQ(dialog.LastCounts().processed, 1);
    const std::string log = [&] {
        std::ifstream in(dir / "out/BatchConvert.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_NE(log.find(">>> Conversion Stopped by User."), std::string::npos);
    ASSERT_EQ(script.alerts.size(), 1u);
    EXPECT_EQ(script.alerts[0].params[0].rfind("The conversion was stopped. 1 of 1 file converted.", 0), 0u)
        << script.alerts[0].params[0];
}

TEST(BatchSummary, SaysWhatTheRunDid) {
    using Counts = qn::batch::BatchConvert::Counts;
    Counts word;
    word.converted = 3;
    word.processed = 4;
    word.wordFiles = 1;
    word.objectsFound = 2;
    word.objectsConverted = 2;
    word.picturesFound = 1;
    word.picturesConverted = 1;
    Counts none;
    Counts stopped;
    stopped.stopped = true;
    stopped.converted = stopped.processed = 2;
    Counts full;
    full.processed = 6;
    full.outputError = full.logError = ENOSPC;
    struct Case {
        const char* what;
        Counts counts;
        std::size_t chosen;
        std::string log;
        bool logWanted;
        std::string text;
    };
    const Case cases[] = {
        {"files and a Word document", word, 4, "/tmp/BatchConvert.log", true,
         "3 of 4 files converted. Word equations: 3 found, 3 converted. The log is in /tmp/BatchConvert.log."},
        {"nothing chosen", none, 0, "", false, "No files were converted: none was chosen."},
        {"nothing readable", none, 2, "", false,
         "No files were converted: none of the 2 files chosen is of the kind chosen to read."},
        {"the one file not readable", none, 1, "", false,
         "No files were converted: the file chosen is not of the kind chosen to read."},
        {"stopped, the log not written", stopped, 5, "", true,
         "The conversion was stopped. 2 of 2 files converted. The log could not be written."},
        // The disk said why: the user is told, and not pointed at a log that holds nothing.
        {"a full disk", full, 6, "/full/BatchConvert.log", true,
         "0 of 6 files converted. Outputs could not be written: the disk is full (No space left on device). The log "
         "could not be written: the disk is full (No space left on device)."},
    };
    for (const Case& c : cases) EXPECT_EQ(BatchRunSummary(c.counts, c.chosen, c.log, c.logWanted), c.text) << c.what;
    // What was left out comes after the counts, before the log.
    EXPECT_EQ(BatchRunSummary(word, 5, "/tmp/BatchConvert.log", true, "Left out: x.rtf (why)."),
              "3 of 4 files converted. Word equations: 3 found, 3 converted. Left out: x.rtf (why). The log is in "
              "/tmp/BatchConvert.log.");
}

// The dialog's line and note of what is left out: the first three named, the others counted.
TEST(BatchSummary, LeftOutFilesNamedWithTheirReason) {
    const std::vector<std::string> none;
    EXPECT_EQ(ChosenLine(none, qn::batch::kFilterAllReadable), "No files chosen");
    EXPECT_EQ(LeftOutNote(none, qn::batch::kFilterAllReadable), "");
    const std::vector<std::string> missing = {"/nowhere/a.rtf", "/nowhere/b.rtf", "/nowhere/c.rtf",
                                              "/nowhere/d.rtf", "/nowhere/e.rtf"};
    EXPECT_EQ(ChosenLine({missing[0]}, qn::batch::kFilterAllReadable), "1 file chosen, 1 left out");
    EXPECT_EQ(LeftOutNote(missing, qn::batch::kFilterAllReadable),
              "Left out: a.rtf (it is not a regular file); b.rtf (it is not a regular file); c.rtf (it is not a "
              "regular file); and 2 files more.");
}

TEST(BatchFormats, PopUpItemsMapToFormats) {
    using qn::ui::SaveItemFor;
    using qn::ui::SaveTypeForItem;
    constexpr int kUntouched = -1, kGrey = 0, kColour = 1;
    struct Case {
        int item;
        uint32_t type;
        int colour; // written for the formats drawn in colour or grey only
        bool same;
    };
    const Case cases[] = {
        {qn::ui::kSaveSameFormat, qn::batch::kNoType, kUntouched, true},
        {qn::ui::kSaveQnf, qn::batch::kQNFF, kUntouched, false},
        {3, qn::batch::kNoType, kUntouched, false}, // a divider
        {4, qn::batch::kPICT, kColour, false},
        {5, qn::batch::kPICT, kGrey, false},
        {6, qn::batch::kEPSF, kGrey, false},
        {7, qn::batch::kEPSF, kColour, false},
        {9, qn::batch::kSVG, kUntouched, false},
        {10, qn::batch::kNoType, kUntouched, false}, // a divider
        {11, qn::batch::kPNGf, kUntouched, false},
        {16, qn::batch::kMML, kUntouched, false},
        {22, qn::batch::kSPCH, kUntouched, false},
        {23, qn::batch::kNoType, kUntouched, false}, // past the end
    };
    for (const Case& c : cases)
        for (const bool before : {false, true}) {
            bool keep = before, same = !c.same;
            EXPECT_EQ(SaveTypeForItem(c.item, keep, same), c.type) << c.item;
            EXPECT_EQ(keep, c.colour == kUntouched ? before : c.colour == kColour) << c.item;
            EXPECT_EQ(same, c.same) << c.item;
            if (c.type != qn::batch::kNoType) {
                EXPECT_EQ(SaveItemFor(c.type, c.colour != kGrey), c.item) << c.item;
            }
        }
    EXPECT_EQ(SaveItemFor(qn::batch::kQNCL), 0); // read only
    EXPECT_EQ(qn::ui::ReadFilterForItem(qn::ui::kReadWord), qn::batch::kFilterWord);
    EXPECT_EQ(qn::ui::ReadFilterForItem(3), qn::batch::kFilterAllReadable);
}

// The output pop-up the dialog shows: "Same Format", then the file-format
// table's batch choices with their dividers, as they have always been listed.
TEST_F(BatchDialog, OutputPopUpListsTheTablesBatchChoices) {
    const std::vector<std::string> shown = {"Same Format", "QNF Document", "-", "PICT (Colour)", "PICT (Grey)",
                                            "EPS (Grey)", "EPS (Colour)", "PDF", "SVG", "-", "PNG", "JPEG", "GIF",
                                            "TIFF", "-", "MathML", "AMS LaTeX", "LaTeX", "TeX", "MediaWiki",
                                            "AsciiMath", "Spoken Text"};
    std::vector<std::string> fromTable = {"Same Format"};
    for (const std::string& item : qn::ui::SaveFormatItems()) fromTable.push_back(item);
    EXPECT_EQ(fromTable, shown);
    ScriptedAnswers script;
    script.PushDialogStep([&](LDialogBox& d) {
        auto* save = d.FindPaneByIDT<LStdPopupMenu>(kPaneBatchSaveFormat);
        EXPECT_NE(save, nullptr);
        if (!save) return msg_Cancel;
        std::vector<std::string> items;
        for (int item = 1; item <= save->CountItems(); ++item) {
            const std::string text = save->GetItemText(item);
            items.push_back(text.empty() ? "-" : text);
            bool colour = true, same = false;
            const uint32_t type = qn::ui::SaveTypeForItem(item, colour, same);
            // Only "Same Format" and the dividers stand for no format; dividers are not chosen.
            EXPECT_EQ(type == qn::batch::kNoType, item == qn::ui::kSaveSameFormat || text.empty() || text == "-")
                << item;
        }
        EXPECT_EQ(items, shown);
        EXPECT_EQ(save->GetValue(), qn::ui::kSaveQnf);
        return msg_Cancel;
    });
    BatchConvertDialog dialog(app.get());
    EXPECT_EQ(dialog.ShowDialog(), msg_Cancel);
    EXPECT_EQ(script.shortfall, 0);
}

} // namespace

namespace {

// Every title of the batch dialog shows whole, and each text ends before the
// control beside it on its row (a label does not touch its field).
TEST_F(BatchDialog, TitlesFitAndStandApartFromTheirFields) {
    constexpr int kLeastGap = 6;
    StDialogHandler h(kBatchDialogLayout, nullptr);
    ASSERT_NE(h.GetDialog(), nullptr);
    QWidget* dialog = h.GetDialog()->GetWidget();
    // Where a control's drawing ends: a title's text, or a field's frame.
    const auto drawnRight = [](QWidget* w) {
        const bool titled = qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        return w->x() + (titled ? std::min(w->width(), w->sizeHint().width()) : w->width());
    };
    std::vector<QWidget*> controls;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog) || w->parentWidget() != dialog) continue;
        controls.push_back(w);
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            EXPECT_LE(w->sizeHint().width(), w->width()) << qobject_cast<QAbstractButton*>(w)->text().toStdString();
        }
    }
    for (QWidget* a : controls)
        for (QWidget* b : controls) {
            const bool sameRow = a->y() < b->y() + b->height() && b->y() < a->y() + a->height();
            if (a == b || !sameRow || a->x() >= b->x()) continue;
            EXPECT_LE(drawnRight(a) + kLeastGap, b->x())
                << a->metaObject()->className() << " at " << a->x() << "," << a->y() << " and "
                << b->metaObject()->className() << " at " << b->x() << "," << b->y();
        }
}

} // namespace
