// Characters beyond ASCII typed at the caret: symbols of the symbol table,
// characters of the 8-bit table, two-byte characters; keys with nothing to
// type insert nothing.
#include "EditFixture.h"

#include "actions/TypingActions.h"
#include "model/CEqn.h"
#include "model/EqTypes.h"
#include "model/SymbolTable.h"

namespace {

// Checks which node kind and code a Unicode character becomes when typed, and that the node
// survives saving and loading. The table-driven test types one character into an empty equation,
// reads the nodes back, then loads the saved text into a second editor and compares again. The
// remaining tests cover what a single character cannot show: undo merging across node kinds, codes
// with a zero byte, and the lead byte that is held between the two halves of a two-byte character.
struct TypedNode {
    uint32_t kind; // EQCHAR_*
    uint32_t code; // character code, or the symbol-table row
};

// The character nodes of the first box, in order.
std::vector<TypedNode> Typed(CEqEdit& e) {
    std::vector<TypedNode> out;
    // Only the direct children of a root box are read, so characters inside nested templates are
    // not counted. A missing root, or one of another type, gives an empty list.
    CEq* box = e.m_Root && e.m_Root->m_Type == EQ_BOX ? e.m_Root : nullptr;
    for (CEq* n = box ? box->m_Child : nullptr; n; n = n->m_Next)
        if (n->m_Type == EQ_CHAR) out.push_back({n->m_SubType, n->m_Code});
    return out;
}

// When typed is false, kind and code are not looked at; the test then checks only that the text
// and the undo count stay unchanged.
struct UnicodeCase {
    const char* name;
    char32_t character;
    bool typed;
    uint32_t kind;
    uint32_t code; // a symbol's row is looked up by its name below when `symbol` is set
    const char* symbol;
};

class UnicodeTypingTest : public EditTest, public ::testing::WithParamInterface<UnicodeCase> {};

TEST_P(UnicodeTypingTest, TypesTheEditorsCharacter) {
    const UnicodeCase& c = GetParam();
    const std::string start = Content();
    EXPECT_EQ(ed->ETypeUnicode(c.character), c.typed);
    const std::vector<TypedNode> nodes = Typed(*ed);
    if (!c.typed) {
        EXPECT_EQ(Content(), start) << "nothing is inserted";
        EXPECT_EQ(Mgr().GetUndoCount(), 0u);
        return;
    }
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].kind, c.kind);
    // The expected row is looked up by name at run time, so the table below does not depend on the
    // order of the symbol table.
    const uint32_t code = c.symbol ? uint32_t(qn_model::eq_symbol_find(c.symbol)) : c.code;
    EXPECT_EQ(nodes[0].code, code);
    // The saved text reads back as the same character.
    const std::string qnf = Qnf();
    // A separate editor is used so that the nodes compared can come only from the saved text, not
    // from the ones just typed.
    CEqEdit again;
    CEq* root = again.eq_load(std::string_view(qnf), EQSIZE_FULL);
    ASSERT_NE(root, nullptr);
    again.SetContent(root, 1);
    const std::vector<TypedNode> back = Typed(again);
    ASSERT_EQ(back.size(), 1u) << qnf;
    EXPECT_EQ(back[0].kind, c.kind);
    EXPECT_EQ(back[0].code, code);
}

