// A nudged element (moved with the Nudge window or Alt+arrows, or read from a
// LaTeX kern, raise or lower) is drawn moved for every reader of the MathML:
// saved as the editor saves it, copied as MathML it stands in an mpadded whose
// lspace and voffset are its nudge, around that element alone, and pasted
// back it keeps the nudge.
#include "tests/meaning/MathMLForms.h"
#include "tests/meaning/MeaningUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace meaning;

namespace {

// Nudge units per em, as the lengths are written (the shortest decimals
// that read back as the same nudge: within one unit).
constexpr double kUnitsPerEm = 384.0;

// The nudge units of an "em" length, NAN for any other text; 0 for none.
double EmUnits(const std::string& length) {
    if (length.empty()) return 0;
    if (length.size() < 3 || length.compare(length.size() - 2, 2, "em") != 0) return NAN;
    size_t used = 0;
    const std::string number = length.substr(0, length.size() - 2);
    const double value = std::stod(number, &used);
    return used == number.size() ? value * kUnitsPerEm : NAN;
}

// Every token's text below the node, in order.
std::string TokenText(const XmlNode& node) {
    if (node.name.empty()) return node.text;
    std::string out;
    for (const XmlNode& child : node.children) out += TokenText(child);
    return out;
}

// Every mpadded below the node.
void Padded(const XmlNode& node, std::vector<const XmlNode*>& out) {
    if (node.name == "mpadded") out.push_back(&node);
    for (const XmlNode& child : node.children) Padded(child, out);
}

// The element inside an mpadded (its one element child, through an mstyle
// that only dresses it), or null.
const XmlNode* Inner(const XmlNode& padded) {
    const XmlNode* inner = nullptr;
    for (const XmlNode& child : padded.children) {
        if (child.name.empty()) continue;
        if (inner) return nullptr;
        inner = &child;
    }
    return inner && inner->name == "mstyle" ? Inner(*inner) : inner;
}

struct Moved {
    const char* content;   // the equation as a QNF content block
    const char* name;      // the element the nudge moves
    const char* text;      // its text
    int dx, dy;            // the nudge: right and down in 1/220 em
    const char* parent;    // the element that holds the mpadded
};

const Moved kMoved[] = {
    {"\\C(a)\\C[220,-140](b)\\C(c)", "mi", "b", 220, -140, "mstyle"},
    {"\\C(x)\\C[-36](y)\\C(z)", "mi", "y", -36, 0, "mstyle"},
    {"\\C(x)\\C[,70](y)", "mi", "y", 0, 70, "mstyle"},
    {"\\C(a)\\S[-36,,,,,,,0,,1](401)\\C(b)", "mo", "\xE2\x86\x92", -36, 0, "mstyle"},
    {"\\C(a)\\T[110,-55,,,,,,,0,](6){\\B{\\C(y)}\\B{\\C(x)}\\V[,,,,,,12,,,1](23)}", "mfrac", "xy", 110, -55, "mstyle"},
    // A nudged base of a script moves inside the script.
    {"\\C[0,44](f)\\T(17){\\B{\\C(2)}}", "mi", "f", 0, 44, "msup"},
};

// The one mpadded of the MathML: around the named element with the text,
// moved by the nudge; the first failure said.
std::string CheckMoved(const std::string& mathml, const Moved& c) {
    XmlNode root;
    if (!ParseXml(mathml, root)) return "unreadable MathML";
    std::vector<const XmlNode*> padded;
    Padded(root, padded);
    if (padded.size() != 1) return "mpadded elements: " + std::to_string(padded.size());
    const XmlNode& p = *padded[0];
    const XmlNode* inner = Inner(p);
    if (!inner || inner->name != c.name || TokenText(*inner) != c.text) return "not around the nudged element";
    // lspace moves right, voffset up: a nudge down is a negative voffset.
    const double dx = EmUnits(p.Attribute("lspace")), up = EmUnits(p.Attribute("voffset"));
    if (!(std::fabs(dx - c.dx) < 1)) return "lspace " + p.Attribute("lspace");
    if (!(std::fabs(up + c.dy) < 1)) return "voffset " + p.Attribute("voffset");
    for (const auto& [key, value] : p.attributes)
        if (key != "lspace" && key != "voffset") return "other attribute " + key;
    // Its parent in the tree.
    struct Finder {
        const XmlNode* target;
        const XmlNode* Find(const XmlNode& n) const {
            for (const XmlNode& child : n.children) {
                if (&child == target) return &n;
                if (const XmlNode* f = Find(child)) return f;
            }
            return nullptr;
        }
    };
    const XmlNode* parent = Finder{&p}.Find(root);
    if (!parent || parent->name != c.parent) return "inside " + (parent ? parent->name : std::string("nothing"));
    return std::string();
}

} // namespace

