// Hostile MathML: entity bombs, external entities and DTDs (a loopback
// listener must see no connection, a local secret must not appear), deep
// nesting, huge tables and bytes that are not UTF-8.  Each gives a clear
// error or a harmless result, never a crash or a load.
#include "MathMLTestUtil.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A TCP port on the loopback interface that nobody answers.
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
    int Port() const { return m_port; }
    bool WasContacted() const {
        const int c = accept(m_fd, nullptr, nullptr);
        if (c >= 0) close(c);
        return c >= 0;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

class Hostile : public ::testing::Test {
protected:
    void SetUp() override { mmltest::Install(); }
};

std::string Nested(const std::string& open, const std::string& close, int depth, const std::string& core) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += core;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

} // namespace

TEST_F(Hostile, EntityBombsExpandNothing) {
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE math [<!ENTITY lol \"lol\">";
    std::string prev = "lol";
    for (int i = 1; i <= 9; ++i) {
        const std::string name = "lol" + std::to_string(i);
        laughs += "<!ENTITY " + name + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&" + prev + ";";
        laughs += "\">";
        prev = name;
    }
    laughs += "]><math><mi>&" + prev + ";</mi></math>";
    const std::string out = mmltest::Import(laughs);
    // The declarations are never read: the reference stays as its text.
    EXPECT_EQ(out.find("lollol"), std::string::npos) << out;
    EXPECT_LT(out.size(), 200u) << out;
}

TEST_F(Hostile, ExternalEntitiesAndDtdsAreNeverLoaded) {
    Listener listener;
    ASSERT_GT(listener.Port(), 0);
    const fs::path dir = fs::temp_directory_path() / ("qn-mathml-secret-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path secret = dir / "secret.txt";
    std::ofstream(secret) << "SECRET42";
    const fs::path dtd = dir / "MATHML.DTD";
    std::ofstream(dtd) << "<!ENTITY leak \"SECRET42\">";
    const std::string http = "http://127.0.0.1:" + std::to_string(listener.Port());
    const std::string docs[] = {
        "<!DOCTYPE math SYSTEM \"" + http + "/mathml2.dtd\"><math><mi>x</mi></math>",
        "<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" \"" + http + "/x.dtd\"><math><mi>x</mi></math>",
        "<!DOCTYPE math [<!ENTITY e SYSTEM \"" + http + "/e.txt\">]><math><mi>&e;</mi></math>",
        "<!DOCTYPE math [<!ENTITY e SYSTEM \"file://" + secret.string() + "\">]><math><mi>&e;</mi></math>",
        "<!DOCTYPE math [<!ENTITY % p SYSTEM \"" + dtd.string() + "\"> %p;]><math><mi>&leak;</mi></math>",
        "<!DOCTYPE math SYSTEM \"" + dtd.string() + "\"><math><mi>&leak;</mi></math>",
        "<math xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"x " + http +
            "/s.xsd\"><mi>x</mi></math>",
        "<math xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" + secret.string() +
            "\" parse=\"text\"/><xi:include href=\"" + http + "/i\"/></math>",
    };
    for (const std::string& doc : docs) {
        for (const bool localDtd : {false, true}) {
            st_import_param p = mmltest::MacParam();
            p.bLocalDTD = localDtd ? 1 : 0;
            // A DTD path that names the network or the secret is not followed either.
            p.szDTDPath = localDtd ? http + "/MATHML.DTD" : "";
            const std::string out = mmltest::Import(doc, p);
            EXPECT_EQ(out.find("SECRET42"), std::string::npos) << doc;
        }
    }
    EXPECT_FALSE(listener.WasContacted());
    fs::remove_all(dir);
}

TEST_F(Hostile, DeepNestingIsAFormatErrorNotACrash) {
    // Within the reader's limit the equation is read.
    EXPECT_EQ(mmltest::Import(mmltest::Math(Nested("<mrow>", "</mrow>", 150, "<mi>x</mi>"))), "\\B{\\C(x)}");
    // Past it: refused for its depth, by the reader or by the parser's own
    // limit.
    for (const int depth : {250, 20000}) {
        for (const auto& [open, close] : {std::pair<std::string, std::string>{"<mrow>", "</mrow>"},
                                          {"<msqrt>", "</msqrt>"},
                                          {"<mfrac><mn>1</mn>", "</mfrac>"},
                                          {"<apply><plus/><cn>1</cn>", "</apply>"}}) {
            const std::string out = mmltest::Import(mmltest::Math(Nested(open, close, depth, "<mi>x</mi>")));
            EXPECT_TRUE(out == "ERR " + std::to_string(ML_ERR_TOO_DEEP) + " CMlMathML::ReadNode" ||
                        out == "ERR " + std::to_string(ML_ERR_TOO_DEEP) +
                                   " CMlXMLDocument::CreateByXML nesting beyond the limit")
                << open << " " << depth << ": " << out.substr(0, 80);
        }
    }
    // The first character of a deep script base is found without recursion:
    // here it is an integral sign, whose limit is read.
    const std::string base = Nested("<mrow>", "</mrow>", 900, "<mo>&#x222B;</mo>");
    const std::string out = mmltest::Import(mmltest::Math("<msub>" + base + "<mn>0</mn></msub>"));
    EXPECT_EQ(out, "\\B{\\T[,,,,,,,,0,](31){\\B{}\\B{\\C(0)}\\I[,,,,,,12,,,1](0,1)}}");
}

TEST_F(Hostile, HugeTablesAreRefused) {
    const auto table = [](int rows, int columns) {
        std::string cells;
        for (int c = 0; c < columns; ++c) cells += "<mtd><mn>1</mn></mtd>";
        std::string t = "<mtable>";
        for (int r = 0; r < rows; ++r) t += "<mtr>" + cells + "</mtr>";
        return mmltest::Math("<mi>x</mi>" + t + "</mtable>");
    };
    EXPECT_EQ(mmltest::Import(table(3000, 1)), "ERR 21 CMlMathML::ReadMTable");
    EXPECT_EQ(mmltest::Import(table(1, 5000)), "ERR 21 CMlMathML::ReadMTable");
    EXPECT_EQ(mmltest::Import(table(200, 200)), "ERR 21 CMlMathML::ReadMTable");
    // A table is as wide as its widest row, not its first.
    const std::string ragged =
        mmltest::Import(mmltest::Math("<mi>x</mi><mtable><mtr><mtd><mn>1</mn></mtd></mtr><mtr><mtd><mn>2</mn></"
                                      "mtd><mtd><mn>3</mn></mtd></mtr></mtable>"));
    EXPECT_NE(ragged.find("(47,2,2,"), std::string::npos) << ragged;
    EXPECT_NE(ragged.find("\\C(3)"), std::string::npos) << ragged;
    // Content matrices and vectors are held to the same limits.
    std::string rows;
    for (int r = 0; r < 3000; ++r) rows += "<matrixrow><cn>1</cn></matrixrow>";
    EXPECT_EQ(mmltest::Import(mmltest::Math("<matrix>" + rows + "</matrix>")), "ERR 21 CMlMathML::ReadMatrix");
}

TEST_F(Hostile, BytesThatAreNotUtf8AreAParseError) {
    for (const std::string& bad :
         {std::string("<math><mi>\xFF\xFE</mi></math>"), std::string("<math><mi>\xC3</mi></math>"),
          std::string("<math><mi>\xED\xA0\x80</mi></math>"), std::string("<math><mi x=\"\xF5\">a</mi></math>")}) {
        const std::string out = mmltest::Import(bad);
        EXPECT_EQ(out.rfind("ERR 2 ", 0), 0u) << out;
    }
    // Control characters that XML allows stay out of the QNF text.
    const std::string out = mmltest::Import(mmltest::Math("<mtext>a\tb</mtext>"));
    EXPECT_EQ(out, "\\B{\\C[,,,7,,,,0,,1](a b)}");
}
