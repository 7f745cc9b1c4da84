// Fuzz target: QNF text read into an equation, written again and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/CEqn.h"
#include "model/NodeFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CEqn* eqn = new CEqn;
    std::string text(reinterpret_cast<const char*>(data), size);
    CEq* root = eqn->eq_load(text, 0);
    if (!root) return 0;
    CEqn second;
    second.SetContent(root, 0);
    second.eq_load_style_copy();
    std::string again = second.eq_save_all_text();
    CEq* reread = second.eq_load(again, 0);
    eq_dispose_all(reread);
    return 0;
}
