// The speak and WolframAlpha commands (the address built safely, opened only
// with the user's consent) and the maximum-width check before saving.
#include "app/CEqPref.h"
#include "app/CPref.h"
#include "document/CEqDocument.h"
#include "document/CommandNumbers.h"
#include "document/DocumentShell.h"
#include "document/SpeakAndQuery.h"
#include "document/WidthCheck.h"
#include "foundation/LaunchURL.h"
#include "platform/framework/UAlerts.h"
#include "platform/framework/UAnswerService.h"
#include "tests/document_ui/DocumentUiSupport.h"
#include "tests/document_ui/ScriptedAlerts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Both numbers are compared with the alertID of recorded requests, and this one also picks the
// buttons through AlertButtonsFor, so renumbering an alert must be followed here.
constexpr unsigned short kWebConsentAlert = 133;
constexpr unsigned short kWideEquationAlert = 132;

class SpeakAndQuery : public ::testing::Test {
protected:
    void SetUp() override {
        w = dut::makeWindow();
        e = w->GetEditor();
        // Copied before FactorySettings overwrites the options; the other way round TearDown would
        // restore factory values instead of the earlier ones.
        saved = CPref::GetDefault()->options;
        CPref::GetDefault()->FactorySettings();
        // The lambda holds this fixture's address, so it must not stay installed after the test;
        // TearDown replaces the whole table. Returning true reports the address as opened, which
        // lets the command succeed.
        speakAndQueryServices().openAddress = [this](const std::string& a) {
            opened.push_back(a);
            return true;
        };
        speakAndQueryServices().speechOutput = qn::speech::SpeechOutput::Silent;
    }
    void TearDown() override {
        speakAndQueryServices() = SpeakAndQueryServices{};
        // The channel is global and kept between speak commands. Dropping it lets a later test
        // expect a null channel until something is spoken.
        qn::speech::gCurSpeechChannel.reset();
        CPref::GetDefault()->options = saved;
        w->DoClose();
        qntest::ProcessEvents();
    }
    // Wraps the body in the least QNF the view is given here: a version block and a content block,
    // with carriage returns as line ends. The assertion returns from this helper only, so after a
    // failed load the calling test still runs on, already marked as failed.
    void load(const std::string& body) {
        std::string qnf = "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r" + body + "\r}\r";
        ASSERT_TRUE(w->GetView()->LoadQnf(qnf)) << body;
    }
    void empty() {
        w->ProcessCommand(cmd_SelectAll);
        w->ProcessCommand(cmd_Clear);
    }

    CEqFrameWnd* w = nullptr;
    CEqEdit* e = nullptr;
    ImportExportOption saved{};
    std::vector<std::string> opened;
};

TEST(WebAddresses, PercentEncodingAndSafeAddresses) {
    struct Case {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"x+1", "x%2B1"},   {"a b&c=d#e?f/g", "a%20b%26c%3Dd%23e%3Ff%2Fg"}, {"x-y_z.w~v", "x-y_z.w~v"},
        {"100%", "100%25"}, {"\xCF\x80\r\n\"<>", "%CF%80%0D%0A%22%3C%3E"},  {"", ""},
    };
    // A plain plus sign in a query is commonly read as a space, hence x%2B1. Encoding goes byte by
    // byte: the two UTF-8 bytes CF 80 of one letter become %CF%80, while - _ . and ~ stay as they
    // are.
    for (const Case& c : cases) EXPECT_EQ(qn::percentEncode(c.text), c.encoded) << c.text;

    struct Address {
        const char* address;
        bool safe;
    } addresses[] = {
        {"https://www.wolframalpha.com/input?i=x%2B1", true},
        {"https://example.org", true},
        {"http://www.wolframalpha.com/input?i=x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@evil.example/", false},
        {"https://example.org/a b", false},
        {"https://example.org/\"onload", false},
        {"https://example.org/\n", false},
        {"https://example.org/\xCF\x80", false},
        {"HTTPS://example.org", false},
    };
    // The rows fix the rule: a lower-case https scheme, a host that is not empty, no user part
    // before the host, and no space, quote, line break or byte beyond ASCII. Text must therefore
    // be percent-encoded before it joins an address.
    for (const Address& a : addresses) EXPECT_EQ(IsSafeWebAddress(a.address), a.safe) << a.address;

    EXPECT_EQ(CustomSpeechAddress("https://tts.example/say?text=", "x plus 1"),
              "https://tts.example/say?text=x%20plus%201");
    // No value comes back for a missing link, for one that is not https, or for one that is too
    // long: the last link is well formed but has 263 characters before any text is added.
    EXPECT_FALSE(CustomSpeechAddress("", "x"));
    EXPECT_FALSE(CustomSpeechAddress("http://tts.example/?t=", "x"));
    EXPECT_FALSE(CustomSpeechAddress("https://tts.example/?t=" + std::string(240, 'a'), "x"));
}

