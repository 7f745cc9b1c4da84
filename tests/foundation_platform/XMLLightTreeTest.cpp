// Documents built for writing are held in a light tree of our own and
// written by our own serialiser.  Each case builds the same document twice,
// once light and once moved into the XML library at the start, and checks
// that every answer, every error and the written text (plain and
// pretty-printed) are the same.
#include "foundation/CMlError.h"
#include "foundation/CMlXMLDocument.h"
#include "tests/foundation_platform/XmlLastError.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using xmltest::lastError;

using namespace std::string_literals;

// Tame runs draw element names from this list alone, and Text() draws from it too, because plain
// ASCII words let a document stay light.
const std::vector<std::string> kPlainNames = {"mi", "mo", "m:mn", "mrow", "annotation-xml", "x.y", "_a", "B"};
// Wild runs mix these in, from non-ASCII to empty to malformed, to compare refusals as well as
// successes. The s suffix on the name with a null in it matters: without it the string would end
// after "mi".
const std::vector<std::string> kOtherNames = {"\xCE\xB1", "1bad", "", "a b", "mi\0x"s, "xmlns", "a\xFF"};
const std::vector<std::string> kTexts = {"x",
                                         "a&b<c>d\"e'f]]>",
                                         "\t\n\r",
                                         "   ",
                                         "\n  ",
                                         "",
                                         "\xE2\x81\xA2x",
                                         "\xF0\x9F\x98\x80",
                                         "\x01",
                                         "\xEF\xBF\xBE",
                                         "bad\xFF utf",
                                         "nul\0after"s,
                                         "\xC2\x85\x7F",
                                         "\xE2\x80\xA8 y"};
const std::vector<std::string> kAttrNames = {"b", "a", "mathvariant", "Z", "xmlns", "xmlns:m", "a-b"};
const std::vector<std::string> kOtherAttrNames = {"\xCE\xB1", "1x", "", "a\0b"s};
const std::vector<std::string> kAttrValues = {"1", "a&<>\"'\t\n\r", "", "\xE2\x81\xA2", "\xF0\x9F\x98\x80z", "\x02"};

// What one operation shows to the outside: whether it gave nothing, and the code and place it left
// in the shared last error. Two outcomes are equal when all three agree, so a step that fails in
// both documents must also fail in the same way.
struct Outcome {
    bool null = false;
    int code = 0;
    std::string place;
    bool operator==(const Outcome&) const = default;
};

// The tree as the reading operations see it.
std::string dump(const CMlXMLNode& node, int depth = 0) {
    std::string out = std::to_string(node.GetNodeType()) + ":" + node.GetNodeName() + "=" + node.GetNodeValue() +
                      (node.IsMultiByte() ? "*" : "");
    // An attribute that is absent adds nothing, while one that is present but empty still adds its
    // name, so the two cases give different dumps.
    for (const char* a : {"a", "b", "mathvariant", "\xCE\xB1", "xmlns"})
        if (node.IsAttrValue(a))
            out += " @" + std::string(a) + "=" + node.GetAttrValue(a) + "#" + std::to_string(node.GetAttrValueCode(a));
    // The position is handed back in on every round, so the calls walk along the node's content
    // until one returns non-zero. The limit of 8 rounds ends the walk even if none does.
    int position = 0;
    bool wide = false;
    unsigned short code = 0;
    std::string text;
    for (int k = 0; k < 8 && !node.GetMultiByte(wide, code, text, position); ++k)
        out += "|" + std::to_string(code) + text;
    out += "[" + node.GetNodeText() + "]";
    // Stops before the children, so a tree linked into a loop cannot recurse without end.
    if (depth > 40) return out;
    // The backward walk puts each name in front of what it has, so both strings read first to
    // last. Children mi and mo give "mi,mo," going forward, and "mo," then "mi,mo," going back. A
    // sibling link that is wrong in one direction shows up here within a single document, before
    // the twins are compared.
    std::string walked, backwards;
    for (CMlXMLNode c = node.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) walked += c.GetNodeName() + ",";
    for (CMlXMLNode c = node.GetLastChild(); !c.IsNull(); c = c.GetPreviousSibling())
        backwards = c.GetNodeName() + "," + backwards;
    EXPECT_EQ(walked, backwards);
    out += walked;
    CMlXMLNodeList list = node.GetNodeList();
    out += "(";
    for (int i = 0; i < list.GetLength(); ++i) out += dump(list.GetItem(i), depth + 1) + ",";
    out += ")";
    return out;
}

