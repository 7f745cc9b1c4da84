#include "foundation/CMlError.h"
#include "foundation/CMlXMLDocument.h"
#include "foundation/XMLLocalEntities.h"
#include "tests/foundation_platform/XmlLastError.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <iconv.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char* kMathNS = "http://www.w3.org/1998/Math/MathML";

using xmltest::lastError;

class XMLDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { lastError().ResetError(); }
    void TearDown() override { CMlXMLNode::SetPrefix(""); }
};

// Every text node under `node`, in document order (entity contents included).
std::string allText(const CMlXMLNode& node) {
    std::string out;
    if (node.GetNodeType() == 3) out += node.GetNodeValue();
    CMlXMLNodeList list = node.GetNodeList();
    for (int i = 0; i < list.GetLength(); ++i) out += allText(list.GetItem(i));
    return out;
}

} // namespace

TEST_F(XMLDocumentTest, ParsesWalksAndSerialisesBack) {
    const std::string text =
        "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mi mathvariant=\"bold\">x</m:mi>"
        "<m:mo>&#x2062;</m:mo><m:mi>&#x3b1;</m:mi><!--note--></m:math>";
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML(text));
    CMlXMLElement root = doc.GetRootElement();
    EXPECT_EQ(root.GetNodeType(), 1);
    EXPECT_EQ(root.GetNodeName(), "m:math");

    CMlXMLNodeList children = root.GetNodeList();
    ASSERT_EQ(children.GetLength(), 4);
    CMlXMLNode mi = children.GetItem(0);
    EXPECT_TRUE(mi.IsAttrValue("mathvariant"));
    EXPECT_EQ(mi.GetAttrValue("mathvariant"), "bold");
    EXPECT_EQ(mi.GetAttrValue("missing"), "");
    EXPECT_EQ(mi.GetNodeList().GetItem(0).GetNodeValue(), "x");
    // Invisible times reads as the empty text.
    EXPECT_EQ(children.GetItem(1).GetNodeList().GetItem(0).GetNodeValue(), "");
    CMlXMLNode alpha = children.GetItem(2).GetNodeList().GetItem(0);
    EXPECT_TRUE(alpha.IsMultiByte());
    EXPECT_EQ(alpha.GetNodeValue(), "\xCE\xB1");
    EXPECT_EQ(children.GetItem(3).GetNodeType(), 8);
    EXPECT_TRUE(children.GetItem(4).IsNull());
    EXPECT_EQ(mi.GetParentNode().GetNodeName(), "m:math");

    EXPECT_EQ(doc.GetXML(0), text.substr(0, text.find("&#x2062;")) + "\xE2\x81\xA2" +
                                 "</m:mo><m:mi>\xCE\xB1</m:mi><!--note--></m:math>");
    EXPECT_EQ(lastError().m_iErrorCode, 0);
}

TEST_F(XMLDocumentTest, BuildsADocumentWithPrefixedElements) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByRoot("m:math", kMathNS));
    doc.SetPrefix("m");
    CMlXMLElement row = doc.CreateElement("mrow");
    EXPECT_EQ(row.GetNodeName(), "m:mrow");
    CMlXMLElement mi = doc.CreateElement("mi");
    EXPECT_TRUE(mi.SetAttribute("mathvariant", "normal"));
    mi.AppendChild(doc.CreateTextNode("a<b"));
    row.AppendChild(mi);
    row.InsertFirst(doc.CreateComment("first"));
    row.AppendChild(doc.CreateEntityReference("amp"));
    doc.GetRootElement().AppendChild(row);
    EXPECT_EQ(doc.GetXML(0), "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mrow><!--first-->"
                             "<m:mi mathvariant=\"normal\">a&lt;b</m:mi>&amp;</m:mrow></m:math>");
    std::string pretty = doc.GetXML(1);
    EXPECT_NE(pretty.find("\n"), std::string::npos);

    // The text reads back as the same tree, and a node imports into another document.
    CMlXMLDocument again;
    ASSERT_TRUE(again.CreateByXML(doc.GetXML(0)));
    EXPECT_EQ(again.GetXML(0), doc.GetXML(0));
    CMlXMLDocument third;
    ASSERT_TRUE(third.CreateByRoot("root", ""));
    CMlXMLNode copy = third.ImportNode(again.GetRootElement().GetNodeList().GetItem(0), true);
    third.GetRootElement().AppendChild(copy);
    EXPECT_NE(third.GetXML(0).find("a&lt;b"), std::string::npos);
    EXPECT_EQ(lastError().m_iErrorCode, 0);

    // A node of another document cannot be appended without importing it.
    EXPECT_TRUE(third.GetRootElement().AppendChild(again.GetRootElement()).IsNull());
    EXPECT_EQ(lastError().m_iErrorCode, 2);
    // Nor can an element get a name that is not a name.
    lastError().ResetError();
    EXPECT_TRUE(doc.CreateElement("1 bad").IsNull());
    EXPECT_EQ(lastError().m_iErrorCode, 2);
}

