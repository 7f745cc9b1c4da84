// Parses any bytes as XML, walks every node through the wrappers, and writes
// the document back; then builds on it (import into a fresh document).
#include "foundation/CMlError.h"
#include "foundation/CMlXMLDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Visits the tree depth first from an explicit stack; children are pushed in order, so the last
// one is visited first.
void walk(const CMlXMLNode& root) {
    // Iterative, so the walk itself cannot run out of stack.
    std::vector<CMlXMLNode> stack{root};
    // The cap bounds the time spent on documents with a huge number of nodes.
    size_t visited = 0;
    while (!stack.empty() && visited < 200000) {
        CMlXMLNode n = stack.back();
        stack.pop_back();
        ++visited;
        (void)n.GetNodeType();
        (void)n.GetNodeName();
        // In DOM numbering 3 is a text node and 8 a comment; 1, tested below, is an element.
        if (n.GetNodeType() == 3 || n.GetNodeType() == 8) {
            (void)n.GetNodeValue();
            (void)n.IsMultiByte();
            bool wide = false;
            unsigned short code = 0;
            std::string text;
            int pos = 0;
            // Ends only when GetMultiByte returns true; the cap on visited nodes does not bound
            // this loop.
            while (!n.GetMultiByte(wide, code, text, pos)) {}
        }
        if (n.GetNodeType() == 1) {
            (void)n.GetAttrValue("mathvariant");
            (void)n.GetAttrValueCode("open");
            (void)n.IsAttrValue("xmlns");
        }
        CMlXMLNodeList list = n.GetNodeList();
        for (int i = 0; i < list.GetLength(); ++i) stack.push_back(list.GetItem(i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // The prefix is set through the class, not a document, so each input sets it anew. Text
    // starting with '<' (0x3C, even) gets the empty one.
    CMlXMLNode::SetPrefix(size > 0 && (data[0] & 1) ? "m:" : "");
    CMlXMLDocument doc;
    if (doc.CreateByXML(text)) {
        CMlXMLElement root = doc.GetRootElement();
        walk(root);
        (void)doc.GetXML(0);
        (void)doc.GetXML(1);
        CMlXMLDocument copy;
        if (copy.CreateByRoot("m:math", "http://www.w3.org/1998/Math/MathML")) {
            copy.SetPrefix("m");
            // As in the DOM, a node belongs to its document, so the root is imported before it is
            // appended.
            CMlXMLNode imported = copy.ImportNode(root, true);
            copy.GetRootElement().AppendChild(imported);
            copy.GetRootElement().InsertFirst(copy.CreateElement("mrow"));
            (void)copy.GetXML(0);
        }
    }
    // The error object outlives this call; resetting it, after failed parses too, keeps one
    // input's errors from reaching the next.
    CMlSingleton<CMlError>::GetInstance()->ResetError();
    return 0;
}
