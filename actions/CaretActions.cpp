/*
 * Each command calls the editor its action was built for. Moves, select-all, view rate and copies
 * pass straight through and keep nothing to reverse. Cut is the one that assigns m_State here:
 * done once copy and delete have both succeeded, then in step with the nested delete through UnDo
 * and ReDo.
 */
#include "actions/CaretActions.h"

#include "layout/CEqLayout.h"

unsigned char CAction_Move::Do() {
    CEqEdit& e = Ed();
    if (!e.m_Blocking || e.m_Extending) {
        const bool skip = (e.m_EdFlags & ED_FLAG_SKIP) != 0;
        switch (m_Op) {
        case kTop: e.ed_top(); break;
        case kBottom: e.ed_bottom(); break;
        case kHome: e.ed_home(); break;
        case kEnd: e.ed_end(); break;
        case kLeft: skip ? e.ed_skip_left() : e.ed_left(); break;
        case kRight: skip ? e.ed_skip_right() : e.ed_right(); break;
        case kUp: e.ed_up(unsigned(e.m_RefCaretX)); break;
        case kDown: e.ed_down(unsigned(e.m_RefCaretX)); break;
        }
    } else {
        if (m_ToEnd)
            e.ed_goto_block_end();
        else
            e.ed_goto_block_begin();
        // Cleared after the caret call, so the block-end calls still run with the selection marked
        // as shown.
        e.m_Blocking = 0;
    }
    SetFlags(0x04);
    return 1;
}

unsigned char CAction_Select_All::Do() {
    CEqEdit& e = Ed();
    e.ed_select_all();
    if (e.m_Root) {
        CEqLayout::eq_set_all_flag(e.m_Root, EQF_DRAWN, 0);
        CEqLayout(e).eq_calc_all(e.m_Root);
    }
    SetFlags(0x04);
    return 1;
}

// With limits 100 and 3200 the span is 3100: a rate of 50 gives -50, which wraps to 65486 and is
// refused, while 3200 gives exactly 3100 and passes.
unsigned char CAction_ViewRate::Do(short rate) {
    // One unsigned comparison keeps negative rates out as well.
    if (uint16_t(rate - kMinRate) > uint16_t(kMaxRate - kMinRate)) return 0;
    Ed().eq_set_view_rate(rate);
    return 1;
}

unsigned char CAction_Copy::Do() {
    RequireNew();
    return Ed().ed_copy() ? 1 : 0;
}
unsigned char CAction_CopyAsTeX::Do(bool minimal) {
    RequireNew();
    return Ed().ed_copyAsTeX(minimal) ? 1 : 0;
}
unsigned char CAction_CopyAsLaTeX::Do(int mode) {
    RequireNew();
    return Ed().ed_copyAsLaTeX(mode) ? 1 : 0;
}
unsigned char CAction_CopyAsMathML::Do() {
    RequireNew();
    return Ed().ed_copyAsMathML() ? 1 : 0;
}
unsigned char CAction_CopyAsAsciiMath::Do() {
    RequireNew();
    return Ed().ed_copyAsAsciiMath() ? 1 : 0;
}
unsigned char CAction_CopyAsSpeechText::Do() {
    RequireNew();
    return Ed().ed_copyAsSpeechText() ? 1 : 0;
}
unsigned char CAction_CopyAsWolframAlpha::Do() {
    RequireNew();
    return Ed().ed_copyAsWolframAlpha() ? 1 : 0;
}

// Copying comes first, so a failed copy returns before anything is deleted. A delete that fails is
// freed here and m_Delete stays null.
unsigned char CAction_Cut::Do() {
    RequireNew();
    if (!Ed().ed_copy()) return 0;
    auto* del = new CAction_BlockDelete(m_Edit);
    del->SetRestyle(true);
    if (!del->Do()) {
        delete del;
        return 0;
    }
    m_Delete = del;
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_Cut::UnDo() {
    if (m_State != ACTION_STATE_DONE || !m_Delete) throw kActionAssert;
    // On failure the state stays done, which lets CActionMgr::Undo keep the step on its undo stack
    // for another try.
    if (!m_Delete->UnDo()) return 0;
    m_State = ACTION_STATE_UNDONE;
    return 1;
}

// Repeats only the deletion; ed_copy is not called again.
unsigned char CAction_Cut::ReDo() {
    if (!m_Delete || !m_Delete->ReDo()) return 0;
    m_State = ACTION_STATE_DONE;
    return 1;
}
