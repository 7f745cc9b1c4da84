#include "foundation/CMlXMLTree.h"

#include "foundation/XMLTranscode.h"
#include "foundation/XmlTextRules.h"

#include "foundation/XMLLibrary.h"

#include <xercesc/dom/DOMComment.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMEntityReference.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <tuple>
#include <utility>

using namespace XERCES_CPP_NAMESPACE;

namespace {

// Nodes per block: the first block suits a small formula, later ones double.
constexpr size_t kFirstChunk = 64;
constexpr size_t kLastChunk = 1024;
// The room a node of a renewed tree's first block keeps for its next use.
constexpr size_t kKeptTextRoom = 256;
constexpr size_t kKeptAttributes = 8;

// The first block of the last tree freed on this thread, kept for the next
// tree (most documents are small and need no other block): a formula's
// document then takes and gives back no block of its own.  Once the thread
// is ending, blocks are freed as they come back.
struct SpareChunk {
    CMlXMLTreeNode* chunk = nullptr;
    ~SpareChunk();
};
thread_local bool t_spareGone = false;
thread_local SpareChunk t_spare;

SpareChunk::~SpareChunk() {
    t_spareGone = true;
    if (chunk) std::allocator<CMlXMLTreeNode>().deallocate(chunk, kFirstChunk);
    chunk = nullptr;
}

CMlXMLTreeNode* takeFirstChunk() {
    if (!t_spareGone && t_spare.chunk) return std::exchange(t_spare.chunk, nullptr);
    return std::allocator<CMlXMLTreeNode>().allocate(kFirstChunk);
}

void giveFirstChunk(CMlXMLTreeNode* chunk) {
    if (!t_spareGone && !t_spare.chunk) {
        t_spare.chunk = chunk;
        return;
    }
    std::allocator<CMlXMLTreeNode>().deallocate(chunk, kFirstChunk);
}

// Sets the text of a node taken again: a short text no longer than the one
// the node held (most element names and token texts) is moved in over it in
// a few stores, the others are assigned.
inline void setKeptText(std::string& held, std::string_view text) {
    const size_t n = text.size();
    if (n > held.size() || n > 16) {
        held.assign(text.data(), n);
        return;
    }
    held.resize(n); // shorter or the same: nothing is filled in
    char* to = held.data();
    const char* from = text.data();
    if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// Writes the tree the way the library's serialiser does with its default
// settings (namespace fix-up, the first level set apart by blank lines when
// pretty-printing), for the nodes a light tree holds.
class TreeWriter {
public:
    TreeWriter(std::string& out, bool pretty, bool defaultNamespace)
        : m_out(out), m_pretty(pretty), m_defaultNamespace(defaultNamespace) {}

    bool refused = false; // a character XML does not allow
    bool library = false; // a layout only the library reproduces

    void Element(const CMlXMLTreeNode* node, int level, const std::string& uri) {
        if (level == 1) NewLine();
        NewLine();
        Indent(level);
        const int nodeLine = m_line;
        m_out += '<';
        m_out += node->text;
        if (level == 0) {
            if (!uri.empty()) {
                m_out += " xmlns=\"";
                Escaped(uri, true);
                m_out += '"';
            }
        } else if (m_defaultNamespace) {
            // Elements without a namespace below one in the default namespace.
            m_out += " xmlns=\"\"";
        }
        for (const auto& [name, value] : node->attributes) {
            m_out += ' ';
            m_out += name;
            m_out += "=\"";
            Escaped(value, true);
            m_out += '"';
        }
        if (!node->first) {
            m_out += "/>";
            return;
        }
        m_out += '>';
        // Whether an element stands among the children: asked once here for
        // all of them, not once per comment child over all its siblings.
        bool elementChild = false;
        for (const CMlXMLTreeNode* child = node->first; child && !elementChild; child = child->next)
            elementChild = child->type == 1;
        for (const CMlXMLTreeNode* child = node->first; child && !refused && !library; child = child->next)
            Node(child, level + 1, elementChild);
        if (nodeLine != m_line) {
            NewLine();
            if (level == 0) NewLine();
            Indent(level);
        }
        m_out += "</";
        m_out += node->text;
        m_out += '>';
    }

private:
    // `elementSibling`: an element stands among the node's siblings.
    void Node(const CMlXMLTreeNode* node, int level, bool elementSibling) {
        switch (node->type) {
        case 1: Element(node, level, std::string()); break;
        case 3:
            if (m_pretty && xmltext::IsWhiteSpaceWithLineEnd(node->text)) {
                library = true;
                return;
            }
            Escaped(node->text, false);
            break;
        case 5:
            m_out += '&';
            m_out += node->text;
            m_out += ';';
            break;
        case 8: {
            if (!xmltext::Valid(node->text)) {
                refused = true;
                return;
            }
            if (level == 0 || elementSibling) {
                if (level == 1) NewLine();
                NewLine();
                Indent(level);
            }
            m_out += "<!--";
            m_out += node->text;
            m_out += "-->";
            break;
        }
        default: library = true; break;
        }
    }

    void NewLine() {
        if (!m_pretty) return;
        m_out += '\n';
        ++m_line;
    }

    void Indent(int level) {
        if (m_pretty) m_out.append(size_t(2 * level), ' ');
    }

    // Character data: & < > and carriage return escaped; attribute values:
    // & < " tab, line feed and carriage return escaped.
    void Escaped(const std::string& text, bool attribute) {
        const size_t n = text.size();
        size_t run = 0;
        for (size_t i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            if (!xmltext::kMaybeSpecial[b]) continue;
            if (b >= 0x3F) {
                if (b == 0xEF && i + 2 < n && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                    (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
                    refused = true;
                    return;
                }
                continue;
            }
            if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
                refused = true;
                return;
            }
            const char* replacement = xmltext::Replacement(b, attribute);
            if (replacement) {
                m_out.append(text, run, i - run);
                m_out += replacement;
                run = i + 1;
            }
        }
        m_out.append(text, run, n - run);
    }

    std::string& m_out;
    bool m_pretty;
    bool m_defaultNamespace;
    int m_line = 0;
};

} // namespace

CMlXMLTree::CMlXMLTree(const std::string& rootName, const std::string& uri) : m_strRootName(rootName), m_strUri(uri) {
    try {
        MakeDocumentAndRoot();
    } catch (...) {
        ReleaseNodes();
        throw;
    }
}

void CMlXMLTree::MakeDocumentAndRoot() {
    CMlXMLTreeNode& document = *NewNode();
    document.type = 9;
    CMlXMLTreeNode& root = *NewNode();
    root.type = 1;
    root.text = m_strRootName;
    root.parent = &document;
    document.first = document.last = &root;
}

bool CMlXMLTree::Renew() {
    if (m_pDom || m_chunks.empty()) return false;
    // The first block's nodes stay built, for NewNode to take again (a
    // large text's or attribute list's room is given back); the later
    // blocks go.
    const size_t usedFirst = m_chunks.size() == 1 ? m_lastChunkUsed : kFirstChunk;
    // The document node and the root element (the first two) are kept as
    // they stand.
    CMlXMLTreeNode* const first = m_chunks[0];
    for (CMlXMLTreeNode *node = first + 2, *end = first + usedFirst; node < end; ++node) {
        if (node->text.capacity() > kKeptTextRoom) std::string().swap(node->text);
        if (node->attributes.capacity() > kKeptAttributes) decltype(node->attributes)().swap(node->attributes);
    }
    m_firstBuilt = std::max(m_firstBuilt, usedFirst);
    size_t size = kFirstChunk;
    for (size_t c = 1; c < m_chunks.size(); ++c) {
        size = std::min<size_t>(size * 2, kLastChunk);
        const size_t used = c + 1 == m_chunks.size() ? m_lastChunkUsed : size;
        for (size_t i = 0; i < used; ++i) m_chunks[c][i].~CMlXMLTreeNode();
        std::allocator<CMlXMLTreeNode>().deallocate(m_chunks[c], size);
    }
    m_chunks.resize(1);
    m_lastChunk = m_chunks[0];
    m_lastChunkSize = kFirstChunk;
    m_lastChunkBuilt = m_firstBuilt;
    // The document node and the root element, the first block's first two
    // nodes, stand as MakeDocumentAndRoot made them but for the root's
    // children and attributes.
    CMlXMLTreeNode& root = *Root();
    root.first = root.last = nullptr;
    root.attributes.clear();
    m_lastChunkUsed = 2;
    return true;
}

void CMlXMLTree::ReleaseNodes() {
    ForEachNode([](CMlXMLTreeNode& n) { n.~CMlXMLTreeNode(); });
    // The first block's nodes built before a renewal and not taken since.
    if (!m_chunks.empty())
        for (size_t i = m_chunks.size() == 1 ? m_lastChunkUsed : kFirstChunk; i < m_firstBuilt; ++i)
            m_chunks[0][i].~CMlXMLTreeNode();
    m_firstBuilt = 0;
    size_t size = kFirstChunk;
    for (CMlXMLTreeNode* chunk : m_chunks) {
        if (size == kFirstChunk && chunk == m_chunks.front())
            giveFirstChunk(chunk);
        else
            std::allocator<CMlXMLTreeNode>().deallocate(chunk, size);
        size = std::min<size_t>(size * 2, kLastChunk);
    }
    m_chunks.clear();
    m_lastChunk = nullptr;
    m_lastChunkUsed = m_lastChunkSize = m_lastChunkBuilt = 0;
}

void CMlXMLTree::AddChunk() {
    const size_t size = m_chunks.empty() ? kFirstChunk : std::min<size_t>(m_lastChunkSize * 2, kLastChunk);
    m_chunks.reserve(m_chunks.size() + 1);
    m_chunks.push_back(m_chunks.empty() ? takeFirstChunk() : std::allocator<CMlXMLTreeNode>().allocate(size));
    m_lastChunk = m_chunks.back();
    m_lastChunkSize = size;
    m_lastChunkUsed = 0;
    m_lastChunkBuilt = m_chunks.size() == 1 ? m_firstBuilt : 0;
}

CMlXMLTreeNode* CMlXMLTree::NewNode() {
    // With no block, size and use are both 0.
    if (m_lastChunkUsed == m_lastChunkSize) AddChunk();
    CMlXMLTreeNode* node = m_lastChunk + m_lastChunkUsed;
    if (m_lastChunkUsed < m_lastChunkBuilt) {
        // A node of the first block left built by Renew: made new again.
        node->type = 0;
        node->parent = node->first = node->last = node->prev = node->next = nullptr;
        node->text.clear();
        node->attributes.clear();
        node->twin = nullptr;
    } else {
        new (node) CMlXMLTreeNode();
    }
    ++m_lastChunkUsed;
    node->owner = this;
    return node;
}

template <typename F>
void CMlXMLTree::ForEachNode(F&& f) {
    size_t size = kFirstChunk;
    for (size_t c = 0; c < m_chunks.size(); ++c) {
        const size_t used = c + 1 == m_chunks.size() ? m_lastChunkUsed : size;
        for (size_t i = 0; i < used; ++i) f(m_chunks[c][i]);
        size = std::min<size_t>(size * 2, kLastChunk);
    }
}

CMlXMLTree::~CMlXMLTree() {
    if (m_pDom) {
        try {
            m_pDom->release();
        } catch (...) {}
    }
    ReleaseNodes();
}

CMlXMLTreeNode* CMlXMLTree::Create(int type, std::string text) {
    CMlXMLTreeNode& node = *NewNode();
    node.type = type;
    node.text = std::move(text);
    return &node;
}

CMlXMLTreeNode* CMlXMLTree::AppendNew(CMlXMLTreeNode* parent, int type, std::string_view text) {
    CMlXMLTreeNode* made;
    if (m_lastChunkUsed < m_lastChunkBuilt) {
        // A built node of the kept first block, taken again (most nodes):
        // made new here but for what the steps below set.
        made = m_lastChunk + m_lastChunkUsed++;
        made->first = made->last = made->next = nullptr;
        made->attributes.clear();
        made->twin = nullptr;
        made->owner = this;
    } else {
        made = NewNode();
    }
    CMlXMLTreeNode& node = *made;
    node.type = type;
    setKeptText(node.text, text);
    node.parent = parent;
    node.prev = parent->last;
    (parent->last ? parent->last->next : parent->first) = &node;
    parent->last = &node;
    return &node;
}

CMlXMLTreeNode* CMlXMLTree::AppendNewText(CMlXMLTreeNode* parent, std::string_view text) {
    // ASCII without NUL, the usual text, is its own clean text.
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && static_cast<unsigned char>(text[i]) - 1u < 0x7Fu) ++i;
    if (i == n) return AppendNew(parent, 3, text);
    CMlXMLTreeNode* node = AppendNew(parent, 3, {});
    AppendCleanText(node->text, text);
    return node;
}

