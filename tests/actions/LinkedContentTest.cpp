// Content that comes in whole (a paste, a drop, a macro): a text the equation
// refuses for its size or depth leaves the equation as it was and says why,
// once; it is never dropped without a word.
#include "EditFixture.h"
#include "actions/PasteSource.h"
#include "foundation/Alerts.h"
#include "foundation/Clipboard.h"

namespace {

class RecordedAlerts : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest& r) override {
        texts.push_back(r.params[0]);
        return 1;
    }
    std::vector<std::string> texts;
};

class LinkedContent : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        previous = qn::setAlertService(&alerts);
    }
    void TearDown() override {
        qn::setAlertService(previous);
        EditTest::TearDown();
    }
    RecordedAlerts alerts;
    qn::AlertService* previous = nullptr;
};

std::string Document(const std::string& body) {
    return "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r\\B{" + body + "}\r}\r";
}

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST_F(LinkedContent, APasteTheEquationRefusesSaysWhyAndChangesNothing) {
    const struct {
        const char* what;
        std::string qnf;
        const char* why;
    } cases[] = {
        {"more parts than a document holds", Document(Repeat("\\C(a)", 1000001)), "more than 1000000 parts"},
        {"nested deeper than a document goes", Document(Repeat("\\T(17){\\B{", 300) + Repeat("}}", 300)),
         "nested too deeply"},
    };
    Type("x=");
    const std::string before = Content();
    for (const auto& c : cases) {
        alerts.texts.clear();
        qn::defaultClipboard().clear();
        qn::defaultClipboard().putFlavor(qn_actions::kFlavorQNF, c.qnf);
        EXPECT_FALSE(ed->EPaste()) << c.what;
        ASSERT_EQ(alerts.texts.size(), 1u) << c.what;
        EXPECT_NE(alerts.texts[0].find(c.why), std::string::npos) << alerts.texts[0];
        EXPECT_EQ(Content(), before) << c.what;
    }
}

} // namespace
