/*
 * Collects formulas as plain strings and packs them into JSON for node. They come either from a
 * text file, one a line, or by a plain text scan of a test source below the modules folder the
 * caller passes in. A file that cannot be opened gives an empty list and no error, so callers must
 * check for that.
 */
#include "bench/peers/PeerCorpora.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace peers {

std::string node_modules() {
    if (const char* dir = std::getenv("QN_NODE_MODULES")) return dir;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/root") + "/.cache/quillnote/node/node_modules";
}

std::vector<std::string> non_empty_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> katex_a11y_formulas(const std::string& modules) {
    std::ifstream in(modules + "/katex/contrib/render-a11y-string/test/render-a11y-string-spec.ts");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const std::string call = "renderA11yString(\"";
    std::vector<std::string> formulas;
    for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at)) {
        at += call.size();
        std::string formula;
        bool closed = false;
        for (; at < text.size(); ++at) {
            if (text[at] == '"') {
                closed = true;
                break;
            }
            // Skips the backslash and keeps the character after it: \\frac in the source becomes
            // \frac, and an escaped quote does not end the formula.
            if (text[at] == '\\' && at + 1 < text.size()) ++at;
            formula += text[at];
        }
        bool seen = false;
        for (const std::string& f : formulas) seen = seen || f == formula;
        if (closed && !formula.empty() && !seen) formulas.push_back(formula);
    }
    return formulas;
}

std::string json_array(const std::vector<std::string>& texts) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "[";
    for (const std::string& text : texts) {
        // Even an empty text adds two quotes, so a size above 1 means an element precedes this
        // one.
        if (out.size() > 1) out += ",";
        out += "\"";
        // Unsigned, so UTF-8 bytes from 0x80 up are not negative and miss the control character
        // branch.
        for (const unsigned char c : text) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += char(c);
            } else if (c == '\n') {
                out += "\\n";
            } else if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += char(c);
            }
        }
        out += "\"";
    }
    return out + "]";
}

} // namespace peers
