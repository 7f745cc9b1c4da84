// The MathML that the elements write is valid against the XHTML 1.1 plus
// MathML 2.0 DTD (the local copy that Debian's w3c-sgml-lib installs;
// nothing is fetched).
#include "MlElemTestUtil.h"
#include "foundation/Compiler.h"

#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlAlign.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlLongArrow.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMid.h"
#include "MathMLConvert/elements/CMlMultiLine.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlPhantom.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSlot.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlTempBox.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/elements/CMlUnicode.h"
#include "MathMLConvert/elements/CMlUpperLowerHorizontal.h"
#include "MathMLConvert/elements/CMlWide.h"
#include "MathMLConvert/elements/MlMathMLDocument.h"
#include "foundation/CMlXMLDocument.h"

#include <gtest/gtest.h>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#if QN_ADDRESS_SANITIZER && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define QN_TEST_LSAN 1
#endif

using namespace mltest;
XERCES_CPP_NAMESPACE_USE

namespace {

// The XHTML 1.1 plus MathML 2.0 page, as the export writes it, in one file.
const char* const kDtd = "/usr/share/xml/w3c-sgml-lib/schema/dtd/XX-MathML2-20031104/xhtml-math11-f.dtd";

std::string Narrow(const XMLCh* text) {
    char* s = XMLString::transcode(text);
    std::string out = s ? s : "";
    XMLString::release(&s);
    return out;
}

// Collects every validation message.
class Collect : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException& e) override { Add(e); }
    void fatalError(const SAXParseException& e) override { Add(e); }
    void resetErrors() override { messages.clear(); }
    std::vector<std::pair<long, std::string>> messages;  // (line, "line:column message")

private:
    void Add(const SAXParseException& e) {
        messages.emplace_back(long(e.getLineNumber()),
                              std::to_string(e.getLineNumber()) + ":" + std::to_string(e.getColumnNumber()) + " " +
                                  Narrow(e.getMessage()));
    }
};

// The document's DTD comes from the local file; its modules are read from
// beside it, never from the network.
class LocalDtd : public EntityResolver {
public:
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override {
        const std::string id = systemId ? Narrow(systemId) : "";
        if (id.find("xhtml-math11-f.dtd") != std::string::npos) {
            XMLCh* path = XMLString::transcode(kDtd);
            InputSource* source = new LocalFileInputSource(path);
            XMLString::release(&path);
            return source;
        }
        return nullptr;
    }
};

// The validation messages of a whole page, each with its line.
std::vector<std::pair<long, std::string>> ValidatePage(const std::string& text) {
    Collect errors;
    LocalDtd resolver;
    {
        XercesDOMParser parser;
        parser.setValidationScheme(XercesDOMParser::Val_Always);
        parser.setDoNamespaces(true);
        parser.setLoadExternalDTD(true);
        parser.setEntityResolver(&resolver);
        parser.setErrorHandler(&errors);
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "mathml");
#if defined(QN_TEST_LSAN)
        // The library as Debian builds it keeps a small record of every
        // external DTD it reads; that is known and bounded.
        __lsan::ScopedDisabler quiet;
#endif
        parser.parse(source);
    }
    return errors.messages;
}

// Validates one page holding every body (each in a math element of its own,
// on lines of its own): the DTD, the costly part, is read once.  Answers the
// messages of each body, in the order given.
std::vector<std::vector<std::string>> Validate(const std::vector<std::string>& bodies) {
    std::string text = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\" "
                       "\"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd\">\n"
                       "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body>\n";
    std::vector<long> firstLine; // the line each body's paragraph starts on
    long line = 3;
    for (const std::string& body : bodies) {
        firstLine.push_back(line);
        const std::string part = "<p><math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + body + "</math></p>\n";
        line += long(std::count(part.begin(), part.end(), '\n'));
        text += part;
    }
    text += "</body></html>\n";
    const std::vector<std::pair<long, std::string>> messages = ValidatePage(text);
    std::vector<std::vector<std::string>> out(bodies.size());
    for (const auto& [at, message] : messages) {
        size_t k = 0;
        while (k + 1 < firstLine.size() && firstLine[k + 1] <= at) ++k;
        if (bodies.empty() || at < firstLine[0]) {
            // Before the first body: the page itself is wrong, which every body reports.
            for (auto& o : out) o.push_back(message);
        } else {
            out[k].push_back(message);
        }
    }
    return out;
}

std::string Body(CMlTopEquation& top, const st_export_param& param) {
    CMlXMLDocument doc;
    if (!doc.CreateByRoot("math", "")) return {};
    CMlXMLElement root = doc.GetRootElement();
    if (!top.GenerateMathML(doc, root, false, false, param)) return "failed";
    std::string out = RestoreReferences(doc.GetXML(0));
    const size_t open = out.find('>');
    const size_t close = out.rfind("</math>");
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    return out.substr(open + 1, close - open - 1);
}

