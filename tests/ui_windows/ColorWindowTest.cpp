// The colour window and the colour dialog through the scripted answer
// service: following the front document, applying and copying colours,
// refusals, new colours with a name already taken, and the dialog's fields.
#include "ui/ColorWindow.h"
#include "app/AppClassRegistry.h"
#include "app/AppCommands.h"
#include "app/CEqApp.h"
#include "app/CEqPref.h"
#include "app/FloatingWindows.h"
#include "document/CEqDocument.h"
#include "document/DocumentShell.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LMenu.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UAlerts.h"
#include "platform/framework/UAnswerService.h"
#include "tests/ScopedEnv.h"
#include "tests/document_ui/DocumentUiSupport.h"
#include "ui/ColorListBox.h"
#include "ui/ColorNameDialog.h"
#include "ui/ColourMenu.h"

#include "tests/ui_windows/IdleSteps.h"
#include "ui/CPopButtonList.h"
#include "ui/ColourValues.h"
#include "ui/FloatingWindowMakers.h"
#include "ui/PalettePictures.h"
#include "ui/PaneClasses.h"
#include "ui/WindowHooks.h"
#include <QComboBox>
#include <QListWidget>
#include <cstring>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <filesystem>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The texts the window sets from what it shows: the panel's and the
// background buttons' names.
const std::vector<PaneIDT> kShownTexts = {kColourNameText, kColourValuesText,    kColourBoxText,
                                          kColourFullText, kColourBoxBackground, kColourFullBackground};

class ColourWindow : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        dir = fs::temp_directory_path() / ("qn-colourwin-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Settings the documents read or write stay in the test process's settings folder.
        qntest::EmptyConfigHome();
        configHome.emplace("XDG_CONFIG_HOME", qntest::ConfigHome().string());
        app = std::make_unique<CEqApp>(dir);
        URegistrar::RegisterClasses(PaneClasses());
        InstallQtAlertService(); // as the composition root does: alerts reach the scripted answers
        CEqPref::sFloatWinState = {1, 1, 1, 1, 1, 1, 1};
        // A place of its own (the test screen is too small for a first place
        // clear of the document window's).
        CEqPref::sColorWindowLocation.place = Rect{40, 40, 370, 352};
        CColorTable& user = CEqn::UserDefinedColorTable();
        while (user.getUsedCount()) user.remove(user.getUsedCount() - 1);
        user.setFactoryDefineColor();
        InstallColourNudgeAndSizeWindows();
        app->ProcessCommand(cmd_MakeColourWindow);
        win = dynamic_cast<CColorWindow*>(GetFloatingWindow(kFloatColourWindow));
        ASSERT_NE(win, nullptr);
        doc = dut::makeWindow();
        ASSERT_TRUE(doc->GetView()->LoadQnf(dut::qnfOf("\\B{\\C(x)\\C(y)}")));
        e = doc->GetEditor();
        win->SpendTime(EventRecord{});
    }
    void TearDown() override {
        while (!LWindow::WindowOrder().empty()) delete LWindow::WindowOrder().back();
        app.reset();
        CEqPref::SetFactorySettings();
        fs::remove_all(dir);
        qntest::EmptyConfigHome();
        configHome.reset();
    }
    void press(PaneIDT id) { win->ListenToMessage(id, nullptr); }
    // A click on a row of a list.
    void click(bool application, int row) {
        (application ? win->ApplicationList() : win->DocumentList())->selectRow(row);
        press(application ? msg_ApplicationListClick : msg_DocumentListClick);
    }
    std::string qnf() { return e->eq_save_all_text(); }
    fs::path dir;
    std::optional<qntest::ScopedEnv> configHome;
    std::unique_ptr<CEqApp> app;
    CColorWindow* win = nullptr;
    CEqFrameWnd* doc = nullptr;
    CEqEdit* e = nullptr;
};