bool CMlXMLTree::Append(CMlXMLTreeNode* parent, CMlXMLTreeNode* child, bool asFirst) {
    if (!parent || !child || parent->owner != this || child->owner != this || parent->type != 1) return false;
    if (child->type != 1 && child->type != 3 && child->type != 5 && child->type != 8) return false;
    if (child->parent && child->parent->type == 9) return false;
    // A node outside the tree with no children of its own (every node just
    // made) can only be above `parent` by being it: no walk up is needed.
    if (!child->parent && !child->first) {
        if (parent == child) return false;
    } else {
        for (const CMlXMLTreeNode* p = parent; p; p = p->parent)
            if (p == child) return false;
    }
    if (CMlXMLTreeNode* old = child->parent) {
        (child->prev ? child->prev->next : old->first) = child->next;
        (child->next ? child->next->prev : old->last) = child->prev;
    }
    child->parent = parent;
    if (asFirst) {
        child->prev = nullptr;
        child->next = parent->first;
        (parent->first ? parent->first->prev : parent->last) = child;
        parent->first = child;
    } else {
        child->next = nullptr;
        child->prev = parent->last;
        (parent->last ? parent->last->next : parent->first) = child;
        parent->last = child;
    }
    return true;
}

void CMlXMLTree::SetAttribute(CMlXMLTreeNode* element, std::string name, std::string value) {
    auto& list = element->attributes;
    // Names are plain ASCII, so byte order is the library's order of 16-bit units.
    auto at = std::lower_bound(list.begin(), list.end(), name,
                               [](const auto& entry, const std::string& key) { return entry.first < key; });
    if (at != list.end() && at->first == name)
        at->second = std::move(value);
    else
        list.emplace(at, std::move(name), std::move(value));
}