// Runs the same random building steps on a light document and on one in the library.
class Twins {
public:
    // Builds both documents with the same prefix and root, and the prefix has to be set before
    // CreateByRoot makes the root. The two roots become entry 0 of m_a and m_b, which later steps
    // rely on as an element that always exists.
    Twins(unsigned seed, bool wild, const std::string& root, const std::string& uri, const std::string& prefix)
        : m_random(seed), m_wild(wild) {
        if (!prefix.empty()) {
            m_light.SetPrefix(prefix);
            m_library.SetPrefix(prefix);
        }
        EXPECT_TRUE(m_light.CreateByRoot(root, uri));
        EXPECT_TRUE(m_library.CreateByRoot(root, uri));
        m_a.push_back(m_light.GetRootElement());
        m_b.push_back(m_library.GetRootElement());
        EXPECT_NE(m_b[0].GetNode(), nullptr); // moves the second document into the library
    }

    // Draws one operation by weight: 30% new elements, 15% texts, 5% comments, 5% entity
    // references, 3% value changes, 12% attributes and 30% linking of nodes. All random choices
    // are made before the lambda runs, since the lambda is called once per document, and a draw
    // inside it would give the twins different steps.
    void Step() {
        const int what = int(m_random() % 100);
        if (what < 30) {
            Make([&](CMlXMLDocument& d, const std::string& s) { return CMlXMLNode(d.CreateElement(s)); }, Name());
        } else if (what < 45) {
            Make([&](CMlXMLDocument& d, const std::string& s) { return CMlXMLNode(d.CreateTextNode(s)); }, Text());
        } else if (what < 50) {
            Make([&](CMlXMLDocument& d, const std::string& s) { return CMlXMLNode(d.CreateComment(s)); }, Text());
        } else if (what < 55) {
            Make([&](CMlXMLDocument& d, const std::string& s) { return CMlXMLNode(d.CreateEntityReference(s)); },
                 m_random() % 2 ? "alpha"s : Name());
        } else if (what < 58) {
            const size_t e = Pick();
            const std::string value = Text();
            // A refused change is turned into a null node, so that Compare can record it as a
            // failure like any other.
            Compare(
                [&](std::vector<CMlXMLNode>& nodes) { return nodes[e].SetNodeValue(value) ? nodes[e] : CMlXMLNode(); },
                false);
        } else if (what < 70) {
            // In a wild run the target may be a text, a comment or another node that is no
            // element, and the twins must then agree on how the attribute is refused or taken.
            const size_t e = m_wild ? Pick() : PickElement();
            const std::string name = Pick(m_wild && m_random() % 4 == 0 ? kOtherAttrNames : kAttrNames);
            const std::string value = Pick(kAttrValues);
            Compare([&](std::vector<CMlXMLNode>& nodes) {
                CMlXMLElement element(nodes[e]);
                return element.SetAttribute(name, value) ? nodes[e] : CMlXMLNode();
            });
        } else {
            // New nodes are added at the end, so a lower index means an older node. With parent 9
            // and child 4, three draws in four swap them and hang node 9 under node 4.
            size_t parent = Pick(), child = Pick();
            // Mostly build downwards from elements made earlier.
            if (child < parent && m_random() % 4) std::swap(parent, child);
            if (!m_wild) {
                // Only changes that succeed, so that the light document stays light.
                parent = PickElement();
                // Redraws the child up to 8 times while linking it would close a loop, and gives
                // the step up if no draw helps. Index 0 is ruled out separately, because the root
                // is no ancestor of a parent that is still detached and would otherwise be moved
                // under it.
                for (int tries = 0; tries < 8 && IsAncestorOrSelf(child, parent); ++tries) child = Pick();
                if (IsAncestorOrSelf(child, parent) || child == 0) return;
            }
            const bool first = m_random() % 5 == 0;
            // The test of m_wild comes first, so tame runs spend no random number here. In wild
            // runs one link in twenty aims at the node above the root instead of the chosen
            // parent.
            const bool toDocument = m_wild && m_random() % 20 == 0;
            Compare([&](std::vector<CMlXMLNode>& nodes) {
                CMlXMLNode target = toDocument ? nodes[0].GetParentNode() : nodes[parent];
                return first ? target.InsertFirst(nodes[child]) : target.AppendChild(nodes[child]);
            });
        }
    }

