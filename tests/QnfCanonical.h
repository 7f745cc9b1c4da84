#pragma once
// The content block of QNF text in one canonical spelling, for tests that
// compare equations by structure: the text goes through the model's reader
// and writer, and attribute lists (colour, size, face) are left out, so that
// spelling and look do not count.  Needs qn_model.
#include "model/CEq.h"
#include "model/CEqn.h"
#include "tests/QnfContentBlock.h"

#include <cctype>
#include <string>

namespace qnfcanon {

using qnfblock::Content;

// Attribute lists ("[...]" after a command) removed.
inline std::string WithoutAttributes(const std::string& content) {
    std::string out;
    for (size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\\' && i + 1 < content.size()) {
            out += content[i];
            out += content[++i];
            // The command name, then an attribute list right after it.
            while (i + 1 < content.size() && std::isalpha(static_cast<unsigned char>(content[i + 1])))
                out += content[++i];
            if (i + 1 < content.size() && content[i + 1] == '[') {
                const size_t close = content.find(']', i + 1);
                if (close != std::string::npos) i = close;
            }
            continue;
        }
        out += content[i];
    }
    return out;
}

// The whole QNF text as the model writes it back (every setting block
// filled in); "" when the model refuses it.
inline std::string Resaved(const std::string& qnf) {
    CEqn eqn;
    CEq* root = eqn.eq_load(qnf, 0);
    if (!root) return {};
    eqn.SetContent(root, 0);
    eqn.eq_load_style_copy();
    return eqn.eq_save_all_text();
}

// The content block of QNF text after a pass through the model, without
// attribute lists; "UNLOADABLE" when the model refuses it.
inline std::string Canonical(const std::string& qnf) {
    CEqn eqn;
    CEq* root = eqn.eq_load(qnf, 0);
    if (!root) return "UNLOADABLE";
    eqn.SetContent(root, 0);
    eqn.eq_load_style_copy();
    return WithoutAttributes(Content(eqn.eq_save_all_text()));
}

} // namespace qnfcanon
