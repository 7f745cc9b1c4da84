#include "MathMLConvert/elements/MlMathMLTextWriter.h"

#include "foundation/CMlXMLTree.h"
#include "foundation/TextConvert.h"
#include "foundation/XmlTextRules.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace mlwriter {
namespace {

// Node types of the light tree.
constexpr int kElement = 1;
constexpr int kText = 3;
constexpr int kEntityReference = 5;
constexpr int kComment = 8;

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool isEntityName(std::string_view name) {
    if (name.empty() || name.size() > 32 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// A comment never holds "--" and never ends in "-".
std::string commentText(std::string value) {
    size_t pos;
    while ((pos = value.find("--")) != std::string::npos) value.replace(pos, 2, "- -");
    if (!value.empty() && value.back() == '-') value += ' ';
    return value;
}

// The writer.  Layout as the document writer's (CMlXMLTree::Write) for a
// root element without a namespace: the "math" element stands at level 1.
class TextWriter {
public:
    TextWriter(const MathMLTextParts& parts, std::string& out) : m_parts(parts), m_out(out) {}

    bool failed = false; // the general path must write this tree

    // Hands what the buffer holds on to the text.
    void Flush() {
        m_out.append(m_buffer, m_used);
        m_used = 0;
    }

    void Math() {
        Element(m_parts.math, 1);
        // Every noncharacter taken: the references become characters, which
        // the general path writes.
        if (m_marked == 0xFFFFFFFFu) failed = true;
        Flush();
    }

    // Notes the noncharacters U+FDD0..U+FDEF (EF B7 90..EF B7 AF) a text holds.
    void Note(std::string_view text) {
        for (size_t p = text.find('\xEF'); p != std::string_view::npos && p + 2 < text.size();
             p = text.find('\xEF', p + 1)) {
            const auto b1 = static_cast<unsigned char>(text[p + 1]);
            const auto b2 = static_cast<unsigned char>(text[p + 2]);
            if (b1 == 0xB7 && b2 >= 0x90 && b2 <= 0xAF) m_marked |= 1u << (b2 - 0x90);
        }
    }

private:
    // An element around one text that is written as it stands (most tokens:
    // "<mi>x</mi>", "<mo stretchy=\"false\">(</mo>"), its attributes' values
    // as they stand too, written in one go when the buffer has the room;
    // false when it is not such an element or has no room.
    bool Token(const CMlXMLTreeNode* node, int level) {
        const CMlXMLTreeNode* text = node->first;
        if (!text || text != node->last || text->type != kText || node == m_parts.semantics || node == m_parts.math)
            return false;
        const std::string& name = node->text;
        const std::string& value = text->text;
        const size_t indent = m_parts.pretty ? 1 + 2 * static_cast<size_t>(level) : 0;
        size_t size = indent + 2 * name.size() + value.size() + 5;
        // Attributes whose values are written as they stand.
        for (const auto& [key, attribute] : node->attributes) {
            if (!Ordinary(attribute)) return false;
            size += key.size() + attribute.size() + 4;
        }
        if (size + kSlack > sizeof m_buffer - m_used) return false;
        // Below "semantics" a text that is one hexadecimal reference to an
        // XML character ("&#x2212;") is written as it stands, as Resolved
        // writes it.
        if (!Ordinary(value) && !(m_inside && OneCharacterReference(value))) return false;
        char* to = OpenTagInPlace(m_buffer + m_used, node, indent);
        *to++ = '>';
        to = Copy(to, value);
        *to++ = '<';
        *to++ = '/';
        to = Copy(to, name);
        *to++ = '>';
        m_used = static_cast<size_t>(to - m_buffer);
        return true;
    }

    static bool OneCharacterReference(std::string_view text) {
        if (text.size() < 5 || text.size() > 10 || text[0] != '&' || text[1] != '#' || text[2] != 'x' ||
            text.back() != ';')
            return false;
        const std::string_view digits = text.substr(3, text.size() - 4);
        unsigned long code = 0;
        for (const char c : digits) {
            if (!isHex(c)) return false;
            code = code * 16 + static_cast<unsigned long>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        return ValidCharacter(code);
    }

    static bool ValidCharacter(unsigned long code) {
        return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
               (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
    }

    // Room the one-go writers keep past what they write: Spaces stores
    // whole blocks of spaces.
    static constexpr size_t kSlack = 32;

    // `count` spaces, a block of 32 at a time (the bytes after them, up to
    // the end of the block, are overwritten too).
    static char* Spaces(char* to, size_t count) {
        static constexpr char kBlock[kSlack + 1] = "                                ";
        for (size_t k = 0; k < count; k += kSlack) std::memcpy(to + k, kBlock, kSlack);
        return to + count;
    }

    // A short string (names, most token texts and attribute values) in one
    // eight-byte move: with a capacity of 7 or more its storage holds eight
    // bytes from its start.  The bytes moved past its end land where the
    // one-go writers write next, or in their slack.
    static char* Copy(char* to, const std::string& text) {
        if (text.size() <= 8 && text.capacity() >= 7) {
            std::memcpy(to, text.data(), 8);
            return to + text.size();
        }
        return Copy(to, std::string_view(text));
    }

    static char* Copy(char* to, std::string_view text) {
        if (text.size() <= 8) return CopyShort(to, text.data(), text.size());
        std::memcpy(to, text.data(), text.size());
        return to + text.size();
    }

    // Up to 8 bytes (names and most token texts) in a few moves whatever
    // their count: two overlapping 4-byte moves from 4 bytes on, the first,
    // middle and last byte below that.
    [[gnu::always_inline]] static char* CopyShort(char* to, const char* from, size_t n) {
        if (n >= 4) {
            uint32_t head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + n - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + n - 4, &tail, 4);
        } else if (n > 0) {
            const char first = from[0], middle = from[n / 2], last = from[n - 1];
            to[0] = first;
            to[n / 2] = middle;
            to[n - 1] = last;
        }
        return to + n;
    }

    void Element(const CMlXMLTreeNode* node, int level) {
        if (Token(node, level)) return;
        // "semantics" without an annotation is written as the elements
        // inside it are, its tags each in one go: nothing follows its
        // contents, and its texts are the element writers' escaped texts.
        if (node == m_parts.semantics && m_parts.qnfKind == QnfAnnotationKind::Empty &&
            m_parts.texAnnotation->empty()) {
            const bool wasInside = m_inside;
            m_inside = true;
            Inner(node, level);
            m_inside = wasInside;
            return;
        }
        // The serialiser's blank line and indentation before the "math"
        // element are cut off with the root element around it.
        if (node != m_parts.math) {
            NewLine();
            Indent(level);
        }
        const int nodeLine = m_line;
        const bool semantics = node == m_parts.semantics;
        const bool annotated =
            semantics && (m_parts.qnfKind != QnfAnnotationKind::Empty || !m_parts.texAnnotation->empty());
        // Inside "semantics" texts are the element writers' escaped texts.
        const bool escaped = m_inside || semantics;
        Put('<');
        Put(node->text);
        if (node == m_parts.math && m_parts.mathAttributeCount > 0) {
            // The tree's attributes would have to be merged in order.
            if (!node->attributes.empty()) {
                failed = true;
                return;
            }
            for (int k = 0; k < m_parts.mathAttributeCount; ++k) {
                const MathMLTextParts::Attribute& attribute = m_parts.mathAttributes[k];
                Put(' ');
                Put(attribute.name);
                Put("=\"");
                if (attribute.plain || Ordinary(attribute.value))
                    Put(attribute.value);
                else
                    Escaped(attribute.value, true);
                Put('"');
                if (failed) return;
            }
        }
        for (const auto& [name, value] : node->attributes) {
            Put(' ');
            Put(name);
            Put("=\"");
            if (Ordinary(value)) {
                Put(value);
            } else if (escaped) {
                Note(value);
                Resolved(value, true);
            } else {
                Escaped(value, true);
            }
            Put('"');
            if (failed) return;
        }
        if (!node->first && !annotated) {
            Put("/>");
            return;
        }
        Put('>');
        bool elementChild = annotated;
        for (const CMlXMLTreeNode* child = node->first; child && !elementChild; child = child->next)
            elementChild = child->type == kElement;
        const bool wasInside = m_inside;
        m_inside = escaped;
        for (const CMlXMLTreeNode* child = node->first; child && !failed; child = child->next)
            Node(child, level + 1, elementChild);
        m_inside = wasInside;
        if (failed) return;
        if (semantics) {
            QnfAnnotation(level + 1);
            Annotation("TeX", *m_parts.texAnnotation, level + 1);
            if (failed) return;
        }
        if (nodeLine != m_line) {
            NewLine();
            Indent(level);
        }
        Put("</");
        Put(node->text);
        Put('>');
    }

    // The QNF text's annotation after the contents of "semantics".
    void QnfAnnotation(int level) {
        if (m_parts.qnfKind == QnfAnnotationKind::Empty || failed) return;
        if (m_parts.pretty && m_parts.qnfKind == QnfAnnotationKind::BlankLines) {
            failed = true;
            return;
        }
        NewLine();
        Indent(level);
        Put('<');
        Put(m_parts.annotationName);
        Put(" encoding=\"Quillnote\">");
        const QnfAnnotationMarkup markup = EscapedQnfAnnotation(m_parts.qnfData);
        Put(markup.head);
        Put(markup.rest);
        Put("</");
        Put(m_parts.annotationName);
        Put('>');
    }

    // An annotation after the contents of "semantics": its text as it is.
    void Annotation(const char* encoding, const std::string& text, int level) {
        if (text.empty() || failed) return;
        NewLine();
        Indent(level);
        Put('<');
        Put(m_parts.annotationName);
        Put(" encoding=\"");
        Put(encoding);
        Put("\">");
        const std::string clean = CMlXMLTree::CleanText(text);
        if (m_parts.pretty && xmltext::IsWhiteSpaceWithLineEnd(clean)) {
            failed = true;
            return;
        }
        Escaped(clean, false);
        Put("</");
        Put(m_parts.annotationName);
        Put('>');
    }

    // An element below "semantics", or "semantics" without an annotation
    // (never "math"): what Element writes for it, with the element writers'
    // escaped texts, its start and end tags each written in one go where
    // they can be.
    void Inner(const CMlXMLTreeNode* node, int level) {
        if (Token(node, level)) return;
        StartTag(node, level);
        if (failed) return;
        if (!node->first) {
            Put("/>");
            return;
        }
        Put('>');
        const int nodeLine = m_line;
        for (const CMlXMLTreeNode* child = node->first; child && !failed; child = child->next) {
            if (child->type == kElement)
                Inner(child, level + 1);
            else
                Node(child, level + 1, HasElementChild(node));
        }
        if (failed) return;
        EndTag(node->text, level, nodeLine != m_line);
    }

    static bool HasElementChild(const CMlXMLTreeNode* node) {
        for (const CMlXMLTreeNode* child = node->first; child; child = child->next)
            if (child->type == kElement) return true;
        return false;
    }

    // A line end, the indentation and "<name attributes" of an inner element.
    void StartTag(const CMlXMLTreeNode* node, int level) {
        const std::string& name = node->text;
        const size_t indent = m_parts.pretty ? 1 + 2 * static_cast<size_t>(level) : 0;
        size_t size = indent + 1 + name.size();
        bool ordinary = true;
        for (const auto& [key, value] : node->attributes) {
            ordinary = ordinary && Ordinary(value);
            size += key.size() + value.size() + 4;
        }
        if (!ordinary || size + kSlack > sizeof m_buffer - m_used) {
            NewLine();
            Indent(level);
            Put('<');
            Put(name);
            for (const auto& [key, value] : node->attributes) {
                Put(' ');
                Put(key);
                Put("=\"");
                if (Ordinary(value)) {
                    Put(value);
                } else {
                    Note(value);
                    Resolved(value, true);
                }
                Put('"');
                if (failed) return;
            }
            return;
        }
        m_used = static_cast<size_t>(OpenTagInPlace(m_buffer + m_used, node, indent) - m_buffer);
    }

    // The line end and indentation (when `indent`, as NewLine and Indent
    // write them) and "<name attributes" of an element whose attribute values
    // are written as they stand, at `to`, which has the room; answers the
    // end of what it wrote.
    char* OpenTagInPlace(char* to, const CMlXMLTreeNode* node, size_t indent) {
        if (indent) {
            *to++ = '\n';
            to = Spaces(to, indent - 1);
            ++m_line;
        }
        *to++ = '<';
        to = Copy(to, node->text);
        for (const auto& [key, value] : node->attributes) {
            *to++ = ' ';
            to = Copy(to, key);
            *to++ = '=';
            *to++ = '"';
            to = Copy(to, value);
            *to++ = '"';
        }
        return to;
    }

    // "</name>", on a line of its own when `ownLine`.
    void EndTag(const std::string& name, int level, bool ownLine) {
        const size_t indent = ownLine && m_parts.pretty ? 1 + 2 * static_cast<size_t>(level) : 0;
        const size_t size = indent + name.size() + 3;
        if (size + kSlack > sizeof m_buffer - m_used) {
            if (ownLine) {
                NewLine();
                Indent(level);
            }
            Put("</");
            Put(name);
            Put('>');
            return;
        }
        char* to = m_buffer + m_used;
        if (indent) {
            *to++ = '\n';
            to = Spaces(to, indent - 1);
            ++m_line;
        }
        *to++ = '<';
        *to++ = '/';
        to = Copy(to, name);
        *to++ = '>';
        m_used = static_cast<size_t>(to - m_buffer);
    }

    void Node(const CMlXMLTreeNode* node, int level, bool elementSibling) {
        switch (node->type) {
        case kElement:
            if (m_inside)
                Inner(node, level);
            else
                Element(node, level);
            break;
        case kText:
            if (m_parts.pretty && xmltext::IsWhiteSpaceWithLineEnd(node->text)) {
                failed = true;
                return;
            }
            if (Ordinary(node->text)) {
                Put(node->text);
            } else if (m_inside) {
                Note(node->text);
                Resolved(node->text, false);
            } else {
                Escaped(node->text, false);
            }
            break;
        case kEntityReference:
            Put('&');
            Put(node->text);
            Put(';');
            break;
        case kComment: {
            if (m_inside) Note(node->text);
            const std::string value =
                m_inside && node->text.find('-') != std::string::npos ? commentText(node->text) : node->text;
            if (!xmltext::Valid(value)) {
                failed = true;
                return;
            }
            if (elementSibling) {
                if (level == 1) NewLine();
                NewLine();
                Indent(level);
            }
            Put("<!--");
            Put(value);
            Put("-->");
            break;
        }
        default: failed = true; break;
        }
    }

    void NewLine() {
        if (!m_parts.pretty) return;
        Put('\n');
        ++m_line;
    }

    // Two spaces a level, in one move when the buffer has the room.
    void Indent(int level) {
        if (!m_parts.pretty || level <= 0) return;
        const size_t count = 2 * static_cast<size_t>(level);
        if (count > sizeof m_buffer - m_used) {
            Flush();
            if (count > sizeof m_buffer) {
                m_out.append(count, ' ');
                return;
            }
        }
        std::memset(m_buffer + m_used, ' ', count);
        m_used += count;
    }

    // Whether the text is written as it stands, escaped or not, resolved or
    // not: no byte of it may need a second look.
    static bool Ordinary(std::string_view text) {
        for (const char c : text)
            if (xmltext::kMaybeSpecial[static_cast<unsigned char>(c)]) return false;
        return true;
    }

    // Character data: & < > and carriage return escaped; attribute values:
    // & < " tab, line feed and carriage return escaped.  A control character
    // other than those, U+FFFE or U+FFFF fails.
    void Escaped(std::string_view text, bool attribute) {
        const size_t n = text.size();
        size_t run = 0;
        for (size_t i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            if (!xmltext::kMaybeSpecial[b]) continue;
            if (b == 0xEF) {
                if (i + 2 < n && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                    (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
                    failed = true;
                    return;
                }
                continue;
            }
            if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
                failed = true;
                return;
            }
            if (const char* replacement = xmltext::Replacement(b, attribute)) {
                Put(text.substr(run, i - run));
                Put(replacement);
                run = i + 1;
            }
        }
        Put(text.substr(run, n - run));
    }

    // An element writer's text: "&amp;", "&lt;", "&gt;", "&quot;" and
    // "&apos;" stand for their characters (escaped again as the place
    // needs), a character reference is written in hexadecimal as a
    // reference (U+FFFD when it names no XML character), a named reference
    // of the entity tables is written as it is, and any other ampersand is
    // the character itself.
    void Resolved(const std::string& value, bool attribute) {
        const size_t n = value.size();
        size_t run = 0;
        for (size_t i = value.find('&'); i != std::string::npos && !failed; i = value.find('&', i)) {
            Escaped(std::string_view(value).substr(run, i - run), attribute);
            run = i;
            const size_t semi = value.find(';', i);
            const std::string_view name =
                semi == std::string::npos ? std::string_view() : std::string_view(value).substr(i + 1, semi - i - 1);
            run = semi == std::string::npos ? i + 1 : semi + 1;
            if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") {
                const char c =
                    name == "amp" ? '&' : name == "lt" ? '<' : name == "gt" ? '>' : name == "quot" ? '"' : '\'';
                if (const char* replacement = xmltext::Replacement(static_cast<unsigned char>(c), attribute))
                    Put(replacement);
                else
                    Put(c);
            } else if (name.size() >= 3 && name[0] == '#' && (name[1] == 'x' || name[1] == 'X') && name.size() <= 8 &&
                       AllHex(name.substr(2))) {
                Reference(std::stoul(std::string(name.substr(2)), nullptr, 16), name.substr(2));
            } else if (name.size() >= 2 && name[0] == '#' && name.size() <= 8 && AllDecimal(name.substr(1))) {
                const unsigned long code = std::stoul(std::string(name.substr(1)), nullptr, 10);
                char hex[16];
                std::snprintf(hex, sizeof hex, "%lX", code);
                Reference(code, hex);
            } else if (isEntityName(name)) {
                Put('&');
                Put(name);
                Put(';');
            } else {
                Put("&amp;");
                run = i + 1;
            }
            i = run;
        }
        if (failed) return;
        Escaped(std::string_view(value).substr(run, n - run), attribute);
    }

    static bool AllHex(std::string_view digits) {
        for (const char c : digits)
            if (!isHex(c)) return false;
        return true;
    }

    static bool AllDecimal(std::string_view digits) {
        for (const char c : digits)
            if (c < '0' || c > '9') return false;
        return true;
    }

    void Reference(unsigned long code, std::string_view hex) {
        if (!ValidCharacter(code)) {
            Put("\xEF\xBF\xBD"); // U+FFFD
            return;
        }
        Put("&#x");
        Put(hex);
        Put(';');
    }

    // The text goes through a buffer of the writer's own and reaches `m_out`
    // in large pieces (most of it is a byte or a short name at a time).
    void Put(char c) {
        if (m_used == sizeof m_buffer) Flush();
        m_buffer[m_used++] = c;
    }

    [[gnu::always_inline]] void Put(std::string_view text) {
        if (text.size() > sizeof m_buffer - m_used) {
            Flush();
            if (text.size() > sizeof m_buffer / 2) {
                m_out.append(text);
                return;
            }
        }
        // Names and short texts without a call, which costs more.
        if (text.size() <= 8) {
            m_used = static_cast<size_t>(CopyShort(m_buffer + m_used, text.data(), text.size()) - m_buffer);
            return;
        }
        std::memcpy(m_buffer + m_used, text.data(), text.size());
        m_used += text.size();
    }

    const MathMLTextParts& m_parts;
    std::string& m_out;
    char m_buffer[2048];
    size_t m_used = 0;
    int m_line = 0;
    bool m_inside = false; // below "semantics"
    uint32_t m_marked = 0; // the noncharacters U+FDD0.. that texts hold, by bit
};

} // namespace

bool WriteMathMLText(const MathMLTextParts& parts, std::string& out) {
    if (!parts.math || !parts.semantics || !parts.texAnnotation) return false;
    const size_t size = out.size();
    TextWriter writer(parts, out);
    // The QNF annotation holds no noncharacter: its bytes above 127 are the
    // characters U+0080..U+00FF.
    writer.Note(*parts.texAnnotation);
    writer.Math();
    if (writer.failed) {
        out.resize(size);
        return false;
    }
    return true;
}

} // namespace mlwriter
