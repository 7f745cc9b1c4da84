// The editor's command entry points: each builds one action, runs it, and
// either records it on the undo manager (editing), or runs it once and lets
// it go (caret moves, selection, view rate, copies).  Runs of typed
// characters, Returns, Deletes and Backspaces merge into one step.
#include <algorithm>
#include <new>
#include <string>

#include "MathMLConvert/core/CMlEntities.h"
#include "actions/ActionHooks.h"
#include "actions/CActionMgr.h"
#include "actions/CaretActions.h"
#include "actions/DeleteActions.h"
#include "actions/InsertActions.h"
#include "actions/KindChangeActions.h"
#include "actions/MatrixActions.h"
#include "actions/NudgeActions.h"
#include "actions/PasteAction.h"
#include "actions/PropertyActions.h"
#include "actions/StyleActions.h"
#include "actions/TypingActions.h"
#include "editor/CEqEdit.h"
#include "editor/EditorServices.h"
#include "foundation/Alerts.h"
#include "foundation/MathAlphanumerics.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "layout/CEqLayout.h"
#include "model/QnfText.h"

namespace {

// The symbol-table row of a Unicode character, or -1.
int symbol_row_of_unicode(char32_t u) {
    // The id is tested before it is cast to unsigned, since a negative one would turn into a huge
    // number. An id is not yet a row: eq_symbol_row does the second mapping.
    const std::int32_t id = CMlEntities::GetSymbolId(static_cast<std::uint32_t>(u));
    if (id < 0 || id >= std::int32_t(EQ_SYMBOL_COUNT)) return -1;
    // The row is range-checked again here, so callers only need to test for a result of 0 or more
    // before narrowing it to 16 bits for DoSymbol or DoMathLetter.
    const int row = CEqn::eq_symbol_row(static_cast<std::uint32_t>(id));
    return row >= 0 && row < int(EQ_SYMBOL_COUNT) ? row : -1;
}

// An editing step: run, then recorded on success and dropped on failure.
// `clearFirst`: the merge flag is cleared right after Do whatever it gave.
// An action that cannot be made fails the command and keeps the history.
template <class A, class Run>
bool RunRecorded(CEqEdit& e, Run&& run, bool clearFirst = false) {
    // An editor may have no action manager, so each use below tests the pointer first.
    CActionMgr* mgr = e.m_ActionMgr;
    // On the heap, because a successful action outlives this call on the undo manager. The nothrow
    // form turns a failed allocation into a plain false.
    A* action = new (std::nothrow) A(&e);
    if (!action) {
        // Even a command that could not start ends the typing run, so the next key opens a step of
        // its own.
        if (mgr) mgr->SetTypingMerge(false);
        return false;
    }
    // Until it is registered the action belongs to this function, so the exception path has to
    // delete it before passing the exception on.
    bool ok = false;
    try {
        ok = run(*action) != 0;
    } catch (...) {
        if (mgr) mgr->SetTypingMerge(false);
        delete action;
        throw;
    }
    if (clearFirst && mgr) mgr->SetTypingMerge(false);
    // A failed action leaves before ResetRedoBuffer, so a command that did nothing does not cost
    // the user the steps that could still be redone.
    if (!ok) {
        if (mgr) mgr->SetTypingMerge(false);
        delete action;
        return false;
    }
    // Without a manager the edit stays in the equation but cannot be undone. The action is deleted
    // because nobody else would own it.
    if (!mgr) {
        delete action;
        return true;
    }
    // Redo steps describe the tree as it was before this edit, so they go before the new action is
    // registered. The merge flag is off when this returns: a caller that wants the next key to
    // join must set it afterwards, as TypeInRun, EReturn and the delete commands do.
    mgr->ResetRedoBuffer();
    mgr->SetTypingMerge(false);
    mgr->RegisterUndoAction(action);
    return true;
}

// A caret, selection or view step: run once; a success ends a typing run.
template <class A, class Run>
bool RunLocal(CEqEdit& e, Run&& run) {
    // A local object, destroyed on return and never handed to the undo manager. Type "ab", move
    // left with success and type "c": the move leaves no undo step, but "c" starts a new one. A
    // move that fails leaves the typing run open.
    A action(&e);
    const bool ok = run(action) != 0;
    if (ok && e.m_ActionMgr) e.m_ActionMgr->SetTypingMerge(false);
    return ok;
}

// A copy: run once; a typing run goes on after it.
template <class A, class Run>
bool RunCopy(CEqEdit& e, Run&& run) {
    // The merge flag is not touched, whatever the result: this is the one difference from
    // RunLocal.
    A action(&e);
    return run(action) != 0;
}

// The top undo action when the next key may extend it.
template <class A>
A* MergeTarget(CEqEdit& e, ACTION_TYPE type) {
    // Returns null unless merging is on and the newest undo action has the wanted type and is in
    // its done state. The static_cast rests on the type test, so the class A and the ACTION_TYPE
    // value passed by a caller must belong together.
    CActionMgr* mgr = e.m_ActionMgr;
    if (!mgr || !mgr->GetTypingMerge()) return nullptr;
    CAction* last = mgr->GetLastUndoAction();
    if (!last || last->GetType() != type || !last->IsDone()) return nullptr;
    return static_cast<A*>(last);
}

// A node that a merged delete may take: not a template (which is selected
// first) and not a character with accents (whose accents go one by one).
bool IsPlain(CEq* n) { return n && n->m_Type != EQ_TEMPLATE && !(n->m_Type == EQ_CHAR && n->GetAccentInfo().m_First); }

// Serves the actions whose Do takes no arguments. Commands with arguments pass a lambda of their
// own that captures them.
auto DoIt = [](auto& a) { return a.Do(); };

// One keystroke of a typed run: it joins the run while typing merges.
template <class Type>
bool TypeInRun(CEqEdit& e, Type&& type) {
    // For "abc" the first key builds and registers a CAction_Char; "b" and "c" then call `type` on
    // that same object, so the undo list gains one entry. While m_Blocking is set the key gets a
    // new action instead. A key that fails inside a run leaves both the run and the merge flag as
    // they were.
    if (auto* run = MergeTarget<CAction_Char>(e, ACTION_CHAR); run && !e.m_Blocking) return type(*run) != 0;
    const bool ok = RunRecorded<CAction_Char>(e, type);
    // Has to follow RunRecorded, which always leaves the flag off.
    if (ok && e.m_ActionMgr) e.m_ActionMgr->SetTypingMerge(true);
    return ok;
}

} // namespace