TEST(WebAddresses, PausesAfterTheArticle) {
    EXPECT_EQ(SpokenWithPauses("x plus a over b"), "x plus a. over b");
    // Neighbouring articles share a space: the one after the first "a" is also the one before the
    // second. A search that used up both spaces of a match would skip the middle "a".
    EXPECT_EQ(SpokenWithPauses(" a a a "), " a. a. a. ");
    // The last "a" has no space after it and the others are parts of words, so nothing changes.
    EXPECT_EQ(SpokenWithPauses("alpha and a"), "alpha and a");
}

TEST_F(SpeakAndQuery, WolframAlphaOpensOnlyWithConsent) {
    load("\\B{\\C(x)\\C(+)\\C(1)}");
    // A dry queue answers 1, which is consent here, so every refusal has to be queued. The object
    // goes out of scope before TearDown, so the earlier service is back when the window closes.
    dut::ScriptedAlerts alerts;
    // Declined: nothing opens.
    alerts.answers = {2};
    EXPECT_FALSE(w->ProcessCommand(cmd_WolframAlphaQuery));
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].alertID, kWebConsentAlert);
    // The message names where the text goes.
    EXPECT_NE(alerts.seen[0].params[0].find("www.wolframalpha.com"), std::string::npos);
    EXPECT_NE(alerts.seen[0].params[0].find("outside this computer"), std::string::npos);
    // Agreed: the query page opens with the percent-encoded query.
    alerts.answers = {1};
    EXPECT_TRUE(w->ProcessCommand(cmd_WolframAlphaQuery));
    ASSERT_EQ(opened.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(opened[0].rfind("https://www.wolframalpha.com/input?i=", 0), 0u) << opened[0];
    // The fixed part of the address has no "x", so a match must come from the query.
    EXPECT_NE(opened[0].find("x"), std::string::npos);
    EXPECT_NE(opened[0].find("%2B"), std::string::npos) << opened[0];
    EXPECT_TRUE(IsSafeWebAddress(opened[0]));
    // An empty equation: a beep, no question, nothing opened.
    empty();
    // Taken after the two questions above; an unchanged count shows that the empty equation is
    // turned away before consent is asked for.
    const std::size_t asked = alerts.seen.size();
    EXPECT_FALSE(QueryWolframAlpha(*e));
    EXPECT_EQ(alerts.beeps, 1);
    EXPECT_EQ(alerts.seen.size(), asked);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(SpeakAndQuery, ConsentThroughTheFrameworksAnswerService) {
    load("\\B{\\C(x)\\C(+)\\C(1)}");
    // The real alert service, answered by the scripted answer service.
    QtAlertService dialogs;
    // The setter returns the service it replaces, which has to be put back before dialogs goes out
    // of scope.
    qn::AlertService* previous = qn::setAlertService(&dialogs);
    {
        ScriptedAnswers answers;
        // Answers are used in the order pushed: the first command gets Cancel, the second gets
        // consent.
        answers.PushAlertAnswer(2); // Cancel
        answers.PushAlertAnswer(1); // Open in Browser
        EXPECT_FALSE(w->ProcessCommand(cmd_WolframAlphaQuery));
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(w->ProcessCommand(cmd_WolframAlphaQuery));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].rfind("https://www.wolframalpha.com/input?i=", 0), 0u);
    }
    qn::setAlertService(previous);
    // The alert's buttons: opening is the first, Cancel the last.
    const AlertButtons b = AlertButtonsFor(kWebConsentAlert);
    // Answers count from 1 and this list from 0: answer 1 is buttons[0] and answer 2 is
    // buttons[1], which ties the numbers used above to the button titles.
    ASSERT_EQ(b.buttons.size(), 2u);
    EXPECT_EQ(b.buttons[0], "Open in Browser");
    EXPECT_EQ(b.buttons[1], "Cancel");
}

