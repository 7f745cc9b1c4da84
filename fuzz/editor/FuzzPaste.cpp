// Fuzz target: pasted QNF text linked in at the caret of an equation, the
// result selected, copied as QNF and deleted; then a palette item and a
// caret walk over whatever the paste built.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/CEqEdit.h"
#include "layout/LayoutHooks.h"
#include "layout/LayoutMetrics.h"
#include "model/NodeFactory.h"

// The equations lay themselves out through the layout's hooks.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qn_layout::install_layout_hooks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qnlayout::FakeMetrics metrics;
    static qnlayout::ScopedMetrics scope(&metrics);
    if (size < 2) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    CEqEdit e;
    if (!e.ed_paste(text.c_str(), nullptr)) return 0;
    e.ed_calc();
    e.ed_after_move();
    // Walk the caret everywhere it can go.
    for (int i = 0; i < 64; ++i) {
        if (data[0] & 1)
            e.ed_right();
        else
            e.ed_left();
        e.ed_after_move();
    }
    do_info_t info;
    CEqEdit::Do(&e, short(data[0] % 36), short(data[1] % 96), &info);
    // What the palette action would own: the replaced selection's action and
    // accents taken off a character.
    CEqEdit::ed_delete_action(info.deleteAction);
    if (info.kind == DO_INFO_ACCENT_REMOVED)
        for (CEq* a = info.node[5]; a;) {
            CEq* next = a->m_NextAccent;
            a->m_Next = a->m_Prev = a->m_Parent = nullptr;
            eq_dispose_all(a);
            a = next;
        }
    e.ed_calc();
    e.ed_select_all();
    e.ed_set_current_index();
    HString out;
    e.ed_block_to_export(out);
    e.ed_block_delete();
    return 0;
}
