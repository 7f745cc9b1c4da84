/*
 * Reads two XML parts of a Word package: the document text becomes a list of equation objects and
 * pictures in document order, and the relationship part a table from id to target. An entry's id
 * goes to GetTargetName, and the target found there to ResolvePartName, which gives the part's
 * name inside the package. Both readers keep the class-wide name prefix off while they parse and
 * compare names.
 */
#include "batch/CWDPackageParts2007.h"

#include "batch/CWDReport.h"

#include <cctype>
#include <vector>

namespace {

// Keeps the class-wide name prefix off while a package part is read.
class PrefixOff {
public:
    // The old prefix is saved before it is cleared, and the destructor puts it back on every
    // return path, a failed parse included.
    PrefixOff() : m_saved(CMlXMLNode::m_strPrefix) { CMlXMLNode::SetPrefix(""); }
    ~PrefixOff() { CMlXMLNode::SetPrefix(m_saved); }

private:
    std::string m_saved;
};

bool isElement(const CMlXMLNode& n) { return n.GetNodeType() == CMlXMLNode::kElementNode; }

bool parse(CMlXMLDocument& doc, const std::string& xml) { return IsPlainXml(xml) && doc.CreateByXML(xml); }

} // namespace

// XML entities can be declared only through a DOCTYPE, so refusing it keeps entity expansion out.
// The search covers the raw text, so the word inside an XML comment refuses the part too.
bool IsPlainXml(const std::string& text) { return text.find("<!DOCTYPE") == std::string::npos; }

bool CWDDocument2007::ExtractOleObjectInformation(const std::string& xml) {
    PrefixOff off;
    CMlXMLDocument doc;
    if (!parse(doc, xml)) {
        m_report->setCode(kWordXmlUnparsable);
        return false;
    }
    CheckNodeList(doc.GetRootElement());
    return true;
}

void CWDDocument2007::CheckNodeList(const CMlXMLNode& root) {
    // Depth first in document order, without recursion.
    std::vector<CMlXMLNode> stack;
    // Pushed last to first, so the first child is popped first. The order matters: the extractor
    // numbers its files by the position of the entries.
    for (CMlXMLNode c = root.GetLastChild(); !c.IsNull(); c = c.GetPreviousSibling()) stack.push_back(c);
    while (!stack.empty()) {
        const CMlXMLNode n = stack.back();
        stack.pop_back();
        if (!isElement(n)) continue;
        const std::string name = n.GetNodeName();
        // Neither an object nor a picture fill has its children pushed, so nothing nested inside
        // one becomes an entry of its own.
        if (name == "w:object") {
            CheckObjectData(n);
        } else if (name == "pic:blipFill") {
            CheckPictureData(n);
        } else {
            for (CMlXMLNode c = n.GetLastChild(); !c.IsNull(); c = c.GetPreviousSibling()) stack.push_back(c);
        }
    }
}

void CWDDocument2007::CheckObjectData(const CMlXMLNode& object) {
    ST_OLEINFO2007 info;
    info.kind = ST_OLEINFO2007::kEquationObject;
    for (CMlXMLNode c = object.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) {
        if (!isElement(c)) continue;
        const std::string name = c.GetNodeName();
        if (name == "v:shape") {
            for (CMlXMLNode d = c.GetFirstChild(); !d.IsNull(); d = d.GetNextSibling())
                if (isElement(d) && d.GetNodeName() == "v:imagedata") {
                    info.imageId = d.GetAttrValue("r:id");
                    break;
                }
        } else if (name == "o:OLEObject") {
            info.progId = c.GetAttrValue("ProgID");
            info.objectId = c.GetAttrValue("r:id");
        }
    }
    // An object without a preview is still listed, with an empty imageId. One whose ProgID does
    // not begin with "Equation." is passed over without a message.
    if (info.progId == "Equation.DSMT4") {
        m_entries.push_back(info);
    } else if (info.progId.rfind("Equation.", 0) == 0 && m_report) {
        m_report->ObjectFound();
        m_report->ObjectSkipped();
        // An equation object of another kind (Equation Editor 3.0's
        // "Equation.3") is not converted: the log says so.
        m_report->OutputMessage("The equation object " + info.objectId + " (" + info.progId +
                                ") is not a MathType equation and was skipped");
    }
}

void CWDDocument2007::CheckPictureData(const CMlXMLNode& blipFill) {
    ST_OLEINFO2007 info;
    info.kind = ST_OLEINFO2007::kPicture;
    for (CMlXMLNode c = blipFill.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling())
        if (isElement(c) && c.GetNodeName() == "a:blip") {
            info.imageId = c.GetAttrValue("r:embed");
            break;
        }
    // Listed even when no image id was found: the entry still takes its number, and the extractor
    // reports the missing image.
    m_entries.push_back(info);
}

bool CWDRelation2007::Create(const std::string& xml) {
    PrefixOff off;
    CMlXMLDocument doc;
    if (!parse(doc, xml)) {
        m_report->setCode(kWordXmlUnparsable);
        return false;
    }
    const CMlXMLNode root = doc.GetRootElement();
    for (CMlXMLNode c = root.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) {
        if (!isElement(c) || c.GetNodeName() != "Relationship") continue;
        m_relations.push_back(
            {c.GetAttrValue("Id"), c.GetAttrValue("Target"), c.GetAttrValue("TargetMode") == "External"});
    }
    return true;
}

bool CWDRelation2007::GetTargetName(const std::string& id, std::string& target) const {
    for (const auto& r : m_relations)
        if (r.id == id) {
            // An external target lies outside the package, so it is answered like an unknown id.
            // With duplicate ids the first one decides.
            if (r.external) return false;
            target = r.target;
            return true;
        }
    return false;
}

// Relative targets start from "word/": "media/a.png" gives "word/media/a.png" and "../b.bin" gives
// "b.bin", while "../../b.bin" climbs above the root and gives an empty name.
std::string ResolvePartName(const std::string& target) {
    if (target.empty()) return {};
    std::string path = target[0] == '/' ? target.substr(1) : "word/" + target;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string seg = path.substr(start, slash - start);
        if (seg == "..") {
            if (parts.empty()) return {};
            parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        start = slash + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// "word/media/a.jpeg" gives ".jpeg"; a dot in a folder name does not count. The result ends a file
// path, so only up to eight letters or digits pass.
std::string PictureExtension(const std::string& partName) {
    const size_t slash = partName.rfind('/');
    const size_t dot = partName.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    const std::string ext = partName.substr(dot + 1);
    if (ext.empty() || ext.size() > 8) return {};
    for (unsigned char c : ext)
        if (!std::isalnum(c)) return {};
    return "." + ext;
}
