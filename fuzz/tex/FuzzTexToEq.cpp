// Fuzz target: TeX dialect text read into an equation; what reads is written
// again and must read back as the same equation: the text written from what
// was read back is the text written the first time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "tex/TexImport.h"
#include "tex/TexWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    CEq* tree = nullptr;
    if (!tex_to_eq(text, &tree)) return 0;
    CEqn eqn;
    eqn.SetContent(tree, 0);
    auto again = ExportTex(&eqn, eqn.m_Root, false);
    CEq* back = nullptr;
    if (!again || !tex_to_eq(*again, &back)) std::abort(); // the writer's text always reads
    CEqn reread;
    reread.SetContent(back, 0);
    auto twice = ExportTex(&reread, reread.m_Root, false);
    if (!twice || *twice != *again) std::abort(); // and reads as what was written
    return 0;
}