// ---------------------------------------------------------------- the bridge

void CEqEdit::ed_create_action_mgr() {
    // Calling it again keeps the existing manager and its history.
    if (!m_ActionMgr) m_ActionMgr = new CActionMgr(this);
}

// The pointer is nulled so that later commands take their paths without a manager, and so that
// ed_create_action_mgr can build a new one.
void CEqEdit::ed_destroy_action_mgr() {
    delete m_ActionMgr;
    m_ActionMgr = nullptr;
}

// Runs a block delete as part of a larger action, without registering it or touching the redo
// buffer. On true the caller owns the action, as with do_info_t::deleteAction; on false `action`
// is null and nothing is left to free.
bool CEqEdit::ed_run_block_delete_action(CAction*& action) {
    action = nullptr;
    auto* del = new (std::nothrow) CAction_BlockDelete(this);
    if (!del) return false;
    if (!del->Do()) {
        delete del;
        return false;
    }
    action = del;
    return true;
}

// Counterpart of ed_run_block_delete_action for whoever keeps the action. Null is allowed.
void CEqEdit::ed_delete_action(CAction* action) { delete action; }

// ---------------------------------------------------------------- navigation

bool CEqEdit::ETop() { return RunLocal<CAction_Top>(*this, DoIt); }
bool CEqEdit::EBottom() { return RunLocal<CAction_Bottom>(*this, DoIt); }
bool CEqEdit::EHome() { return RunLocal<CAction_Home>(*this, DoIt); }
bool CEqEdit::EEnd() { return RunLocal<CAction_End>(*this, DoIt); }
bool CEqEdit::ELeft() { return RunLocal<CAction_Left>(*this, DoIt); }
bool CEqEdit::ERight() { return RunLocal<CAction_Right>(*this, DoIt); }
bool CEqEdit::EUp() { return RunLocal<CAction_Up>(*this, DoIt); }
bool CEqEdit::EDown() { return RunLocal<CAction_Down>(*this, DoIt); }
bool CEqEdit::ETab() { return RunLocal<CAction_Tab>(*this, DoIt); }
bool CEqEdit::EBackTab() { return RunLocal<CAction_BackTab>(*this, DoIt); }
bool CEqEdit::ESelect_All() { return RunLocal<CAction_Select_All>(*this, DoIt); }
// A change of view rate goes the way of a caret move: it is not recorded for undo, and a success
// ends the typing run.
bool CEqEdit::EView(short rate) {
    return RunLocal<CAction_ViewRate>(*this, [rate](CAction_ViewRate& a) { return a.Do(rate); });
}

