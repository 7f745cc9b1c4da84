// Equation pictures and macros: a selection becomes a macro, its QNF text
// and a picture that carries the same text in a comment, so that the picture
// alone restores the equation.
#include <memory>
#include <string>

#include "editor/CEqEdit.h"
#include "editor/EditorHotKeys.h"
#include "editor/EditorMacros.h"
#include "editor/EditorServices.h"
#include "foundation/Alerts.h"
#include "foundation/CompressedBlock.h"
#include "foundation/Memory.h"
#include "foundation/SixBitText.h"
#include "layout/CEqLayout.h"
#include "model/NodeFactory.h"

namespace qn_editor {

// Packs the text with zip, turns the result into 6-bit text and puts the fixed marks around it.
// The handle from zip belongs to this function and is freed on both ways out after it exists. A
// failed zip gives the same empty result as a text that is too long.
std::optional<std::string> macro_comment(const std::string& qnf) {
    std::string data(qnf);
    Handle z = zip(data.data(), unsigned(data.size()));
    if (!z) return std::nullopt;
    long n = GetHandleSize(z);
    long chars = sixBitLength(n);
    // Only the 6-bit text is measured. The marks add 16 characters before it and 10 after, so the
    // longest comment is 32741 + 26 = 32767 characters.
    if (chars > kMacroCommentLimit) {
        DisposeHandle(z);
        return std::nullopt;
    }
    std::string six(size_t(chars), '\0');
    make6BitData(reinterpret_cast<unsigned char*>(*z), reinterpret_cast<unsigned char*>(six.data()), int(n));
    DisposeHandle(z);
    return std::string("QNCL35##########") + six + "##########";
}

std::string baseline_comment(CEq* node) {
    std::string c = {char(0xB7), char(0x78), char(0x70), char(0x72), 0, 0};
    // The distance from the baseline to the bottom of the frame, in eighths, stored high byte
    // first. A bottom of 800 and a baseline of 480 give 320 / 8 = 40, stored as 0 and 40. Without
    // a node it is 0.
    int32_t v = node ? (node->m_Frame.bottom - node->m_Baseline) / 8 : 0;
    c.push_back(char((v >> 8) & 0xFF));
    c.push_back(char(v & 0xFF));
    c.append(6, '\0');
    return c;
}

} // namespace qn_editor

std::optional<std::string> CEqEdit::ed_eqn_to_pict(CEq* node, const std::string* qnf) {
    if (!node || !qn_editor::host().nodePicture) return std::nullopt;
    // The guides seen on screen never reach a picture.
    uint8_t CEqn::*const switches[] = {
        &CEqn::m_ShowControl,         &CEqn::m_ShowEmptyBox,     &CEqn::m_ShowMasterBaseline,   &CEqn::m_ShowBaseline,
        &CEqn::m_ShowBounds,          &CEqn::m_ShowFrames,       &CEqn::m_ShowMasterCenterLine, &CEqn::m_ShowCenterLine,
        &CEqn::m_ShowBoldLargeSymbol, &CEqn::m_ShowMaxWidthLine, &CEqn::m_ShowNudgedParts,      &CEqn::m_ShowNestLevel};
    // The size has to match the list of switches, and both loops count to the same 12.
    uint8_t saved[12];
    for (int i = 0; i < 12; ++i) {
        saved[i] = this->*switches[i];
        this->*switches[i] = 0;
    }
    std::optional<std::string> comment;
    // A text too large for a comment leaves this empty, and the picture is then made without one.
    // ed_make_macro tests the size beforehand so that its pictures do carry it.
    if (qnf) comment = qn_editor::macro_comment(*qnf);
    auto pict = qn_editor::host().nodePicture(*this, node, comment ? &*comment : nullptr);
    // Nothing between the two loops returns, so the user's display switches come back even when no
    // picture was made.
    for (int i = 0; i < 12; ++i) this->*switches[i] = saved[i];
    return pict;
}

// Both results are emptied first and filled only at the very end, so after a false return they are
// empty.
bool CEqEdit::ed_make_macro(std::string& qnf, std::string& pict, short rate) {
    qnf.clear();
    pict.clear();
    if (!m_Blocking) return false;
    ed_set_current_index();
    HString text;
    if (!ed_block_to_export(text)) return false;
    std::string t(text.c_str(), size_t(text.length()));
    // A macro whose QNF comment would not fit in one picture comment is
    // refused with a message, so that its picture always restores it.
    if (!qn_editor::macro_comment(t)) {
        say_alert("%s", "This selection is too large to be saved as a macro.");
        return false;
    }
    // The picture is made from a separate tree loaded from the exported text, so laying it out at
    // another rate does not disturb the equation being edited.
    CEq* tree = eq_load(t.c_str(), 0);
    if (!tree) return false;
    short savedRate = m_ViewRate;
    // The rate has to hold for both the layout and the picture, and is put back before the result
    // is tested.
    m_ViewRate = rate;
    CEqLayout(*this).eq_calc_all_walk(tree);
    auto p = ed_eqn_to_pict(tree, &t);
    m_ViewRate = savedRate;
    eq_dispose_all(tree);
    if (!p) return false;
    qnf = t;
    pict = *p;
    return true;
}

// Nothing is added to the list unless both the macro and a window title for its name are at hand.
bool CEqEdit::do_add_macro(short rate) {
    std::string qnf, pict;
    if (!ed_make_macro(qnf, pict, rate)) return false;
    auto& h = qn_editor::host();
    std::optional<std::string> title = h.frontWindowTitle ? h.frontWindowTitle() : std::nullopt;
    if (!title) return false;
    auto& list = qn_editor::macroHotKeys();
    std::string name = qn_editor::macro_name(*title, [&](const std::string& n) {
        for (unsigned i = 0; i < list.Count(); ++i)
            if (list.At(i).name == n) return true;
        return false;
    });
    qn_editor::Macro m;
    m.qnf = qnf;
    m.picture = pict;
    m.name = name;
    list.Append(std::move(m));
    return true;
}

namespace qn_editor {

std::string macro_name(const std::string& title, const std::function<bool(const std::string&)>& taken) {
    for (int counter = 1;; ++counter) {
        std::string suffix = "-" + std::to_string(counter);
        // The name fits a length-prefixed string: the title is cut to make room.
        size_t room = suffix.size() < 255 ? 255 - suffix.size() : 0;
        // With a title of 300 bytes, "-1" leaves 253 of them and "-10" leaves 252, so the number
        // is not what gets cut.
        std::string name(title, 0, std::min(title.size(), room));
        name.append(suffix);
        if (!taken(name)) return name;
    }
}

} // namespace qn_editor