TEST_F(XMLDocumentTest, ClassWidePrefixIsRemovedFromNamesRead) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML("<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\" xmlns=\"x\">"
                                "<m:mi>x</m:mi><mi>y</mi></m:math>"));
    CMlXMLNode::SetPrefix("m:");
    CMlXMLNodeList list = doc.GetRootElement().GetNodeList();
    EXPECT_EQ(doc.GetRootElement().GetNodeName(), "math");
    EXPECT_EQ(list.GetItem(0).GetNodeName(), "mi");
    EXPECT_EQ(list.GetItem(1).GetNodeName(), "mi");
    CMlXMLNode::SetPrefix("");
    EXPECT_EQ(list.GetItem(0).GetNodeName(), "m:mi");
}

TEST_F(XMLDocumentTest, ReadsCharactersOneAtATime) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML("<a b=\"&#x2062;x\"> a b&#x3b1;</a>"));
    CMlXMLNode text = doc.GetRootElement().GetNodeList().GetItem(0);
    bool wide = true;
    unsigned short code = 0;
    std::string s;
    int pos = 0;
    ASSERT_FALSE(text.GetMultiByte(wide, code, s, pos));
    EXPECT_EQ(code, 'a');
    EXPECT_FALSE(wide);
    EXPECT_EQ(s, "a");
    EXPECT_EQ(pos, 2);
    ASSERT_FALSE(text.GetMultiByte(wide, code, s, pos));
    EXPECT_EQ(s, "b");
    ASSERT_FALSE(text.GetMultiByte(wide, code, s, pos));
    EXPECT_EQ(code, 0x3B1);
    EXPECT_TRUE(wide);
    EXPECT_TRUE(text.GetMultiByte(wide, code, s, pos));
    EXPECT_EQ(code, 0x3B1); // untouched at the end
    EXPECT_EQ(pos, 5);

    CMlXMLNode a = doc.GetRootElement();
    EXPECT_EQ(a.GetAttrValue("b"), "");
    EXPECT_EQ(a.GetAttrValueCode("b"), 0x2062);
    EXPECT_EQ(a.GetAttrValueCode("none"), 0);
}

