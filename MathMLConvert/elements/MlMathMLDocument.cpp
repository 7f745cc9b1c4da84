#include "MathMLConvert/elements/MlMathMLDocument.h"

#include "MathMLConvert/elements/CMlTopEquation.h"
#include "MathMLConvert/elements/MlElemUtil.h"
#include "MathMLConvert/elements/MlMathMLTextWriter.h"
#include "foundation/CMlError.h"
#include "foundation/CMlXMLDocument.h"
#include "foundation/CMlXMLTree.h"
#include "foundation/TextConvert.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kMathMLNamespace = "http://www.w3.org/1998/Math/MathML";

// A comment never holds "--" and never ends in "-".
std::string commentText(std::string value) {
    size_t pos;
    while ((pos = value.find("--")) != std::string::npos) value.replace(pos, 2, "- -");
    if (!value.empty() && value.back() == '-') value += ' ';
    return value;
}

// A text as an XML attribute value in double quotes.
std::string XmlAttributeText(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// The element writers put their texts and attribute values into the tree in
// escaped form: "&amp;" for an ampersand of the user's text, "&#x...;" for a
// character reference and "&name;" for a named reference.  Before
// serialising, each such text is turned into what it stands for; a reference
// becomes a marked run (marker, the reference's body, marker) that is written
// back as the reference after serialising, so that the serialiser does not
// escape its ampersand.  The marker is a noncharacter that occurs in no text
// of the document.
class ReferenceResolver {
public:
    void Collect(const CMlXMLNode& root) {
        std::vector<CMlXMLNode> stack{root};
        while (!stack.empty()) {
            const CMlXMLNode node = stack.back();
            stack.pop_back();
            const int type = node.GetNodeType();
            if (type == CMlXMLNode::kTextNode || type == CMlXMLNode::kCommentNode) {
                // Only texts with an ampersand and comments with a dash need work.
                const std::string value = node.GetNodeText();
                if (value.find(type == CMlXMLNode::kTextNode ? '&' : '-') != std::string::npos) m_nodes.push_back(node);
                Note(value);
            } else if (type == CMlXMLNode::kElementNode) {
                for (const std::string& name : node.GetAttrNames()) {
                    const std::string value = node.GetAttrValue(name);
                    if (value.find('&') != std::string::npos) m_attributes.push_back({CMlXMLElement(node), name});
                    Note(value);
                }
            }
            for (CMlXMLNode child = node.GetLastChild(); !child.IsNull(); child = child.GetPreviousSibling())
                stack.push_back(child);
        }
    }

    // Notes the noncharacters U+FDD0..U+FDEF (EF B7 90..EF B7 AF) a text holds.
    void Note(const std::string& text) {
        for (size_t p = text.find('\xEF'); p != std::string::npos && p + 2 < text.size();
             p = text.find('\xEF', p + 1)) {
            const auto b1 = static_cast<unsigned char>(text[p + 1]);
            const auto b2 = static_cast<unsigned char>(text[p + 2]);
            if (b1 == 0xB7 && b2 >= 0x90 && b2 <= 0xAF) m_used |= 1u << (b2 - 0x90);
        }
    }

    void Resolve() {
        m_marker = 0;
        for (unsigned k = 0; k < 32; ++k)
            if (!(m_used & (1u << k))) {
                m_marker = static_cast<char16_t>(0xFDD0 + k);
                break;
            }
        for (CMlXMLNode& node : m_nodes) {
            const std::string value = node.GetNodeText();
            std::string out = node.GetNodeType() == CMlXMLNode::kCommentNode ? commentText(value) : Text(value);
            if (out != value) node.SetNodeValue(out);
        }
        for (auto& [element, name] : m_attributes) {
            const std::string value = element.GetAttrValue(name);
            const std::string out = Text(value);
            if (out != value) element.SetAttribute(name, out);
        }
    }

    // Writes the marked runs of the serialised text back as references.
    std::string Restore(std::string text) const {
        if (m_marker == 0) return text;
        std::string marker;
        qn::appendUtf8(marker, m_marker);
        std::string out;
        out.reserve(text.size());
        size_t pos = 0;
        while (true) {
            const size_t a = text.find(marker, pos);
            if (a == std::string::npos) break;
            const size_t b = text.find(marker, a + marker.size());
            if (b == std::string::npos) break;
            out.append(text, pos, a - pos);
            out += '&';
            out.append(text, a + marker.size(), b - a - marker.size());
            out += ';';
            pos = b + marker.size();
        }
        out.append(text, pos, std::string::npos);
        return out;
    }

private:
    static bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    static bool isEntityName(std::string_view name) {
        if (name.empty() || name.size() > 32 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
        for (const char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) return false;
        return true;
    }

    std::string Text(const std::string& value) const {
        if (value.find('&') == std::string::npos) return value;
        std::string out;
        out.reserve(value.size());
        for (size_t i = 0; i < value.size();) {
            if (value[i] != '&') {
                out += value[i++];
                continue;
            }
            const size_t semi = value.find(';', i);
            const std::string_view name =
                semi == std::string::npos ? std::string_view() : std::string_view(value).substr(i + 1, semi - i - 1);
            if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") {
                out += name == "amp" ? '&' : name == "lt" ? '<' : name == "gt" ? '>' : name == "quot" ? '"' : '\'';
                i = semi + 1;
                continue;
            }
            if (name.size() >= 3 && name[0] == '#' && (name[1] == 'x' || name[1] == 'X') && name.size() <= 8) {
                bool hex = true;
                for (size_t k = 2; k < name.size(); ++k) hex = hex && isHex(name[k]);
                if (hex) {
                    const unsigned long code = std::stoul(std::string(name.substr(2)), nullptr, 16);
                    AppendReference(out, code, name.substr(2));
                    i = semi + 1;
                    continue;
                }
            }
            if (name.size() >= 2 && name[0] == '#' && name.size() <= 8) {
                bool dec = true;
                for (size_t k = 1; k < name.size(); ++k) dec = dec && name[k] >= '0' && name[k] <= '9';
                if (dec) {
                    const unsigned long code = std::stoul(std::string(name.substr(1)), nullptr, 10);
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "%lX", code);
                    AppendReference(out, code, hex);
                    i = semi + 1;
                    continue;
                }
            }
            // A named reference of the entity tables (entity modes 1 and 2).
            if (m_marker != 0 && isEntityName(name)) {
                qn::appendUtf8(out, m_marker);
                out.append(name);
                qn::appendUtf8(out, m_marker);
                i = semi + 1;
                continue;
            }
            out += value[i++];
        }
        return out;
    }

    void AppendReference(std::string& out, unsigned long code, std::string_view hex) const {
        const bool valid = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
        if (!valid) {
            qn::appendUtf8(out, 0xFFFD);
            return;
        }
        if (m_marker == 0) {
            qn::appendUtf8(out, static_cast<char32_t>(code));
            return;
        }
        qn::appendUtf8(out, m_marker);
        out += "#x";
        out.append(hex);
        qn::appendUtf8(out, m_marker);
    }

    std::vector<CMlXMLNode> m_nodes;
    std::vector<std::pair<CMlXMLElement, std::string>> m_attributes;
    uint32_t m_used = 0;
    char16_t m_marker = 0;
};

} // namespace