    // Compares the tree from the root's parent down and then every node made so far, which also
    // covers nodes that were never linked in. The written text comes last, in both formats. The
    // error is reset before each GetXML, so that what the light document reports cannot pass for
    // the library's answer.
    void Check() {
        EXPECT_EQ(dump(m_a[0].GetParentNode()), dump(m_b[0].GetParentNode()));
        for (size_t i = 0; i < m_a.size(); ++i) EXPECT_EQ(dump(m_a[i]), dump(m_b[i])) << i;
        for (int format : {0, 1}) {
            lastError().ResetError();
            const std::string a = m_light.GetXML(format);
            const Outcome ea = {a.empty(), lastError().m_iErrorCode, lastError().m_strErrorPlace};
            lastError().ResetError();
            const std::string b = m_library.GetXML(format);
            const Outcome eb = {b.empty(), lastError().m_iErrorCode, lastError().m_strErrorPlace};
            EXPECT_EQ(a, b) << "format " << format;
            EXPECT_TRUE(ea == eb) << ea.place << " / " << eb.place;
        }
    }

private:
    // Creates the same node in both documents and compares how that went. The pair is stored only
    // when both exist, which keeps m_a and m_b the same length and equal indexes pointing at
    // counterparts.
    template <typename F>
    void Make(F&& make, const std::string& text) {
        lastError().ResetError();
        CMlXMLNode a = make(m_light, text);
        const Outcome ea = {a.IsNull(), lastError().m_iErrorCode, lastError().m_strErrorPlace};
        lastError().ResetError();
        CMlXMLNode b = make(m_library, text);
        const Outcome eb = {b.IsNull(), lastError().m_iErrorCode, lastError().m_strErrorPlace};
        EXPECT_TRUE(ea == eb) << ea.place << " / " << eb.place;
        if (!a.IsNull() && !b.IsNull()) {
            m_a.push_back(a);
            m_b.push_back(b);
        }
    }

    // Runs one step on the light nodes and then on the library nodes, and compares the outcomes.
    // The step signals failure by returning a null node. The error is reset before each run
    // because both documents report through the same single object.
    template <typename F>
    void Compare(F&& step, bool mustSucceed = true) {
        lastError().ResetError();
        const CMlXMLNode a = step(m_a);
        const Outcome ea = {a.IsNull(), lastError().m_iErrorCode, lastError().m_strErrorPlace};
        lastError().ResetError();
        const CMlXMLNode b = step(m_b);
        const Outcome eb = {b.IsNull(), lastError().m_iErrorCode, lastError().m_strErrorPlace};
        EXPECT_TRUE(ea == eb) << ea.place << " / " << eb.place;
    }

    // Tries 16 random nodes and falls back to the root, which is an element, so the result is
    // usable even when hardly any elements exist yet.
    size_t PickElement() {
        for (int tries = 0; tries < 16; ++tries) {
            const size_t i = Pick();
            if (m_b[i].GetNodeType() == 1) return i;
        }
        return 0;
    }
    // Climbs from the second node through its parents and looks for the first one. It asks the
    // library's nodes on purpose: GetNode moves a light document into the library, so the same
    // question put to m_a would end the comparison of the two forms.
    bool IsAncestorOrSelf(size_t node, size_t of) {
        for (CMlXMLNode n = m_b[of]; !n.IsNull(); n = n.GetParentNode())
            if (n.GetNode() == m_b[node].GetNode()) return true;
        return false;
    }

    // One wild name in six comes from the difficult list. Tame runs stop at m_wild and draw
    // nothing for that choice.
    std::string Name() { return Pick(m_wild && m_random() % 6 == 0 ? kOtherNames : kPlainNames); }
    std::string Text() {
        // Mostly plain texts, so that most documents stay light to the end.
        return m_random() % 3 ? Pick(kPlainNames) : Pick(kTexts);
    }
    const std::string& Pick(const std::vector<std::string>& list) { return list[m_random() % list.size()]; }
    // Any node made so far, linked or not, with the root among them. The constructor stores the
    // root first, so the modulus is never zero.
    size_t Pick() { return m_random() % m_a.size(); }

    // One generator serves both documents: a choice is drawn once and applied twice. The seed
    // alone therefore repeats a whole run.
    std::mt19937 m_random;
    bool m_wild;
    CMlXMLDocument m_light;
    CMlXMLDocument m_library;
    // Entry i here and entry i of m_b are the two forms of the same node.
    std::vector<CMlXMLNode> m_a;
    std::vector<CMlXMLNode> m_b;
};

} // namespace