// ---------------------------------------------------------------- copies

bool CEqEdit::ECopy() { return RunCopy<CAction_Copy>(*this, DoIt); }
bool CEqEdit::ECopyAsTeX(bool minimal) {
    return RunCopy<CAction_CopyAsTeX>(*this, [minimal](CAction_CopyAsTeX& a) { return a.Do(minimal); });
}
bool CEqEdit::ECopyAsLaTeX(int mode) {
    return RunCopy<CAction_CopyAsLaTeX>(*this, [mode](CAction_CopyAsLaTeX& a) { return a.Do(mode); });
}
bool CEqEdit::ECopyAsMathML() { return RunCopy<CAction_CopyAsMathML>(*this, DoIt); }
bool CEqEdit::ECopyAsAsciiMath() { return RunCopy<CAction_CopyAsAsciiMath>(*this, DoIt); }
bool CEqEdit::ECopyAsSpeechText() { return RunCopy<CAction_CopyAsSpeechText>(*this, DoIt); }
bool CEqEdit::ECopyAsWolframAlpha() { return RunCopy<CAction_CopyAsWolframAlpha>(*this, DoIt); }

// ---------------------------------------------------------------- typing

bool CEqEdit::EChar(unsigned char c) {
    // The lambda does not know whether it gets the running action or a fresh one; TypeInRun
    // decides that.
    return TypeInRun(*this, [c](CAction_Char& a) { return a.Do(c); });
}

// A row past the symbol table is refused before any action is made, so the history and the merge
// flag stay untouched.
bool CEqEdit::ESymbolChar(unsigned short row) {
    if (row >= EQ_SYMBOL_COUNT) return false;
    return TypeInRun(*this, [row](CAction_Char& a) { return a.DoSymbol(row); });
}

// Both halves must fit a byte. The lead must also be nonzero, because 0 is the value that means no
// lead byte is waiting.
bool CEqEdit::ETwoByte(int lead, int trail) {
    if (lead <= 0 || lead > 0xFF || trail < 0 || trail > 0xFF) return false;
    // The lead byte is parked in the CAction_Char class, not in one action, so it is there whether
    // EChar extends a run or builds a new action. For lead 0x82 and trail 0xA0, 0x82 is parked and
    // EChar then gets 0xA0.
    CAction_Char::SetPendingLeadByte(static_cast<unsigned char>(lead));
    const bool ok = EChar(static_cast<unsigned char>(trail));
    // A lead byte no action took does not wait for the next key.
    CAction_Char::SetPendingLeadByte(0);
    return ok;
}

bool CEqEdit::EWideChar(unsigned short code) {
    if (code == 0) return false;
    return TypeInRun(*this, [code](CAction_Char& a) { return a.DoTwoByte(code); });
}