TEST_F(SpeakAndQuery, SpeechOnThisMachineAndOnACustomPage) {
    load("\\B{\\C(x)\\C(+)\\C(a)}");
    dut::ScriptedAlerts alerts;
    // This machine's speech: no question, one channel made and kept.
    // (Without espeak-ng voice data no channel opens and nothing is spoken.)
    const bool spoke = w->ProcessCommand(cmd_Speak);
    // Holds with or without voice data: success and an existing channel must go together.
    EXPECT_EQ(spoke, qn::speech::gCurSpeechChannel != nullptr);
    if (spoke) {
        auto* channel = qn::speech::gCurSpeechChannel.get();
        const std::size_t samples = channel->SamplesMade();
        EXPECT_GT(samples, 0u);
        EXPECT_TRUE(w->ProcessCommand(cmd_Speak));
        // The same pointer shows that the channel is reused; the growing sample count shows that
        // the second command really spoke.
        EXPECT_EQ(qn::speech::gCurSpeechChannel.get(), channel);
        EXPECT_GT(channel->SamplesMade(), samples);
    }
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_TRUE(opened.empty());
    // A custom page: asked first, the spoken text percent-encoded after the link.
    CPref::GetDefault()->options.speechTtsService = 2;
    CPref::GetDefault()->options.speechTtsCustomLink = "https://tts.example/say?text=";
    alerts.answers = {2, 1};
    EXPECT_FALSE(SpeakEquation(*e));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(SpeakEquation(*e));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("https://tts.example/say?text=", 0), 0u);
    EXPECT_EQ(opened[0].find(' '), std::string::npos);
    EXPECT_EQ(alerts.seen.size(), 2u);
    // A link that is not https is never opened nor asked about.
    CPref::GetDefault()->options.speechTtsCustomLink = "http://tts.example/say?text=";
    // The queue is dry by now, so a question would be answered with consent and the address would
    // turn up in opened. The unchanged counts show that the link is refused before that point.
    EXPECT_FALSE(SpeakEquation(*e));
    EXPECT_EQ(alerts.seen.size(), 2u);
    // The outside service of setting 1 is not offered.
    CPref::GetDefault()->options.speechTtsService = 1;
    EXPECT_FALSE(SpeakEquation(*e));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(SpeakAndQuery, SpeakSaysWhyAnEquationWithoutSpokenTextIsSilent) {
    // A space alone, and an empty frame that the conversion leaves out.
    for (const char* body : {"\\B{\\SP(8)}", "\\B{\\T(58){\\B{}}}"}) {
        load(body);
        // Made anew for each body, so that one recorded alert means one alert for this equation.
        dut::ScriptedAlerts alerts;
        EXPECT_FALSE(w->ProcessCommand(cmd_Speak)) << body;
        ASSERT_EQ(alerts.seen.size(), 1u) << body;
        EXPECT_NE(alerts.seen[0].params[0].find("the equation has no spoken text"), std::string::npos)
            << alerts.seen[0].params[0];
        EXPECT_EQ(qn::speech::gCurSpeechChannel, nullptr);
    }
}

TEST_F(SpeakAndQuery, TheSelectionIsWhatIsSpokenOrQueried) {
    load("\\B{\\C(x)\\C(+)\\C(y)}");
    // With nothing selected the whole equation is taken.
    auto all = QnfToSpeakOrQuery(*e);
    ASSERT_TRUE(all);
    EXPECT_NE(all->find("\\C(y)"), std::string::npos);
    ASSERT_TRUE(w->ProcessCommand(cmd_SelectAll));
    auto selected = QnfToSpeakOrQuery(*e);
    ASSERT_TRUE(selected);
    EXPECT_NE(selected->find("\\C(y)"), std::string::npos);
    empty();
    // An empty equation gives no value rather than an empty text.
    EXPECT_FALSE(QnfToSpeakOrQuery(*e));
}

