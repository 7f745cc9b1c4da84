// Fuzz target: pasted QNF text linked in at the caret of an equation; all
// of it copied and pasted into a new equation, whose copy must hold the same
// objects; then a palette item and a caret walk over whatever the paste
// built, and the result selected, copied as QNF and deleted.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/CEqEdit.h"
#include "fuzz/FuzzObjects.h"
#include "layout/LayoutHooks.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

namespace {

// What Select All and Copy put on the clipboard as QNF.
std::string copy_all(CEqEdit& e) {
    e.ed_calc();
    e.ed_select_all();
    e.ed_set_current_index();
    HString out;
    if (!e.ed_block_to_export(out)) return {};
    return std::string(out.c_str(), size_t(out.length()));
}

// What is copied pastes back: the copy of the pasted copy holds its objects.
void expect_copy_pastes_back(CEqEdit& e) {
    const std::string copied = copy_all(e);
    if (copied.empty()) return;
    CEqEdit pasted;
    if (!pasted.ed_paste(copied.c_str(), nullptr)) {
        fprintf(stderr, "A copy does not paste:\n%s\n", copied.c_str());
        abort();
    }
    const std::string again = copy_all(pasted);
    CEqn a, b;
    CEq* ra = a.eq_load(copied, 0);
    CEq* rb = b.eq_load(again, 0);
    const std::string d = !ra   ? "the copy does not load"
                          : !rb ? "the copy of the pasted copy does not load"
                                : qnfuzz::first_difference(ra, rb, "root");
    if (!d.empty()) {
        fprintf(stderr, "Copied, pasted and copied again, %s:\n%s\n%s\n", d.c_str(), copied.c_str(), again.c_str());
        abort();
    }
    eq_dispose_all(ra);
    eq_dispose_all(rb);
}

} // namespace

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
    expect_copy_pastes_back(e);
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