// Picks the form in which an equation can hold the character, trying the routes in a fixed order,
// and returns false when none fits. Values above 0xFFFF go to ETypeMathLetter, which does its own
// redraw and tab bookkeeping.
bool CEqEdit::ETypeUnicode(char32_t u) {
    if (u > 0xFFFF) return ETypeMathLetter(u);
    // Refuses control characters (below 0x20, 0x7F, 0x80 to 0x9F), the surrogates, and 0xFFFE and
    // 0xFFFF. A space, 0x20, passes.
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u > 0xFFFD || (u >= 0xD800 && u <= 0xDFFF)) return false;
    bool ok = false;
    // The symbol table is asked before Mac Roman, so a character found in both is typed as a
    // symbol. An é (U+00E9) without a symbol row becomes the Mac Roman byte 0x8E and goes through
    // EChar. The range test on `mac` keeps out results that are not a high byte.
    if (u < 0x80) {
        ok = EChar(static_cast<unsigned char>(u));
    } else if (const int row = symbol_row_of_unicode(u); row >= 0) {
        ok = ESymbolChar(static_cast<unsigned short>(row));
    } else if (const std::uint16_t mac = Unicode2MacRoman(static_cast<std::uint16_t>(u)); mac >= 0x80 && mac <= 0xFF) {
        ok = EChar(static_cast<unsigned char>(mac));
    } else if (qnf::is_two_byte_character(u)) {
        // The whole value: QNF carries one with a zero byte as its Unicode number.
        ok = EWideChar(static_cast<unsigned short>(u));
    }
    // The drawn flag is set to 0 from the root down, and the remembered tab move is reset. EChar,
    // ESymbolChar and EWideChar do not do this themselves.
    if (ok) {
        CEqLayout::eq_set_all_flag(m_Root, EQF_DRAWN, 0);
        m_LastTabMove = 0;
    }
    return ok;
}

bool CEqEdit::ETypeMathLetter(char32_t u) {
    // An equation holds 16-bit codes: beyond them only the mathematical
    // letters and digits are held, as their letter with its face and
    // alphabet.
    qn::MathLetter look;
    // Splits the character into its plain letter and its look. For U+1D400, the mathematical bold
    // A, the plain letter is "A", so `kind` stays EQCHAR_ENGLISH, `code` is 0x41 and `look`
    // carries the boldness to DoMathLetter.
    if (!qn::math_alphanumeric(u, look)) return false;
    const char32_t plain = look.plain;
    unsigned kind = EQCHAR_ENGLISH;
    unsigned short code = 0;
    // Same order of routes as in ETypeUnicode. What `code` means depends on `kind`: a table row
    // for EQCHAR_SYMBOL, the whole Unicode value for EQCHAR_TWOBYTE, a character byte otherwise.
    // The two must be set together.
    if (plain < 0x80) {
        code = static_cast<unsigned short>(plain);
    } else if (const int row = symbol_row_of_unicode(plain); row >= 0) {
        kind = EQCHAR_SYMBOL;
        code = static_cast<unsigned short>(row);
    } else if (const std::uint16_t mac = Unicode2MacRoman(static_cast<std::uint16_t>(plain)); mac >= 0x80 && mac <= 0xFF) {
        code = mac;
    } else if (qnf::is_two_byte_character(plain)) {
        kind = EQCHAR_TWOBYTE;
        code = static_cast<unsigned short>(plain);
    } else {
        return false;
    }
    // The letter's face and alphabet are its own: what is typed after it
    // takes the attributes the caret had before it, not the letter's look.
    ed_set_current_style();
    // Saved after ed_set_current_style, so that these are the caret's up-to-date attributes. All
    // five are restored below; a new caret attribute that DoMathLetter changes would need the same
    // treatment.
    const HFontInfo font = m_CurrentFont;
    const uint32_t flags = m_CurrentFlags;
    const EQSTYLE style = m_CurrentStyle;
    const HString fontName = m_CurrentFontName;
    const short fontFace = m_CurrentFontFace;
    const bool ok = TypeInRun(*this, [&](CAction_Char& a) { return a.DoMathLetter(kind, code, look); });
    if (ok) {
        m_CurrentFont = font;
        m_CurrentFlags = flags;
        m_CurrentStyle = style;
        m_CurrentFontName = fontName;
        m_CurrentFontFace = fontFace;
        // With the stale bit cleared the restored values count as current, and are not worked out
        // again from the letter just typed. The other editor flags are kept.
        m_EdFlags &= uint8_t(~ED_FLAG_STYLE_STALE);
        CEqLayout::eq_set_all_flag(m_Root, EQF_DRAWN, 0);
        m_LastTabMove = 0;
    }
    return ok;
}