TEST_F(XMLDocumentTest, FailuresRecordErrorTwo) {
    struct Case {
        const char* text;
        const char* place;
    } cases[] = {
        {"<a><b></a>", "CMlXMLDocument::CreateByXML XML Exception"},
        {"", "CMlXMLDocument::CreateByXML DOM Element Error or Could not get DTD from the path."},
        {"<a>&undefined;</a>", "CMlXMLDocument::CreateByXML XML Exception"},
        {"\xFF\xFE<\x00", "CMlXMLDocument::CreateByXML DOM Element Error or Could not get DTD from the path."},
        {"<!-- only a comment -->",
         "CMlXMLDocument::CreateByXML DOM Element Error or Could not get DTD from the path."},
    };
    for (const Case& c : cases) {
        lastError().ResetError();
        CMlXMLDocument doc;
        EXPECT_FALSE(doc.CreateByXML(c.text)) << c.text;
        EXPECT_EQ(lastError().m_iErrorCode, 2) << c.text;
        EXPECT_EQ(lastError().m_strErrorPlace, c.place) << c.text;
        // The wrappers of a failed document answer without crashing.
        lastError().ResetError();
        EXPECT_TRUE(doc.GetRootElement().IsNull());
        EXPECT_EQ(lastError().m_strErrorPlace, "CMlXMLDocument::GetRootElement");
        EXPECT_EQ(doc.GetXML(0), "");
        EXPECT_EQ(doc.GetRootElement().GetNodeName(), "");
    }
}

TEST_F(XMLDocumentTest, TooDeepNestingIsRefused) {
    std::string text;
    for (int i = 0; i < CMlXMLDocument::kMaxDepth + 5; ++i) text += "<a>";
    for (int i = 0; i < CMlXMLDocument::kMaxDepth + 5; ++i) text += "</a>";
    CMlXMLDocument doc;
    EXPECT_FALSE(doc.CreateByXML(text));
    EXPECT_EQ(lastError().m_iErrorCode, ML_ERR_TOO_DEEP);
    EXPECT_NE(lastError().UserText().find("nested more than 1000 deep"), std::string::npos) << lastError().UserText();
}

TEST_F(XMLDocumentTest, CostlyShapesStopTheParseAtTheirLimits) {
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    auto attributes = [](int n) {
        std::string out = "<math";
        for (int i = 0; i < n; ++i) out += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        return out + "/>";
    };
    const int deepest = CMlXMLDocument::kMaxDepth + 1; // the root and kMaxDepth levels below it
    // A refused text is refused for its depth or for its size.
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
        int error = ML_ERR_NONE;
    } cases[] = {
        {"nesting at the limit", repeat("<a>", deepest) + repeat("</a>", deepest), true},
        {"one level more", repeat("<a>", deepest + 1) + repeat("</a>", deepest + 1), false, ML_ERR_TOO_DEEP},
        // The library's prefix lookups grow with the nesting: a hundred thousand
        // levels would take it minutes.
        {"a hundred thousand levels", "<math>" + repeat("<mrow>", 100000) + "x" + repeat("</mrow>", 100000) + "</math>",
         false, ML_ERR_TOO_DEEP},
        {"two hundred thousand unclosed levels", repeat("<a>", 200000), false, ML_ERR_TOO_DEEP},
        {"a thousand attributes", attributes(1000), true},
        // Setting each attribute searches the ones already set.
        {"twenty thousand attributes", attributes(20000), false, ML_ERR_TOO_LARGE},
    };
    for (const Case& c : cases) {
        lastError().ResetError();
        CMlXMLDocument doc;
        EXPECT_EQ(doc.CreateByXML(c.text), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(lastError().m_iErrorCode, c.error) << c.what;
        }
    }
}

TEST_F(XMLDocumentTest, WalkingALongTextVisitsEachCharacterOnce) {
    // Each step knows the text's length without counting it again; a walk over
    // a long text is as long as the text.
    const std::string text = "<mi>" + std::string(300000, 'x') + "\xCE\xB1</mi>";
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML(text));
    CMlXMLNode chars = doc.GetRootElement().GetNodeList().GetItem(0);
    bool wide = false;
    unsigned short code = 0;
    std::string one;
    int pos = 0, steps = 0;
    while (!chars.GetMultiByte(wide, code, one, pos)) ++steps;
    EXPECT_EQ(steps, 300001);
    EXPECT_TRUE(wide);
    EXPECT_EQ(code, 0x3B1);
    EXPECT_EQ(one, "\xCE\xB1");
}

