#include "foundation/QnfNesting.h"

#include <algorithm>

namespace qn {

bool qnf_braces_too_deep(std::string_view text, int limit) {
    // Braces cannot nest deeper than there are opening braces (a count the
    // compiler does many bytes at a time): most texts are done here.
    if (limit >= 0 && std::count(text.begin(), text.end(), '{') <= limit) return false;
    int depth = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 128 && i + 1 < n && (text[i + 1] == '\\' || text[i + 1] == '{' || text[i + 1] == '}')) {
            const unsigned char after = i + 2 < n ? static_cast<unsigned char>(text[i + 2]) : 0;
            if (after >= 128 || after == 0 || after == ')') {
                ++i;
                continue;
            }
        }
        if (c == '\\') {
            ++i;
        } else if (c == '{') {
            if (++depth > limit) return true;
        } else if (c == '}' && depth > 0) {
            --depth;
        }
    }
    return false;
}

// Whether the text surely makes more than `limit` nodes, counted in one pass
// before any node is made: every symbol, box and template command makes at
// least one, and so does every letter or digit of a character run and every
// escaped character in one (a run of escaped backslashes is one node each).  The
// count never exceeds what the reader makes, so a text under the cap is
// never refused by it; a text far over the cap is refused without building
// (and then freeing) a million nodes first.
bool qnf_surely_more_nodes_than(std::string_view text, long limit) {
    // Every node counted below takes at least one byte of the text.
    if (limit >= 0 && text.size() <= size_t(limit)) return false;
    long count = 0;
    bool inRun = false;
    const size_t n = text.size();
    const size_t content = text.find("\\CONTENT");
    for (size_t i = content == std::string_view::npos ? n : content; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 128) {
            // The second byte of a two-byte character is text (never the
            // parenthesis that ends a run).
            if (i + 1 < n && text[i + 1] != ')') ++i;
            continue;
        }
        if (c == '\\') {
            if (i + 2 >= n) break;
            const char name = text[i + 1], open = text[i + 2];
            if (inRun) {
                // An escaped character of the run is a character of its own
                // (a backslash, parenthesis or comma), one node like a letter.
                const unsigned char escaped = static_cast<unsigned char>(name);
                if (escaped > ' ' && escaped < 127) ++count;
                ++i;
                if (count > limit) return true;
                continue;
            }
            if ((name == 'S' || name == 'T') && (open == '(' || open == '['))
                ++count;
            else if (name == 'B' && (open == '{' || open == '['))
                ++count;
            else if (name == 'C' && open == '(')
                inRun = true;
            i += 1;
        } else if (inRun) {
            if (c == ')')
                inRun = false;
            else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
                ++count;
        }
        if (count > limit) return true;
    }
    return false;
}

} // namespace qn
