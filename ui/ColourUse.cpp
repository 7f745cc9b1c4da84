/*
 * Answers whether a colour of an equation's table is used, by turning its index into an identifier
 * and searching the node tree for it. rowUses walks siblings in a loop while uses recurses into
 * children, so only nesting adds to the depth. The selection query reduces a selection to pieces
 * of rows and runs the same walk over them. The hooks installed at the end route the model's
 * questions here.
 */
#include "ui/ColourUse.h"

#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/ColorTable.h"
#include "model/ModelHooks.h"

namespace {

// The nesting the walk follows at most (deeper trees are not written either).
constexpr int kMaxDepth = 512;

bool uses(std::uint32_t uid, const CEq* n, int depth);

// Every node of the row that starts at `first`, up to and with `last` (null:
// to the row's end).
bool rowUses(std::uint32_t uid, const CEq* first, const CEq* last, int depth) {
    // The test against last comes after the node's own check, so last is included; a null last
    // runs to the chain's end.
    for (const CEq* n = first; n; n = n->m_Next) {
        if (uses(uid, n, depth)) return true;
        if (n == last) break;
    }
    return false;
}

bool accentsUse(std::uint32_t uid, const CEq* ch, int depth) {
    // Bounds the accent chain by count, since the depth passed on is the same for each accent.
    int guard = 0;
    for (const CEq* acc = ch->GetAccentInfo().m_First; acc && guard < kMaxDepth; acc = acc->m_NextAccent, ++guard)
        if (uses(uid, acc, depth + 1)) return true;
    return false;
}

bool uses(std::uint32_t uid, const CEq* n, int depth) {
    // Beyond the depth limit a subtree counts as not using the colour.
    if (!n || depth > kMaxDepth) return false;
    // A box counts by its background alone and a multi-line box by neither colour, but the
    // children of both are still searched below.
    if (n->m_Type == EQ_BOX) {
        if (n->m_BkColor == uid) return true;
    } else if (n->m_Type != EQ_MULTIBOX) {
        if (n->m_Color == uid) return true;
        if (n->m_Type == EQ_CHAR && accentsUse(uid, n, depth)) return true;
        // The frame's background sits on the second child of the framed template, hence both null
        // tests first.
        if (n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_BOX && n->m_Child && n->m_Child->m_Next &&
            n->m_Child->m_Next->m_BkColor == uid)
            return true;
        if (n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_MATRIX && n->HasMatrixInfo()) {
            const MATRIX_INFO* m = const_cast<CEq*>(n)->GetMatrixInfo();
            for (int i = 0; m && i < EQ_MATRIX_MAX; ++i)
                for (const MATRIX_LINE* l : {&m->m_RowLine[i], &m->m_ColLine[i]})
                    if (l->m_Line && l->m_Line->m_Color == uid) return true;
        }
    }
    return rowUses(uid, n->m_Child, nullptr, depth + 1);
}

bool uidAt(const CEqn& eqn, unsigned index, std::uint32_t& uid) {
    if (!eqn.m_ColorTable || index >= eqn.m_ColorTable->getUsedCount()) return false;
    // The identifier comes back signed, and a negative one means there is none for this index.
    const int u = eqn.m_ColorTable->getUIDFromIndex(index);
    if (u < 0) return false;
    uid = std::uint32_t(u);
    return true;
}

} // namespace

bool NodeUsesColour(std::uint32_t uid, const CEq* node) { return uses(uid, node, 0); }

bool IsColourUsedInDocument(const CEqn& eqn, unsigned index) {
    std::uint32_t uid = 0;
    if (!uidAt(eqn, index, uid)) return false;
    return eqn.m_EqBkColor == uid || rowUses(uid, eqn.m_Root, nullptr, 0);
}

bool IsColourUsedInSelection(const CEqn& eqn, const EQSELECTION& sel, unsigned index) {
    std::uint32_t uid = 0;
    if (!uidAt(eqn, index, uid) || !sel.block || !sel.startBox || !sel.endBox) return false;
    CEq* sb = sel.startBox;
    if (sb == sel.endBox && !sb->m_Child) return false;
    // The background of the box the selection starts in goes with it.
    if (sb->m_Type == EQ_BOX && sb->m_BkColor == uid) return true;
    if (sb->m_Type == EQ_MULTIBOX) return uses(uid, sb, 0);
    if (sb == sel.endBox) {
        CEq* a = sel.startPos;
        CEq* b = sel.endPos;
        // Two null positions take the whole row; with one null, the range runs from the row's
        // first node up to and including the other.
        if (!a && !b) return rowUses(uid, sb->m_Child, nullptr, 1);
        if (!a) return rowUses(uid, sb->m_Child, b, 1);
        if (!b) return rowUses(uid, sb->m_Child, a, 1);
        if (sel.startIndex == sel.endIndex) return false;
        // A position lies behind its node, so the lower one is left out and the higher one
        // included: indexes 2 and 5 cover the nodes after the one at 2, through the one at 5. The
        // selection may have been dragged backwards, hence the ordering.
        CEq* lo = sel.startIndex < sel.endIndex ? a : b;
        CEq* hi = lo == a ? b : a;
        return rowUses(uid, lo->m_Next, hi, 1);
    }
    // Several lines: the rest of the first, the lines between, the start of the last.
    const bool startFirst = sel.startLine <= sel.endLine;
    CEq* F = startFirst ? sel.startBox : sel.endBox;
    CEq* L = startFirst ? sel.endBox : sel.startBox;
    CEq* fPos = startFirst ? sel.startPos : sel.endPos;
    CEq* lPos = startFirst ? sel.endPos : sel.startPos;
    if (F->m_Type == EQ_BOX && F->m_BkColor == uid) return true;
    if (rowUses(uid, fPos ? fPos->m_Next : F->m_Child, nullptr, 1)) return true;
    // The lines between follow F as siblings; the chain ends at L or at its end.
    for (CEq* l = F->m_Next; l && l != L; l = l->m_Next)
        if (uses(uid, l, 0)) return true;
    // A null position in the last line lies before its first node, so nothing of that line is
    // covered.
    return lPos && rowUses(uid, L->m_Child, lPos, 1);
}

void InstallColourUseHooks() {
    auto& h = qn_model::hooks();
    // Without a selection the question is about the whole equation.
    h.colorUsedInSelection = [](const CEqn& e, const EQSELECTION* sel, unsigned i) {
        return sel ? IsColourUsedInSelection(e, *sel, i) : IsColourUsedInDocument(e, i);
    };
    h.colorUsedInDocument = [](const CEqn& e, const EQSELECTION*, unsigned i) { return IsColourUsedInDocument(e, i); };
}