class WidthBeforeSave : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        dut::makeWindow()->DoClose();
        qntest::ProcessEvents();
        // The process number keeps test runs going on at the same time out of each other's folder.
        root = fs::temp_directory_path() / ("qn_width_" + std::to_string(::getpid()));
        fs::create_directories(root);
        CEqPref::sAutoRecoveryON = 0;
        dut::composeDocumentWindows();
    }
    void TearDown() override {
        CEqPref::sAutoRecoveryON = 1;
        qntest::ProcessEvents();
        std::error_code ec;
        // With the error code passed in, a folder that cannot be removed does not throw out of
        // TearDown.
        fs::remove_all(root, ec);
    }
    fs::path root;
};

TEST_F(WidthBeforeSave, AWideEquationIsSavedOnlyWhenTheUserAgrees) {
    const fs::path file = root / "wide.qnf";
    {
        // Binary mode keeps the carriage returns as written, so the later comparisons are of exact
        // bytes.
        std::ofstream f(file, std::ios::binary);
        f << "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r\\B{\\C(a)\\C(b)\\C(c)\\C(d)\\C(e)}\r}\r";
    }
    const std::string before = [&] {
        std::ifstream f(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }();
    CEqDocument* doc = CEqDocument::MakeWindowed(nullptr, &file);
    CEqFrameWnd* w = ::DocumentWindow(*doc);
    ASSERT_NE(w, nullptr);
    CEqEdit* e = doc->GetEditor();
    dut::ScriptedAlerts alerts;

    // No maximum width: no question.
    e->m_EqDefineSpaceTbl[kMaxWidthEntry] = HUnit(2, 0.0f);
    EXPECT_FALSE(EquationWiderThanMaximum(*e));
    // A maximum of 2 points: the equation is wider.
    e->m_EqDefineSpaceTbl[kMaxWidthEntry] = HUnit(2, 2.0f);
    EXPECT_TRUE(EquationWiderThanMaximum(*e));
    // A maximum of 2000 points: it is not.
    e->m_EqDefineSpaceTbl[kMaxWidthEntry] = HUnit(2, 2000.0f);
    EXPECT_FALSE(EquationWiderThanMaximum(*e));

    e->m_EqDefineSpaceTbl[kMaxWidthEntry] = HUnit(2, 2.0f);
    // The typed letter marks the document as modified and makes the equation differ from the file,
    // which the comparison after the agreed save relies on.
    QTest::keyClicks(dut::viewWidget(*w), "f");
    ASSERT_TRUE(doc->IsModified());
    // Cancel: nothing written, still modified.
    alerts.answers = {2};
    EXPECT_FALSE(doc->ObeyCommand(cmd_Save, nullptr));
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].alertID, kWideEquationAlert);
    EXPECT_NE(alerts.seen[0].params[0].find("maximum line width"), std::string::npos);
    EXPECT_TRUE(doc->IsModified());
    {
        std::ifstream f(file, std::ios::binary);
        // The flag alone would not show a file already rewritten before the question, so the bytes
        // are compared too.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), before);
    }
    // Save anyway: written.
    alerts.answers = {1};
    EXPECT_TRUE(doc->ObeyCommand(cmd_Save, nullptr));
    EXPECT_FALSE(doc->IsModified());
    {
        std::ifstream f(file, std::ios::binary);
        EXPECT_NE(std::string(std::istreambuf_iterator<char>(f), {}), before);
    }
    // Save As is checked as well.
    alerts.answers = {2};
    EXPECT_FALSE(doc->ObeyCommand(cmd_SaveAs, nullptr));
    // One alert for each of the three commands: the refused Save, the agreed Save and this Save
    // As. Agreeing once does not silence the next check.
    EXPECT_EQ(alerts.seen.size(), 3u);
    EXPECT_TRUE(IsWidthCheckedSaveCommand(32130));
    EXPECT_FALSE(IsWidthCheckedSaveCommand(cmd_Print));
    // This fixture's TearDown closes no window, so the test does it while the file's folder still
    // exists.
    w->ProcessCommand(cmd_Close);
    qntest::ProcessEvents();
}

} // namespace