TEST(Nudges, CopiedAsMathMLMoveTheirElementAndPasteBack) {
    for (const Moved& c : kMoved) {
        SCOPED_TRACE(c.content);
        const std::string saved = SavedAsDocument(qnftest::Doc("\\B{" + std::string(c.content) + "}"));
        ASSERT_FALSE(saved.empty());
        const std::string mathml = MathMLOf(saved);
        EXPECT_EQ(CheckMoved(mathml, c), "") << mathml;
        // Pasted back and copied again: the same move of the same element.
        const std::string again = MathMLOf(SavedAsDocument(QnfOfMathML(mathml)));
        EXPECT_EQ(CheckMoved(again, c), "") << again;
        EXPECT_EQ(MeaningForm(mathml), MeaningForm(again));
    }
}

TEST(Nudges, AMovedLetterInATextMovesAlone) {
    // The pieces of one text join into one mtext, but for a nudged piece.
    std::string saved = SavedAsDocument(QnfOfLatex("\\[\\text{U\xC4\x8Ditel}\\]"));
    const size_t at = saved.find("](U)");
    ASSERT_NE(at, std::string::npos) << saved;
    const size_t open = saved.rfind('[', at);
    ASSERT_EQ(saved[open + 1], ',') << saved;
    saved.insert(open + 1, "-44");
    const std::string mathml = MathMLOf(saved);
    XmlNode root;
    ASSERT_TRUE(ParseXml(mathml, root)) << mathml;
    std::vector<const XmlNode*> padded;
    Padded(root, padded);
    ASSERT_EQ(padded.size(), 1u) << saved << "\n" << mathml;
    ASSERT_NE(Inner(*padded[0]), nullptr) << mathml;
    EXPECT_EQ(TokenText(*Inner(*padded[0])), "U") << mathml;
}

TEST(Nudges, MathMLMovesReadAsNudges) {
    // Another program's mpadded that only moves its content, in any length
    // unit; one that sets a size or a share of the width moves nothing.
    const struct {
        const char* mathml;
        const char* qnf; // a part of the content
    } cases[] = {
        {"<mi>a</mi><mpadded lspace=\"1em\" voffset=\"-1em\"><mi>b</mi></mpadded>", "\\C[384,384,"},
        {"<mpadded voffset=\"2pt\"><mi>b</mi></mpadded>", "\\C[,-64,"},
        {"<mpadded lspace=\"-0.5em\"><mfrac><mi>x</mi><mi>y</mi></mfrac></mpadded>", "\\T[-192,"},
        {"<mpadded lspace=\"1em\"><mi>a</mi><mi>b</mi></mpadded>", "\\C[384,,,,,,12,4,,1](a)\\C[384,,,,,,12,4,,1](b)"},
    };
    for (const auto& c : cases) {
        const std::string content = Content(QnfOfMathML(Math(c.mathml)));
        EXPECT_NE(content.find(c.qnf), std::string::npos) << c.mathml << "\n" << content;
    }
    for (const char* still : {"<mpadded lspace=\"1 width\" width=\"2 width\"><mi>b</mi></mpadded>",
                              "<mpadded width=\"+1em\"><mi>b</mi></mpadded>"}) {
        const std::string content = Content(QnfOfMathML(Math(still)));
        EXPECT_EQ(content.find("\\C[2"), std::string::npos) << still << "\n" << content;
        EXPECT_NE(content.find("(b)"), std::string::npos) << still << "\n" << content;
    }
}

// One nudge is one length in every form: 32 units are the point the Nudge
// window moves an item by, written in LaTeX as a point and read back as 32
// units.
TEST(Nudges, APointOfTheWindowIsAPointInLatex) {
    const struct {
        const char* content;
        const char* latex; // a part of the LaTeX
        const char* read;  // a part of the content read back from it
    } cases[] = {
        {"\\B{\\C[32,](x)\\C(y)}", "\\kern1.0pt", "\\C[32,"},
        {"\\B{\\C[,-32](x)\\C(y)}", "\\raise1.0pt\\hbox", "[,-32"},
        {"\\B{\\C[,64](x)\\C(y)}", "\\lower2.0pt\\hbox", "[,64"},
        {"\\B{\\C[16,](x)\\C(y)}", "\\kern0.5pt", "\\C[16,"},
    };
    for (const auto& c : cases) {
        for (int16_t dialect : {0, 1}) {
            const std::string latex = LatexOf(qnftest::Doc(c.content), dialect, 0);
            EXPECT_NE(latex.find(c.latex), std::string::npos) << c.content << " dialect " << dialect << ": " << latex;
            const std::string back = Content(QnfOfLatex(latex));
            EXPECT_NE(back.find(c.read), std::string::npos) << latex << " read back: " << back;
        }
    }
    // A point written by hand is the window's point.
    EXPECT_NE(Content(QnfOfLatex("$\\kern1pt x$")).find("[32,"), std::string::npos)
        << Content(QnfOfLatex("$\\kern1pt x$"));
}
