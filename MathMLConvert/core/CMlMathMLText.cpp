// Preparing MathML text for the XML parser without letting the text name
// anything to load: DOCTYPE declarations are replaced, entity references are
// resolved from the built-in table.
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlWarning.h"

#include <cstdio>

namespace {

bool isNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar(unsigned char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

void appendCharRef(std::string& out, uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "&#x%X;", static_cast<unsigned>(code));
    out += text;
}

// The path of the local DTD as a file address inside a quoted system
// literal: every byte that is not plainly safe there is percent-encoded.
std::string dtdAddress(const std::string& path) {
    std::string out = "file://";
    for (const char c : path) {
        const unsigned char b = static_cast<unsigned char>(c);
        const bool safe = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '/' ||
                          b == '-' || b == '.' || b == '_' || b == '~';
        if (safe) {
            out += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", b);
            out += escaped;
        }
    }
    return out;
}

// The end of a markup declaration starting at pos ("<!DOCTYPE ..."): past
// its closing ">", skipping quoted literals, an internal subset in brackets
// and comments inside it; npos when the text ends first.
size_t declarationEnd(const std::string& text, size_t pos) {
    int depth = 0;
    for (size_t i = pos; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const size_t close = text.find(c, i + 1);
            if (close == std::string::npos) return std::string::npos;
            i = close;
        } else if (c == '<' && text.compare(i, 4, "<!--") == 0) {
            const size_t close = text.find("-->", i + 4);
            if (close == std::string::npos) return std::string::npos;
            i = close + 2;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (depth > 0) --depth;
        } else if (c == '>' && depth == 0) {
            return i + 1;
        }
    }
    return std::string::npos;
}

// The root name a DOCTYPE declares, when it is a plain XML name.
std::string doctypeName(const std::string& text, size_t pos, size_t end) {
    size_t i = pos + 9; // after "<!DOCTYPE"
    while (i < end && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    const size_t start = i;
    while (i < end && isNameChar(static_cast<unsigned char>(text[i]))) ++i;
    if (i == start || !isNameStart(static_cast<unsigned char>(text[start])) || i - start > 64) return "math";
    return text.substr(start, i - start);
}

// An entity reference at pos ("&..."): appends its replacement and returns
// the position after it.
size_t resolveReference(const std::string& text, size_t pos, std::string& out) {
    size_t i = pos + 1;
    if (i < text.size() && text[i] == '#') {
        // A character reference is left to the parser, which checks it.
        size_t j = i + 1;
        while (j < text.size() && j - pos < 16 && text[j] != ';' && text[j] != '<' && text[j] != '&') ++j;
        if (j < text.size() && text[j] == ';') {
            out.append(text, pos, j + 1 - pos);
            return j + 1;
        }
        out += "&amp;";
        return pos + 1;
    }
    const size_t start = i;
    while (i < text.size() && i - start <= 64 && isNameChar(static_cast<unsigned char>(text[i]))) ++i;
    if (i == start || i >= text.size() || text[i] != ';') {
        out += "&amp;"; // a bare ampersand
        return pos + 1;
    }
    const std::string_view name(text.data() + start, i - start);
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") {
        out.append(text, pos, i + 1 - pos);
    } else if (const stentityname* entity = CMlEntities::FindEntityName(name)) {
        appendCharRef(out, entity->ulCode);
        if (entity->ulCode2) appendCharRef(out, entity->ulCode2);
    } else {
        SetWarning("Unknown entity", std::string(name));
        out += "&amp;";
        out.append(name);
        out += ';';
    }
    return i + 1;
}

} // namespace

std::string PrepareMathMLText(const std::string& text, const st_import_param& param) {
    // Most text has no declaration, comment or instruction: only its
    // references need looking at.
    if (text.find("<!") == std::string::npos && text.find("<?") == std::string::npos) {
        std::string out;
        out.reserve(text.size() + 64);
        for (size_t pos = 0;;) {
            const size_t amp = text.find('&', pos);
            out.append(text, pos, (amp == std::string::npos ? text.size() : amp) - pos);
            if (amp == std::string::npos) return out;
            pos = resolveReference(text, amp, out);
        }
    }
    std::string out;
    out.reserve(text.size() + 64);
    const bool local = param.bLocalDTD != 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '&') {
            pos = resolveReference(text, pos, out);
            continue;
        }
        if (c != '<') {
            // A run of plain text up to the next markup or reference.
            size_t end = pos + 1;
            while (end < text.size() && text[end] != '<' && text[end] != '&') ++end;
            out.append(text, pos, end - pos);
            pos = end;
            continue;
        }
        const char after = pos + 1 < text.size() ? text[pos + 1] : '\0';
        if (after != '!' && after != '?') {
            // A tag: entity references inside attribute values are resolved
            // like those in text.
            out += c;
            ++pos;
            continue;
        }
        if (text.compare(pos, 4, "<!--") == 0) {
            const size_t close = text.find("-->", pos + 4);
            const size_t end = close == std::string::npos ? text.size() : close + 3;
            out.append(text, pos, end - pos);
            pos = end;
        } else if (text.compare(pos, 9, "<![CDATA[") == 0) {
            const size_t close = text.find("]]>", pos + 9);
            const size_t end = close == std::string::npos ? text.size() : close + 3;
            out.append(text, pos, end - pos);
            pos = end;
        } else if (text.compare(pos, 9, "<!DOCTYPE") == 0) {
            size_t end = declarationEnd(text, pos + 9);
            if (end == std::string::npos) end = text.size();
            if (local && !param.szDTDPath.empty())
                out += "<!DOCTYPE " + doctypeName(text, pos, end) + " SYSTEM \"" + dtdAddress(param.szDTDPath) + "\">";
            pos = end;
        } else if (text.compare(pos, 2, "<?") == 0) {
            const size_t close = text.find("?>", pos + 2);
            const size_t end = close == std::string::npos ? text.size() : close + 2;
            if (local && text.compare(pos, 16, "<?xml-stylesheet") == 0) {
                // Kept as a comment; "--" may not appear inside one.
                std::string body = text.substr(pos + 2, end - pos - 2 - (close == std::string::npos ? 0 : 2));
                for (size_t d = body.find("--"); d != std::string::npos; d = body.find("--", d))
                    body.replace(d, 2, "- -");
                if (!body.empty() && body.back() == '-') body += ' ';
                out += "<!--" + body + "-->";
            } else {
                out.append(text, pos, end - pos);
            }
            pos = end;
        } else {
            // A tag: entity references inside attribute values are resolved
            // like those in text.
            out += c;
            ++pos;
        }
    }
    return out;
}