void Fill(CMlBox* row) {
    Put(row, Var("x"));
    Put(row, new CMlSymbol(450, 5));
    Put(row, new CMlUnicode(0x20AC, 6));
    for (int k : {6, 27}) Put(row, new CMlSpace(k));
    for (int k : {6, 7, 8, 13, 14, 52, 54, 55, 60}) {
        auto* f = Put(row, new CMlFraction(k, -1));
        Put(f->GetNumeBox(), Var("a"));
        if (f->GetDenoBox()) Put(f->GetDenoBox(), Var("b"));
    }
    for (int k : {0, 1, 2}) Put(Put(row, new CMlFence(k, 9, 10))->m_pBox, Var("x"));
    for (int p : {0, 1, 2}) Put(Put(row, new CMlAccent(p, p == 2 ? 3 : 5, -1))->m_pBox, Var("x"));
    for (int k = 30; k <= 34; ++k) {
        auto* i = Put(row, new CMlIntegral(k, true, 0, 1));
        Put(i->m_pIntegrandBox, Var("x"));
        Put(i->m_pLowerBox, Num("0"));
        Put(i->m_pUpperBox, Num("1"));
    }
    auto* m = Put(row, new CMlMatrix(2, 2, 0, 1));
    m->SetProperty(0, 0, 0, 1, true, true);
    for (int k : {40, 41, 42})
        for (int a : {30, 45}) {
            auto* la = Put(row, new CMlLongArrow(k, a));
            Put(la->m_pLowerBox, Var("l"));
            Put(la->m_pUpperBox, Var("u"));
        }
    auto* mid = Put(row, new CMlMid(22));
    Put(mid->m_pLeftBox, Var("a"));
    Put(mid->m_pRightBox, Var("b"));
    auto* ms = Put(row, new CMlMultiScript(1, 2));
    ms->SetLeftTemplateNumber(0, 19);
    ms->SetRightTemplateNumber(0, 15);
    ms->SetRightTemplateNumber(1, 17);
    for (int k = 21; k <= 29; ++k) Put(row, new CMlScript(k));
    for (int s : {0, 1, 2, 7, 10}) Put(row, new CMlTempBox(s));
    for (int s : {21, 22, 36, 37}) Put(row, new CMlThrough(s, -1));
    for (int s : {523, 525}) Put(Put(row, new CMlWide(s))->m_pBaseBox, Var("w"));
    Put(row, new CMlSlot(59));
    Put(Put(row, new CMlPhantom()), Var("p"));
    for (int k = 43; k <= 46; ++k) Put(Put(row, new CMlUnderOver(k, k < 45 ? 30 : 23))->m_pBaseBox, Var("x"));
    Put(row, new CMlUpperLowerHorizontal(3, 15));
    // (The mirrored roots 61 and 62 carry "dir", which MathML 2 does not know.)
    for (int k : {11, 12}) Put(row, new CMlRoot(k));
    auto* pile = Put(row, new CMlMultiLine(0, 0, 2));
    pile->hasAlignMark = true;
    Put(static_cast<CMlBox*>(pile->GetChild(0)), new CMlAlign());
}

bool PathExists(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0;
}

TEST(MathMLValidityTest, EveryElementKindIsValidMathML) {
    ASSERT_TRUE(PathExists(kDtd)) << "the MathML 2.0 DTD is missing at " << kDtd
                                  << " (tools/deps.sh installs the w3c-sgml-lib package)";
    // The parser below is the XML library's own, set up here (the program's
    // documents load and set it up only when they first need it).
    struct LibraryUp {
        LibraryUp() { XMLPlatformUtils::Initialize(); }
        ~LibraryUp() { XMLPlatformUtils::Terminate(); }
    } libraryUp;
    // Two bodies the DTD refuses (so the validation is on), then every element
    // kind in each entity mode, with and without content markup: one page.
    std::vector<std::string> bodies = {"<mfoo/>", "<mi mathcolour=\"red\">x</mi>"};
    std::vector<std::string> names = {"an unknown element", "an unknown attribute"};
    for (int mode : {0, 1, 2})
        for (bool content : {false, true}) {
            auto top = Top();
            auto* row = new CMlBox();
            top->AddChild(row);
            Fill(row);
            st_export_param p;
            p.iEntityMode = static_cast<int16_t>(mode);
            p.bContentMarkup = content ? 1 : 0;
            p.bWarningComment = 1;
            p.bMinimizeAttr = 0;
            bodies.push_back(Body(*top, p));
            names.push_back("entity mode " + std::to_string(mode) + (content ? ", content markup" : ""));
            ASSERT_FALSE(bodies.back().empty()) << names.back();
        }
    const std::vector<std::vector<std::string>> messages = Validate(bodies);
    ASSERT_EQ(messages.size(), bodies.size());
    for (size_t k = 0; k < bodies.size(); ++k) {
        SCOPED_TRACE(names[k]);
        if (k < 2) {
            EXPECT_FALSE(messages[k].empty()) << "the DTD takes " << bodies[k];
            continue;
        }
        for (const std::string& message : messages[k]) ADD_FAILURE() << message;
    }
}

// The XHTML page around an equation, as the export writes it, is valid
// against the DTD it names: its script element has only the attributes XHTML
// 1.1 gives a script.  (The prefixed form, namespace 1, declares its prefix
// on the page, which the DTD does not know without a prefixed MathML.)
TEST(MathMLValidityTest, TheXhtmlPageIsValid) {
    ASSERT_TRUE(PathExists(kDtd)) << "the MathML 2.0 DTD is missing at " << kDtd;
    struct LibraryUp {
        LibraryUp() { XMLPlatformUtils::Initialize(); }
        ~LibraryUp() { XMLPlatformUtils::Terminate(); }
    } libraryUp;
    auto top = Top();
    auto* row = new CMlBox();
    top->AddChild(row);
    Put(Put(row, new CMlUnderOver(46, 23))->m_pBaseBox, Var("x"));
    Put(Put(row, new CMlWide(524))->m_pBaseBox, Var("w"));
    for (int16_t ns : {0, 2}) {
        st_export_param p;
        p.bXhtmlPage = 1;
        p.iNamespace = ns;
        std::string page;
        ASSERT_TRUE(mlwriter::WriteMathMLDocument(*top, p, "test", "", "", "page", page));
        ASSERT_NE(page.find("<script"), std::string::npos) << page;
        for (const auto& [line, message] : ValidatePage(page)) ADD_FAILURE() << "namespace " << ns << ": " << message;
    }
}

} // namespace