TEST_F(ColourWindow, FollowsTheDocumentAndColoursTheSelection) {
    EXPECT_EQ(win->DocumentList()->getColorTable(), e->m_ColorTable);
    EXPECT_EQ(win->DocumentList()->CountRows(), int(e->m_ColorTable->getUsedCount()));
    EXPECT_EQ(win->ApplicationList()->CountRows(), 9);
    // RGB-Red of the application list on the selection: copied in, applied.
    e->ed_select_all();
    click(true, 2);
    EXPECT_EQ(win->ActiveList(), kApplicationColours);
    press(kColourApply);
    // The document's copy has an identifier of its own.
    const int found = e->m_ColorTable->hasSameColor(CColorTable::kFactoryColors[2]);
    ASSERT_GE(found, 128);
    const std::uint32_t red = std::uint32_t(found);
    EXPECT_EQ(e->m_CurrentColor, red);
    EXPECT_EQ(e->m_Root->m_Child->m_Color, red);
    const std::string text = qnf();
    EXPECT_NE(text.find("RGB-Red"), std::string::npos) << text;
    // The panel names the colour in use.
    EXPECT_NE(win->FindPaneByID(kColourNameText)->GetDescriptor().find("RGB-Red"), std::string::npos);
    EXPECT_EQ(win->FindPaneByID(kColourValuesText)->GetDescriptor().rfind("RGB: 255, 0, 0", 0), 0u);
    // Applying it again adds nothing.
    const unsigned count = e->m_ColorTable->getUsedCount();
    press(kColourApply);
    EXPECT_EQ(e->m_ColorTable->getUsedCount(), count);
    // A used document colour and Normal Text cannot be deleted.
    ScriptedAnswers script;
    click(false, int(e->m_ColorTable->getIndexFromUID(red)));
    EXPECT_EQ(win->ActiveList(), kDocumentColours);
    press(kColourDelete);
    click(false, 0);
    press(kColourDelete);
    EXPECT_EQ(e->m_ColorTable->getUsedCount(), count);
    ASSERT_EQ(script.alerts.size(), 2u);
}

// Shown again after another document came to the front, the window follows
// that document from its first picture, before any idle pass.
TEST_F(ColourWindow, ShownItFollowsTheFrontDocumentAtOnce) {
    win->Hide();
    CEqFrameWnd* second = dut::makeWindow();
    ASSERT_TRUE(second->GetView()->LoadQnf(dut::qnfOf("\\B{\\C(z)}")));
    CEqEdit* other = second->GetEditor();
    ASSERT_NE(other->m_ColorTable, e->m_ColorTable);
    win->Show();
    EXPECT_EQ(win->DocumentList()->getColorTable(), other->m_ColorTable);
}

// The window's idle passes set its buttons and panel again only when what
// they show changed: the colour in use, a background, that colour's values,
// the front document; a pass with nothing changed sets nothing.
TEST_F(ColourWindow, IdlePassesSetButtonsOnlyWhenSomethingChanged) {
    // A second colour in the document, besides the one in use.
    CColorTable& table = *e->m_ColorTable;
    ASSERT_EQ(table.append(CColorTable::kFactoryColors[2]), 0);
    COLOR_UNIT other{};
    ASSERT_EQ(table.getByIndex(table.getUsedCount() - 1, &other), 0);
    ASSERT_NE(other.uid, e->m_CurrentColor);
    idle_steps::Run(*win, kShownTexts,
                    {
                        {"nothing", [] {}, 0, false},
                        {"another colour in use", [&] { e->m_CurrentColor = other.uid; }, kColourNameText, true},
                        {"the colour in use renamed",
                         [&] {
                             color_set_name(other, "Quite another", std::strlen("Quite another"));
                             table.update(other);
                         },
                         kColourNameText, true},
                        {"an equation background", [&] { e->m_EqBkColor = other.uid; }, kColourFullBackground, true},
                        {"a second document in front",
                         [&] { ASSERT_TRUE(dut::makeWindow()->GetView()->LoadQnf(dut::qnfOf("\\B{\\C(z)}"))); },
                         kColourNameText, true},
                        {"nothing again", [] {}, 0, false},
                    });
}

