// Details of the preferences dialog's panels: the unit fields' limits, the
// three share fields kept consistent, the spacing group selector, the
// pictures drawn by the engine, OpenType full names of the style rows, the
// font sets and the preset arrow heads.
#include "tests/QtTestApp.h"

#include "app/AppCommands.h"
#include "app/ArrowPresets.h"
#include "app/CEqApp.h"
#include "app/CEqPrefSpaceAddition.h"
#include "app/CEqPreferenceDialog.h"
#include "app/HPictureView.h"
#include "app/HUnitEditText.h"
#include "app/PrefPanels.h"
#include "app/PrefPictures.h"
#include "drawing/EquationRenderer.h"
#include "foundation/Alerts.h"
#include "foundation/StringLists.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/LMultiPanelView.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UAnswerService.h"
#include "tests/app/PrefDialogFixture.h"
#include "tests/app/TestDocument.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <functional>
#include <set>

namespace fs = std::filesystem;
using qntest::TestDocument;

namespace {

// Counts the beeps while it lives.
class BeepCounter : public qn::AlertService {
public:
    // Installs itself and keeps the service that was in place, which the destructor puts back.
    // Nested counters must therefore end in the reverse order of their making.
    BeepCounter() : mPrevious(qn::setAlertService(this)) {}
    ~BeepCounter() override { qn::setAlertService(mPrevious); }
    // Answers at once with 1 and shows nothing, so a test that meets an alert is not held up
    // waiting for a user.
    short showAlert(const qn::AlertRequest&) override { return 1; }
    void beep() override { ++beeps; }
    int beeps = 0;

private:
    // Borrowed, not owned: it has to outlive the counter, since the destructor installs it again.
    qn::AlertService* mPrevious;
};

// ---- the unit field on its own ----

struct TypingCase {
    const char* what;
    // In per cent when a unit pop-up is attached. Rows with 0 and 0 set no bound on the number:
    // "1p6" passes there.
    std::int32_t minimum, maximum;
    bool negatives, decimals;
    int popupUnit; // 0: no unit pop-up
    const char* text;
    bool accepted;
};

// The limits are judged after converting the text to per cent of the 12 given to the field: 12 pt
// is 12 / 12 * 100 = 100 and passes, 13 pt is 108.3 and does not. A number below a positive
// minimum still passes while typing, since the 3 of 30 has to come first.
const TypingCase kTyping[] = {
    {"within 0..255", 0, 255, false, true, 0, "25", true},
    {"past 255", 0, 255, false, true, 0, "256", false},
    {"no negatives", 0, 255, false, true, 0, "-", false},
    {"leading minus", -100, 100, true, false, kUnitPercent, "-", true},
    {"minus after a digit", -100, 100, true, false, kUnitPercent, "1-", false},
    {"point forbidden", -100, 100, true, false, kUnitPercent, "1.", false},
    {"-100 reaches the minimum", -100, 100, true, false, kUnitPercent, "-100", true},
    {"-101 passes it", -100, 100, true, false, kUnitPercent, "-101", false},
    {"12 pt measures 100", -100, 100, true, false, kUnitPoint, "12", true},
    {"13 pt measures 108", -100, 100, true, false, kUnitPoint, "13", false},
    {"picas and points", 0, 0, false, true, kUnitPica, "1p6", true},
    {"no p unless picas", 0, 0, false, true, kUnitPoint, "1p6", false},
    {"letters", 0, 0, false, true, 0, "1e3", false},
    {"two points", 0, 0, false, true, 0, "1.2.", false},
    {"a positive minimum lets the first digits through", 25, 200, false, true, kUnitPercent, "3", true},
};

TEST(UnitField, TypingIsHeldToTheLimits) {
    qntest::QtApp();
    // One pop-up serves all the rows. It is declared outside the loop so that it outlives each
    // field that points to it.
    LStdPopupMenu popup(SPaneInfo{0, 0, 0, 60, 20, true, true, nullptr}, 0, {"%", "pt", "q", "mm", "in", "pc"}, 1);
    for (const TypingCase& c : kTyping) {
        // A new field for each row, so no limit, flag or pop-up carries over from the row before.
        HUnitEditText field(SPaneInfo{0, 0, 0, 60, 20, true, true, nullptr}, 1, "", 12);
        field.SetMinimum(c.minimum);
        field.SetMaximum(c.maximum);
        field.mNegativesAllowed = c.negatives;
        field.mDecimalPointAllowed = c.decimals;
        if (c.popupUnit) {
            popup.SetValue(c.popupUnit);
            field.SetPopMenu(&popup);
        }
        // Asks about the whole text as it would stand after the keystroke; the field itself stays
        // empty.
        EXPECT_EQ(field.AcceptsTypedText(c.text), c.accepted) << c.what;
    }
}

TEST(UnitField, TextIsReadAndWrittenInItsUnit) {
    qntest::QtApp();
    HUnitEditText field(SPaneInfo{0, 0, 0, 60, 20, true, true, nullptr}, 1, "", 12);
    // A pica has 12 points, so 1.5 picas are written as 1 pica and 6 points.
    field.SetTextFromValue(1.5f, 4, kUnitPica);
    EXPECT_EQ(field.GetDescriptor(), "1p6");
    // No pop-up is attached here: the p in the text alone makes it read as 1 + 6 / 12.
    EXPECT_FLOAT_EQ(field.GetValueFromText(), 1.5f);
    field.SetTextFromValue(2.125f, 4, kUnitPoint);
    EXPECT_EQ(field.GetDescriptor(), "2.125");
    field.SetDescriptor("2p6");
    EXPECT_FLOAT_EQ(field.GetValueFromText(), 2.5f); // whatever the unit
    field.SetDescriptor("");
    // The 7 is a marker: reading an empty field must return false and leave the caller's variable
    // as it was.
    float v = 7;
    EXPECT_FALSE(field.GetValueFromText(v));
    EXPECT_FLOAT_EQ(v, 7);
    field.mHexadecimal = true;
    // The fraction is cut off, not rounded: 255.7 becomes 255, which is FF, where rounding would
    // give 256 and so 100.
    field.SetTextFromValue(255.7f, 4, kUnitPoint);
    EXPECT_EQ(field.GetDescriptor(), "FF");
}

TEST(UnitField, RefusedKeystrokesBeepAndLeaveTheText) {
    qntest::QtApp();
    HUnitEditText field(SPaneInfo{0, 0, 0, 60, 20, true, true, nullptr}, 1, "", 12);
    field.SetMaximum(255);
    BeepCounter beeps;
    // The characters go in through the Qt widget one by one, the way typing does, because
    // SetDescriptor skips the check. "2" and "25" pass and "256" is refused with one beep. The
    // static_cast holds only as long as the field's widget is a QLineEdit.
    auto* edit = static_cast<QLineEdit*>(field.GetWidget());
    for (char c : std::string("256")) edit->insert(QString(QChar(c)));
    EXPECT_EQ(field.GetDescriptor(), "25");
    EXPECT_EQ(beeps.beeps, 1);
    // Text the program writes is not held to the limits.
    field.SetDescriptor("999");
    EXPECT_EQ(field.GetDescriptor(), "999");
}

TEST(UnitField, APositiveMinimumIsCheckedWhenTheFieldIsLeft) {
    qntest::QtApp();
    HUnitEditText field(SPaneInfo{0, 0, 0, 60, 20, true, true, nullptr}, 1, "100", 12);
    field.SetMinimum(25);
    field.SetMaximum(200);
    BeepCounter beeps;
    field.BeTarget();
    field.SetDescriptor("3");
    // 3 is below the minimum of 25, which typing could not refuse. Leaving is where it is caught:
    // the field keeps the keyboard, beeps once and takes back its earlier text.
    EXPECT_FALSE(field.DontBeTarget());
    EXPECT_EQ(field.GetDescriptor(), "100");
    EXPECT_EQ(beeps.beeps, 1);
    field.BeTarget();
    field.SetDescriptor("30");
    EXPECT_TRUE(field.DontBeTarget());
    EXPECT_EQ(field.GetDescriptor(), "30");
}

// ---- the dialog ----

class PrefDetails : public qntest::PrefDialogFixture {
protected:
    // The fixture adds the process number to this name, so test programs running at the same time
    // do not share a settings folder.
    PrefDetails() : PrefDialogFixture("qn-prefdetails") {}
    // Before the application of the first case is made: its pictures are
    // laid out as they are made.
    static void SetUpTestSuite() { qndraw::prepare_engine(); }
    // Runs the dialog: `step` acts on it, then `end` is pressed.
    void Run(std::function<void(CEqPreferenceDialog&)> step, MessageT end = msg_Cancel) {
        // The step is queued before the command is sent, because ProcessCommand returns only when
        // the dialog has closed. That is also why the lambda can hold `step` and `end` by
        // reference.
        ScriptedAnswers script;
        script.PushDialogStep([&](LDialogBox& d) {
            // The cast to a reference throws if another dialog opens, so a step never acts on the
            // wrong one.
            auto& dialog = dynamic_cast<CEqPreferenceDialog&>(d);
            step(dialog);
            // The buttons carry their message as their pane ID, so `end` both names the button and
            // finds it. The click ends the dialog, and the step itself returns no message.
            d.FindPaneByIDT<LControl>(PaneIDT(end))->SimulateHotSpotClick();
            return msg_Nothing;
        });
        app->ProcessCommand(cmd_Preferences);
        EXPECT_EQ(script.shortfall, 0);
    }
    static HUnitEditText* Field(LView& d, PaneIDT id) { return d.FindPaneByIDT<HUnitEditText>(id); }
};

// One text offered to one field, with its unit pop-up at the given unit.
struct LimitCase {
    PaneIDT field;
    int unit;
    const char* text;
    bool accepted;
};

// The limits are in per cent, and other units are converted with the document's full size of 12
// pt. Field 1007 stops at 100: "12" in points and "1p0" in picas are both 100 and pass, while "13"
// and "1p1" are both 108.3 and do not. Several pairs bracket a limit, such as -50 and -51 for
// field 1000.
const LimitCase kLimits[] = {
    {1000, kUnitPercent, "-50", true},  {1000, kUnitPercent, "-51", false},  {1000, kUnitPercent, "500", true},
    {1015, kUnitPercent, "-26", false}, {1030, kUnitPercent, "-100", true},  {1030, kUnitPercent, "-101", false},
    {1119, kUnitPercent, "-200", true}, {1119, kUnitPercent, "-201", false}, {1079, kUnitPercent, "101", false},
    {1079, kUnitPercent, "-100", true}, {1138, kUnitPercent, "-101", false}, {1100, kUnitPercent, "51", false},
    {1101, kUnitPercent, "-50", true},  {1102, kUnitPercent, "100", true},   {1102, kUnitPercent, "-51", false},
    {1055, kUnitPercent, "201", false}, {1055, kUnitPercent, "30", true},    {1007, kUnitPercent, "-1", false},
    {1007, kUnitPoint, "12", true},     {1007, kUnitPoint, "13", false},     {1007, kUnitPica, "1p0", true},
    {1007, kUnitPica, "1p1", false},    {1125, kUnitPercent, "101", false},  {1124, kUnitPercent, "51", false},
    {1126, kUnitPercent, "50", true},   {1058, kUnitPercent, "-1", false},   {1003, kUnitPercent, "-1", false},
    {1003, kUnitPercent, "999", true},
};

TEST_F(PrefDetails, SpacingFieldsHaveTheirLimits) {
    Run([](CEqPreferenceDialog& d) {
        for (const LimitCase& c : kLimits) {
            // The unit has to be chosen before the text is tried, as the same digits can pass in
            // one unit and fail in another.
            d.FindPaneByIDT<LControl>(c.field + kUnitPopupOffset)->SetValue(c.unit);
            EXPECT_EQ(Field(d, c.field)->AcceptsTypedText(c.text), c.accepted) << c.field << " " << c.text;
        }
        // The minimum is read directly because typing cannot show it: a positive minimum lets
        // smaller numbers through until the field is left.
        EXPECT_EQ(Field(d, 1055)->GetMinimum(), 25);
        EXPECT_TRUE(Field(d, 1000)->mNegativesAllowed);
        EXPECT_FALSE(Field(d, 1058)->mNegativesAllowed);
        // Every length field reads its unit from its own pop-up.
        for (const SpacingField& f : kSpacingFields)
            EXPECT_EQ(Field(d, f.field)->GetPopMenu(), d.FindPaneByID(f.field + kUnitPopupOffset)) << f.field;
        // The size pop-ups stand at no fixed distance from their fields (4001 for 4006, but 4021
        // for 4022), so the table names each one.
        for (const SizeLevel& l : kSizeLevels)
            EXPECT_EQ(Field(d, l.field)->GetPopMenu(), d.FindPaneByID(l.popup)) << l.field;
    });
}

// The baseline share (A, field 1124), standard ascent (B, 1125) and
// descent (C, 1126) when one of them gets the keyboard.
struct ShareCase {
    const char *a, *b, *c;
    PaneIDT focused;
    // What the ascent and descent read after the focus change.
    const char *b2, *c2;
    std::int32_t maxB, maxC; // -1: not looked at
};

// With a share of 40 the ascent may reach 100 - 40 = 60 and the descent 40. Focusing the share
// cuts both texts to fit, focusing the ascent only sets its maximum, and focusing the descent sets
// its maximum and cuts its text. An empty share counts as 0, so a descent of 5 becomes 0. A share
// of 12.5 acts as 13, giving 87 and 13.
const ShareCase kShares[] = {
    {"40", "70", "45", kPaneBaselineShare, "60", "40", -1, -1},
    {"40", "50", "30", kPaneBaselineShare, "50", "30", -1, -1},
    {"40", "70", "45", kPaneStandardAscent, "70", "45", 60, -1},
    {"40", "70", "45", kPaneStandardDescent, "70", "40", -1, 40},
    {"40", "70", "35", kPaneStandardDescent, "70", "35", -1, 40},
    {"", "70", "5", kPaneBaselineShare, "70", "0", -1, -1},
    {"12.5", "90", "20", kPaneBaselineShare, "87", "13", -1, -1},
    {"12.5", "", "", kPaneStandardAscent, "", "", 87, -1},
};

TEST_F(PrefDetails, TheShareFieldsStayConsistent) {
    Run([](CEqPreferenceDialog& d) {
        for (const ShareCase& c : kShares) {
            // Focusing a field narrows these maxima, so they are set wide again for each row;
            // otherwise the 60 and 40 of one row would still be there in the next.
            Field(d, kPaneStandardAscent)->SetMaximum(100);
            Field(d, kPaneStandardDescent)->SetMaximum(50);
            Field(d, kPaneBaselineShare)->SetDescriptor(c.a);
            Field(d, kPaneStandardAscent)->SetDescriptor(c.b);
            Field(d, kPaneStandardDescent)->SetDescriptor(c.c);
            // The focus does the adjusting, so the three texts must be in place first. Some
            // neighbouring rows focus the same field, so this relies on BeTarget acting even when
            // the field already has the keyboard.
            Field(d, c.focused)->BeTarget();
            const std::string what = std::string(c.a) + "/" + c.b + "/" + c.c + " focus " + std::to_string(c.focused);
            EXPECT_EQ(Field(d, kPaneStandardAscent)->GetDescriptor(), c.b2) << what;
            EXPECT_EQ(Field(d, kPaneStandardDescent)->GetDescriptor(), c.c2) << what;
            if (c.maxB >= 0) {
                EXPECT_EQ(Field(d, kPaneStandardAscent)->GetMaximum(), c.maxB) << what;
            }
            if (c.maxC >= 0) {
                EXPECT_EQ(Field(d, kPaneStandardDescent)->GetMaximum(), c.maxC) << what;
            }
        }
    });
}

TEST_F(PrefDetails, TheGroupSelectorIsEighteenPictureButtons) {
    Run([](CEqPreferenceDialog& d) {
        auto* selector = d.FindPaneByIDT<CEqPrefSpaceAddition>(kPaneSpacingGroups);
        auto* panels = d.FindPaneByIDT<LMultiPanelView>(kPaneSpacingPanels);
        const auto& rects = selector->ButtonRects();
        // The rectangles are indexed below, so a wrong count has to stop here. ASSERT leaves only
        // this lambda; Run still presses the closing button.
        ASSERT_EQ(rects.size(), std::size_t(kGroupButtons));
        // Two rows of nine, 34 pixels apart each way from (10, 1): button 8 starts at 10 + 8 * 34
        // = 282, and button 9 begins the second row at 1 + 34 = 35.
        EXPECT_EQ(rects[0], QRect(10, 1, 32, 32));
        EXPECT_EQ(rects[8].left(), 10 + 8 * 34);
        EXPECT_EQ(rects[9], QRect(10, 35, 32, 32));
        EXPECT_EQ(selector->SelectedButton(), 0);
        // The point lies left of the first button, which starts at 10.
        EXPECT_EQ(selector->ButtonAt(5, 5), -1);

        // Clicking a button shows its group; the 18th shows the gap rules and their picture.
        auto click = [&](int b) {
            SMouseDownEvent e;
            e.h = rects[b].center().x();
            e.v = rects[b].center().y();
            selector->ClickSelf(e);
        };
        // Buttons count from 0, panels and pictures from 1, so button 4 gives panel 5 and picture
        // 5.
        click(4);
        EXPECT_EQ(selector->SelectedButton(), 4);
        EXPECT_EQ(panels->GetValue(), 5);
        EXPECT_TRUE(d.FindPaneByID(kPaneFirstPicture)->GetWidget()->isHidden());
        EXPECT_EQ(d.SpacingDiagram()->GetViewIndex(), 5);
        // Another tab and back: the group chosen last is shown again.
        d.FindPaneByIDT<LControl>(kPaneTabs)->SetValue(3);
        // The picture is changed on purpose while another tab is in front, so that finding 5 again
        // proves the return to the tab set it.
        d.SpacingDiagram()->SetViewIndex(1);
        d.FindPaneByIDT<LControl>(kPaneTabs)->SetValue(1);
        EXPECT_EQ(panels->GetValue(), 5);
        EXPECT_EQ(d.SpacingDiagram()->GetViewIndex(), 5);
        click(17);
        EXPECT_EQ(panels->GetValue(), kGapRuleGroup);
        EXPECT_FALSE(d.FindPaneByID(kPaneFirstPicture)->GetWidget()->isHidden());
        // For the gap rules the picture follows the chosen gap row, counted from 1, and not the
        // group.
        EXPECT_EQ(d.SpacingDiagram()->GetViewIndex(), kGapRowPictures + 1);
        d.FindPaneByIDT<LControl>(kPaneGapRow)->SetValue(4);
        EXPECT_EQ(d.SpacingDiagram()->GetViewIndex(), kGapRowPictures + 4);

        // The pushed button clicked again tells the dialog again.
        struct Count : LListener {
            int n = 0;
            // The selector sends its own pane ID as the message; anything else adds 0.
            void ListenToMessage(MessageT m, void*) override { n += m == kPaneSpacingGroups; }
        } count;
        // Added only now, so the earlier clicks are not counted. Button 17 is already the selected
        // one here.
        selector->AddListener(&count);
        click(17);
        EXPECT_EQ(count.n, 1);
        // The counter lives in this lambda while the selector lives on with the dialog, so it is
        // taken off before it goes.
        selector->RemoveListener(&count);
    });
}

TEST(GroupPictures, EveryGroupHasItsOwnPicture) {
    qntest::QtApp();
    std::set<QByteArray> seen;
    for (int g = 1; g <= kGroupButtons; ++g) {
        QImage p = GroupButtonPicture(g);
        ASSERT_FALSE(p.isNull()) << g;
        EXPECT_EQ(p.size(), QSize(32, 32));
        // QByteArray copies the pixels, so the entries in the set stay good after the image is
        // gone.
        QByteArray bytes(reinterpret_cast<const char*>(p.constBits()), int(p.sizeInBytes()));
        EXPECT_TRUE(seen.insert(bytes).second) << "group " << g << " looks like another";
    }
    // Groups run from 1 to 18; 0 and 19 are the first numbers outside on either side.
    EXPECT_TRUE(GroupButtonPicture(0).isNull());
    EXPECT_TRUE(GroupButtonPicture(19).isNull());
}

// The ink's bounding box of a picture (non-white pixels).
QRect inkBounds(const QImage& image) {
    // Starts as a null rectangle, which a union replaces by the other one. A blank picture
    // therefore returns an empty rectangle, and the callers test for that.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) r |= QRect(x, y, 1, 1);
    return r;
}

TEST_F(PrefDetails, DiagramsAreDrawnWithTheSettingsAsEdited) {
    Run([](CEqPreferenceDialog& d) {
        // Fractions: the gap under the bar grows the picture.
        d.FindPaneByIDT<LControl>(1011 + kUnitPopupOffset)->SetValue(kUnitPercent);
        Field(d, 1011)->SetDescriptor("10");
        // Focusing the field both brings up its group's picture and redraws it with the text just
        // written, so the text is set first.
        Field(d, 1011)->BeTarget();
        EXPECT_EQ(d.SpacingDiagram()->GetViewIndex(), 2);
        const QImage tight = d.SpacingDiagram()->CurrentPicture();
        ASSERT_FALSE(tight.isNull());
        Field(d, 1011)->SetDescriptor("300");
        Field(d, 1011)->BeTarget();
        const QImage loose = d.SpacingDiagram()->CurrentPicture();
        ASSERT_FALSE(loose.isNull());
        // The margin of 10 pixels asks for a clear growth, not a pixel gained by rounding.
        EXPECT_GT(loose.height(), tight.height() + 10);

        // Sizes: focusing a level shows its picture and its size in the full size's unit.
        Field(d, 4006)->BeTarget();
        EXPECT_EQ(d.SizeDiagram()->GetViewIndex(), 1);
        // 50 % of the 12 pt full size.
        EXPECT_EQ(d.FindPaneByID(kPaneSizeConversion)->GetDescriptor(), "50 % = 6 pt");
        const QImage small = d.SizeDiagram()->CurrentPicture();
        // A larger full size gives a larger picture.
        Field(d, 4005)->SetDescriptor("24");
        // The same level is focused again to have it redrawn: 50 % of 24 pt is now 12 pt instead
        // of 6.
        Field(d, 4006)->BeTarget();
        const QImage large = d.SizeDiagram()->CurrentPicture();
        ASSERT_FALSE(small.isNull());
        EXPECT_GT(large.height(), small.height());
        // Levels 8 to 10 have neither picture nor conversion line.
        d.FindPaneByID(kPaneSizeConversion)->SetDescriptor(" ");
        Field(d, 4022)->BeTarget();
        EXPECT_EQ(d.SizeDiagram()->GetViewIndex(), 1);
        EXPECT_EQ(d.FindPaneByID(kPaneSizeConversion)->GetDescriptor(), " ");

        // Every group, every size picture and both sign samples draw.
        const EqStyleSettings s = d.PreviewSettings();
        for (int g = 1; g <= kGroupButtons; ++g)
            EXPECT_FALSE(inkBounds(SettingsSample(SampleKind::SpacingGroup, g, s, 100)).isEmpty()) << "group " << g;
        // One more than the rows of cells, to take in the row item that follows them.
        for (int row = 1; row <= kGapCellRows + 1; ++row)
            EXPECT_FALSE(inkBounds(SettingsSample(SampleKind::SpacingGroup, kGapRowPictures + row, s, 100)).isEmpty())
                << "gap row " << row;
        for (int level = 0; level < kSizeLevelsWithDiagram; ++level)
            EXPECT_FALSE(SettingsSample(SampleKind::SizeLevel, SizeDiagramPicture(level), s, 100).isNull()) << level;
        // Level 9 has no diagram, and -1 says so.
        EXPECT_EQ(SizeDiagramPicture(9), -1);

        // The summation sample follows its pop-up.
        auto* sum = d.FindPaneByIDT<HPictureView>(kPaneSumSample);
        d.FindPaneByIDT<LControl>(kPaneSumShape)->SetValue(1);
        // Kept as a copy to compare with the later shape. Setting the pop-up is enough to redraw
        // this sample; no focus is needed.
        const QImage one = sum->CurrentPicture();
        d.FindPaneByIDT<LControl>(kPaneSumShape)->SetValue(3);
        const QImage three = sum->CurrentPicture();
        ASSERT_FALSE(one.isNull());
        EXPECT_NE(one, three);
        EXPECT_FALSE(d.FindPaneByIDT<HPictureView>(kPaneIntegralSample)->CurrentPicture().isNull());
    });
}

TEST(ArrowPicture, TheHeadIsDrawnWithItsShaftAxisBoxAndHandles) {
    qntest::QtApp();
    // The factory left head.
    GLYPH g{5, 33, 120, 80, nullptr};
    // The head is symmetric about y = 40: the tip P2 lies on it, P0 and P4 are 7 below and above,
    // and P1 and P3 are 40 away.
    GLYPH_POINT p[EQ_ARROW_POINTS] = {{80, 47}, {120, 80}, {0, 40}, {120, 0}, {80, 33}};
    const QImage image = MakeArrowPicture(g, p);
    ASSERT_EQ(image.size(), QSize(kArrowPictureWidth, kArrowPictureHeight));
    const QRgb grey = qRgb(0x60, 0x60, 0x60);
    // The picture is shifted by 1 for the box's edge, so this is point (100, 69) of the head. At x
    // = 100 the barb's edges run at 63.5 (P0 to P1) and 73.3 (P1 to P2), and 69 lies between them.
    EXPECT_EQ(image.pixel(101, 70), grey);                        // inside the lower barb
    // x = 130 is past the head's width of 120, and y = 45 is between the shaft's edges at 33 and
    // 47; the 20 of the next check is outside them.
    EXPECT_EQ(image.pixel(1 + 130, 1 + 45), grey);                // the shaft, past the head
    EXPECT_EQ(image.pixel(1 + 130, 1 + 20), qRgb(255, 255, 255)); // beside the shaft
    EXPECT_EQ(image.pixel(1 + 2, 1 + 40), qRgb(0, 0, 255));       // the axis, left of the tip's ink
    EXPECT_EQ(image.pixel(0, 50), qRgb(0xAA, 0xAA, 0xAA));        // the box's left edge
    // P0 itself falls on pixel (81, 48); the sample is taken two pixels up and left of it, still
    // within the handle.
    EXPECT_EQ(image.pixel(80 - 1, 47 - 1), qRgb(255, 0, 0));      // the handle of P0
    EXPECT_TRUE(MakeArrowPicture(g, nullptr).isNull());
}

TEST(ArrowPresets, PresetsReadAndMirror) {
    GLYPH l{}, r{};
    GLYPH_POINT lp[EQ_ARROW_POINTS], rp[EQ_ARROW_POINTS];
    ASSERT_GE(CountArrowPresets(), 3);
    ASSERT_TRUE(ReadArrowPreset(kFirstArrowPresetItem, false, l, lp));
    ASSERT_TRUE(ReadArrowPreset(kFirstArrowPresetItem, true, r, rp));
    // The glyph points into the caller's array and holds no points of its own, so it is good only
    // as long as that array.
    EXPECT_EQ(l.m_Points, lp);
    EXPECT_EQ(r.m_Width, l.m_Width);
    for (int i = 0; i < EQ_ARROW_POINTS; ++i) {
        // Mirroring turns x into width - x and would reverse the way round the outline, so the
        // order of the points is reversed too. In a head 120 wide, a last point (80, 33) becomes
        // the first point (40, 33).
        EXPECT_EQ(rp[i].x, l.m_Width - lp[EQ_ARROW_POINTS - 1 - i].x);
        EXPECT_EQ(rp[i].y, lp[EQ_ARROW_POINTS - 1 - i].y);
    }
    EXPECT_FALSE(ReadArrowPreset(kArrowKindNone, false, l, lp));
    EXPECT_FALSE(ReadArrowPreset(99, false, l, lp));
    EXPECT_FALSE(ReadArrowPreset(kFirstArrowPresetItem, false, l, nullptr));

    // The byte form, with and without its format word.
    unsigned char bytes[kArrowDataSizeWithFormat] = {0, 0, 0, 1};
    unsigned char* b = bytes + 4;
    // Writes the highest byte first: 120 becomes 0, 0, 0, 120. The unsigned cast keeps the shift
    // well defined for negative numbers.
    auto put32 = [](unsigned char* at, std::int32_t v) {
        for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(std::uint32_t(v) >> (24 - 8 * i));
    };
    // Two 16-bit words, the point count 5 and the ratio 33, then width and height as 32-bit
    // numbers at 4 and 8. The points start at 16, so bytes 12 to 15 stay zero.
    b[0] = 0, b[1] = 5, b[2] = 0, b[3] = 33;
    put32(b + 4, 120), put32(b + 8, 80);
    const std::int32_t pts[10] = {80, 47, 120, 80, 0, 40, 120, 0, 80, 33};
    // x and y alternate, 8 bytes to a point: the y of the last point is number 9, at 16 + 36 = 52.
    for (int i = 0; i < 10; ++i) put32(b + 16 + 4 * i, pts[i]);
    GLYPH g{};
    GLYPH_POINT gp[EQ_ARROW_POINTS];
    ASSERT_EQ(GetArrowData(b, kArrowDataSize, &g, gp), 0);
    EXPECT_EQ(g.m_PointCount, 5);
    EXPECT_EQ(g.m_Ratio, 33);
    EXPECT_EQ(gp[4].y, 33);
    // The size passed in tells the two forms apart; the same head must come out of both.
    ASSERT_EQ(GetArrowData(bytes, kArrowDataSizeWithFormat, &g, gp), 0);
    EXPECT_EQ(gp[1].x, 120);
    EXPECT_EQ(GetArrowData(nullptr, kArrowDataSize, &g, gp), -1);
    EXPECT_EQ(GetArrowData(b, kArrowDataSize - 1, &g, gp), -1);
    // Overwrites the x of the first point, so this check has to come after the ones that need good
    // data.
    put32(b + 16, 100000); // a point far outside any head
    EXPECT_EQ(GetArrowData(b, kArrowDataSize, &g, gp), -1);
}

TEST_F(PrefDetails, APresetIsShownAndReachesTheDocumentOnOk) {
    GLYPH l{};
    GLYPH_POINT lp[EQ_ARROW_POINTS];
    // Read separately as the reference for what the dialog shows and stores.
    ASSERT_TRUE(ReadArrowPreset(kFirstArrowPresetItem + 1, false, l, lp));
    Run(
        [&](CEqPreferenceDialog& d) {
            auto* preview = d.FindPaneByIDT<HPictureRsrcView>(kPaneArrowPreview);
            EXPECT_FALSE(preview->GetPicture().isNull()); // the document's own head
            d.FindPaneByIDT<LControl>(kPaneArrowKind)->SetValue(kArrowKindNone);
            EXPECT_TRUE(preview->GetPicture().isNull());
            EXPECT_FALSE(d.FindPaneByID(kPaneFirstArrowButton)->IsEnabled());
            d.FindPaneByIDT<LControl>(kPaneArrowKind)->SetValue(kFirstArrowPresetItem + 1);
            EXPECT_EQ(preview->GetPicture(), MakeArrowPicture(l, lp));
            EXPECT_EQ(d.FindPaneByID(kPaneArrowHeight)->GetDescriptor(), "Height " + std::to_string(l.m_Height));
            // Not in the document yet.
            EXPECT_TRUE(SameSignsAndArrows(doc->Settings(), opening));
            d.FindPaneByIDT<LControl>(kPaneArrowKind)->SetValue(kArrowKindCustom);
            // Custom goes back to the heads the document opened with, not to the preset shown a
            // moment ago.
            EXPECT_EQ(preview->GetPicture(), MakeArrowPicture(opening.leftArrow, opening.leftArrowTbl));
            EXPECT_TRUE(d.FindPaneByID(kPaneFirstArrowButton)->IsEnabled());
            // Chosen once more because OK stores the last choice, which would otherwise be the
            // document's own heads.
            d.FindPaneByIDT<LControl>(kPaneArrowKind)->SetValue(kFirstArrowPresetItem + 1);
        },
        msg_OK);
    const EqStyleSettings s = doc->Settings();
    EXPECT_EQ(s.leftArrow.m_Height, l.m_Height);
    EXPECT_EQ(std::memcmp(s.leftArrowTbl, lp, sizeof lp), 0);
    // The right head is the mirrored left one, so its first point comes from the left head's last.
    EXPECT_EQ(s.rightArrowTbl[0].x, l.m_Width - lp[4].x);
}

// Set as default takes the arrow heads into the defaults for a preset or
// the document's own heads, and leaves the defaults alone for "None".
TEST_F(PrefDetails, SetAsDefaultLeavesTheDefaultArrowHeadsAloneForNone) {
    EqStyleSettings odd = opening;
    // Heads 5 wider than the opening ones let the checks tell the document's heads from the
    // defaults.
    odd.leftArrow.m_Width += 5;
    odd.rightArrow.m_Width += 5;
    ASSERT_TRUE(ApplyStyleSettings(*doc, odd));
    const EqStyleSettings before = EqStyleSettings::FromDefaults();
    // If the two widths were equal, the comparisons below could not show which heads the defaults
    // hold.
    ASSERT_NE(before.leftArrow.m_Width, odd.leftArrow.m_Width);
    struct Case {
        int kind;
        bool defaultsTakeTheDocumentHeads;
    } const cases[] = {{kArrowKindNone, false}, {kArrowKindCustom, true}};
    for (const Case& c : cases) {
        // The custom row changes the defaults, so each row starts from the factory ones. The
        // document needs no reset, as Cancel gives it back its settings.
        CEqn::ResetDefaultsToFactory();
        Run(
            [&](CEqPreferenceDialog& d) {
                d.FindPaneByIDT<LControl>(kPaneArrowKind)->SetValue(c.kind);
                // This button leaves the dialog open. The Cancel that follows restores the
                // document but not the defaults, which is why they can be checked afterwards.
                d.FindPaneByIDT<LControl>(msg_SetAsDefault)->SimulateHotSpotClick();
            },
            msg_Cancel);
        const EqStyleSettings defaults = EqStyleSettings::FromDefaults();
        EXPECT_EQ(defaults.leftArrow.m_Width == odd.leftArrow.m_Width, c.defaultsTakeTheDocumentHeads) << c.kind;
        EXPECT_EQ(defaults.rightArrow.m_Width == odd.rightArrow.m_Width, c.defaultsTakeTheDocumentHeads) << c.kind;
    }
}

TEST_F(PrefDetails, FontSetsNameSixteenSlotsAndAreRecognised) {
    // Set 1 is the factory table.
    EqStyleSettings set1 = opening;
    std::memcpy(set1.fonts, CEqn::m_FactoryEqFontTbl, sizeof set1.fonts);
    for (int set = 1; set <= kFontSetCount; ++set)
        EXPECT_EQ(qn::stringListCount(std::uint16_t(kFirstFontSetList + set)), EQ_FONT_SLOTS) << set;
    // Slots count from 0 and the strings of a list from 1, hence the k + 1.
    for (int k = 0; k < EQ_FONT_SLOTS; ++k)
        EXPECT_EQ(qn::stringListText(kFirstFontSetList + 1, std::uint16_t(k + 1)),
                  pstr_get(CEqn::m_FactoryEqFontTbl[k]))
            << k;

    // A document with set 2's fonts opens on item 2; choosing set 3 and OK gives it set 3's fonts.
    EqStyleSettings set2 = opening;
    // Slot 9 is string 10 of the list. The other slots keep the opening names, and this one change
    // is enough for set 2 to be recognised.
    pstr_set(set2.fonts[9], qn::stringListText(kFirstFontSetList + 2, 10));
    set2.PutInto(*doc->ed);
    Run(
        [](CEqPreferenceDialog& d) {
            EXPECT_EQ(d.FindPaneByIDT<LControl>(kPaneFontSet)->GetValue(), 2);
            d.FindPaneByIDT<LControl>(kPaneFontSet)->SetValue(3);
        },
        msg_OK);
    // Two slots are compared, one of them the slot that was changed above, to show that the whole
    // set was taken and not just a single name.
    EXPECT_EQ(pstr_get(doc->Settings().fonts[9]), qn::stringListText(kFirstFontSetList + 3, 10));
    EXPECT_EQ(pstr_get(doc->Settings().fonts[0]), qn::stringListText(kFirstFontSetList + 3, 1));

    // Any other slot names: item 5, and OK leaves the slots alone.
    EqStyleSettings odd = doc->Settings();
    pstr_set(odd.fonts[3], "Some Other Font");
    odd.PutInto(*doc->ed);
    Run(
        [](CEqPreferenceDialog& d) {
            EXPECT_EQ(d.FindPaneByIDT<LControl>(kPaneFontSet)->GetValue(), kFontSetDocument);
        },
        msg_OK);
    EXPECT_EQ(pstr_get(doc->Settings().fonts[3]), "Some Other Font");
}

TEST_F(PrefDetails, OpenTypeFacesShowAsTheirFullNames) {
    EqStyleSettings s = opening;
    pstr_set(s.styles[0].m_FontName, "ZUZuvodurEzo");
    // Face bit 1 is bold. Row 0 is thus stored as family plus bold bit and row 1 as a full face
    // name without bits; both must show as full names.
    s.styles[0].m_Face = 1;
    pstr_set(s.styles[1].m_FontName, "ZUZuvodurEzo Italic");
    s.styles[1].m_Face = 0;
    s.PutInto(*doc->ed);
    Run(
        [](CEqPreferenceDialog& d) {
            auto* row0 = d.FindPaneByIDT<LStdPopupMenu>(kPaneFirstStyleFont);
            ASSERT_GT(row0->FindItem("ZUZuvodurEzo Bold"), 0) << "the product fonts are not installed";
            EXPECT_EQ(row0->GetItemText(row0->GetValue()), "ZUZuvodurEzo Bold");
            // The weight is already part of the chosen name, so the box is off and cannot be used.
            EXPECT_FALSE(d.FindPaneByID(kPaneFirstStyleBold)->IsEnabled());
            EXPECT_EQ(d.FindPaneByID(kPaneFirstStyleBold)->GetValue(), 0);
            EXPECT_FALSE(d.FindPaneByID(kPaneFirstStyleItalic)->IsEnabled());
            auto* row1 = d.FindPaneByIDT<LStdPopupMenu>(kPaneFirstStyleFont + 1);
            EXPECT_EQ(row1->GetItemText(row1->GetValue()), "ZUZuvodurEzo Italic");
            // Choosing a face turns the boxes off.
            row1->SetValue(row1->FindItem("ZUZuvodurEzo Bold Italic"));
            EXPECT_FALSE(d.FindPaneByID(kPaneFirstStyleItalic + 1)->IsEnabled());
        },
        msg_OK);
    const EqStyleSettings after = doc->Settings();
    EXPECT_EQ(pstr_get(after.styles[0].m_FontName), "ZUZuvodurEzo Bold");
    // OK stores the full name and clears the bold bit, so that bold is not asked for twice.
    EXPECT_EQ(after.styles[0].m_Face, 0);
    EXPECT_EQ(pstr_get(after.styles[1].m_FontName), "ZUZuvodurEzo Bold Italic");
}

TEST_F(PrefDetails, WithTheHierarchicalFontMenuTheRowsListTheApplicationsFamilies) {
    // Set before the menu is made and the dialog opened, as both are to follow this option.
    CEqPref::sFontMenuOption = 1;
    app->MakeQuillnoteFontMenu();
    const LMenu* appFonts = LMenuBar::GetCurrentMenuBar()->FetchMenu(kFontMenuID);
    ASSERT_NE(appFonts, nullptr);
    ASSERT_GT(appFonts->CountItems(), 1);
    EqStyleSettings s = opening;
    pstr_set(s.styles[0].m_FontName, "Liberation Serif");
    // The same bold bit as in the test before, but here the rows list families, so it stays in the
    // bold box and the name is left unchanged.
    s.styles[0].m_Face = 1;
    s.PutInto(*doc->ed);
    Run([&](CEqPreferenceDialog& d) {
        auto* row0 = d.FindPaneByIDT<LStdPopupMenu>(kPaneFirstStyleFont);
        // The application's items and the blank one.
        ASSERT_EQ(row0->CountItems(), appFonts->CountItems() + 1);
        // Menu items count from 1, so the last one is included; the row's extra blank item is not
        // compared.
        for (int i = 1; i <= appFonts->CountItems(); ++i) EXPECT_EQ(row0->GetItemText(i), appFonts->GetItemText(i));
        EXPECT_EQ(row0->GetItemText(row0->GetValue()), "Liberation Serif");
        EXPECT_TRUE(d.FindPaneByID(kPaneFirstStyleBold)->IsEnabled());
        EXPECT_EQ(d.FindPaneByID(kPaneFirstStyleBold)->GetValue(), 1);
    });
}

} // namespace