// Types what it can and goes on after a refused character, so true means that at least one
// character went in, not all of them. `refusal` may hold a message in either case.
bool CEqEdit::ETypeText(const std::string& utf8, std::string& refusal) {
    bool typed = false;
    std::string codes, greek;
    int refused = 0;
    // decodeUtf8 moves `pos` past the character it read. Since each character goes through
    // ETypeUnicode, a pasted-in word merges into one undo step just like typed keys.
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t u = qn::decodeUtf8(utf8, pos);
        if (ETypeUnicode(u)) {
            typed = true;
            // A sans-serif Greek letter (𝝰) is typed as the bold Greek
            // letter: an equation holds Greek letters in their own styles.
            qn::MathLetter look;
            // Reached only after the letter was typed. The size test stops the list from growing
            // once it holds 64 characters or more, which keeps the message short.
            if (u > 0xFFFF && qn::math_alphanumeric(u, look) && look.alphabet >= 0 && look.plain >= 0x80 &&
                greek.size() < 64) {
                char name[16];
                qn::format_code_point(u, name);
                if (greek.find(name) == std::string::npos) greek += (greek.empty() ? "" : ", ") + std::string(name);
            }
        } else if (u > 0xFFFF && u <= 0x10FFFF) {
            // Said, never dropped in silence: the characters an equation
            // cannot hold (an emoji, a rare ideograph), each named once.
            char name[16];
            qn::format_code_point(u, name);
            // `refused` counts the names listed, not the occurrences, and stops at eight. The same
            // emoji entered twice gives a count of 1 and so the singular sentence below. Refused
            // characters up to U+FFFF, such as a line break, do not come here.
            if (codes.find(name) == std::string::npos && refused < 8) {
                codes += codes.empty() ? "" : ", ";
                codes += name;
                ++refused;
            }
        }
    }
    // Cleared even when everything was typed, so the caller never sees a message from an earlier
    // call.
    refusal.clear();
    if (refused == 1)
        refusal = "The character " + codes + " is not one an equation holds: it was not typed.";
    else if (refused > 1)
        refusal = "The characters " + codes + " are not ones an equation holds: they were not typed.";
    // Follows the refusal sentence on a new line when there is one, and otherwise stands alone.
    if (!greek.empty())
        refusal += (refusal.empty() ? "" : "\n") + ("The sans-serif Greek letters (" + greek +
                                                   ") were typed as the bold Greek letters: an equation has no "
                                                   "sans-serif Greek.");
    return typed;
}

bool CEqEdit::EReturn() {
    // Same scheme as TypeInRun: Returns pressed in a row extend one action and are undone
    // together.
    if (auto* run = MergeTarget<CAction_Return>(*this, ACTION_RETURN); run && !m_Blocking) return run->Do() != 0;
    const bool ok = RunRecorded<CAction_Return>(*this, DoIt);
    if (ok && m_ActionMgr) m_ActionMgr->SetTypingMerge(true);
    return ok;
}

bool CEqEdit::EDel() {
    // The caret stands after m_CurrentNode, and a null node means the start of the box. In a box
    // "abc" with the caret after "a", `next` is "b"; at the start it is "a".
    CEq* next = m_CurrentNode ? m_CurrentNode->m_Next : (m_CurrentBox ? m_CurrentBox->m_Child : nullptr);
    // CanMerge lets the running action itself refuse. At the end of a box `next` is null, which
    // IsPlain rejects, so the key gets an action of its own.
    if (auto* run = MergeTarget<CAction_Delete>(*this, ACTION_DELETE);
        run && run->CanMerge() && !m_Blocking && IsPlain(next))
        return run->Do() != 0;
    // CanMerge is read inside the lambda, because once RunRecorded returns the action may have
    // been deleted or handed to the manager.
    bool merge = false;
    const bool ok = RunRecorded<CAction_Delete>(*this, [&merge](CAction_Delete& a) {
        const unsigned char r = a.Do();
        merge = a.CanMerge();
        return r;
    });
    if (ok && m_ActionMgr) m_ActionMgr->SetTypingMerge(merge);
    return ok;
}