// A template put in the front document sets the buttons and the panel at
// once when it moved what they show (the caret into the fraction's box); one
// put in another editor (a palette picture drawn, as a first start draws its
// palette rows' icons and the main toolbar its accents) sets nothing.
TEST_F(ColourWindow, TemplatesOfTheFrontDocumentSetTheButtonsThoseOfOtherEditorsNothing) {
    qn_palette::InstallWindowHooks();
    idle_steps::Idle(*win);
    const int all = int(kShownTexts.size());
    idle_steps::Mark(*win, kShownTexts);
    for (int item = 0; item < 2; ++item) EXPECT_FALSE(qn_palette::ItemPicture(1, item, 1.0, 24).isNull());
    EXPECT_EQ(idle_steps::Marked(*win, kShownTexts), all) << "palette pictures drawn";
    e->ed_select_all();
    ASSERT_TRUE(qn_palette::DoPaletteItem(doc, 1, 0));
    EXPECT_EQ(idle_steps::Marked(*win, kShownTexts), 0) << "a template put in the front document";
    idle_steps::Mark(*win, kShownTexts);
    idle_steps::Idle(*win);
    EXPECT_EQ(idle_steps::Marked(*win, kShownTexts), all) << "idle passes after the template";
}

TEST_F(ColourWindow, WhiteKeepsItsIdentifierAndBackgrounds) {
    // White into a document without identifier 1: it keeps 1.
    click(true, 1);
    press(kColourToDocument);
    COLOR_UNIT c;
    EXPECT_GE(e->m_ColorTable->getByUID(1, &c), 0);
    // The box background from the document list, then removed again.
    click(false, int(e->m_ColorTable->getIndexFromUID(1)));
    press(kColourBoxBackground);
    EXPECT_EQ(e->m_CurrentBox->m_BkColor, 1u);
    press(kColourBoxBackground);
    EXPECT_EQ(e->m_CurrentBox->m_BkColor, 0u);
    // Normal Text is no background.
    ScriptedAnswers script;
    click(false, 0);
    press(kColourFullBackground);
    EXPECT_EQ(e->m_EqBkColor, 0u);
    EXPECT_EQ(script.alerts.size(), 1u);
}

TEST_F(ColourWindow, NewColourWithATakenNameAsksAgain) {
    click(true, 0);
    ScriptedAnswers script;
    auto name = [](const char* n) {
        return [n](LDialogBox& d) {
            d.FindPaneByID(kPaneColourName)->SetDescriptor(n);
            d.FindPaneByID(kPaneColourField1)->SetDescriptor("10");
            return msg_OK;
        };
    };
    script.PushDialogStep(name("rgb-RED")); // taken, in another case
    script.PushAlertAnswer(1);
    script.PushDialogStep(name("Sea"));
    press(kColourNew);
    EXPECT_EQ(script.shortfall, 0);
    EXPECT_EQ(script.alerts.size(), 1u);
    CColorTable& user = CEqn::UserDefinedColorTable();
    ASSERT_EQ(user.getUsedCount(), 10u);
    COLOR_UNIT c;
    user.getByIndex(9, &c);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.name + 1), c.name[0]), "Sea");
    EXPECT_GE(c.uid, 128u);
    EXPECT_EQ(c.components[0], std::uint16_t(10 * 257));
}

