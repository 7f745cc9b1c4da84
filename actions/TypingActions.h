#pragma once
// Typing: one character (merged into runs), a new line (merged into runs of
// Returns), and Tab and Shift-Tab, which only move the caret.
#include <vector>

#include "actions/AutoStyleRecord.h"
#include "actions/DeleteActions.h"
#include "foundation/MathAlphanumerics.h"

class CAction_Char : public CEditAction {
public:
    explicit CAction_Char(CEqEdit* edit) : CEditAction(edit, ACTION_CHAR, 1) {}
    ~CAction_Char() override;
    std::size_t HeldBytes() const override;
    unsigned char Do() override { return 0; }
    // Types one character; a later call on a done action adds to its run.
    // With a lead byte waiting, the character is the trail byte of a
    // two-byte character.
    virtual unsigned char Do(unsigned char c);
    // Types a symbol of the symbol table (a row), in the same run.
    unsigned char DoSymbol(unsigned short row);
    // Types a two-byte character given whole (its 16-bit value, which may
    // hold a zero byte), in the same run.
    unsigned char DoTwoByte(unsigned short code);
    // Types a mathematical alphanumeric character (𝔸, 𝕻, 𝐀): its letter,
    // made as `kind` and `code` (a Latin character, a symbol row or a
    // two-byte character), with the face and alphabet of `look`.
    unsigned char DoMathLetter(unsigned kind, unsigned short code, const qn::MathLetter& look);
    // The lead byte of a two-byte character whose trail byte comes with the
    // next Do, in whatever editor (0: none).  Typing clears it.
    static void SetPendingLeadByte(unsigned char lead);
    static unsigned char PendingLeadByte();
    unsigned char UnDo() override;
    unsigned char ReDo() override;
    // Typed characters are never nudged while their step can be undone; what
    // they replaced may hold nudged nodes.
    bool KeepsNudgedNodes() const override {
        return (!m_Replaced || m_Replaced->KeepsNudgedNodes()) && (!m_Removal || m_Removal->KeepsNudgedNodes());
    }

private:
    template <class Build>
    unsigned char Type(Build&& build);

    CEq* m_RunBox = nullptr;
    CEq* m_Before = nullptr;
    CEq* m_First = nullptr;
    CEq* m_Last = nullptr;
    CAction* m_Replaced = nullptr;
    CAction_BlockDelete* m_Removal = nullptr;
    // The letters beside the run whose style the typing changed.
    AutoStyleRecord m_Styles;
};

class CAction_Return : public CEditAction {
public:
    explicit CAction_Return(CEqEdit* edit) : CEditAction(edit, ACTION_RETURN, 1) {}
    ~CAction_Return() override;
    std::size_t HeldBytes() const override;
    // Breaks the line at the caret; a later call adds one more line.
    unsigned char Do() override;
    unsigned char UnDo() override;
    unsigned char ReDo() override;

private:
    int32_t m_Mode = 0; // 1 the line was wrapped in a new multi-line box, 2 it stood in one
    CEq* m_Line = nullptr;
    CEq* m_CaretNode = nullptr;
    CEq* m_FirstNew = nullptr;
    CEq* m_LastNew = nullptr;
    CEq* m_Multi = nullptr;
    CAction_BlockDelete* m_Replaced = nullptr;

    // The automatic style a node of the broken line had before the break
    // restyled it; undo gives each back.
    struct SavedStyle {
        CEq* node;
        EQSTYLE style;
        int32_t funcIdx;
    };
    std::vector<SavedStyle> m_SavedStyles;
    bool m_StylesSaved = false;
    void SaveStyles(CEq* box);
    void RestoreStyles();
};

class CAction_Tab : public CEditAction {
public:
    explicit CAction_Tab(CEqEdit* edit) : CEditAction(edit, ACTION_TAB, 0) {}
    unsigned char Do() override;
    unsigned char UnDo() override {
        m_State = ACTION_STATE_UNDONE;
        return 1;
    }
    unsigned char ReDo() override {
        m_State = ACTION_STATE_DONE;
        return 1;
    }
};

class CAction_BackTab : public CEditAction {
public:
    explicit CAction_BackTab(CEqEdit* edit) : CEditAction(edit, ACTION_BACKTAB, 0) {}
    unsigned char Do() override;
    unsigned char UnDo() override { return 1; }
    unsigned char ReDo() override { return 1; }
};
