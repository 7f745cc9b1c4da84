// Fuzz target: TeX dialect text read into an equation; what reads is written
// again and must read back, with the same two-byte characters (by their
// codes, in order) as were read the first time.  (A letter may come back as
// a symbol: a typed backslash is written as "\backslash".)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "tex/TexImport.h"
#include "tex/TexWriter.h"

namespace {

// The two-byte characters of a tree, in order: kind and code.
void characters(const CEq* n, std::vector<std::pair<uint32_t, uint32_t>>& out) {
    for (; n; n = n->m_Next) {
        if (n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_TWOBYTE)
            out.emplace_back(n->m_SubType, n->m_Code);
        characters(n->m_Child, out);
    }
}

} // namespace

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
    std::vector<std::pair<uint32_t, uint32_t>> first, second;
    characters(eqn.m_Root, first);
    characters(back, second);
    eq_delete_list(back);
    if (first != second) std::abort(); // a character was not written as what reads back
    return 0;
}