TEST_F(ColourWindow, ColourMenuListsTheDocumentColoursAndItsItemsApplyThem) {
    // The menu keeps its own items and lists the colours after them, again
    // and again without growing.
    LMenu menu(kColourMenuID, "Colours");
    menu.AppendCommand("New Color", cmd_NewColor);
    menu.AppendCommand("Show Colors", cmd_ShowColourWindow);
    menu.AppendSeparator();
    CColorTable& table = *e->m_ColorTable;
    for (int pass = 0; pass < 2; ++pass) {
        FillColourMenu(menu, &table, 0);
        ASSERT_EQ(menu.CountItems(), 3 + int(table.getUsedCount()));
    }
    EXPECT_EQ(menu.CommandFromIndex(1), cmd_NewColor);
    for (unsigned i = 0; i < table.getUsedCount(); ++i) {
        COLOR_UNIT c{};
        table.getByIndex(i, &c);
        EXPECT_EQ(menu.CommandFromIndex(4 + int(i)), cmd_ColorByIndexFirst + CommandT(i));
        EXPECT_EQ(menu.GetItemText(4 + int(i)), std::string(reinterpret_cast<const char*>(c.name + 1), c.name[0]));
        EXPECT_EQ(menu.GetItemMark(4 + int(i)), c.uid == 0 ? 18 : 0) << i;
    }
    FillColourMenu(menu, nullptr, 0);
    EXPECT_EQ(menu.CountItems(), 3);

    // The items' command, sent to a document: colours the selection, and
    // what is typed next.  The new-colour command adds a colour through the
    // colour dialog.
    CEqDocument* document = CEqDocument::MakeWindowed(nullptr, nullptr);
    CEqFrameWnd* w = ::DocumentWindow(*document);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->GetView()->LoadQnf(dut::qnfOf("\\B{\\C(z)}")));
    CEqEdit* de = document->GetEditor();
    ScriptedAnswers script;
    script.PushDialogStep([](LDialogBox& d) {
        d.FindPaneByID(kPaneColourName)->SetDescriptor("Sky");
        d.FindPaneByID(PaneIDT(kPaneColourField1 + 2))->SetDescriptor("200");
        return msg_OK;
    });
    const unsigned before = de->m_ColorTable->getUsedCount();
    ASSERT_TRUE(dut::enabled(*w, cmd_NewColor));
    w->ProcessCommand(cmd_NewColor);
    EXPECT_EQ(script.shortfall, 0);
    ASSERT_EQ(de->m_ColorTable->getUsedCount(), before + 1);
    COLOR_UNIT sky{};
    de->m_ColorTable->getByIndex(before, &sky);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sky.name + 1), sky.name[0]), "Sky");
    EXPECT_EQ(win->DocumentList()->GetValue(), int(before));
    const CommandT item = cmd_ColorByIndexFirst + CommandT(before);
    EXPECT_TRUE(dut::enabled(*w, item));
    EXPECT_FALSE(dut::enabled(*w, item + 1));
    de->ed_select_all();
    w->ProcessCommand(item);
    EXPECT_EQ(de->m_Root->m_Child->m_Color, sky.uid);
    EXPECT_EQ(de->m_CurrentColorId, sky.uid);
    EXPECT_TRUE(dut::marked(*w, item));
    const std::string text = de->eq_save_all_text();
    EXPECT_NE(text.find("Sky"), std::string::npos) << text;
    EXPECT_TRUE(document->AttemptClose(false));
    qntest::ProcessEvents();
}

TEST_F(ColourWindow, AClickOnTheChosenRowLooksAgainAtTheDocument) {
    // White copied into the document: the arrow goes grey.
    click(true, 1);
    press(kColourToDocument);
    EXPECT_FALSE(win->FindPaneByID(kColourToDocument)->IsEnabled());
    // The document's White edited to another colour ...
    COLOR_UNIT white{};
    ASSERT_GE(e->m_ColorTable->getByUID(1, &white), 0);
    white.rgb[0] = white.rgb[1] = white.rgb[2] = 0xC000;
    white.components[0] = 0x4000;
    e->m_ColorTable->update(white);
    // ... then a real click on the application's White, still the chosen row:
    // the two differ now, so it can be copied again.
    auto* list = qobject_cast<QListWidget*>(win->ApplicationList()->GetWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->currentRow(), 1);
    const QPoint row = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    EXPECT_TRUE(win->FindPaneByID(kColourToDocument)->IsEnabled());
}

// A colour named by its values is longer than the narrow lists show: its
// row shows it whole when pointed at.
TEST_F(ColourWindow, ARowPointedAtShowsItsWholeName) {
    COLOR_UNIT c = CColorTable::kFactoryColors[2];
    const std::string name = "R=255 G=128 B=0 and more of a long name";
    c.name[0] = std::uint8_t(name.size());
    std::memcpy(c.name + 1, name.data(), name.size());
    ASSERT_GE(CEqn::UserDefinedColorTable().append(c), 0);
    win->ApplicationList()->refreshColorList();
    auto* list = qobject_cast<QListWidget*>(win->ApplicationList()->GetWidget());
    ASSERT_NE(list, nullptr);
    QListWidgetItem* last = list->item(list->count() - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->toolTip().toStdString(), name);
}

