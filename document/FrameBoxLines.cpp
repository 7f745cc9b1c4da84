// The lines under the lines of a multi-line box: a line as wide as the line
// above it, or one across the whole box; each command sets or toggles it for
// the line before the caret's line or for the caret's line itself.
#include "document/CEqFrameWnd.h"

#include "document/CEqView.h"
#include "document/CommandNumbers.h"
#include "editor/CEqEdit.h"
#include "foundation/StringLists.h"

#include <algorithm>
#include <cstring>

namespace {

// Line kinds of CEqEdit::EBoxUnderline.
constexpr BOX_UNDERLINE kNoLine = 0;
constexpr BOX_UNDERLINE kShortLine = 4; // as wide as the line above it
constexpr BOX_UNDERLINE kFullLine = 8;  // across the whole multi-line box
// A multi-line box with this horizontal alignment gets short lines by default.
constexpr EQALIGN_H kShortLineAlignment = EQALIGN_RIGHT;
// Menu texts of the two toggles (string list 221): add, remove.
constexpr unsigned short kMenuTexts = 221;
constexpr unsigned short kAddPreviousLineText = 15;
constexpr unsigned short kRemovePreviousLineText = 16;
constexpr unsigned short kAddLineText = 17;
constexpr unsigned short kRemoveLineText = 18;

bool IsPreviousLineCommand(CommandT c) {
    return c == cmd_PreviousLineUnder || c == cmd_PreviousLineShort || c == cmd_PreviousLineFull;
}

bool IsBoxLineCommand(CommandT c) {
    return IsPreviousLineCommand(c) || c == cmd_LineUnder || c == cmd_LineShort || c == cmd_LineFull;
}

bool HasLine(const CEq* box) { return box && (box->m_Flags & (EQF_UNDERLINE_LINE | EQF_UNDERLINE_FULL)); }

bool InMultiLineBox(const CEq* box) {
    return box && box->m_Type == EQ_BOX && box->m_Parent && box->m_Parent->m_Type == EQ_MULTIBOX;
}

// The line the command acts on: the caret's line, or the one before it.
CEq* TargetLine(CEqEdit& e, CommandT command) {
    CEq* box = e.m_CurrentBox;
    if (!InMultiLineBox(box)) return nullptr;
    if (!IsPreviousLineCommand(command)) return box;
    CEq* previous = box->m_Prev;
    return previous && previous->m_Type == EQ_BOX ? previous : nullptr;
}

void SetMenuText(unsigned char* name, unsigned short index) {
    if (!name) return;
    const std::string text = qn::stringListText(kMenuTexts, index);
    if (text.empty()) return;
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    name[0] = static_cast<unsigned char>(n);
    std::memcpy(name + 1, text.data(), n);
}

} // namespace

bool CEqFrameWnd::ObeyBoxLineCommand(CommandT command, bool& result) {
    if (!IsBoxLineCommand(command)) return false;
    CEqEdit* e = GetEditor();
    CEq* target = TargetLine(*e, command);
    if (!target) {
        Finish();
        result = true;
        return true;
    }
    BOX_UNDERLINE kind = kNoLine;
    switch (command) {
    case cmd_PreviousLineShort:
    case cmd_LineShort: kind = kShortLine; break;
    case cmd_PreviousLineFull:
    case cmd_LineFull: kind = kFullLine; break;
    default:
        // The toggles: off when there is a line, otherwise the box's usual kind.
        if (!HasLine(target))
            kind = target->m_Parent->m_AlignH == kShortLineAlignment ? kShortLine : kFullLine;
        break;
    }
    e->EBoxUnderline(target, kind);
    mView->Drawing().setDirectDrawing(true);
    Refresh();
    result = true;
    return true;
}

bool CEqFrameWnd::FindBoxLineStatus(CommandT command, bool& enabled, bool& usesMark, std::uint16_t& mark,
                                    unsigned char* name) {
    if (!IsBoxLineCommand(command)) return false;
    CEqEdit* e = GetEditor();
    CEq* box = e->m_CurrentBox;
    CEq* target = TargetLine(*e, command);
    switch (command) {
    case cmd_PreviousLineUnder:
        enabled = target != nullptr;
        SetMenuText(name, HasLine(target) ? kRemovePreviousLineText : kAddPreviousLineText);
        break;
    case cmd_LineUnder:
        // The last line has nothing below it to draw the line over.
        enabled = target && box->m_Next && box->m_Next->m_Type == EQ_BOX;
        SetMenuText(name, HasLine(target) ? kRemoveLineText : kAddLineText);
        break;
    default: {
        const bool shortKind = command == cmd_PreviousLineShort || command == cmd_LineShort;
        enabled = HasLine(target);
        usesMark = true;
        mark = target && (target->m_Flags & (shortKind ? EQF_UNDERLINE_LINE : EQF_UNDERLINE_FULL)) ? kCheckMark
                                                                                                   : kNoMark;
        break;
    }
    }
    return true;
}