INSTANTIATE_TEST_SUITE_P(Characters, UnicodeTypingTest,
                         ::testing::Values(UnicodeCase{"greekAlpha", U'\u03B1', true, EQCHAR_SYMBOL, 0, "\\alpha"},
                                           UnicodeCase{"latinEAcute", U'\u00E9', true, EQCHAR_ENGLISH, 0x8E, nullptr},
                                           UnicodeCase{"cyrillicZhe", U'\u0416', true, EQCHAR_TWOBYTE, 0x0416, nullptr},
                                           UnicodeCase{"han", U'\u6F22', true, EQCHAR_TWOBYTE, 0x6F22, nullptr},
                                           UnicodeCase{"hanWithReservedByte", U'\u5B57', true, EQCHAR_TWOBYTE, 0x5B57,
                                                       nullptr},
                                           UnicodeCase{"hangul", U'\uD55C', true, EQCHAR_TWOBYTE, 0xD55C, nullptr},
                                           UnicodeCase{"asciiLetter", U'x', true, EQCHAR_ENGLISH, 'x', nullptr},
                                           UnicodeCase{"nothing", U'\0', false, 0, 0, nullptr},
                                           UnicodeCase{"control", U'\x1B', false, 0, 0, nullptr},
                                           // Codes holding a zero byte, common in their scripts.
                                           UnicodeCase{"hanOne", U'\u4E00', true, EQCHAR_TWOBYTE, 0x4E00, nullptr},
                                           UnicodeCase{"hangulGa", U'\uAC00', true, EQCHAR_TWOBYTE, 0xAC00, nullptr},
                                           UnicodeCase{"hangulGeul", U'\uAE00', true, EQCHAR_TWOBYTE, 0xAE00, nullptr},
                                           UnicodeCase{"ideographicSpace", U'\u3000', true, EQCHAR_TWOBYTE, 0x3000,
                                                       nullptr},
                                           UnicodeCase{"cyrillicIeGrave", U'\u0400', true, EQCHAR_TWOBYTE, 0x0400,
                                                       nullptr},
                                           UnicodeCase{"currencySign", U'\u00A4', true, EQCHAR_TWOBYTE, 0x00A4, nullptr},
                                           UnicodeCase{"oneHalf", U'\u00BD', true, EQCHAR_TWOBYTE, 0x00BD, nullptr},
                                           UnicodeCase{"mathBoldA", U'\U0001D400', true, EQCHAR_ENGLISH, 'A', nullptr},
                                           UnicodeCase{"beyond16Bits", U'\U0001F600', false, 0, 0, nullptr},
                                           UnicodeCase{"surrogateHalf", char32_t(0xD800), false, 0, 0, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, MixedTypingIsOneStepAndUndoesExactly) {
    const std::string start = Content();
    ed->EChar('a');
    ASSERT_TRUE(ed->ETypeUnicode(U'\u03B1'));
    ASSERT_TRUE(ed->ETypeUnicode(U'\u0416'));
    ASSERT_TRUE(ed->ETypeUnicode(U'\u00E9'));
    const std::string typed = Content();
    EXPECT_EQ(Typed(*ed).size(), 4u);
    // A plain letter, a symbol, a two-byte character and an 8-bit character still merge, so a
    // change of node kind does not end a typing run.
    EXPECT_EQ(Mgr().GetUndoCount(), 1u);
    ASSERT_TRUE(Mgr().Undo());
    EXPECT_EQ(Content(), start);
    ASSERT_TRUE(Mgr().Redo());
    EXPECT_EQ(Content(), typed);
    // No lead byte is left waiting for a later key.
    EXPECT_EQ(CAction_Char::PendingLeadByte(), 0);
}

TEST_F(EditTest, WordOfCodesWithZeroBytesIsOneRun) {
    // "한글": the second syllable's code ends in a zero byte.
    const std::string start = Content();
    ASSERT_TRUE(ed->ETypeUnicode(U'\uD55C'));
    ASSERT_TRUE(ed->ETypeUnicode(U'\uAE00'));
    const std::vector<TypedNode> nodes = Typed(*ed);
    ASSERT_EQ(nodes.size(), 2u);
    // 0xAE00 splits into 0xAE and 0x00, so a zero second byte has to count as part of the
    // character and not as an empty key.
    EXPECT_EQ(nodes[1].code, 0xAE00u);
    EXPECT_EQ(Mgr().GetUndoCount(), 1u);
    ASSERT_TRUE(Mgr().Undo());
    EXPECT_EQ(Content(), start);
    EXPECT_EQ(CAction_Char::PendingLeadByte(), 0);
}

TEST_F(EditTest, KeyWithoutCharacterTypesNothing) {
    const std::string start = Content();
    // A key with no text (Menu, Pause): no virtual key of the editor, character 0.
    EventRecord ev = ed_key_event(0xFF, 0, 0);
    ed->ed_do_key(&ev);
    // Character 0 is also passed in directly, so the refusal is checked in the typing command
    // itself as well as through key handling.
    EXPECT_FALSE(ed->EChar(0));
    EXPECT_EQ(Content(), start);
    EXPECT_EQ(Mgr().GetUndoCount(), 0u);
}

TEST_F(EditTest, TwoByteLeadWaitsOnlyForItsOwnKey) {
    ASSERT_TRUE(ed->ETwoByte(0x82, 0xA0));
    const std::vector<TypedNode> nodes = Typed(*ed);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].kind, EQCHAR_TWOBYTE);
    // The first argument becomes the high byte: 0x82 and 0xA0 give 0x82A0.
    EXPECT_EQ(nodes[0].code, 0x82A0u);
    // If the lead byte were still held, this b would be taken as a second half instead of becoming
    // an English character.
    ed->EChar('b');
    EXPECT_EQ(Typed(*ed).back().kind, EQCHAR_ENGLISH);
    // A zero lead byte is refused even though the second byte is an ordinary letter.
    EXPECT_FALSE(ed->ETwoByte(0, 'x'));
}

} // namespace