bool CEqEdit::EBackDelete() {
    // Backspace takes the node before the caret, which is m_CurrentNode itself. At the start of a
    // box it is null, so no merge is tried there.
    if (auto* run = MergeTarget<CAction_BackDelete>(*this, ACTION_BACKDELETE);
        run && run->CanMerge() && !m_Blocking && IsPlain(m_CurrentNode))
        return run->Do() != 0;
    bool merge = false;
    const bool ok = RunRecorded<CAction_BackDelete>(*this, [&merge](CAction_BackDelete& a) {
        const unsigned char r = a.Do();
        merge = a.CanMerge();
        return r;
    });
    if (ok && m_ActionMgr) m_ActionMgr->SetTypingMerge(merge);
    return ok;
}

// ---------------------------------------------------------------- editing

bool CEqEdit::EBlockDelete() { return RunRecorded<CAction_BlockDelete>(*this, DoIt, true); }
bool CEqEdit::EPaste() { return RunRecorded<CAction_Paste>(*this, DoIt, true); }
bool CEqEdit::ECut() { return RunRecorded<CAction_Cut>(*this, DoIt, true); }

bool CEqEdit::ETemplate(short palette, short item) {
    return RunRecorded<CAction_Template>(*this, [=](CAction_Template& a) { return a.Do(palette, item); });
}

bool CEqEdit::ESymbol(short palette, short item) {
    // Symbol palettes are numbered from 0 by some callers and from 18 in the
    // item table; both reach the table's row.
    const short row = palette < kTemplatePalettes ? short(palette + kTemplatePalettes) : palette;
    // With 18 template palettes, palette 2 becomes row 20, while palette 20 is passed on
    // unchanged.
    return RunRecorded<CAction_Symbol>(*this, [=](CAction_Symbol& a) { return a.Do(row, item); });
}

bool CEqEdit::EMacro(long index) {
    return RunRecorded<CAction_Macro>(*this, [=](CAction_Macro& a) { return a.Do(index); });
}

bool CEqEdit::EUser(long index) {
    return RunRecorded<CAction_User>(*this, [=](CAction_User& a) { return a.Do(index); });
}

// A nudge never merges: each successful press registers its own action and ends a typing run.
bool CEqEdit::ENudge_Left() { return RunRecorded<CAction_Nudge_Left>(*this, DoIt); }
bool CEqEdit::ENudge_Right() { return RunRecorded<CAction_Nudge_Right>(*this, DoIt); }
bool CEqEdit::ENudge_Up() { return RunRecorded<CAction_Nudge_Up>(*this, DoIt); }
bool CEqEdit::ENudge_Down() { return RunRecorded<CAction_Nudge_Down>(*this, DoIt); }
bool CEqEdit::ENudge_Set(long x, long y) {
    return RunRecorded<CAction_Nudge_Set>(*this, [=](CAction_Nudge_Set& a) { return a.Do(x, y); });
}

bool CEqEdit::EFont_Name(HString& name) {
    // Captured by reference so that Do gets the caller's own string; a captured copy would be
    // const inside the lambda.
    return RunRecorded<CAction_Font_Name>(*this, [&name](CAction_Font_Name& a) { return a.Do(name); });
}
bool CEqEdit::EFont_Face(short face, short set, bool plainFirst) {
    return RunRecorded<CAction_Font_Face>(*this, [=](CAction_Font_Face& a) { return a.Do(face, set, plainFirst); });
}
bool CEqEdit::EFont_Size(float size, bool add) {
    return RunRecorded<CAction_Font_Size>(*this, [=](CAction_Font_Size& a) { return a.Do(size, add); });
}

