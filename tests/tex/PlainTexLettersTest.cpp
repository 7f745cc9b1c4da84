// Copy As Plain TeX of letters typed from the mathematical alphabets: plain
// TeX has no double-struck, script, fraktur, sans-serif or monospace
// letters, so the dialect writes them as plain letters, and the copy says
// which letters it wrote so, never in silence.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/CEqEdit.h"
#include "editor/EditorServices.h"
#include "foundation/Alerts.h"
#include "foundation/Clipboard.h"
#include "foundation/TextConvert.h"
#include "layout/LayoutMetrics.h"
#include "tex/TexImport.h"
#include "tex/TexWriter.h"

namespace {

class HeardAlerts : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest& r) override {
        said += r.params[0] + "\n";
        return 1;
    }
    std::string said;
};

std::string CopiedText() {
    const auto size = qn::defaultClipboard().flavorSize(qn_fourcc("utf8"));
    if (!size) return {};
    std::string text(*size, '\0');
    qn::defaultClipboard().readFlavor(qn_fourcc("utf8"), text.data(), text.size());
    return text;
}

// The writer the application's copy uses, laid out with fake metrics, and the
// alerts heard instead of shown.
class PlainTexLetters : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qn_editor::host();
        qn_editor::host().exportTeX = [](CEqEdit& scratch, CEq* root, bool minimal) {
            return ExportTex(&scratch, root, minimal);
        };
        previous_ = qn::setAlertService(&alerts);
    }
    void TearDown() override {
        qn::setAlertService(previous_);
        qn_editor::host() = saved_;
    }
    qnlayout::FakeMetrics fake_;
    qnlayout::ScopedMetrics scope_{&fake_};
    HeardAlerts alerts;

private:
    qn_editor::EditorHost saved_;
    qn::AlertService* previous_ = nullptr;
};

TEST_F(PlainTexLetters, AlphabetLettersWrittenPlainAreSaid) {
    const struct {
        const char* typed;
        const char* tex;     // the copied text
        const char* letters; // named in the note, "" for no note
    } cases[] = {
        {"a𝔸+𝕻𝑥", "$$aA+{\\bf P}x$$", "𝔸 𝕻"},
        {"𝒜𝖺𝚝", "$$Aat$$", "𝒜 𝖺 𝚝"},
        {"x+𝐲", "$$x+{\\bf y}$$", ""},
    };
    for (const auto& c : cases) {
        CEqEdit e;
        CEq* root = e.eq_load(std::string_view("\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\CONTENT\r{\r\\B{}\r}\r"),
                              EQSIZE_FULL);
        ASSERT_NE(root, nullptr);
        e.SetContent(root, 1);
        // A character at a time, the caret's style taken again after each
        // as the window does once it has drawn the edit.
        const std::string typed = c.typed;
        for (size_t pos = 0; pos < typed.size();) {
            const size_t from = pos;
            qn::decodeUtf8(typed, pos);
            std::string refusal;
            ASSERT_TRUE(e.ETypeText(typed.substr(from, pos - from), refusal)) << c.typed;
            e.ed_set_current_style();
        }
        alerts.said.clear();
        e.ed_select_all();
        ASSERT_TRUE(e.ed_copyAsTeX(false)) << c.typed;
        EXPECT_EQ(CopiedText(), c.tex) << c.typed;
        if (*c.letters) {
            EXPECT_NE(alerts.said.find("Plain TeX has no double-struck"), std::string::npos) << c.typed << alerts.said;
            EXPECT_NE(alerts.said.find(c.letters), std::string::npos) << c.typed << ": " << alerts.said;
        } else {
            EXPECT_EQ(alerts.said, "") << c.typed;
        }
    }
}

// A symbol plain TeX has no name for is set as an empty square by plain TeX:
// the copy names it, as it names the letters it writes plain.
TEST_F(PlainTexLetters, SymbolsSetAsSquaresAreSaid) {
    const struct {
        const char* content;
        const char* named; // in the note, "" for no note
    } cases[] = {
        {"\\C(a)\\S(459)\\C(b)\\S(281)", "\\lozenge, \\therefore"},
        {"\\C(a)\\S(378)\\C(b)", ""},
    };
    for (const auto& c : cases) {
        CEqEdit e;
        const std::string qnf = std::string("\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\CONTENT\r{\r\\B{") + c.content +
                                "}\r}\r";
        CEq* root = e.eq_load(qnf, EQSIZE_FULL);
        ASSERT_NE(root, nullptr) << c.content;
        e.SetContent(root, 1);
        alerts.said.clear();
        e.ed_select_all();
        ASSERT_TRUE(e.ed_copyAsTeX(false)) << c.content;
        const std::string tex = CopiedText();
        std::vector<std::string> squared = PlainTexSquaredSymbols(tex);
        if (*c.named) {
            EXPECT_EQ(squared.size(), 2u) << tex;
            EXPECT_NE(alerts.said.find("Plain TeX has no name for"), std::string::npos) << c.content << alerts.said;
            EXPECT_NE(alerts.said.find(c.named), std::string::npos) << c.content << ": " << alerts.said;
        } else {
            EXPECT_TRUE(squared.empty()) << tex;
            EXPECT_EQ(alerts.said, "") << c.content << ": " << alerts.said;
        }
    }
}

