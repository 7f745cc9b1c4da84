// Fuzz target: QNF text read into an equation and laid out, fully and then
// incrementally after marking its last node, with the deterministic metrics,
// at one of four view rates.
//
// A tree the reader accepted must lay out: the layout's 'asrt' (a broken tree
// invariant) is thrown past the editor's and the renderer's layout calls, so
// here it counts as a finding, like any other exception.
#include <cstddef>
#include <cstdint>
#include <string>

#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qnlayout::FakeMetrics fake;
    static qnlayout::ScopedMetrics scope(&fake);
    static CEqn* reader = new CEqn;
    std::string text(reinterpret_cast<const char*>(data), size);
    CEq* root = reader->eq_load(text, 0);
    if (!root) return 0;
    CEqn eqn;
    eqn.eq_load_style_copy();
    eqn.SetContent(root, 0);
    // The view rate follows the input's length: 100 %, the largest zoom, the
    // smallest, and 400 %.
    static const int16_t kRates[] = {100, 3200, 10, 400};
    eqn.m_ViewRate = kRates[size % 4];
    eqn.m_DrawnViewRate = eqn.m_ViewRate;
    CEqLayout lay(eqn);
    lay.eq_calc_all(eqn.m_Root);
    CEq* last = eqn.m_Root->m_Child;
    while (last && last->m_Next) last = last->m_Next;
    if (last) {
        lay.set_recalc_flag(last);
        lay.eq_calc(eqn.m_Root);
    }
    return 0;
}