void CMlXMLTree::SetAttributeText(CMlXMLTreeNode* element, std::string_view name, std::string_view value) {
    // ASCII without NUL, the usual value, is its own clean text.
    size_t i = 0;
    while (i < value.size() && static_cast<unsigned char>(value[i]) - 1u < 0x7Fu) ++i;
    if (i != value.size()) {
        SetAttribute(element, std::string(name), CleanText(value));
        return;
    }
    auto& list = element->attributes;
    auto at = std::lower_bound(list.begin(), list.end(), name,
                               [](const auto& entry, std::string_view key) { return std::string_view(entry.first) < key; });
    if (at != list.end() && at->first == name)
        at->second.assign(value.data(), value.size());
    else
        list.emplace(at, std::piecewise_construct, std::forward_as_tuple(name), std::forward_as_tuple(value));
}

const std::string* CMlXMLTree::FindAttribute(const CMlXMLTreeNode* element, const std::string& name) {
    for (const auto& [key, value] : element->attributes)
        if (key == name) return &value;
    return nullptr;
}

DOMDocument* CMlXMLTree::Promote() {
    if (m_pDom) return m_pDom;
    DOMDocument* doc = nullptr;
    qn::xml::Library* library = qn::xml::library();
    if (!library) return nullptr;
    try {
        doc = library->CreateDocument(qn::xml::toUtf16(m_strUri), qn::xml::toUtf16(m_strRootName));
        if (!doc) return nullptr;
        Document()->twin = doc;
        Root()->twin = doc->getDocumentElement();
        ForEachNode([&](CMlXMLTreeNode& n) {
            if (n.twin) return;
            switch (n.type) {
            case 1: n.twin = doc->createElement(qn::xml::toUtf16(n.text).c_str()); break;
            case 3: n.twin = doc->createTextNode(qn::xml::toUtf16(n.text).c_str()); break;
            case 5: n.twin = doc->createEntityReference(qn::xml::toUtf16(n.text).c_str()); break;
            case 8: n.twin = doc->createComment(qn::xml::toUtf16(n.text).c_str()); break;
            default: break;
            }
        });
        ForEachNode([&](CMlXMLTreeNode& n) {
            if (n.type != 1) return;
            auto* element = static_cast<DOMElement*>(n.twin);
            for (const auto& [key, value] : n.attributes)
                element->setAttribute(qn::xml::toUtf16(key).c_str(), qn::xml::toUtf16(value).c_str());
            for (CMlXMLTreeNode* c = n.first; c; c = c->next) n.twin->appendChild(c->twin);
        });
    } catch (...) {
        ForEachNode([](CMlXMLTreeNode& n) { n.twin = nullptr; });
        if (doc) {
            try {
                doc->release();
            } catch (...) {}
        }
        return nullptr;
    }
    m_pDom = doc;
    return m_pDom;
}

