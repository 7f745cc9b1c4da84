#include "MathMLConvert/elements/MlQnfAnnotation.h"

#include "MathMLConvert/core/OwnQnfText.h"
#include "foundation/XmlTextRules.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace mlwriter {
namespace {

// Control bytes other than tab, line feed and carriage return cannot stand
// in XML: the annotation leaves them out (the editor's runs hold none; a
// two-byte character with such a byte is written as its Unicode number).
constexpr bool Dropped(unsigned char b) { return b < 0x20 && b != '\t' && b != '\n' && b != '\r'; }

// The piece each byte of the QNF text becomes in the escaped annotation.
struct Piece {
    char text[8] = {}; // moved as eight bytes; the piece is its first `size`
    uint8_t size = 0;
};

struct Pieces {
    std::array<Piece, 256> piece{};
    // The byte stands for itself.
    std::array<bool, 256> plain{};
    Pieces() {
        for (int b = 0; b < 256; ++b) {
            Piece& p = piece[size_t(b)];
            const auto byte = static_cast<unsigned char>(b);
            if (Dropped(byte)) continue;
            if (byte >= 0x80) {
                // The character of the byte's number, U+0080..U+00FF.
                p.size = 2;
                p.text[0] = static_cast<char>(0xC0 | (byte >> 6));
                p.text[1] = static_cast<char>(0x80 | (byte & 0x3F));
                continue;
            }
            if (const char* replacement = xmltext::Replacement(byte, false)) {
                p.size = static_cast<uint8_t>(std::strlen(replacement));
                std::memcpy(p.text, replacement, p.size);
                continue;
            }
            p.size = 1;
            p.text[0] = static_cast<char>(byte);
            plain[size_t(b)] = true;
        }
    }
};

const Pieces& pieces() {
    static const Pieces table;
    return table;
}

// Appends the escaped pieces of `text` to `out`, a block of the text at a
// time into room made for its longest form (a piece is at most five bytes,
// "&#xD;", and is moved as eight).
void AppendEscaped(std::string& out, std::string_view text) {
    constexpr size_t kBlock = 16 * 1024;
    const Pieces& table = pieces();
    for (size_t at = 0; at < text.size(); at += kBlock) {
        const std::string_view block = text.substr(at, kBlock);
        const size_t start = out.size();
        out.resize(start + 5 * block.size() + 8);
        char* const first = out.data() + start;
        char* to = first;
        for (const char c : block) {
            const auto b = static_cast<unsigned char>(c);
            if (table.plain[b]) {
                *to++ = c;
                continue;
            }
            const Piece& p = table.piece[b];
            std::memcpy(to, p.text, 8);
            to += p.size;
        }
        out.resize(start + size_t(to - first));
    }
}

// The heads the thread escaped last: the QNF text up to its content block,
// and its escaped form.
struct KeptHead {
    std::string source;
    std::string markup;
};

constexpr std::string_view kContent = "\\CONTENT";

// A head is kept up to this size (an everyday one is some 6 KB); the room of
// the rest is given back above the second.
constexpr size_t kKeptHeadLimit = 64 * 1024;
constexpr size_t kKeptRestRoom = 1024 * 1024;

} // namespace

std::string QnfAnnotationText(std::string_view qnf) {
    std::string kept;
    kept.reserve(qnf.size());
    for (const char c : qnf)
        if (!Dropped(static_cast<unsigned char>(c))) kept += c;
    return mlown::QnfCarried(kept);
}

QnfAnnotationKind ClassifyQnfAnnotation(std::string_view qnf) {
    bool blank = false;
    bool lineEnd = false;
    for (const char c : qnf) {
        const auto b = static_cast<unsigned char>(c);
        if (Dropped(b)) continue;
        if (c == '\n' || c == '\r')
            lineEnd = true;
        else if (c != ' ' && c != '\t')
            return QnfAnnotationKind::Text;
        blank = true;
    }
    return !blank ? QnfAnnotationKind::Empty : lineEnd ? QnfAnnotationKind::BlankLines : QnfAnnotationKind::Text;
}

QnfAnnotationMarkup EscapedQnfAnnotation(std::string_view qnf) {
    // Four heads, as a run alternates between a few setting blocks (a
    // formula with a colour of its own names one colour more).
    thread_local std::array<KeptHead, 4> kept;
    thread_local size_t next = 0;
    thread_local std::string rest;
    if (rest.capacity() > kKeptRestRoom) std::string().swap(rest);
    rest.clear();
    for (const KeptHead& head : kept) {
        const size_t n = head.source.size();
        if (n == 0 || qnf.size() < n + kContent.size() || qnf.compare(n, kContent.size(), kContent) != 0 ||
            std::memcmp(qnf.data(), head.source.data(), n) != 0)
            continue;
        AppendEscaped(rest, qnf.substr(n));
        return {head.markup, rest};
    }
    const size_t content = qnf.find(kContent);
    if (content == std::string_view::npos || content == 0 || content > kKeptHeadLimit) {
        AppendEscaped(rest, qnf);
        return {{}, rest};
    }
    KeptHead& head = kept[next];
    next = (next + 1) % kept.size();
    head.source.assign(qnf.data(), content);
    head.markup.clear();
    AppendEscaped(head.markup, head.source);
    AppendEscaped(rest, qnf.substr(content));
    return {head.markup, rest};
}

} // namespace mlwriter
