/*
 * Reads XML text into a CMlXMLTree in one forward pass, and gives null at the first thing it does
 * not accept. Parse takes an optional declaration, then the root element through Element, which
 * calls itself for each child, and at last requires the end of the text. The methods share the
 * reading position m_pos, which a method leaves behind what it has read when it succeeds. After a
 * failure neither the position nor the half-built tree is put back, so a false result must end the
 * whole read.
 */
#include "MathMLConvert/mathml/MlLightXML.h"
#include "MathMLConvert/mathml/MlMathMLText.h"

#include "foundation/CMlXMLDocument.h"

#include <vector>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// The colon is taken here so that Name can see a prefix and check it; IsNameStart leaves it out,
// so a name cannot begin with one.
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':'; }

// Characters XML 1.0 allows in a document.
bool IsXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Serves one read: Parse moves the tree out, and the text is held by reference, so it must outlive
// the Reader.
class Reader {
public:
    explicit Reader(const std::string& text) : m_text(text) {}

    std::unique_ptr<CMlXMLTree> Parse() {
        if (m_text.size() > CMlXMLDocument::kMaxInputBytes) return nullptr;
        // The blank after "<?xml" matters: "<?xml-stylesheet ...?>" begins with the same five
        // characters but is an ordinary instruction, left to Misc.
        if (m_text.compare(0, 5, "<?xml") == 0 && m_text.size() > 5 && IsSpace(m_text[5])) {
            const size_t end = m_text.find("?>");
            if (end == std::string::npos || !CheckedText(5, end)) return nullptr;
            m_pos = end + 2;
        }
        if (!Misc()) return nullptr;
        if (m_pos >= m_text.size() || m_text[m_pos] != '<') return nullptr;
        ++m_pos;
        std::string name;
        // A prefix is refused on the root though children may have one: "<m:math" gives null.
        if (!Name(name) || name.find(':') != std::string::npos) return nullptr;
        m_tree = std::make_unique<CMlXMLTree>(name, std::string());
        if (!Element(m_tree->Root(), name, 1)) return nullptr;
        // After the root nothing but blanks, comments and instructions may follow; a second root
        // or stray text stops Misc before the end.
        if (!Misc() || m_pos != m_text.size()) return nullptr;
        return std::move(m_tree);
    }

private:
    // Blanks, comments and processing instructions between the parts.
    bool Misc() {
        for (;;) {
            while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) ++m_pos;
            // Comparing at the very end of the text is allowed and finds no match. Past the end it
            // would throw std::out_of_range, which MlParseLightXML does not catch, so m_pos must
            // never exceed the size.
            if (m_text.compare(m_pos, 4, "<!--") == 0) {
                if (!Comment()) return false;
            } else if (m_text.compare(m_pos, 2, "<?") == 0) {
                if (!Instruction()) return false;
            } else {
                return true;
            }
        }
    }

    bool Comment() {
        // The first "--" after the opening must already be that of "-->", so "<!-- a--b -->" and a
        // comment ending in "--->" are refused.
        const size_t end = m_text.find("--", m_pos + 4);
        if (end == std::string::npos || m_text.compare(end, 3, "-->") != 0 || !CheckedText(m_pos + 4, end))
            return false;
        m_pos = end + 3;
        return true;
    }

    bool Instruction() {
        size_t p = m_pos + 2;
        std::string target;
        m_pos = p;
        if (!Name(target)) return false;
        // Setting bit 0x20 folds the case, so "xml", "XML" and "Xml" are all refused as targets. A
        // declaration with a blank before it ends here too, as Parse looks for it at the first
        // byte.
        if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
            return false;
        const size_t end = m_text.find("?>", m_pos);
        // The target must be followed by a blank or directly by "?>". The instruction is then
        // passed over and adds no node.
        if (end == std::string::npos || (m_pos < end && !IsSpace(m_text[m_pos])) || !CheckedText(m_pos, end))
            return false;
        m_pos = end + 2;
        return true;
    }

    // A name at the reading position, as a view into the text.
    bool Name(std::string_view& name) {
        const size_t start = m_pos;
        if (m_pos >= m_text.size() || !IsNameStart(m_text[m_pos])) return false;
        size_t colon = std::string_view::npos;
        bool second = false;
        while (m_pos < m_text.size() && IsNameChar(m_text[m_pos])) {
            if (m_text[m_pos] == ':') {
                // Becomes true at the second colon and stays so. In "m:mi" the colon is at offset
                // 1 of the name and second stays false; "a:b:c" is refused.
                second = colon != std::string_view::npos;
                colon = m_pos - start;
            }
            ++m_pos;
        }
        name = std::string_view(m_text.data() + start, m_pos - start);
        // A prefix must have a name of its own on each side of one colon.
        if (colon != std::string_view::npos &&
            (second || colon == 0 || colon + 1 == name.size() || !IsNameStart(name[colon + 1])))
            return false;
        return true;
    }
    bool Name(std::string& name) {
        std::string_view view;
        if (!Name(view)) return false;
        name.assign(view);
        return true;
    }

    // Valid UTF-8 of characters XML allows, from..to.
    bool CheckedText(size_t from, size_t to) const {
        for (size_t p = from; p < to;) {
            if (static_cast<unsigned char>(m_text[p]) < 0x80) {
                if (!IsXmlChar(static_cast<unsigned char>(m_text[p]))) return false;
                ++p;
                continue;
            }
            const size_t at = p;
            // The view stops at the end of the range but starts at the text's beginning, so p is
            // the same index in both and a sequence cut off by the range's end counts as invalid.
            const uint32_t c = mlmathml::NextChar(std::string_view(m_text.data(), to), p);
            // NextChar gives U+FFFD for a bad byte as well as for a real U+FFFD. The distance
            // moved tells them apart: one byte for the bad one, three for the real one.
            if ((c == 0xFFFD && p - at == 1) || !IsXmlChar(c) || (c < 0x800 && p - at > 2) ||
                (c < 0x10000 && p - at > 3))
                return false;
        }
        return true;
    }

    // A reference after "&": appends what it stands for.
    bool Reference(std::string& out) {
        // Called with m_pos on the "&". The limit leaves at most 11 characters between "&" and
        // ";", enough for "#x10FFFF".
        const size_t semi = m_text.find(';', m_pos);
        if (semi == std::string::npos || semi - m_pos > 12) return false;
        const std::string body = m_text.substr(m_pos + 1, semi - m_pos - 1);
        m_pos = semi + 1;
        if (body == "lt")
            out += '<';
        else if (body == "gt")
            out += '>';
        else if (body == "amp")
            out += '&';
        else if (body == "apos")
            out += '\'';
        else if (body == "quot")
            out += '"';
        else if (body.size() >= 2 && body[0] == '#') {
            // Only a small x marks hexadecimal; in "&#X41;" the X is taken as a decimal digit and
            // refused.
            const bool hex = body[1] == 'x';
            const std::string digits = body.substr(hex ? 2 : 1);
            // Seven digits at most keep the sum below from overflowing: the largest, FFFFFFF in
            // hexadecimal, fits in 32 bits.
            if (digits.empty() || digits.size() > 7) return false;
            uint32_t code = 0;
            for (const char c : digits) {
                int d = c >= '0' && c <= '9'                            ? c - '0'
                        : hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                                        : -1;
                if (d < 0) return false;
                // For "&#x41;" the code goes 4, then 4 * 16 + 1 = 65, which is "A".
                code = code * (hex ? 16 : 10) + static_cast<uint32_t>(d);
            }
            if (!IsXmlChar(code)) return false;
            out += mlmathml::Utf8(code);
        } else {
            return false; // any other entity is the library's to judge
        }
        return true;
    }

    // The content of an element whose start tag name has been read.
    bool Element(CMlXMLTreeNode* element, const std::string& name, int depth) {
        // The depth bounds the recursion, with the root at 1; the element count runs over the
        // whole document.
        if (depth > kMaxDepth || ++m_elements > kMaxElements) return false;
        // Attributes.
        std::vector<std::string> declared; // prefixes this element declares
        for (;;) {
            const size_t before = m_pos;
            while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) ++m_pos;
            if (m_pos >= m_text.size()) return false;
            if (m_text[m_pos] == '/' || m_text[m_pos] == '>') break;
            // No blank was passed, so what follows touches the name or the last value, as in
            // a="1"b="2".
            if (m_pos == before) return false;
            std::string attribute;
            if (!Name(attribute)) return false;
            while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) ++m_pos;
            if (m_pos >= m_text.size() || m_text[m_pos] != '=') return false;
            ++m_pos;
            while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) ++m_pos;
            if (m_pos >= m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\'')) return false;
            const char quote = m_text[m_pos++];
            std::string value;
            size_t run = m_pos;
            for (;;) {
                if (m_pos >= m_text.size() || m_text[m_pos] == '<') return false;
                const char c = m_text[m_pos];
                // Plain characters are copied in stretches starting at run. A stretch ends at the
                // closing quote, a reference or a blank to be replaced; the other kind of quote is
                // ordinary content.
                if (c == quote || c == '&' || c == '\t' || c == '\n' || c == '\r') {
                    if (!CheckedText(run, m_pos)) return false;
                    value.append(m_text, run, m_pos - run);
                    if (c == quote) {
                        ++m_pos;
                        break;
                    }
                    if (c == '&') {
                        // What a reference stands for is appended as it is, so "&#10;" keeps its
                        // line feed where a raw one becomes a blank.
                        if (!Reference(value)) return false;
                    } else {
                        // Line ends and tabs in a value read as blanks.
                        if (c == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n') ++m_pos;
                        value += ' ';
                        ++m_pos;
                    }
                    run = m_pos;
                    continue;
                }
                ++m_pos;
            }
            // The name is compared with its prefix, and a 65th attribute is refused.
            if (CMlXMLTree::FindAttribute(element, attribute) || element->attributes.size() >= 64) return false;
            if (attribute.compare(0, 6, "xmlns:") == 0) {
                if (value.empty()) return false;
                declared.push_back(attribute.substr(6));
            } else if (attribute.compare(0, 4, "xml:") != 0 && attribute.find(':') != std::string::npos) {
                // Checked only once the whole tag is read, since a declaration may come after its
                // use, as in <a m:x="1" xmlns:m="u">. The prefix "xml" needs no declaration on an
                // attribute.
                m_attributePrefixes.push_back(attribute.substr(0, attribute.find(':')));
            }
            CMlXMLTree::SetAttribute(element, std::move(attribute), std::move(value));
        }
        // Prefixes must be declared here or above.
        const size_t scope = m_prefixes.size();
        // m_prefixes works as a stack: this element's prefixes go on top for itself and its
        // children, and both successful exits cut it back to scope. A prefix declared again inside
        // is a second entry, so the outer one survives the cut.
        m_prefixes.insert(m_prefixes.end(), declared.begin(), declared.end());
        const auto known = [&](const std::string& prefix) {
            for (const std::string& p : m_prefixes)
                if (p == prefix) return true;
            return false;
        };
        if (const size_t colon = name.find(':'); colon != std::string::npos && !known(name.substr(0, colon)))
            return false;
        for (const std::string& p : m_attributePrefixes)
            if (!known(p)) return false;
        // Emptied before any child is read, as the nested calls use the same list.
        m_attributePrefixes.clear();

        if (m_text[m_pos] == '/') {
            if (m_text.compare(m_pos, 2, "/>") != 0) return false;
            m_pos += 2;
            m_prefixes.resize(scope);
            return true;
        }
        ++m_pos; // '>'
        std::string text;
        const auto flushText = [&] {
            if (text.empty()) return;
            // Kind 3 makes a text node, kind 1 below an element. With the early return, no empty
            // text nodes arise.
            m_tree->Append(element, m_tree->Create(3, std::move(text)), false);
            // A moved-from string has no promised content, so it is cleared before text is
            // gathered again.
            text.clear();
        };
        // Text is gathered across comments, CDATA and references, so "a<!-- x -->b" gives one node
        // "ab". A child, an instruction or the end tag closes the node, so "a<?p?>b" gives two.
        for (;;) {
            const size_t run = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] != '<' && m_text[m_pos] != '&' && m_text[m_pos] != '\r' &&
                   m_text[m_pos] != ']')
                ++m_pos;
            // Reaching the end of the text here means the element was never closed.
            if (m_pos >= m_text.size() || !CheckedText(run, m_pos)) return false;
            text.append(m_text, run, m_pos - run);
            const char c = m_text[m_pos];
            if (c == ']') {
                if (m_text.compare(m_pos, 3, "]]>") == 0) return false;
                text += ']';
                ++m_pos;
            } else if (c == '\r') {
                // Line ends read as one line feed.
                text += '\n';
                ++m_pos;
                if (m_pos < m_text.size() && m_text[m_pos] == '\n') ++m_pos;
            } else if (c == '&') {
                if (!Reference(text)) return false;
            } else if (const char after = m_pos + 1 < m_text.size() ? m_text[m_pos + 1] : '\0'; IsNameStart(after)) {
                // A child element, the usual case.
                flushText();
                ++m_pos;
                std::string_view childName;
                if (!Name(childName)) return false;
                CMlXMLTreeNode* child = m_tree->Create(1, std::string(childName));
                m_tree->Append(element, child, false);
                // The name passed is the child's own text by reference; the end tag is compared
                // with it, so it must stay unchanged while the child is read.
                if (!Element(child, child->text, depth + 1)) return false;
            } else if (after == '/') {
                // The end tag.
                m_pos += 2;
                std::string_view end;
                // The end tag must repeat the start tag's name exactly, prefix included.
                if (!Name(end) || end != name) return false;
                while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) ++m_pos;
                if (m_pos >= m_text.size() || m_text[m_pos] != '>') return false;
                ++m_pos;
                flushText();
                m_prefixes.resize(scope);
                return true;
            } else if (m_text.compare(m_pos, 4, "<!--") == 0) {
                if (!Comment()) return false;
            } else if (m_text.compare(m_pos, 9, "<![CDATA[") == 0) {
                const size_t end = m_text.find("]]>", m_pos + 9);
                if (end == std::string::npos || !CheckedText(m_pos + 9, end)) return false;
                text.append(m_text, m_pos + 9, end - m_pos - 9);
                m_pos = end + 3;
            } else if (m_text.compare(m_pos, 2, "<?") == 0) {
                flushText();
                if (!Instruction()) return false;
            } else {
                // A '<' that starts no markup: not well-formed.
                return false;
            }
        }
    }

    static constexpr size_t kMaxElements = 2u * 1024 * 1024;
    // Deeper text goes to the library, which holds it to its own limit.
    static constexpr int kMaxDepth = 256;

    const std::string& m_text;
    size_t m_pos = 0;
    size_t m_elements = 0;
    std::unique_ptr<CMlXMLTree> m_tree;
    std::vector<std::string> m_prefixes;
    std::vector<std::string> m_attributePrefixes;
};

} // namespace

std::unique_ptr<CMlXMLTree> MlParseLightXML(const std::string& text) {
    try {
        return Reader(text).Parse();
    } catch (const std::bad_alloc&) {
        // Running out of memory looks to the caller just like a refused text. Other exceptions
        // pass through.
        return nullptr;
    }
}