CMlXMLTree::WriteResult CMlXMLTree::Write(bool pretty, std::string& out) const {
    out.clear();
    TreeWriter writer(out, pretty, !m_strUri.empty());
    // Room for the whole text at once (escapes and indentation aside): a
    // large document is then not copied into ever larger fresh buffers.
    size_t estimate = 4096;
    const CMlXMLTreeNode* root = &m_chunks[0][1];
    for (const CMlXMLTreeNode* n = root; n;) {
        estimate += (n->type == 3 || n->type == 8 ? 1 : 2) * n->text.size() + 8;
        for (const auto& [name, value] : n->attributes) estimate += name.size() + value.size() + 4;
        // Depth first without recursion: down, else along, else up and along.
        if (n->first) {
            n = n->first;
            continue;
        }
        while (n != root && !n->next) n = n->parent;
        n = n != root ? n->next : nullptr;
    }
    out.reserve(estimate + estimate / 8);
    writer.Element(&m_chunks[0][1], 0, m_strUri);
    if (writer.library) {
        out.clear();
        return WriteResult::Library;
    }
    if (writer.refused) {
        out.clear();
        return WriteResult::Refused;
    }
    return WriteResult::Written;
}

namespace {

// Which bytes a plain name may hold: 1 anywhere, 2 also first.
constexpr std::array<unsigned char, 256> kPlainNameBytes = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = 2;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = 2;
    table['_'] = table[':'] = 2;
    for (int c = '0'; c <= '9'; ++c) table[c] = 1;
    table['-'] = table['.'] = 1;
    return table;
}();

} // namespace