TEST_F(XMLDocumentTest, EntityBombsAreRefused) {
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    std::string prev = "lol";
    for (int i = 1; i <= 9; ++i) {
        std::string name = "lol" + std::to_string(i);
        laughs += "<!ENTITY " + name + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&" + prev + ";";
        laughs += "\">";
        prev = name;
    }
    laughs += "]><lolz>&" + prev + ";</lolz>";

    // One large entity referenced many times: few expansions, much text.
    std::string wide = "<!DOCTYPE a [<!ENTITY big \"" + std::string(100000, 'x') + "\">]><a>";
    for (int i = 0; i < 1000; ++i) wide += "&big;";
    wide += "</a>";

    // The same entity expanded inside attribute values counts against the
    // same budget as text.
    std::string attrs = "<!DOCTYPE a [<!ENTITY big \"" + std::string(20000, 'x') + "\">]><a>";
    for (int i = 0; i < 50; ++i) {
        attrs += "<b v=\"";
        for (int k = 0; k < 20; ++k) attrs += "&big;";
        attrs += "\"/>";
    }
    attrs += "</a>";

    // Their time and memory are measured in the hostile-input benchmark.
    for (const std::string* text : {&laughs, &wide, &attrs}) {
        lastError().ResetError();
        CMlXMLDocument doc;
        EXPECT_FALSE(doc.CreateByXML(*text));
        EXPECT_EQ(lastError().m_iErrorCode, 2);
    }
    // A few references to a short entity are fine, in text and attributes.
    CMlXMLDocument ok;
    EXPECT_TRUE(ok.CreateByXML("<!DOCTYPE a [<!ENTITY s \"xyz\">]><a v=\"&s;&s;\">&s;</a>"));
}

namespace {

// The text in another encoding, through the C library's converter (ASCII
// text only): what an entity bomb looks like to a scan of the raw bytes.
std::string encoded(const std::string& ascii, const char* encoding) {
    iconv_t cd = iconv_open(encoding, "ASCII");
    if (cd == iconv_t(-1)) return {};
    std::string out(ascii.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(ascii.data());
    size_t inLeft = ascii.size();
    char* to = out.data();
    size_t toLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &to, &toLeft);
    iconv_close(cd);
    if (rc == size_t(-1)) return {};
    out.resize(out.size() - toLeft);
    return out;
}

std::string wideAttributeBomb(const std::string& declaration) {
    std::string text = declaration + "<!DOCTYPE a [<!ENTITY big \"" + std::string(100000, 'x') + "\">]><a>";
    for (int i = 0; i < 100; ++i) {
        text += "<b v=\"";
        for (int k = 0; k < 20; ++k) text += "&big;";
        text += "\"/>";
    }
    return text + "</a>";
}

} // namespace