TEST_F(ColourWindow, ListTakesColourItemDropsAndMarksFormats) {
    CColorListBox* list = win->ApplicationList();
    QMimeData item;
    item.setData("application/x-quillnote-colour-item", QByteArray(4096, 'c'));
    QMimeData text;
    text.setText("RGB-Red");
    EXPECT_TRUE(CColorListBox::ItemIsAcceptable(item));
    EXPECT_FALSE(CColorListBox::ItemIsAcceptable(text));
    const int rows = list->CountRows();
    EXPECT_TRUE(list->ReceiveDragItem(item));
    EXPECT_FALSE(list->ReceiveDragItem(text));
    EXPECT_EQ(list->CountRows(), rows);
    // A list that gets the keyboard becomes the active one.
    win->DocumentList()->BeTarget();
    EXPECT_EQ(win->ActiveList(), kDocumentColours);
    list->BeTarget();
    EXPECT_EQ(win->ActiveList(), kApplicationColours);
    // The row pictures: the swatch, then the format's mark.
    struct Case {
        std::uint16_t model, kind;
        QRgb markLeft; // the first bar of the mark
    };
    for (const Case& c :
         {Case{kFormatRGB, kProcessColour, qRgb(255, 0, 0)}, Case{kFormatWeb, kProcessColour, qRgb(255, 0, 0)},
          Case{kFormatCMYK, kSpotColour, qRgb(0, 255, 255)}}) {
        COLOR_UNIT colour{};
        colour.model = c.model;
        colour.kind = c.kind;
        colour.rgb[0] = 0xFFFF;
        const QImage picture = ColourRowPicture(colour);
        EXPECT_EQ(picture.pixel(3, 3), qRgb(255, 0, 0)) << c.model;
        EXPECT_EQ(picture.pixel(6, 6), c.kind == kSpotColour ? qRgb(0, 0, 0) : qRgb(255, 0, 0)) << c.model;
        EXPECT_EQ(picture.pixel(16, 6), c.markLeft) << c.model;
    }
    COLOR_UNIT grey{};
    grey.model = kFormatGray;
    const QImage ramp = ColourRowPicture(grey);
    EXPECT_GT(qGray(ramp.pixel(16, 6)), qGray(ramp.pixel(22, 6)));
    COLOR_UNIT odd{};
    odd.model = 9;
    EXPECT_EQ(qAlpha(ColourRowPicture(odd).pixel(18, 6)), 0);
}

TEST(ColourDialog, FormatsFieldsAndNames) {
    qntest::QtApp();
    URegistrar::RegisterClasses(PaneClasses());
    InstallQtAlertService(); // alerts reach the scripted answers
    COLOR_UNIT c{};
    c.model = kFormatRGB;
    c.kind = kProcessColour;
    c.overprint = 1;
    c.rgb[0] = c.components[0] = 65535;
    ScriptedAnswers script;
    script.PushDialogStep([](LDialogBox& d) {
        auto field = [&](int k) { return d.FindPaneByID(kPaneColourField1 + k)->GetDescriptor(); };
        EXPECT_EQ(field(0), "255");
        EXPECT_EQ(field(1), "0");
        // To CMYK: the red becomes magenta and yellow.
        d.FindPaneByIDT<LControl>(kPaneColourFormat)->SetValue(kFormatCMYK);
        EXPECT_EQ(field(0), "0");
        EXPECT_EQ(field(1), "100");
        EXPECT_EQ(field(2), "100");
        EXPECT_EQ(d.FindPaneByID(2114)->GetDescriptor(), "Black");
        // To Web: hexadecimal fields and the web colour found.
        d.FindPaneByIDT<LControl>(kPaneColourFormat)->SetValue(kFormatWeb);
        EXPECT_EQ(field(0), "FF");
        EXPECT_EQ(d.FindPaneByIDT<LControl>(kPaneWebColours)->GetValue(),
                  kFirstWebColourItem + CColorTable::GetWebColorFirstIndexFromValue(0xFF0000));
        // The name made from the values, spot ink.
        d.FindPaneByIDT<LControl>(kPaneSpot)->SetValue(1);
        d.FindPaneByIDT<LControl>(kPaneColourGenerate)->SetValue(1);
        EXPECT_EQ(d.FindPaneByID(kPaneColourGeneratedName)->GetDescriptor().rfind("Web #FF0000-Spot", 0), 0u);
        return msg_OK;
    });
    ASSERT_TRUE(RunColorNameDialog(c));
    EXPECT_EQ(c.model, kFormatWeb);
    EXPECT_EQ(c.kind, kSpotColour);
    EXPECT_EQ(c.rgb[0], 65535);
    const std::string name(reinterpret_cast<const char*>(c.name + 1), c.name[0]);
    EXPECT_EQ(name.rfind("Web #FF0000-Spot", 0), 0u) << name;
    EXPECT_LE(name.size(), kMaxColourNameLength);
    // An empty name is refused and the dialog stays; Cancel then leaves the colour.
    COLOR_UNIT blank{};
    blank.model = kFormatRGB;
    script.PushDialogMessage(msg_OK);
    script.PushDialogMessage(msg_Cancel);
    EXPECT_FALSE(RunColorNameDialog(blank));
    EXPECT_EQ(blank.name[0], 0);
    EXPECT_EQ(script.alerts.size(), 1u);
}

