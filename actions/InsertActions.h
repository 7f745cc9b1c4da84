#pragma once
// Insertions at the caret, replacing a selection: a palette item (template,
// symbol, user-toolbar item) and a stored macro.
#include "actions/AutoStyleRecord.h"
#include "actions/DeleteActions.h"

// A palette item's handler changed the tree and reported what it did; the
// action keeps that report to take the insertion out and put it back.
class CAction_PaletteInsert : public CEditAction {
public:
    using CEditAction::CEditAction;
    ~CAction_PaletteInsert() override;
    std::size_t HeldBytes() const override;
    unsigned char UnDo() override;
    unsigned char ReDo() override;

protected:
    // Runs item `item` of palette `palette`; false when refused or the
    // handler did nothing.
    unsigned char RunItem(short palette, short item);

private:
    void CaretAfterCharacter();
    int32_t m_Mode = 0;
    CEq* m_Box = nullptr;
    CEq* m_Node = nullptr;     // before the inserted run, or the character
    CEq* m_Inserted = nullptr; // the inserted node, or the accent
    CEq* m_Last = nullptr;     // the last node of the inserted run
    CEq* m_SavedAccents[6] = {};
    CAction* m_Replaced = nullptr;
    CAction_BlockDelete* m_Removal = nullptr;
    // The letters beside the insertion whose style it changed.
    AutoStyleRecord m_Styles;
};

class CAction_Template : public CAction_PaletteInsert {
public:
    explicit CAction_Template(CEqEdit* edit) : CAction_PaletteInsert(edit, ACTION_TEMPLATE, 1) {}
    unsigned char Do() override { return 1; }
    virtual unsigned char Do(short palette, short item) { return RunItem(palette, item); }
};

class CAction_Symbol : public CAction_PaletteInsert {
public:
    explicit CAction_Symbol(CEqEdit* edit) : CAction_PaletteInsert(edit, ACTION_SYMBOL, 1) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(short palette, short item) { return RunItem(palette, item); }
};

class CAction_User : public CAction_PaletteInsert {
public:
    explicit CAction_User(CEqEdit* edit) : CAction_PaletteInsert(edit, ACTION_USER, 1) {}
    unsigned char Do() override { return 1; }
    virtual unsigned char Do(long index);
};

// Content loaded from QNF text and linked at the caret (macros, pastes).
class CAction_LinkedContent : public CEditAction {
public:
    using CEditAction::CEditAction;
    ~CAction_LinkedContent() override;
    std::size_t HeldBytes() const override;
    unsigned char UnDo() override;
    unsigned char ReDo() override;

protected:
    // Loads the text at the receiving box's size, removes the selection and
    // links the tree at the caret.  `ownData`: automatic styles are kept.
    // What the load could not read as it stood is said once the content is
    // in, or, with `loadNotes`, added to those lines for the caller to say.
    unsigned char LoadAndLink(const std::string& qnf, bool ownData, bool fromClips, std::string* loadNotes = nullptr);

private:
    CAction_BlockDelete* m_Replaced = nullptr;
    CAction_BlockDelete* m_Removal = nullptr;
    ed_block_t m_Range;
    CEq* m_Before = nullptr; // the node before the caret where the content went in
    // The letters whose style the linking changed.
    AutoStyleRecord m_Styles;
};

class CAction_Macro : public CAction_LinkedContent {
public:
    explicit CAction_Macro(CEqEdit* edit) : CAction_LinkedContent(edit, ACTION_MACRO, 1) {}
    unsigned char Do() override { return 1; }
    virtual unsigned char Do(long index);
};
