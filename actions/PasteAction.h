#pragma once
// The paste: the clipboard's richest usable flavour as QNF text, loaded and
// linked at the caret in place of the selection.
#include "actions/InsertActions.h"

// One-shot modes: set by a caller just before CEqEdit::EPaste and cleared
// just after.
// (g_convert_TeX, the selected characters read as TeX, belongs to the
// editor, whose Shift-Return sets it.)
extern unsigned char g_Paste_as_Text;         // clipboard text goes in as plain characters
extern unsigned char g_PastedFromDragAndDrop; // a drop: no PDF alert, no final beep or alert

class CAction_Paste : public CAction_LinkedContent {
public:
    explicit CAction_Paste(CEqEdit* edit) : CAction_LinkedContent(edit, ACTION_PASTE, 1) {}
    unsigned char Do() override;
    // Plain text to complete QNF text in place; 0, or -109 for null text.
    virtual int16_t ConvertTextClipToQNFM(std::string* text);

private:
    unsigned char ConvertTeX();
};

// The text that the selected nodes spell for the TeX reader (from the first
// character node, "$" added where needed); empty when the selection holds no
// character.
std::string SelectionAsTeXText(CEqEdit& e);