bool CMlXMLTree::IsPlainName(std::string_view name) {
    if (name.empty() || kPlainNameBytes[static_cast<unsigned char>(name[0])] != 2) return false;
    for (const char c : name)
        if (!kPlainNameBytes[static_cast<unsigned char>(c)]) return false;
    return true;
}

size_t CMlXMLTree::PlainNameLength(const char* name) {
    if (kPlainNameBytes[static_cast<unsigned char>(name[0])] != 2) return std::string_view::npos;
    const char* p = name + 1;
    while (kPlainNameBytes[static_cast<unsigned char>(*p)]) ++p;
    return *p ? std::string_view::npos : static_cast<size_t>(p - name);
}

std::string CMlXMLTree::CleanText(std::string_view text) {
    std::string out;
    AppendCleanText(out, text);
    return out;
}

void CMlXMLTree::AppendCleanText(std::string& out, std::string_view text) {
    // One pass for the usual case: ASCII without NUL.
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && static_cast<unsigned char>(text[i]) - 1u < 0x7Fu) ++i;
    if (i == n) {
        out.append(text);
        return;
    }
    const size_t nul = text.find('\0', i);
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    const std::u16string units = qn::xml::toUtf16(text.substr(i));
    out.append(text.substr(0, i));
    out += qn::xml::toUtf8(units.data(), units.size());
}