// Plain TeX has no clockwise or anticlockwise contour integral: the copy writes
// the contour integral in its place, keeps the integrand and the limits, and
// says so.
TEST_F(PlainTexLetters, ArrowedContourIntegralsAreWrittenAsContourIntegrals) {
    const char* const cases[] = {
        "\\T(30){\\B{\\C(x)}\\I(2,1)}",
        "\\T(32){\\B{\\C(x)}\\B{\\C(a)}\\B{\\C(b)}\\I(3,1)}",
        "\\T(34){\\B{\\C(x)}\\B{\\C(a)}\\B{\\C(b)}\\V(43,1)}",
        "\\T(31){\\B{\\C(x)}\\B{\\C(a)}\\V(44,1)}",
    };
    for (const char* content : cases) {
        CEqEdit e;
        const std::string qnf =
            std::string("\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\CONTENT\r{\r\\B{") + content + "}\r}\r";
        CEq* root = e.eq_load(qnf, EQSIZE_FULL);
        ASSERT_NE(root, nullptr) << content;
        e.SetContent(root, 1);
        alerts.said.clear();
        e.ed_select_all();
        ASSERT_TRUE(e.ed_copyAsTeX(false)) << content;
        const std::string tex = CopiedText();
        EXPECT_NE(tex.find("\\oint"), std::string::npos) << content << ": " << tex;
        EXPECT_NE(tex.find("{x}"), std::string::npos) << content << ": " << tex;
        EXPECT_NE(alerts.said.find("no clockwise or anticlockwise contour integral"), std::string::npos)
            << content << ": " << alerts.said;
    }
}

// A long arrow whose arrow plain TeX has no command for (a stacked pair, a
// harpoon) keeps its arrow in Copy As Plain TeX, drawn from plain TeX's own
// arrows, and reads back as the same long arrow; a shape that is no arrow at
// all is drawn as a bar and the copy says so.
TEST_F(PlainTexLetters, LongArrowsKeepTheirArrow) {
    const struct {
        const char* content;
        const char* arrow; // the shape read back
        bool bar;          // drawn as a bar, and said so
    } cases[] = {
        {"\\T(42){\\B{\\C(x)}\\V(45)}", "\\V(45)", false}, {"\\T(42){\\B{\\C(x)}\\V(47)}", "\\V(47)", false},
        {"\\T(41){\\B{\\C(x)}\\V(49)}", "\\V(49)", false}, {"\\T(40){\\B{\\C(x)}\\B{\\C(y)}\\V(50)}", "\\V(50)", false},
        {"\\T(42){\\B{\\C(x)}\\V(51)}", "\\V(51)", false}, {"\\T(42){\\B{\\C(x)}\\V(54)}", "\\V(54)", false},
        {"\\T(42){\\B{\\C(x)}\\V(32)}", "\\V(32)", true},
    };
    for (const auto& c : cases) {
        CEqEdit e;
        const std::string qnf =
            std::string("\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\CONTENT\r{\r\\B{") + c.content + "}\r}\r";
        CEq* root = e.eq_load(qnf, EQSIZE_FULL);
        ASSERT_NE(root, nullptr) << c.content;
        e.SetContent(root, 1);
        alerts.said.clear();
        e.ed_select_all();
        ASSERT_TRUE(e.ed_copyAsTeX(false)) << c.content;
        const std::string tex = CopiedText();
        EXPECT_NE(tex.find("\\longarrowshape"), std::string::npos) << c.content << ": " << tex;
        EXPECT_NE(tex.find("{x}"), std::string::npos) << c.content << ": " << tex;
        EXPECT_EQ(alerts.said.find("drawn as a bar") != std::string::npos, c.bar) << c.content << ": " << alerts.said;
        CEq* tree = nullptr;
        ASSERT_EQ(tex_to_eq(tex, &tree), 1) << tex;
        CEqn back;
        back.SetContent(tree, 0);
        const std::string again = back.eq_save_all_text();
        const std::string kind = std::string(c.content).substr(0, 6); // "\\T(4n)"
        EXPECT_NE(again.find(kind), std::string::npos) << c.content << " read back as " << again;
        EXPECT_NE(again.find(c.arrow), std::string::npos) << c.content << " read back as " << again;
    }
}

} // namespace
