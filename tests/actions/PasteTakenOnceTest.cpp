// A paste reads the clipboard as it was when Paste was chosen: text that an
// alert shown on the way puts there (its Copy) is not pasted after it.
#include "EditFixture.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/readers/CMlAsciiMathReader.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "MathMLConvert/readers/CMlMathSpeechReader.h"
#include "actions/PasteAction.h"
#include "actions/PasteSource.h"
#include "foundation/Alerts.h"
#include "tests/AlertLog.h"

#include <string>

namespace {

// An alert whose text the user copies before closing it.
class CopyingAlerts : public AlertLog {
public:
    short showAlert(const qn::AlertRequest& r) override {
        const std::string text = r.params[0].empty() ? "This PDF holds no equation data of this program." : r.params[0];
        qn::defaultClipboard().clear();
        qn::defaultClipboard().putFlavor(qn_actions::kFlavorUTF8, text);
        qn::defaultClipboard().putFlavor(qn_actions::kFlavorText, text);
        return AlertLog::showAlert(r);
    }
};

class PasteTakenOnce : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        CMlInstallAsciiMathReader();
        CMlInstallLatexReader();
        CMlInstallMathSpeechReader();
        previous = qn::setAlertService(&alerts);
    }
    void TearDown() override {
        qn::setAlertService(previous);
        CMlGetReaderHooks() = CMlReaderHooks{};
        EditTest::TearDown();
    }
    CopyingAlerts alerts;
    qn::AlertService* previous = nullptr;
};

TEST_F(PasteTakenOnce, AnAlertsCopyIsNotPasted) {
    Type("ab");
    const std::string before = Content();
    // A PDF of another program: no equation data in it.
    qn::defaultClipboard().clear();
    qn::defaultClipboard().putFlavor(qn_actions::kFlavorPDF,
                                     "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n%%EOF\n");
    EXPECT_FALSE(ed->EPaste());
    ASSERT_FALSE(alerts.shown.empty()); // the PDF was said to hold nothing
    EXPECT_EQ(Content(), before);
}

} // namespace
