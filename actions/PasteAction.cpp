/*
 * Pastes the clipboard into the equation, or, when TeX conversion is on and something is selected,
 * turns the selected text into an equation. Do takes a copy of the clipboard, has it read into
 * equation text and hands that to LoadAndLink; ConvertTeX rebuilds TeX source from the selected
 * nodes and ends in the same LoadAndLink. Failures return 0, and a successful paste reports
 * afterwards what had to be changed.
 */
#include "actions/PasteAction.h"

#include <algorithm>

#include "actions/PasteInternal.h"
#include "actions/PasteSource.h"
#include "foundation/Alerts.h"
#include "foundation/StringLists.h"
#include "model/CEqn.h"

unsigned char g_Paste_as_Text = 0;
unsigned char g_PastedFromDragAndDrop = 0;

namespace {

// Position among siblings, from 0, or -1 for null, so a null block node sorts before the first
// node. Two results can be compared only for nodes of the same parent.
long NodeIndex(CEq* n) {
    if (!n) return -1;
    long i = 0;
    for (; n->m_Prev; n = n->m_Prev) ++i;
    return i;
}

void AppendNode(std::string& out, CEq* n) {
    if (n->m_Type == EQ_SPACE) {
        out += ' ';
    } else if (n->m_Type == EQ_CHAR) {
        // A symbol's m_Code is a row of the symbol table, not a character. Plus, minus and equals
        // are written as themselves, other symbols by name, and a row outside the table adds
        // nothing.
        if (n->m_SubType == EQCHAR_SYMBOL) {
            const uint32_t row = n->m_Code;
            if (row < EQ_SYMBOL_COUNT) {
                const EQSYMBOL& sym = CEqn::m_EqSymbolTbl[row];
                if (sym.glyph == '+' || sym.glyph == '-' || sym.glyph == '=')
                    out += char(sym.glyph);
                else if (sym.name)
                    out += sym.name;
            }
        } else {
            // Only the low byte is kept: code 0x141 would come out as 0x41, the letter A.
            out += char(n->m_Code & 0xFF);
        }
    }
}

} // namespace

std::string SelectionAsTeXText(CEqEdit& e) {
    // The selected nodes, box by box.
    std::vector<std::pair<CEq*, CEq*>> runs; // first and last node of each box's part
    CEq* sb = e.m_BlockStartBox;
    CEq* eb = e.m_BlockEndBox;
    if (!sb || !eb) return {};
    auto lastOf = [](CEq* box) {
        CEq* n = box->m_Child;
        while (n && n->m_Next) n = n->m_Next;
        return n;
    };
    if (sb == eb && sb->m_Type == EQ_MULTIBOX) {
        for (CEq* line = sb->m_Child; line; line = line->m_Next) runs.emplace_back(line->m_Child, lastOf(line));
    } else if (sb == eb) {
        CEq* a = e.m_BlockStartNode;
        CEq* b = e.m_BlockEndNode;
        if (a && b) {
            if (NodeIndex(a) > NodeIndex(b)) std::swap(a, b);
            // A block node is the one the edge stands after, so the run starts one node later:
            // with edges at nodes 1 and 4, nodes 2 to 4 are taken.
            runs.emplace_back(a->m_Next, b);
        } else {
            runs.emplace_back(sb->m_Child, lastOf(sb));
        }
    } else {
        CEq* na = e.m_BlockStartNode;
        CEq* nb = e.m_BlockEndNode;
        // A selection made backwards has its end box first; boxes and nodes are swapped together
        // so that each edge keeps its own box.
        if (NodeIndex(sb) > NodeIndex(eb)) {
            std::swap(sb, eb);
            std::swap(na, nb);
        }
        runs.emplace_back(na ? na->m_Next : sb->m_Child, lastOf(sb));
        for (CEq* line = sb->m_Next; line && line != eb; line = line->m_Next)
            runs.emplace_back(line->m_Child, lastOf(line));
        // A null end node means the edge stands before the first node of the last line, which then
        // contributes nothing.
        if (nb) runs.emplace_back(eb->m_Child, nb);
    }
    std::string out;
    bool started = false;
    for (auto [first, last] : runs) {
        for (CEq* n = first; n; n = n == last ? nullptr : n->m_Next) {
            if (!started) {
                if (n->m_Type != EQ_CHAR) continue;
                started = true;
                // Symbols are excluded from the dollar test because their code is a table row: row
                // 36 would otherwise pass for a dollar sign, whose character code is 36.
                if (!(n->m_SubType != EQCHAR_SYMBOL && (n->m_Code & 0xFF) == '$')) out += '$';
            }
            AppendNode(out, n);
        }
        if (!started) break; // the first character is looked for in the first box only
    }
    if (!started) return {};
    // Closes an opening dollar that has no partner: x+1 has become $x+1 and ends as $x+1$, while a
    // selected $x$ already has two and stays as it is.
    if (std::count(out.begin(), out.end(), '$') == 1) out += '$';
    return out;
}