TEST(XMLLightTreeTest, WritesAndAnswersLikeTheLibrary) {
    struct Root {
        const char* name;
        const char* uri;
        const char* prefix;
    };
    // A root without a namespace, one with it, one under a prefix set on the document, and one
    // whose address holds an ampersand, quotes and a less-than sign that the writer has to escape.
    const Root roots[] = {{"math", "", ""},
                          {"math", "http://www.w3.org/1998/Math/MathML", ""},
                          {"root", "", "m"},
                          {"math", "http://x/?a=1&b=\"2\"<", ""}};
    for (const bool wild : {false, true})
        for (const Root& root : roots)
            for (unsigned seed = 1; seed <= 60; ++seed) {
                SCOPED_TRACE(std::string(root.name) + " " + root.uri + " seed " + std::to_string(seed) +
                             (wild ? " wild" : ""));
                // The offset of 1 gives the wild run another random sequence than the tame run
                // with the same seed number.
                Twins twins(seed * 7919u + (wild ? 1 : 0), wild, root.name, root.uri, root.prefix);
                // Between 10 and 82 steps: seed 7 gives 10, seed 1 gives 22 and seed 6 gives 82.
                // Short runs keep small trees in the mix.
                const int steps = 10 + int(seed % 7) * 12;
                for (int i = 0; i < steps; ++i) twins.Step();
                twins.Check();
                // Stops at the first document pair that differs, so that its trace, with root and
                // seed, is not buried under hundreds of later ones.
                if (::testing::Test::HasFailure()) return;
            }
}

TEST(XMLLightTreeTest, RootsTheLightFormDoesNotTakeStillWork) {
    // Names with a prefix, non-ASCII names and invalid names are made by the library.
    for (const auto& [root, uri, ok] :
         std::vector<std::tuple<std::string, std::string, bool>>{{"m:math", "http://www.w3.org/1998/Math/MathML", true},
                                                                 {"m:math", "", false},
                                                                 {"\xCE\xB1", "", true},
                                                                 {"1x", "", false},
                                                                 {"xmlns", "", true},
                                                                 {"math", "http://x/\xCE\xB1", true}}) {
        // The last error outlives a document, so it is cleared here; otherwise the place checked
        // below could come from an earlier round.
        lastError().ResetError();
        CMlXMLDocument doc;
        EXPECT_EQ(doc.CreateByRoot(root, uri), ok) << root;
        if (!ok) {
            EXPECT_EQ(lastError().m_strErrorPlace, "CMlXMLDocument::CreateByRoot");
            continue;
        }
        CMlXMLElement r = doc.GetRootElement();
        r.AppendChild(doc.CreateElement("mi")).AppendChild(doc.CreateTextNode("x"));
        // The search leaves out the closing bracket because the element may be written with an
        // xmlns attribute after its name.
        EXPECT_NE(doc.GetXML(0).find("<mi"), std::string::npos) << doc.GetXML(0);
    }
}

TEST(XMLLightTreeTest, ExactGoldensOfTheLightForm) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByRoot("math", "http://www.w3.org/1998/Math/MathML"));
    CMlXMLElement root = doc.GetRootElement();
    CMlXMLElement row = doc.CreateElement("mrow");
    root.AppendChild(row);
    // Set as z and then a, yet the expected text has a first: the written order is not the order
    // of the calls.
    row.SetAttribute("z", "1");
    row.SetAttribute("a", "<&\">");
    CMlXMLElement mi = doc.CreateElement("mi");
    row.AppendChild(mi);
    mi.AppendChild(doc.CreateTextNode("x<y>&"));
    row.AppendChild(doc.CreateComment("c"));
    row.AppendChild(doc.CreateEntityReference("alpha"));
    root.AppendChild(doc.CreateElement("mspace"));
    // The elements carry xmlns="" because they were created without a namespace under a root that
    // has one, and mi repeats it although mrow already has it. A greater-than sign is escaped in
    // text but left as it is in an attribute value.
    EXPECT_EQ(doc.GetXML(0),
              "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow xmlns=\"\" a=\"&lt;&amp;&quot;>\" z=\"1\">"
              "<mi xmlns=\"\">x&lt;y&gt;&amp;</mi><!--c-->&alpha;</mrow><mspace xmlns=\"\"/></math>");
    // The pretty form starts with a line break and sets the root's children apart with blank
    // lines. An element holding just text stays on one line, and the comment and the entity
    // reference share a line with no space put between them.
    EXPECT_EQ(doc.GetXML(1),
              "\n<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n\n  <mrow xmlns=\"\" a=\"&lt;&amp;&quot;>\" "
              "z=\"1\">\n    <mi xmlns=\"\">x&lt;y&gt;&amp;</mi>\n    <!--c-->&alpha;\n  </mrow>\n\n  "
              "<mspace xmlns=\"\"/>\n\n</math>");
}