bool CEqEdit::EFence_Alignment(EQALIGN_FENCE align) {
    return RunRecorded<CAction_Fence_Alignment>(*this, [=](CAction_Fence_Alignment& a) { return a.Do(align); });
}
// The fence is named by the caller, and the lambda holds only the pointer, so the node must still
// be in the tree when this is called.
bool CEqEdit::EFence_Height(CEq* fence, short height) {
    return RunRecorded<CAction_Fence_Height>(*this, [=](CAction_Fence_Height& a) { return a.Do(fence, height); });
}
bool CEqEdit::ERoot_Alignment(EQALIGN_TEMPLATE align) {
    return RunRecorded<CAction_Root_Alignment>(*this, [=](CAction_Root_Alignment& a) { return a.Do(align); });
}
bool CEqEdit::EScriptBox_Alignment(CEq* box, char code, short offset) {
    return RunRecorded<CAction_ScriptBox_Alignment>(
        *this, [=](CAction_ScriptBox_Alignment& a) { return a.Do(box, code, offset); });
}
bool CEqEdit::ELargeOP_Alignment(EQALIGN_LARGEOP align) {
    return RunRecorded<CAction_LargeOp_Alignment>(*this, [=](CAction_LargeOp_Alignment& a) { return a.Do(align); });
}

bool CEqEdit::ELimit_Position() { return RunRecorded<CAction_Change_Limit_Position>(*this, DoIt); }
bool CEqEdit::EChange_Variable_Integral() { return RunRecorded<CAction_Change_Variable_Integral>(*this, DoIt); }
bool CEqEdit::EChange_Frame_Type(BOX_STYLE style) {
    return RunRecorded<CAction_Change_Frame_Type>(*this, [=](CAction_Change_Frame_Type& a) { return a.Do(style); });
}
bool CEqEdit::EChange_Fence_Type(EQVARIABLE left, EQVARIABLE right) {
    return RunRecorded<CAction_Change_Fence_Type>(*this,
                                                  [=](CAction_Change_Fence_Type& a) { return a.Do(left, right); });
}
bool CEqEdit::EChange_Horizontal_Fence(EQVARIABLE over, EQVARIABLE under, bool labelSlot) {
    return RunRecorded<CAction_Change_Horizontal_Fence>(
        *this, [=](CAction_Change_Horizontal_Fence& a) { return a.Do(over, under, labelSlot); });
}
bool CEqEdit::EChange_LargeOpSymbol(CEq* op, unsigned int row) {
    return RunRecorded<CAction_Change_LargeOp>(*this, [=](CAction_Change_LargeOp& a) { return a.Do(op, row); });
}

bool CEqEdit::EAlignment(unsigned int mask, EQALIGN_H h, EQALIGN_V v) {
    return RunRecorded<CAction_Alignment>(*this, [=](CAction_Alignment& a) { return a.Do(mask, h, v); });
}

bool CEqEdit::EDefine_Size(HUnit* sizes) {
    // Only the pointer is captured, not the table. The caller's array has to stay valid while Do
    // runs, which is over before this returns. The same holds for the spacing, gap and style
    // tables below.
    return RunRecorded<CAction_Define_Size>(*this, [=](CAction_Define_Size& a) { return a.Do(sizes); });
}
bool CEqEdit::EDefine_Spacing(HUnit* spacing, char* gaps) {
    return RunRecorded<CAction_Define_Spacing>(*this, [=](CAction_Define_Spacing& a) { return a.Do(spacing, gaps); });
}
bool CEqEdit::EDefine_Style(STYLE_TABLE* styles) {
    return RunRecorded<CAction_Define_Style>(*this, [=](CAction_Define_Style& a) { return a.Do(styles); });
}
bool CEqEdit::EDefine_StyleSet(HUnit* sizes, HUnit* spacing, STYLE_TABLE* styles, char* gaps) {
    // Sizes, spacing, styles and gaps go into one action, so they make a single entry on the undo
    // list.
    return RunRecorded<CAction_Define_StyleSet>(
        *this, [=](CAction_Define_StyleSet& a) { return a.Do(sizes, spacing, styles, gaps); });
}