namespace mlwriter {

std::string& MathJaxAddress() {
    static std::string address = kDefaultMathJaxAddress;
    return address;
}

bool& TreePathOnly() {
    static thread_local bool only = false;
    return only;
}

std::string RemoveRoot(std::string text, int iNamespace) {
    const bool prefixed = iNamespace == 1;
    const size_t start = text.find(prefixed ? "<m:math" : "<math");
    if (start != std::string::npos) text.erase(0, start);
    const std::string_view end = prefixed ? "</m:math>" : "</math>";
    const size_t stop = text.find(end);
    if (stop != std::string::npos) text.erase(stop + end.size());
    return text;
}

static bool WriteThroughTree(CMlXMLDocument& document, CMlXMLElement& semantics, const st_export_param& param,
                             const std::string& qnfAnnotation, const std::string& texAnnotation,
                             const std::string& place, std::string& body);
static const std::string& PageStart(int ns);
static void EndPage(int ns, size_t body, std::string& out);
static void AppendCreatorComment(const std::string& creator, std::string& out);

// Room for the MathML of an everyday formula (a few hundred bytes to a few
// kilobytes), so that the text grows at most a few times.
constexpr size_t kFirstTextRoom = 1024;

namespace {

// The document a conversion builds its MathML in: one per thread and
// prefix, emptied after each conversion and kept with its first block (a
// conversion inside a conversion gets a document of its own).
class KeptDocument {
public:
    explicit KeptDocument(bool prefixed) {
        struct Kept {
            CMlXMLDocument document;
            bool ready = false; // empty, light, with its root element
            bool busy = false;
        };
        thread_local Kept kept[2];
        Kept& k = kept[prefixed ? 1 : 0];
        if (k.busy) {
            m_own = std::make_unique<CMlXMLDocument>();
            if (prefixed) m_own->SetPrefix("m");
            m_document = m_own.get();
            m_made = m_own->CreateByRoot("root", "");
            return;
        }
        if (prefixed && k.document.GetPrefix().empty()) k.document.SetPrefix("m");
        m_made = k.ready || k.document.CreateByRoot("root", "");
        k.busy = true;
        k.ready = false;
        m_ready = &k.ready;
        m_busy = &k.busy;
        m_document = &k.document;
    }
    ~KeptDocument() {
        if (!m_busy) return;
        // Emptied now, so that a large formula's nodes are not kept; a
        // document moved into the library is made anew next time.
        *m_ready = m_made && m_document->RenewLight() && m_document->LightTree();
        *m_busy = false;
    }
    KeptDocument(const KeptDocument&) = delete;
    KeptDocument& operator=(const KeptDocument&) = delete;