TEST_F(XMLDocumentTest, EntityLimitsHoldInEveryEncoding) {
    // The limits are counted on the decoded text, so a bomb in UTF-16,
    // UCS-4 or EBCDIC is refused like its ASCII form.
    struct Case {
        const char* encoding;
        const char* declared;
    };
    const Case cases[] = {
        {"UTF-16", "UTF-16"}, {"UTF-16BE", "UTF-16"}, {"UCS-4BE", "UCS-4"}, {"IBM037", "ebcdic-cp-us"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const std::string declaration = std::string("<?xml version=\"1.0\" encoding=\"") + c.declared + "\"?>";
        const std::string bomb = encoded(wideAttributeBomb(declaration), c.encoding);
        ASSERT_FALSE(bomb.empty());
        lastError().ResetError();
        CMlXMLDocument doc;
        EXPECT_FALSE(doc.CreateByXML(bomb));
        EXPECT_EQ(lastError().m_iErrorCode, 2);
        // A small document of the same encoding still reads.
        const std::string small =
            encoded(declaration + "<!DOCTYPE a [<!ENTITY s \"xyz\">]><a v=\"&s;\">&s;&s;</a>", c.encoding);
        CMlXMLDocument ok;
        ASSERT_TRUE(ok.CreateByXML(small));
        EXPECT_EQ(allText(ok.GetRootElement()), "xyzxyz");
    }
}

TEST_F(XMLDocumentTest, DefaultAttributeTextCountsAgainstTheBudget) {
    // Every element that omits the attribute gets its own copy of the
    // default: many small elements would make gigabytes of text.
    std::string text = "<!DOCTYPE a [<!ATTLIST x v CDATA \"" + std::string(100000, 'y') + "\">]><a>";
    for (int i = 0; i < 1000; ++i) text += "<x/>";
    text += "</a>";
    CMlXMLDocument doc;
    EXPECT_FALSE(doc.CreateByXML(text));
    EXPECT_EQ(lastError().m_iErrorCode, ML_ERR_TOO_LARGE);
    // A few copies are fine.
    CMlXMLDocument ok;
    ASSERT_TRUE(ok.CreateByXML("<!DOCTYPE a [<!ATTLIST x v CDATA \"dflt\">]><a><x/><x/></a>"));
    EXPECT_EQ(ok.GetRootElement().GetFirstChild().GetAttrValue("v"), "dflt");
}

TEST_F(XMLDocumentTest, TheTextBudgetGrowsWithTheInput) {
    // A small text may expand to a floor plus a few units per byte of it: an
    // 11 KB text that references a 10,000-character entity 200 times (two
    // million characters, far below the cap of large documents) is refused
    // after little work.
    std::string small = "<!DOCTYPE a [<!ENTITY e \"" + std::string(10000, 'x') + "\">]><a>";
    for (int i = 0; i < 200; ++i) small += "&e;";
    small += "</a>";
    lastError().ResetError();
    CMlXMLDocument refused;
    EXPECT_FALSE(refused.CreateByXML(small));
    EXPECT_EQ(lastError().m_iErrorCode, 2);
    // The same references a tenth as often read.
    std::string fewer = "<!DOCTYPE a [<!ENTITY e \"" + std::string(10000, 'x') + "\">]><a>";
    for (int i = 0; i < 20; ++i) fewer += "&e;";
    CMlXMLDocument read;
    EXPECT_TRUE(read.CreateByXML(fewer + "</a>"));
    // A long document of plain text is as long as its input: it reads.
    CMlXMLDocument text;
    EXPECT_TRUE(text.CreateByXML("<a>" + std::string(3u << 20, 'x') + "</a>"));
}

TEST_F(XMLDocumentTest, ADocumentTypeIsRefusedWhereNoneIsWanted) {
    const std::string plain = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>";
    const std::string typed = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"v\">]><plist>&e;</plist>";
    CMlXMLDocument doc;
    EXPECT_TRUE(doc.CreateByXML(plain, CMlXMLDocument::Doctype::Refused));
    for (const std::string& text : {typed, encoded(typed, "UTF-16"), encoded(typed, "IBM037")}) {
        lastError().ResetError();
        CMlXMLDocument refused;
        EXPECT_FALSE(refused.CreateByXML(text, CMlXMLDocument::Doctype::Refused));
        EXPECT_EQ(lastError().m_iErrorCode, 2);
    }
    CMlXMLDocument allowed;
    EXPECT_TRUE(allowed.CreateByXML(typed));
}

namespace {

// A TCP port on the loopback interface that nobody answers; the test checks
// afterwards that nobody tried to connect.
class Listener {
public:
    Listener() {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(m_fd, 4) != 0) return;
        socklen_t len = sizeof a;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    ~Listener() {
        if (m_fd >= 0) close(m_fd);
    }
    int port() const { return m_port; }
    bool wasContacted() const {
        int c = accept(m_fd, nullptr, nullptr);
        if (c >= 0) close(c);
        return c >= 0;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

fs::path makeTempDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST_F(XMLDocumentTest, ExternalDTDsAndEntitiesAreNeverFetched) {
    Listener listener;
    ASSERT_GT(listener.port(), 0);
    fs::path dir = makeTempDir("qn-xml-secret");
    fs::path secret = dir / "secret.txt";
    std::ofstream(secret) << "SECRET-CONTENT-42";
    fs::path dtd = dir / "evil.dtd";
    std::ofstream(dtd) << "<!ENTITY leak \"SECRET-CONTENT-42\">";
    std::string http = "http://127.0.0.1:" + std::to_string(listener.port());

    const std::string docs[] = {
        "<!DOCTYPE math SYSTEM \"" + http + "/mathml2.dtd\"><math><mi>x</mi></math>",
        "<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" \"" + http + "/x.dtd\"><math/>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + http + "/e.txt\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + secret.string() + "\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + secret.string() + "\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + dtd.string() + "\"> %p;]><a>&leak;</a>",
        "<!DOCTYPE a SYSTEM \"" + dtd.string() + "\"><a>&leak;</a>",
        "<a xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"" + http +
            "/s.xsd\">x</a>",
    };
    for (const std::string& text : docs) {
        CMlXMLDocument doc;
        if (doc.CreateByXML(text)) {
            std::string content = allText(doc.GetRootElement()) + doc.GetXML(0);
            EXPECT_EQ(content.find("SECRET"), std::string::npos) << text;
            EXPECT_EQ(content.find("root:"), std::string::npos) << text;
        }
    }
    EXPECT_FALSE(listener.wasContacted());
    fs::remove_all(dir);
}

TEST_F(XMLDocumentTest, TrustedLocalDTDsAreRead) {
    fs::path dir = makeTempDir("qn-xml-trusted");
    std::ofstream(dir / "mathml2.dtd") << "<!ENTITY alpha \"&#x3b1;\">";
    qn::xml::addTrustedEntityFolder(dir);
    const std::string docs[] = {
        "<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" "
        "\"http://www.w3.org/Math/DTD/mathml2/mathml2.dtd\"><math><mi>&alpha;</mi></math>",
        "<!DOCTYPE math SYSTEM \"" + (dir / "mathml2.dtd").string() + "\"><math><mi>&alpha;</mi></math>",
    };
    for (const std::string& text : docs) {
        CMlXMLDocument doc;
        ASSERT_TRUE(doc.CreateByXML(text)) << text;
        CMlXMLNode mi = doc.GetRootElement().GetNodeList().GetItem(0);
        CMlXMLNode ref = mi.GetNodeList().GetItem(0);
        EXPECT_EQ(ref.GetNodeType(), 5); // the entity reference stays in the tree
        EXPECT_EQ(allText(mi), "\xCE\xB1");
    }
    fs::remove_all(dir);
}

TEST_F(XMLDocumentTest, DefaultsOfTrustedDTDsAreNotCounted) {
    // The program's own document type definitions may give every element a
    // default attribute: a long document through one reads, while the same
    // defaults declared by the text itself count.
    fs::path dir = makeTempDir("qn-xml-defaults");
    const std::string declaration = "<!ATTLIST mi d CDATA \"" + std::string(100, 'd') + "\">";
    std::ofstream(dir / "mathml2.dtd") << declaration;
    qn::xml::addTrustedEntityFolder(dir);
    std::string body = "<math>";
    for (int i = 0; i < 40000; ++i) body += "<mi>x</mi>";
    body += "</math>";
    CMlXMLDocument trusted;
    ASSERT_TRUE(trusted.CreateByXML("<!DOCTYPE math SYSTEM \"" + (dir / "mathml2.dtd").string() + "\">" + body));
    EXPECT_EQ(trusted.GetRootElement().GetFirstChild().GetAttrValue("d"), std::string(100, 'd'));
    lastError().ResetError();
    CMlXMLDocument own;
    EXPECT_FALSE(own.CreateByXML("<!DOCTYPE math [" + declaration + "]>" + body));
    EXPECT_EQ(lastError().m_iErrorCode, ML_ERR_TOO_LARGE);
    fs::remove_all(dir);
}