TEST(ColourDialog, FieldsTakeOnlyTheirFormatsRange) {
    qntest::QtApp();
    URegistrar::RegisterClasses(PaneClasses());
    InstallQtAlertService();
    // Each shown field of each format, typed key by key: its lowest and
    // highest value stay, one past either end stops at the key that would
    // pass it (a minus is never taken), and the decimal point only where
    // per cents are typed.
    struct Case {
        std::uint16_t format;
        std::vector<int> fields; // 0 to 3: panes 2101 to 2104
        const char* typed;
        const char* shown;
    } cases[] = {
        {kFormatRGB, {0, 1, 2}, "0", "0"},
        {kFormatRGB, {0, 1, 2}, "255", "255"},
        {kFormatRGB, {0, 1, 2}, "256", "25"},
        {kFormatRGB, {0, 1, 2}, "300", "30"},
        {kFormatRGB, {0, 1, 2}, "-1", "1"},
        {kFormatRGB, {0, 1, 2}, "12.5", "125"},
        {kFormatRGB, {0, 1, 2}, "FF", ""},
        {kFormatCMYK, {0, 1, 2, 3}, "0", "0"},
        {kFormatCMYK, {0, 1, 2, 3}, "100", "100"},
        {kFormatCMYK, {0, 1, 2, 3}, "101", "10"},
        {kFormatCMYK, {0, 1, 2, 3}, "100.5", "100."},
        {kFormatCMYK, {0, 1, 2, 3}, "-1", "1"},
        {kFormatCMYK, {0, 1, 2, 3}, "99.5", "99.5"},
        {kFormatGray, {0}, "0", "0"},
        {kFormatGray, {0}, "100", "100"},
        {kFormatGray, {0}, "101", "10"},
        {kFormatGray, {0}, "-1", "1"},
        {kFormatGray, {0}, "12.25", "12.25"},
        {kFormatWeb, {0, 1, 2}, "00", "00"},
        {kFormatWeb, {0, 1, 2}, "FF", "FF"},
        {kFormatWeb, {0, 1, 2}, "ff", "ff"},
        {kFormatWeb, {0, 1, 2}, "100", "10"},
        {kFormatWeb, {0, 1, 2}, "-1", "1"},
        {kFormatWeb, {0, 1, 2}, "1.5", "15"},
    };
    COLOR_UNIT c{};
    c.model = kFormatRGB;
    c.kind = kProcessColour;
    c.overprint = 1;
    ScriptedAnswers script;
    script.PushDialogStep([&](LDialogBox& d) {
        auto line = [&](int k) { return qobject_cast<QLineEdit*>(d.FindPaneByID(kPaneColourField1 + k)->GetWidget()); };
        for (const Case& t : cases) {
            d.FindPaneByIDT<LControl>(kPaneColourFormat)->SetValue(t.format);
            for (int k : t.fields) {
                QLineEdit* field = line(k);
                if (!field) {
                    ADD_FAILURE() << "field " << 2101 + k << " is no line";
                    continue;
                }
                field->clear();
                QTest::keyClicks(field, QString::fromLatin1(t.typed));
                EXPECT_EQ(field->text().toStdString(), t.shown)
                    << "format " << t.format << ", field " << 2101 + k << ", typed " << t.typed;
            }
        }
        // Grey: the second field only shows the ink as a lightness and takes no keys.
        d.FindPaneByIDT<LControl>(kPaneColourFormat)->SetValue(kFormatGray);
        const std::string lightness = line(1)->text().toStdString();
        QTest::keyClicks(line(1), "5");
        EXPECT_EQ(line(1)->text().toStdString(), lightness);
        // Red typed past its end and the name made from the values: the byte
        // the field kept, never a number the colour cannot store.
        d.FindPaneByIDT<LControl>(kPaneColourFormat)->SetValue(kFormatRGB);
        for (int k = 0; k < 3; ++k) line(k)->clear();
        QTest::keyClicks(line(0), "300");
        QTest::keyClicks(line(1), "128");
        QTest::keyClicks(line(2), "0");
        d.FindPaneByIDT<LControl>(kPaneColourGenerate)->SetValue(1);
        EXPECT_EQ(d.FindPaneByID(kPaneColourGeneratedName)->GetDescriptor(), "R=30 G=128 B=0");
        return msg_OK;
    });
    ASSERT_TRUE(RunColorNameDialog(c));
    EXPECT_EQ(c.model, kFormatRGB);
    EXPECT_EQ(c.components[0], 7710);  // 30 of 255
    EXPECT_EQ(c.components[1], 32896); // 128 of 255
    const std::string name(reinterpret_cast<const char*>(c.name + 1), c.name[0]);
    EXPECT_EQ(name, "R=30 G=128 B=0");
}