bool CEqEdit::EEq_Size(EQSIZE size) {
    return RunRecorded<CAction_Eq_Size>(*this, [=](CAction_Eq_Size& a) { return a.Do(size); });
}

bool CEqEdit::EEq_Style(EQSTYLE style) {
    // The three styles bound to a font of their own warn when it is missing;
    // the style is applied either way.
    const char* family = style == EQSTYLE_FRAKTUR        ? "ZIz Ovavozo"
                         : style == EQSTYLE_CALLIGRAPHIC ? "DUv Ovavur"
                         : style == EQSTYLE_BLACKBOARD   ? "VUd Oravur"
                                                         : nullptr;
    // The hook may be unset, and then no warning is given. It is tested before it is called.
    const auto& installed = qn_actions::hooks().fontInstalled;
    if (family && qn_editor::prefs().checkMissingFonts && installed && !installed(family)) {
        constexpr unsigned short kMsgMissingFont = 43; // list 201
        const std::string text = qn::fillStringListFormat(qn::stringListText(201, kMsgMissingFont), {family});
        // A Pascal string: the length byte comes first and the text follows without a terminator.
        // A 40-byte text puts 40 in pascal[0]; one of 300 bytes is cut to 255, which with the
        // length byte just fills the buffer.
        unsigned char pascal[256];
        const size_t n = std::min<size_t>(text.size(), 255);
        pascal[0] = static_cast<unsigned char>(n);
        std::copy_n(text.begin(), n, pascal + 1);
        CautionAlertToUser(pascal, 129);
    }
    return RunRecorded<CAction_Eq_Style>(*this, [=](CAction_Eq_Style& a) { return a.Do(style); });
}

bool CEqEdit::EEq_Color(unsigned int color) {
    return RunRecorded<CAction_Color>(*this, [=](CAction_Color& a) { return a.Do(color); });
}
bool CEqEdit::EEq_BackColor(unsigned int color, CEq* node) {
    return RunRecorded<CAction_BackColor>(*this, [=](CAction_BackColor& a) { return a.Do(color, node); });
}
bool CEqEdit::EDefault_Style() { return RunRecorded<CAction_Default_Style>(*this, DoIt); }

bool CEqEdit::EMatrix_Del(EQMATRIX_ROW_COL rowCol) {
    return RunRecorded<CAction_Matrix_Del>(*this, [=](CAction_Matrix_Del& a) { return a.Do(rowCol); });
}
bool CEqEdit::EMatrix_Add(EQMATRIX_ROW_COL rowCol, unsigned char side) {
    return RunRecorded<CAction_Matrix_Add>(*this, [=](CAction_Matrix_Add& a) { return a.Do(rowCol, side); });
}
bool CEqEdit::EMatrix_Change(CEq* oldMatrix, CEq* newMatrix) {
    // Checked before an action is built, so a null matrix leaves the history and the typing run
    // alone.
    if (!oldMatrix || !newMatrix) return false;
    return RunRecorded<CAction_Matrix_Change>(*this,
                                              [=](CAction_Matrix_Change& a) { return a.Do(oldMatrix, newMatrix); });
}

bool CEqEdit::EBoxHeight(char mode) {
    return RunRecorded<CAction_BoxHeight>(*this, [=](CAction_BoxHeight& a) { return a.Do(mode); });
}
bool CEqEdit::EBoxUnderline(CEq* box, BOX_UNDERLINE mode) {
    return RunRecorded<CAction_BoxUnderline>(*this, [=](CAction_BoxUnderline& a) { return a.Do(box, mode); });
}
bool CEqEdit::ELineSpacing(Measurement* above, Measurement* below) {
    // Both measurements are passed on as pointers and must outlive the call to Do.
    return RunRecorded<CAction_LineSpacing>(*this, [=](CAction_LineSpacing& a) { return a.Do(above, below); });
}
