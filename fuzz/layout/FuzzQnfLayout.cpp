// Fuzz target: QNF text read into an equation and laid out, fully and then
// incrementally after marking its last node, with the deterministic metrics.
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
  eqn.m_DrawnViewRate = eqn.m_ViewRate;
  CEqLayout lay(eqn);
  try {
    lay.eq_calc_all(eqn.m_Root);
    CEq* last = eqn.m_Root->m_Child;
    while (last && last->m_Next) last = last->m_Next;
    if (last) {
      lay.set_recalc_flag(last);
      lay.eq_calc(eqn.m_Root);
    }
  } catch (uint32_t) {
    // A tree that breaks an invariant is refused with the framework's 'asrt'.
  }
  return 0;
}
