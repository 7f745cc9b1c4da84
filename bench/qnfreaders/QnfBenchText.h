#pragma once
// QNF texts the export benchmarks build: a document around a CONTENT block
// (Times styles, sizes in points and per cent, the normal text colour), and
// a piece repeated.
#include <cstddef>
#include <string>

namespace qnbench {

inline std::string Document(const std::string& content) {
    std::string doc = "\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Mac v9.33)\r}\r";
    doc += "\\SETTING\r{\r\\STYLE(0,Times, 0)\r\\STYLE(2,Times Italic, 0)\r\\STYLE(6,Times, 0)\r";
    doc += "\\SIZE(0,2,12)\r\\SIZE(1,1,58)\r\\SIZE(2,1,42)\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r}\r";
    doc += "\\CONTENT\r{\r" + content + "\r}\r";
    return doc;
}

inline std::string Repeat(const std::string& piece, std::size_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) out += piece;
    return out;
}

} // namespace qnbench