TEST(XMLLightTreeTest, ANodeNeverBecomesItsOwnChild) {
    // The library took an element as its own child and then hung on the next
    // change above it; both forms refuse with error 2.
    for (const char* root : {"math", "m:math"}) {
        // The plain name gives a light document and the prefixed one a document made by the
        // library, so the same refusals are checked in both forms.
        CMlXMLDocument doc;
        ASSERT_TRUE(doc.CreateByRoot(root, "http://www.w3.org/1998/Math/MathML"));
        CMlXMLElement top = doc.GetRootElement();
        CMlXMLElement mi = doc.CreateElement("mi");
        // Covers an element that hangs nowhere yet and the root that is already in place.
        for (CMlXMLElement node : {mi, top}) {
            lastError().ResetError();
            EXPECT_TRUE(node.AppendChild(node).IsNull()) << root;
            EXPECT_EQ(lastError().m_strErrorPlace, "CMlXMLNode::AppendChild");
            lastError().ResetError();
            EXPECT_TRUE(node.InsertFirst(node).IsNull()) << root;
            EXPECT_EQ(lastError().m_strErrorPlace, "CMlXMLNode::InsertFirst");
        }
        CMlXMLElement row = doc.CreateElement("mrow");
        EXPECT_FALSE(row.AppendChild(mi).IsNull());
        EXPECT_FALSE(top.AppendChild(row).IsNull());
        // By now top holds row and row holds mi, so this would close a loop over three levels
        // instead of one.
        EXPECT_TRUE(mi.AppendChild(top).IsNull());
        // For the light root the exact text must be there, which also shows that the refused calls
        // left the tree as it was. For the prefixed root this exact text must be absent.
        EXPECT_EQ(doc.GetXML(0).find("<mrow xmlns=\"\"><mi xmlns=\"\"/></mrow>") != std::string::npos,
                  std::string(root) == "math")
            << doc.GetXML(0);
    }
}