int16_t CAction_Paste::ConvertTextClipToQNFM(std::string* text) {
    if (!text) return -109;
    std::string qnf;
    const int16_t rc = qn_actions::ConvertTextToQNF(Ed(), *text, qnf);
    // The caller's text is replaced only on success; on an error it still holds what was passed
    // in.
    if (rc == 0) *text = std::move(qnf);
    return rc;
}

unsigned char CAction_Paste::ConvertTeX() {
    CEqEdit& e = Ed();
    const std::string tex = SelectionAsTeXText(e);
    if (tex.empty()) {
        SysBeep(1);
        return 0;
    }
    std::string qnf;
    switch (qn_actions::ImportLatexWithTeXRoute(e, tex, qnf)) {
    case qn_actions::LatexStep::Converted: return LoadAndLink(qnf, false, false);
    case qn_actions::LatexStep::ImportFailed: qn_actions::SayImportError(qn_actions::kMsgConvertTeXFailed); return 0;
    case qn_actions::LatexStep::TeXFailed:
        NoteAlertToUser(qn_actions::kImportMessages, qn_actions::kMsgTeXParseFailed);
        return 0;
    case qn_actions::LatexStep::NoMemory: return 0;
    }
    return 0;
}

unsigned char CAction_Paste::Do() {
    CEqEdit& e = Ed();
    // A template's part that a quick click selected is not replaced: the
    // paste goes where the click pointed, as a typed key does.
    e.ed_end_unit_selection();
    if (g_convert_TeX && e.m_Blocking) return ConvertTeX();
    // The clipboard as it was when Paste was chosen: an alert shown on the
    // way may put its own text there.
    qn::InMemoryClipboard clip;
    qn_actions::TakeClipboardForPaste(qn::clipboard(), clip);
    qn_actions::PasteSource source =
        qn_actions::ReadClipboardForPaste(e, clip, g_Paste_as_Text != 0, g_PastedFromDragAndDrop != 0);
    if (source.end != qn_actions::PasteEnd::Load) return 0;
    std::string& text = source.qnf;
    // Null bytes inside the text become spaces and a single final one is dropped, so a, null, b,
    // null ends as "a b". The size test also keeps end() - 1 from being formed on an empty string.
    if (text.size() > 1) std::replace(text.begin(), text.end() - 1, '\0', ' ');
    if (!text.empty() && text.back() == '\0') text.pop_back();
    // What the reading changed, and what the load could not take as it
    // stood, is said once, after the equation landed.
    const unsigned char done = LoadAndLink(text, source.ownData, false, source.ownData ? nullptr : &source.notes);
    // Notes are reported only if the load succeeded, and they include what LoadAndLink added for
    // data that was not the program's own.
    if (done && !source.notes.empty()) {
        const std::string message = qn::stringListText(qn_actions::kImportMessages, qn_actions::kMsgPastedWithChanges) +
                                    "\n" + source.notes;
        // The notes are passed as an argument, not as the format, so a percent sign in them is
        // shown as it stands.
        say_notify("%s", message.c_str());
    }
    return done;
}
