#include "foundation/QnfNesting.h"

namespace qn {

bool qnf_braces_too_deep(std::string_view text, int limit) {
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

} // namespace qn