// Typed web values whose colour has two names in the table: the pop-up
// chooses the first and check-marks the second; the next values take the
// mark away (or put it on their own second name).
TEST(ColourDialog, TheSecondNameOfAWebColourIsCheckMarked) {
    qntest::QtApp();
    URegistrar::RegisterClasses(PaneClasses());
    InstallQtAlertService();
    struct WebCase {
        const char* fields[3];
        const char* chosen; // the name of the chosen row, or "" for item 1
        const char* marked; // the name of the marked row, or "" for none
    } cases[] = {
        {{"00", "FF", "FF"}, "Aqua", "Cyan"},
        {{"FF", "00", "FF"}, "Fuchsia", "Magenta"},
        {{"80", "80", "80"}, "Gray", "Grey"},
        {{"A9", "A9", "A9"}, "DarkGray", "DarkGrey"},
        {{"70", "80", "90"}, "SlateGray", "SlateGrey"},
        {{"F0", "F8", "FF"}, "AliceBlue", ""},
        {{"12", "34", "56"}, "", ""},
        {{"00", "FF", "FF"}, "Aqua", "Cyan"},
    };
    auto itemOf = [](const char* name) {
        for (std::size_t i = 0; i < std::size(CColorTable::kWebColors); ++i)
            if (std::strcmp(CColorTable::kWebColors[i].name, name) == 0) return int(i) + kFirstWebColourItem;
        return 0;
    };
    COLOR_UNIT c{};
    c.model = kFormatRGB;
    c.kind = kProcessColour;
    c.overprint = 1;
    ScriptedAnswers script;
    script.PushDialogStep([&](LDialogBox& d) {
        auto line = [&](int k) { return qobject_cast<QLineEdit*>(d.FindPaneByID(kPaneColourField1 + k)->GetWidget()); };
        auto* web = d.FindPaneByIDT<LStdPopupMenu>(kPaneWebColours);
        d.FindPaneByIDT<LControl>(kPaneColourFormat)->SetValue(kFormatWeb);
        for (const WebCase& t : cases) {
            SCOPED_TRACE(std::string(t.fields[0]) + t.fields[1] + t.fields[2]);
            for (int k = 0; k < 3; ++k) {
                line(k)->clear();
                QTest::keyClicks(line(k), t.fields[k]);
            }
            EXPECT_EQ(web->GetValue(), *t.chosen ? itemOf(t.chosen) : 1);
            // The items the pop-up shows with a check mark of their own.
            auto* popup = qobject_cast<QComboBox*>(web->GetWidget());
            if (!popup) {
                ADD_FAILURE() << "the web colours are no pop-up";
                continue;
            }
            std::vector<int> marks;
            for (int i = 0; i < popup->count(); ++i)
                if (!popup->itemIcon(i).isNull()) marks.push_back(i + 1);
            EXPECT_EQ(marks, *t.marked ? std::vector<int>{itemOf(t.marked)} : std::vector<int>{});
        }
        return msg_Cancel;
    });
    EXPECT_FALSE(RunColorNameDialog(c));
}

} // namespace
