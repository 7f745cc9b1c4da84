/*
 * Finds QNF text inside LaTeX comments or a MathML annotation and turns it back into its raw
 * bytes. Each reader gathers a candidate, checks it for the expected blocks, and only then maps
 * carried characters to bytes. The check may come first because its markers are ASCII, which the
 * mapping leaves unchanged.
 */
#include "MathMLConvert/core/OwnQnfText.h"

#include "foundation/TextConvert.h"

#include <charconv>

namespace mlown {

namespace {

constexpr size_t npos = std::string_view::npos;

// QNF text worth loading: an information block and a content part with a box.
bool LooksLikeQnf(std::string_view qnf) {
    // The box is searched for from the content marker onward, so a "\B" in an earlier part does
    // not count.
    const size_t content = qnf.find("\\CONTENT");
    return qnf.find("\\INFORMATION") != npos && content != npos && qnf.find("\\B", content) != npos;
}

// XML's escapes undone: the five named ones and character references; any
// other '&' stays as it is.
std::string Unescaped(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::string_view rest = text.substr(i);
        bool done = false;
        for (const auto& [name, c] : kNamed)
            if (rest.starts_with(name)) {
                out += c;
                // Stops on the entity's last character, since the loop's own increment steps past
                // it.
                i += name.size() - 1;
                done = true;
                break;
            }
        if (done) continue;
        const size_t semicolon = rest.find(';');
        // The semicolon must leave at least one character after "&#" and lie near enough for a
        // short number, so a distant one is not taken as the end. In "&#x41;" it is at index 5,
        // the digits "41" are read as hexadecimal, and 'A' is added.
        if (rest.starts_with("&#") && semicolon != npos && semicolon > 2 && semicolon < 12) {
            const bool hex = rest[2] == 'x' || rest[2] == 'X';
            const char* from = rest.data() + (hex ? 3 : 2);
            const char* to = rest.data() + semicolon;
            uint32_t code = 0;
            const auto r = std::from_chars(from, to, code, hex ? 16 : 10);
            // Parsing has to reach the semicolon, so "&#12a;" is not read as 12 but copied
            // unchanged, beginning with its '&'.
            if (r.ec == std::errc() && r.ptr == to && code > 0 && code <= 0x10FFFF) {
                qn::appendUtf8(out, char32_t(code));
                i += semicolon;
                continue;
            }
        }
        out += '&';
    }
    return out;
}

} // namespace

// Byte 0xE9 becomes U+00E9, written as the two bytes C3 A9, while ASCII passes through unchanged.
std::string QnfCarried(std::string_view qnf) {
    std::string out;
    out.reserve(qnf.size());
    for (const char c : qnf) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            qn::appendUtf8(out, char32_t(b));
    }
    return out;
}

std::string QnfUncarried(std::string text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            bytes += text[at++];
            continue;
        }
        // The call also moves the index past the character; nothing else advances it on this path.
        const char32_t c = qn::decodeUtf8(text, at);
        // No character of ours: a text written before, taken as it stands.
        if (c > 0xFF) return text;
        bytes += static_cast<char>(c);
    }
    return bytes;
}

std::optional<std::string> QnfFromTeXComments(std::string_view text) {
    static constexpr std::string_view kMark = "%Quillnote ";
    size_t at = text.find("%Quillnote \\INFORMATION");
    std::string qnf;
    // The block ends at the first line without the mark, so a blank line or other comment closes
    // it.
    while (at != npos && at < text.size() && text.substr(at).starts_with(kMark)) {
        at += kMark.size();
        size_t end = text.find_first_of("\r\n", at);
        if (end == npos) end = text.size();
        qnf.append(text.substr(at, end - at));
        // Every line is closed with a single carriage return, whichever line ending the carrier
        // used.
        qnf += '\r';
        at = end;
        // Taking an optional CR and then an optional LF covers CR, LF and CRLF without swallowing
        // a following blank line.
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
    }
    if (!LooksLikeQnf(qnf)) return std::nullopt;
    return QnfUncarried(std::move(qnf));
}

std::optional<std::string> QnfFromMathMLAnnotation(std::string_view text) {
    static constexpr std::string_view kEncoding = "encoding=\"Quillnote\"";
    for (size_t at = text.find(kEncoding); at != npos; at = text.find(kEncoding, at + 1)) {
        // The attribute of an annotation element's start tag.
        const size_t open = text.rfind('<', at);
        // A '>' between the nearest '<' and the match means the words stand in running text, not
        // inside a tag.
        if (open == npos || text.substr(open, at - open).find('>') != npos) continue;
        const std::string_view tag = text.substr(open + 1, at - open - 1);
        const size_t name = tag.find_first_of(" \t\r\n");
        // Matching the end of the name accepts a prefixed "m:annotation" but not "annotation-xml".
        if (name == npos || !tag.substr(0, name).ends_with("annotation")) continue;
        const size_t gt = text.find('>', at);
        if (gt == npos) return std::nullopt;
        const size_t close = text.find("</", gt);
        if (close == npos) return std::nullopt;
        std::string qnf = Unescaped(text.substr(gt + 1, close - gt - 1));
        // Content that fails the check does not end the search; a later annotation may still
        // qualify.
        if (LooksLikeQnf(qnf)) return QnfUncarried(std::move(qnf));
    }
    return std::nullopt;
}

} // namespace mlown
