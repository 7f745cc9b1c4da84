#pragma once
// The layout's answers to the equation model: laying a whole tree out, and
// the face and view size the layout gives a node.

namespace qn_layout {

// Points the model's hooks layoutAll, nodeFontFace and nodeFontViewSize at
// this layout engine, counting one install each.  The editor calls it from
// its composition root (through qndraw::prepare_engine); a program without
// the root (a tool, a benchmark, a fuzzer, a test) calls prepare_engine or
// this once at its start.  Until then an equation is not laid out.
void install_layout_hooks();

} // namespace qn_layout