    CMlXMLDocument& document() { return *m_document; }
    // Whether the document was made (CreateByRoot's answer).
    bool made() const { return m_made; }

private:
    bool m_made = false;
    std::unique_ptr<CMlXMLDocument> m_own;
    CMlXMLDocument* m_document = nullptr;
    bool* m_ready = nullptr;
    bool* m_busy = nullptr;
};

} // namespace

bool WriteMathMLDocument(const CMlTopEquation& top, const st_export_param& param, const std::string& creator,
                         std::string_view qnfData, const std::string& texAnnotation, const std::string& place,
                         std::string& out) {
    const int ns = param.iNamespace;
    KeptDocument lease(ns == 1);
    if (!lease.made()) return false;
    CMlXMLDocument& document = lease.document();
    CMlXMLElement root = document.GetRootElement();
    // Made and placed in one step on the light tree, as the element
    // writers make theirs.
    CMlXMLElement math = mlelem::AppendElement(document, root, "math");
    // Its own attributes, ordered by name, are written with it; they are put
    // on the element only when the general path writes it.
    MathMLTextParts parts;
    auto& attributes = parts.mathAttributes;
    int& count = parts.mathAttributeCount;
    // Without it MathJax and browsers set the equation in-line: smaller
    // operators, limits beside them.
    // Their values are constants without a character to escape.
    if (param.bDisplayBlock == 1) attributes[count++] = {"display", "block", true};
    if (ns == 1)
        attributes[count++] = {"xmlns:m", kMathMLNamespace, true};
    else if (ns == 2)
        attributes[count++] = {"xmlns", kMathMLNamespace, true};
    CMlXMLElement semantics = mlelem::AppendElement(document, math, "semantics");
    if (!top.GenerateMathML(document, semantics, false, false, param)) return false;

    // The "math" element, with the creator comment before it, is written
    // straight into `out`, whose room a caller converting many formulas
    // keeps; an XHTML page is put around it afterwards.
    const bool page = param.bXhtmlPage != 0;
    std::string& text = out;
    text.clear();
    if (page) text += PageStart(ns);
    if (!creator.empty()) AppendCreatorComment(creator, text);
    const size_t start = text.size();
    text.reserve(start + kFirstTextRoom);
    parts.math = math.GetLightNode();
    parts.semantics = semantics.GetLightNode();
    parts.qnfData = qnfData;
    parts.qnfKind = ClassifyQnfAnnotation(qnfData);
    if (parts.qnfKind != QnfAnnotationKind::Empty || !texAnnotation.empty())
        parts.annotationName = document.GetPrefix() + "annotation";
    parts.texAnnotation = &texAnnotation;
    parts.pretty = param.bPretty == 1;
    if (TreePathOnly() || !WriteMathMLText(parts, text)) {
        std::string written;
        for (int k = 0; k < count; ++k)
            math.SetAttribute(std::string(attributes[k].name), std::string(attributes[k].value));
        if (!WriteThroughTree(document, semantics, param, QnfAnnotationText(qnfData), texAnnotation, place, written)) {
            text.clear();
            return false;
        }
        text.resize(start);
        text += written;
    }
    if (page) EndPage(ns, start, out);
    return true;
}

// The general path: references resolved in the tree, the document
// serialised, the "math" element cut out of it.
bool WriteThroughTree(CMlXMLDocument& document, CMlXMLElement& semantics, const st_export_param& param,
                      const std::string& qnfAnnotation, const std::string& texAnnotation, const std::string& place,
                      std::string& body) {
    const int ns = param.iNamespace;
    ReferenceResolver resolver;
    resolver.Collect(semantics);
    resolver.Note(qnfAnnotation);
    resolver.Note(texAnnotation);
    resolver.Resolve();

    auto annotate = [&](const char* encoding, const std::string& text) {
        if (text.empty()) return;
        CMlXMLElement annotation = document.CreateElement("annotation");
        semantics.AppendChild(annotation);
        annotation.SetAttribute("encoding", encoding);
        annotation.AppendChild(document.CreateTextNode(text));
    };
    annotate("Quillnote", qnfAnnotation);
    annotate("TeX", texAnnotation);

    std::string xml = document.GetXML(param.bPretty == 1 ? 1 : 0);
    if (xml.empty()) {
        if (CMlSingleton<CMlError>::GetInstance()->m_iErrorCode == ML_ERR_NONE) SetMlError(ML_ERR_PARSE, place);
        return false;
    }
    body = RemoveRoot(resolver.Restore(std::move(xml)), ns);
    return true;
}

// The creator comment, on a line of its own before the "math" element.
void AppendCreatorComment(const std::string& creator, std::string& out) {
    out += "<!-- ";
    // Most creators need no change: they are not copied then.
    if (creator.find('-') == std::string::npos)
        out += creator;
    else
        out += commentText(creator);
    out += " -->\n";
}

// The start of the XHTML page, up to the creator comment: the same for
// every page of the prefix form and script address, made once a thread.
const std::string& PageStart(int ns) {
    struct Kept {
        std::string address;
        std::string text;
    };
    thread_local Kept kept[2];
    Kept& k = kept[ns == 1 ? 1 : 0];
    const std::string& address = MathJaxAddress();
    if (!k.text.empty() && k.address == address) return k.text;
    std::string result = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\"  "
                         "\"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd\">\n";
    // The page is XHTML; the math element carries the MathML namespace
    // (declared on the page for the prefixed form).
    result += "<html xmlns=\"http://www.w3.org/1999/xhtml\"";
    if (ns == 1) result.append(" xmlns:m=\"").append(kMathMLNamespace).append("\"");
    result += " xml:lang=\"en\">\n<head>\n<title>Quillnote Equation - " + std::string(kSiteHost) + " </title>\n";
    // MathJax starts once the page is read.  XHTML 1.1 gives a script
    // no id and no async, so the page says defer, which it does give
    // (an HTML reader of the ".html" file runs the script the same way).
    result += "<script type=\"text/javascript\" defer=\"defer\" src=\"" + XmlAttributeText(address) +
              "\"></script>\n</head>\n\n<body>\n\n";
    k.address = address;
    k.text = std::move(result);
    return k.text;
}

// The end of the XHTML page after the "math" element, which begins at `body`
// in `out`; a "math" element without a namespace of its own (every choice
// but the prefixed form and the default namespace, MathML for the web among
// them) is given the MathML namespace, so that the page's reader does not
// take it for XHTML.
void EndPage(int ns, size_t body, std::string& out) {
    if (ns != 1 && ns != 2 && out.compare(body, 5, "<math") == 0 && out.compare(body, 12, "<math xmlns=") != 0)
        out.insert(body + 5, std::string(" xmlns=\"").append(kMathMLNamespace).append("\""));
    out += "\n\n</body>\n</html>\n";
}

} // namespace mlwriter