// A light document emptied for its next use writes as one CreateByRoot just
// made, and what is built on it then as on a new document; a document that
// has moved into the library, or was parsed, is not emptied.
TEST(XMLLightTreeTest, AnEmptiedDocumentIsANewOne) {
    const std::string uri = "http://www.w3.org/1998/Math/MathML";
    // Fills the root with a predictable mix of short and long strings. Element 3 is an mi with
    // k="3", a long value of 43 letters and a text of 23; element 4 is an mn with the text "x4".
    // The root is fetched anew on each call, so no handle from before an emptying is used after
    // it.
    auto build = [](CMlXMLDocument& doc, int elements) {
        CMlXMLElement root = doc.GetRootElement();
        for (int i = 0; i < elements; ++i) {
            CMlXMLElement mi = doc.CreateElement(i % 2 ? "mi" : "mn");
            root.AppendChild(mi);
            mi.SetAttribute("k", std::to_string(i));
            // Some texts and attribute values too long to stand in place.
            if (i % 3 == 0) mi.SetAttribute("long", std::string(40 + i % 300, 'v'));
            doc.AppendText(mi, i % 3 ? "x" + std::to_string(i) : std::string(20 + i % 400, 't'));
        }
    };
    const struct {
        int before; // elements built before the document is emptied (several blocks of nodes)
        int after;
    } cases[] = {{0, 0}, {3, 2}, {40, 5}, {700, 1}, {1, 900}};
    // Builds, empties and builds again, and compares with a document that was never used before.
    // The sizes go both ways, from many elements to few and from few to many, so leftovers and
    // fresh growth are both met.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.after));
        CMlXMLDocument kept;
        ASSERT_TRUE(kept.CreateByRoot("math", uri));
        build(kept, c.before);
        ASSERT_TRUE(kept.RenewLight());
        CMlXMLDocument fresh;
        ASSERT_TRUE(fresh.CreateByRoot("math", uri));
        EXPECT_EQ(kept.GetXML(0), fresh.GetXML(0));
        // Writing the text must not have moved the document into the library, or the rest of the
        // case would no longer test the light form.
        ASSERT_NE(kept.LightTree(), nullptr);
        build(kept, c.after);
        build(fresh, c.after);
        EXPECT_EQ(kept.GetXML(1), fresh.GetXML(1));
        // And once more, the other way round.
        ASSERT_TRUE(kept.RenewLight());
        CMlXMLDocument again;
        ASSERT_TRUE(again.CreateByRoot("math", uri));
        build(kept, c.before);
        build(again, c.before);
        EXPECT_EQ(kept.GetXML(0), again.GetXML(0));
    }

    // The root element's own attributes and children go with the emptying;
    // its name, however long, stays.
    for (const std::string& rootName : {std::string("math"), std::string(300, 'r')}) {
        SCOPED_TRACE(rootName.size());
        CMlXMLDocument kept;
        ASSERT_TRUE(kept.CreateByRoot(rootName, uri));
        CMlXMLElement root = kept.GetRootElement();
        ASSERT_TRUE(root.SetAttribute("display", "block"));
        root.AppendChild(kept.CreateComment("c"));
        build(kept, 3);
        ASSERT_TRUE(kept.RenewLight());
        CMlXMLDocument fresh;
        ASSERT_TRUE(fresh.CreateByRoot(rootName, uri));
        EXPECT_EQ(kept.GetXML(1), fresh.GetXML(1));
        // Asks for the root again instead of using the handle taken before the emptying.
        EXPECT_FALSE(kept.GetRootElement().IsAttrValue("display"));
        EXPECT_EQ(kept.GetRootElement().GetNodeName(), rootName);
    }

    // A node taken again holds the text it is given, whatever it held:
    // every length up to past the short ones after every other, as element
    // names and as texts (made in one step, as the MathML writers make them).
    const auto text = [](size_t length, char first) {
        std::string t;
        for (size_t k = 0; k < length; ++k) t += static_cast<char>(first + k % 26);
        return t;
    };
    // Length 3 from 'A' gives an element mABC with the texts "ABC" and "A". Length 0 gives an
    // element m with two empty texts.
    const auto buildOne = [&](CMlXMLDocument& doc, size_t length, char first) {
        CMlXMLElement root = doc.GetRootElement();
        CMlXMLElement element = doc.AppendElement(root, ("m" + text(length, first)).c_str());
        doc.AppendText(element, text(length, first));
        doc.AppendText(element, text(length / 2, first));
    };
    // All 441 pairs of lengths from 0 to 20. The first build uses small letters and the second
    // capitals, so a character left over from the earlier string would stand out in the written
    // text.
    for (size_t before = 0; before <= 20; ++before)
        for (size_t after = 0; after <= 20; ++after) {
            SCOPED_TRACE(std::to_string(before) + " then " + std::to_string(after));
            CMlXMLDocument kept;
            ASSERT_TRUE(kept.CreateByRoot("math", uri));
            buildOne(kept, before, 'a');
            ASSERT_TRUE(kept.RenewLight());
            buildOne(kept, after, 'A');
            CMlXMLDocument fresh;
            ASSERT_TRUE(fresh.CreateByRoot("math", uri));
            buildOne(fresh, after, 'A');
            EXPECT_EQ(kept.GetXML(0), fresh.GetXML(0));
        }

    CMlXMLDocument promoted;
    ASSERT_TRUE(promoted.CreateByRoot("math", uri));
    // A name beyond ASCII is the library's to judge: the document moves there.
    promoted.GetRootElement().AppendChild(promoted.CreateElement("\xCE\xB1"));
    ASSERT_EQ(promoted.LightTree(), nullptr);
    // The text is kept from before the refused call, to show that the refusal changes nothing.
    const std::string written = promoted.GetXML(0);
    EXPECT_FALSE(promoted.RenewLight());
    EXPECT_EQ(promoted.GetXML(0), written);

    CMlXMLDocument parsed;
    ASSERT_TRUE(parsed.CreateByXML("<math><mi>x</mi></math>"));
    EXPECT_FALSE(parsed.RenewLight());
    EXPECT_NE(parsed.GetXML(0).find("<mi>x</mi>"), std::string::npos);
}
