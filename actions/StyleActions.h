#pragma once
// How the equation looks: attributes of the selected nodes (kept as a
// selection snapshot that undo and redo swap with the live nodes), the
// equation's setting tables (kept as copies swapped with the live tables),
// and a background colour.
#include <cstring>

#include "actions/EditAction.h"
#include "foundation/HCharInfo.h"

class CAction_Attribute : public CEditAction {
public:
    using CEditAction::CEditAction;
    ~CAction_Attribute() override;
    std::size_t HeldBytes() const override { return kRecordBytes + BlockCopyBytes(m_Copy); }
    unsigned char UnDo() override { return Exchange(ACTION_STATE_UNDONE); }
    unsigned char ReDo() override { return Exchange(ACTION_STATE_DONE); }

protected:
    // Records the selection (and the caret) and takes the snapshot; false
    // without a selection (after the alert when `alert`) or without a
    // snapshot.
    bool Prepare(bool alert, bool recordCaret);
    unsigned char Close(uint32_t state);
    // Notes the attributes of the selection's end boxes after the change.
    void NoteAfter();

private:
    // The attributes of a selection's end box.  A setter may restyle the
    // boxes at the ends of a selection across lines, which the snapshot does
    // not hold; they are put back from these.
    struct BoxAttributes {
        CEq* box = nullptr;
        EQCOLOR color = 0, bkColor = 0;
        EQSIZE size = 0;
        EQSTYLE style = 0;
        uint32_t flags = 0;
        HCharInfo info;
        void Take(CEq* b);
        void Put() const;
    };
    unsigned char Exchange(uint32_t state);
    BoxAttributes m_Before[2], m_After[2];
    CEq* m_Sel[4] = {};
    bool m_HasCaret = false;
    CEq* m_CaretBox = nullptr;
    CEq* m_CaretNode = nullptr;
    ed_block_copy_t* m_Copy = nullptr;
};

class CAction_Color : public CAction_Attribute {
public:
    explicit CAction_Color(CEqEdit* edit) : CAction_Attribute(edit, ACTION_COLOR, 1) {}
    unsigned char Do() override { throw kActionAssert; }
    virtual unsigned char Do(unsigned int color);
};
class CAction_Default_Style : public CAction_Attribute {
public:
    explicit CAction_Default_Style(CEqEdit* edit) : CAction_Attribute(edit, ACTION_DEFAULT_STYLE, 1) {}
    unsigned char Do() override;
};
class CAction_Eq_Size : public CAction_Attribute {
public:
    explicit CAction_Eq_Size(CEqEdit* edit) : CAction_Attribute(edit, ACTION_EQ_SIZE, 1) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(EQSIZE size);
};
class CAction_Eq_Style : public CAction_Attribute {
public:
    explicit CAction_Eq_Style(CEqEdit* edit) : CAction_Attribute(edit, ACTION_EQ_STYLE, 1) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(EQSTYLE style);
};
class CAction_Font_Face : public CAction_Attribute {
public:
    explicit CAction_Font_Face(CEqEdit* edit) : CAction_Attribute(edit, ACTION_FONT_FACE, 1) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(short face, short set, bool plainFirst);
};
class CAction_Font_Name : public CAction_Attribute {
public:
    explicit CAction_Font_Name(CEqEdit* edit) : CAction_Attribute(edit, ACTION_FONT_NAME, 1) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(HString& name);
};
class CAction_Font_Size : public CAction_Attribute {
public:
    explicit CAction_Font_Size(CEqEdit* edit) : CAction_Attribute(edit, ACTION_FONT_SIZE, 1) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(float size, bool add);
};

// The equation's setting tables: what an action replaces is kept and
// swapped back and forth.
class CAction_Tables : public CEditAction {
public:
    using CEditAction::CEditAction;
    unsigned char UnDo() override;
    unsigned char ReDo() override;

protected:
    void Keep(bool sizes, bool spacing, bool styles, bool gaps);
    unsigned char Close(uint32_t state);

private:
    void Swap();
    bool m_Sizes = false, m_Spacing = false, m_Styles = false, m_Gaps = false;
    HUnit m_SizeTbl[EQ_SIZE_ENTRIES];
    HUnit m_SpaceTbl[EQ_SPACE_ENTRIES];
    STYLE_TABLE m_StyleTbl[EQ_STYLE_ROWS];
    int8_t m_GapTbl[EQ_GAP_ROWS][EQ_GAP_COLUMNS];
};

class CAction_Define_Size : public CAction_Tables {
public:
    explicit CAction_Define_Size(CEqEdit* edit) : CAction_Tables(edit, ACTION_DEFINE_SIZE, 1) {}
    unsigned char Do() override { throw kActionAssert; }
    virtual unsigned char Do(HUnit* sizes);
};
class CAction_Define_Spacing : public CAction_Tables {
public:
    explicit CAction_Define_Spacing(CEqEdit* edit) : CAction_Tables(edit, ACTION_DEFINE_SPACING, 1) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(HUnit* spacing, char* gaps);
};
class CAction_Define_Style : public CAction_Tables {
public:
    explicit CAction_Define_Style(CEqEdit* edit) : CAction_Tables(edit, ACTION_DEFINE_STYLE, 1) {}
    unsigned char Do() override { throw kActionAssert; }
    virtual unsigned char Do(STYLE_TABLE* styles);
};
class CAction_Define_StyleSet : public CAction_Tables {
public:
    explicit CAction_Define_StyleSet(CEqEdit* edit) : CAction_Tables(edit, ACTION_DEFINE_STYLESET, 1) {}
    unsigned char Do() override { throw kActionAssert; }
    virtual unsigned char Do(HUnit* sizes, HUnit* spacing, STYLE_TABLE* styles, char* gaps);
};

class CAction_BackColor : public CEditAction {
public:
    explicit CAction_BackColor(CEqEdit* edit) : CEditAction(edit, ACTION_BACKCOLOR, 1) {}
    unsigned char Do() override { throw kActionAssert; }
    virtual unsigned char Do(unsigned int) { return 0; }
    virtual unsigned char Do(unsigned int color, CEq* node);
    unsigned char UnDo() override;
    unsigned char ReDo() override;

private:
    void Put(unsigned int color);
    unsigned char Close(uint32_t state);
    CEq* m_CaretBox = nullptr;
    CEq* m_CaretNode = nullptr;
    CEq* m_Target = nullptr;
    unsigned int m_Color = 0;
};
