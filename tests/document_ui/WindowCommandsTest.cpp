// The window's commands and their status, its character information, and
// drag and drop between views.
#include "actions/CActionMgr.h"
#include "document/CNotificationCenter.h"
#include "document/CharacterInfo.h"
#include "document/CommandNumbers.h"
#include "document/DragData.h"
#include "document/WheelRouting.h"
#include "foundation/Clipboard.h"
#include "platform/framework/LMenu.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/StdControls.h"
#include "tests/document_ui/DocumentUiSupport.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <map>
#include <gtest/gtest.h>

namespace {

// The menu bar and its Matrix Rows and Columns menu.
constexpr ResIDT kMenuBarID = 128, kMatrixMenuID = 144;

class WindowCommands : public ::testing::Test {
protected:
    void SetUp() override {
        w = dut::makeWindow();
        e = w->GetEditor();
    }
    void TearDown() override {
        w->DoClose();
        qntest::ProcessEvents();
    }
    void load(const std::string& body) {
        const std::string qnf = dut::qnfOf(body);
        ASSERT_TRUE(w->GetView()->LoadQnf(qnf)) << body;
    }
    bool enabled(CommandT c) { return dut::enabled(*w, c); }
    bool marked(CommandT c) { return dut::marked(*w, c); }
    void selectAll() { ASSERT_TRUE(w->ProcessCommand(cmd_SelectAll)); }
    std::string content() { return dut::content(*w); }
    LStdPopupMenu* popup() { return w->FindPaneByIDT<LStdPopupMenu>(kViewRatePopupPane); }

    CEqFrameWnd* w = nullptr;
    CEqEdit* e = nullptr;
};

// A matrix read back column by column, each column its cells' texts top to
// bottom ("_" an empty cell), and the cell that holds the caret.
struct MatrixShape {
    std::vector<std::string> columns;
    int caretColumn = -1, caretRow = -1;
};

MatrixShape shapeOf(CEqEdit& e) {
    MatrixShape s;
    CEq* line = e.m_Root && e.m_Root->m_Type == EQ_MULTIBOX ? e.m_Root->m_Child : e.m_Root;
    CEq* matrix = line ? line->m_Child : nullptr;
    if (!matrix || matrix->m_Type != EQ_TEMPLATE) return s;
    int c = 0;
    for (CEq* column = matrix->m_Child; column; column = column->m_Next) {
        if (column->m_Type != EQ_ROWBOX) continue;
        std::string cells;
        int r = 0;
        for (CEq* cell = column->m_Child; cell; cell = cell->m_Next, ++r) {
            if (e.m_CurrentBox == cell) {
                s.caretColumn = c;
                s.caretRow = r;
            }
            cells += cell->m_Child ? char(cell->m_Child->m_Code) : '_';
        }
        s.columns.push_back(cells);
        ++c;
    }
    const MATRIX_INFO* mi = matrix->GetMatrixInfo();
    if (!mi || mi->m_Columns != int(s.columns.size())) s.columns.push_back("(column count differs)");
    for (const std::string& cells : s.columns)
        if (mi && int(cells.size()) != mi->m_Rows) s.columns.push_back("(row count differs)");
    return s;
}

TEST_F(WindowCommands, MatrixMenuItemsActOnTheirOwnDimension) {
    // Two columns (a b c, d e f) of three rows, the caret in the middle cell of
    // the second column (after "e"): each item of the menu, by its title, sent
    // as the command the menu item sends.
    const std::string matrix = "\\B{\\T(47,3,2,0,0){\\R(0,0){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}"
                               "\\R(0,0){\\B{\\C(d)}\\B{\\C(e)}\\B{\\C(f)}}}}";
    struct Case {
        const char* item;
        std::vector<std::string> columns;
        int caretColumn, caretRow;
    } cases[] = {
        {"Insert Row Before", {"a_bc", "d_ef"}, 1, 1},
        {"Insert Row After", {"ab_c", "de_f"}, 1, 2},
        {"Insert Column Before", {"abc", "___", "def"}, 1, 1},
        {"Insert Column After", {"abc", "def", "___"}, 2, 1},
        {"Delete Row", {"ac", "df"}, 1, 1},
        {"Delete Column", {"abc"}, 0, 1},
    };
    LMenuBar bar(kMenuBarID);
    const LMenu* menu = bar.FetchMenu(kMatrixMenuID);
    ASSERT_NE(menu, nullptr);
    std::map<std::string, CommandT> commandOf;
    for (int i = 1; i <= menu->CountItems(); ++i) commandOf[menu->GetItemText(i)] = menu->CommandFromIndex(i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        load(matrix);
        const MatrixShape start = shapeOf(*e);
        ASSERT_EQ(start.columns, (std::vector<std::string>{"abc", "def"}));
        CEq* cell = e->m_Root->m_Child->m_Child->m_Next->m_Child->m_Next;
        e->ed_clear_selection();
        e->m_CurrentBox = cell;
        e->m_CurrentNode = cell->m_Child;
        e->ed_after_move();
        ASSERT_EQ(shapeOf(*e).caretColumn, 1);
        ASSERT_EQ(shapeOf(*e).caretRow, 1);
        ASSERT_TRUE(commandOf.count(c.item));
        EXPECT_TRUE(enabled(commandOf[c.item]));
        w->ProcessCommand(commandOf[c.item]);
        const MatrixShape after = shapeOf(*e);
        EXPECT_EQ(after.columns, c.columns);
        EXPECT_EQ(after.caretColumn, c.caretColumn);
        EXPECT_EQ(after.caretRow, c.caretRow);
        // One step, undone whole.
        e->m_ActionMgr->Undo();
        EXPECT_EQ(shapeOf(*e).columns, start.columns);
    }
}

TEST_F(WindowCommands, ViewRateCommandsAndTheirBounds) {
    w->ProcessCommand(cmd_ViewRate150);
    EXPECT_EQ(e->m_ViewRate, 150);
    EXPECT_TRUE(marked(cmd_ViewRate150));
    EXPECT_FALSE(enabled(cmd_ViewRateMinus100));
    // 150 - 100 is refused: the rate and the pop-up stay.
    w->ProcessCommand(cmd_ViewRateMinus100);
    EXPECT_EQ(e->m_ViewRate, 150);
    EXPECT_EQ(popup()->GetValue(), 2);
    // 300 + 1 shows its own text in the pop-up's item 11.
    w->ProcessCommand(cmd_ViewRate300);
    w->ProcessCommand(cmd_ViewRatePlus1);
    EXPECT_EQ(e->m_ViewRate, 301);
    EXPECT_EQ(popup()->GetValue(), kViewRateOtherRow);
    EXPECT_EQ(popup()->GetItemText(kViewRateOtherRow), "301%");
    // Near the top: +100 stops at 3101, +10 at 3191, +1 at 3200.
    struct Bound {
        int rate;
        bool plus100, plus10, plus1;
    } bounds[] = {
        {3100, true, true, true}, {3101, false, true, true}, {3191, false, false, true}, {3200, false, false, false}};
    for (const Bound& b : bounds) {
        e->EView(short(b.rate));
        EXPECT_EQ(enabled(cmd_ViewRatePlus100), b.plus100) << b.rate;
        EXPECT_EQ(enabled(cmd_ViewRatePlus10), b.plus10) << b.rate;
        EXPECT_EQ(enabled(cmd_ViewRatePlus1), b.plus1) << b.rate;
    }
    // The pop-up runs the command of its row.
    popup()->SetValue(1);
    EXPECT_EQ(e->m_ViewRate, 100);
}

TEST_F(WindowCommands, SizeStepsFollowTheSelectionsSize) {
    load("\\B{\\C(ab)}");
    struct Case {
        float size;
        bool plus1, plusTenth, minus1, minusTenth;
    } cases[] = {{12.0f, true, true, true, true}, {127.5f, false, true, true, true}, {3.15f, true, true, false, true}};
    for (const Case& c : cases) {
        selectAll();
        ASSERT_TRUE(e->EFont_Size(c.size, false));
        selectAll();
        EXPECT_EQ(enabled(cmd_SizePlus1), c.plus1) << c.size;
        EXPECT_EQ(enabled(cmd_SizePlusTenth), c.plusTenth) << c.size;
        EXPECT_EQ(enabled(cmd_SizeMinus1), c.minus1) << c.size;
        EXPECT_EQ(enabled(cmd_SizeMinusTenth), c.minusTenth) << c.size;
    }
    // Without a selection no step is offered.
    w->ProcessCommand(cmd_Clear);
    EXPECT_FALSE(enabled(cmd_SizePlus1));
}

TEST_F(WindowCommands, EmptyEquationAndClipboardStatus) {
    EXPECT_FALSE(enabled(cmd_SelectAll));
    EXPECT_FALSE(enabled(cmd_Speak));
    EXPECT_FALSE(enabled(cmd_Copy));
    EXPECT_FALSE(enabled(cmd_UndoStep));
    qn::defaultClipboard().clear();
    EXPECT_FALSE(enabled(cmd_Paste));
    qn::defaultClipboard().putFlavor(qn_fourcc("TEXT"), "x");
    EXPECT_TRUE(enabled(cmd_Paste));
    EXPECT_TRUE(enabled(cmd_PasteAsText));
    // A picture alone, as an image viewer or a browser copies one: the paste
    // reads it (for the equation inside), so Paste is offered; it is no text.
    for (FourCharCode picture : {qn_fourcc("PNGf"), qn_fourcc("JPEG")}) {
        qn::defaultClipboard().clear();
        qn::defaultClipboard().putFlavor(picture, "picture");
        EXPECT_TRUE(enabled(cmd_Paste)) << picture;
        EXPECT_FALSE(enabled(cmd_PasteAsText)) << picture;
    }
    qn::defaultClipboard().clear();
    // Clear without a selection changes nothing; copy without one says it failed.
    load("\\B{\\C(a)}");
    const std::string before = content();
    EXPECT_TRUE(w->ProcessCommand(cmd_Clear));
    EXPECT_EQ(content(), before);
    EXPECT_FALSE(w->ProcessCommand(cmd_Copy));
    selectAll();
    EXPECT_TRUE(enabled(cmd_Copy));
}

TEST_F(WindowCommands, BoldLargeSymbolIsAnUndoableStep) {
    load("\\B{\\T(35){\\B{\\C(x)}\\L(3,0)}}");
    // The caret in the operator's box.
    e->m_CurrentBox = e->m_Root->m_Child->m_Child;
    e->m_CurrentNode = e->m_CurrentBox->m_Child;
    e->ed_after_move();
    ASSERT_TRUE(enabled(cmd_BoldLargeSymbol));
    const std::string before = content();
    const unsigned undo = e->m_ActionMgr->GetUndoCount();
    e->m_EdFlags = 0;
    w->ProcessCommand(cmd_BoldLargeSymbol);
    EXPECT_NE(content(), before);
    EXPECT_TRUE(marked(cmd_BoldLargeSymbol));
    EXPECT_EQ(e->m_ActionMgr->GetUndoCount(), undo + 1);
    EXPECT_TRUE(w->IsModified());
    w->ProcessCommand(cmd_UndoStep);
    EXPECT_EQ(content(), before);
    EXPECT_TRUE(marked(cmd_PlainLargeSymbol));
}

TEST_F(WindowCommands, NoUppercaseForWordIsAnUndoableStep) {
    load("\\B{\\C(Ab)}");
    const std::uint16_t before = e->m_noUCVariableForWord;
    w->ProcessCommand(cmd_NoUppercaseForWord);
    EXPECT_NE(e->m_noUCVariableForWord, before);
    w->ProcessCommand(cmd_UndoStep);
    EXPECT_EQ(e->m_noUCVariableForWord, before);
    w->ProcessCommand(cmd_RedoStep);
    EXPECT_NE(e->m_noUCVariableForWord, before);
}

TEST_F(WindowCommands, OptionArrowNudgesTheSelection) {
    load("\\B{\\C(ab)}");
    selectAll();
    const std::string before = content();
    QTest::keyClick(dut::viewWidget(*w), Qt::Key_Left, Qt::AltModifier);
    EXPECT_NE(content(), before);
    w->ProcessCommand(cmd_UndoStep);
    EXPECT_EQ(content(), before);
}

TEST_F(WindowCommands, WheelOverTheWindowZoomsWithOption) {
    w->ProcessCommand(cmd_ViewRate200);
    QRect b = w->GetGlobalBounds();
    WheelEvent ev;
    ev.modifiers = kOptionKeyBit;
    ev.delta = 120;
    ev.globalH = b.center().x();
    ev.globalV = b.center().y();
    ASSERT_TRUE(RouteMouseWheel(ev));
    EXPECT_EQ(e->m_ViewRate, 300);
    ev.modifiers = kOptionKeyBit | kShiftKeyBit;
    ev.delta = -120;
    RouteMouseWheel(ev);
    EXPECT_EQ(e->m_ViewRate, 290);
    // Outside every window nothing happens.
    ev.globalH = b.right() + 500;
    EXPECT_FALSE(RouteMouseWheel(ev));
    EXPECT_EQ(e->m_ViewRate, 290);
}

TEST_F(WindowCommands, CharacterInformationTexts) {
    struct Case {
        const char* body;
        const char* path; // the caret: child positions from the root, the last one the node before the caret
        const char* ins4;
        const char* ins5;
    } cases[] = {
        {"\\B{}", "", "", "Equation Box"},
        {"\\B{\\C(x)}", "0", "'x'  (Character :  ASCII: 120, Hexa: 0x78)", "Equation Box"},
        {"\\B{\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}}", "0/0/0", "'a'  (Character :  ASCII: 97, Hexa: 0x61)",
         "Vertical Fraction"},
        // Characters beyond ASCII show as themselves with their Unicode
        // values: a Mac Roman letter (its code 0x8E is no character of the
        // panes' text) and two-byte characters (not their two bytes).
        {"\\B{\\u(233)}", "0", "'\u00E9'  (Character :  Unicode: 233, Hexa: 0xE9)", "Equation Box"},
        {"\\B{\\C(caf\x8E)}", "3", "'\u00E9'  (Character :  Unicode: 233, Hexa: 0xE9)", "Equation Box"},
        {"\\B{\\u(20013)}", "0", "'\u4E2D'  (Two Byte :  Hexa: 0x4E2D)", "Equation Box"},
        {"\\B{\\u(269)}", "0", "'\u010D'  (Two Byte :  Hexa: 0x10D)", "Equation Box"},
    };
    for (const Case& c : cases) {
        load(c.body);
        CEq* node = e->m_Root;
        std::string p = c.path;
        CEq* box = e->m_Root;
        for (std::size_t i = 0; i < p.size(); i += 2) {
            int k = p[i] - '0';
            box = node;
            node = node->m_Child;
            for (int j = 0; j < k && node; ++j) node = node->m_Next;
        }
        e->ed_clear_selection();
        e->m_CurrentBox = p.empty() ? e->m_Root : box;
        e->m_CurrentNode = p.empty() ? nullptr : node;
        e->ed_after_move();
        CharacterInfoTexts t = DescribeCaret(*e);
        if (c.ins4) {
            EXPECT_EQ(t.text[3], c.ins4) << c.body;
        }
        EXPECT_EQ(t.text[4], c.ins5) << c.body;
        if (p.empty()) {
            for (int i = 0; i < 4; ++i) EXPECT_EQ(t.text[i], "") << c.body;
        } else {
            EXPECT_NE(t.text[1].find("Full Size"), std::string::npos) << t.text[1];
            EXPECT_NE(t.text[2].find(" pt  (View size: "), std::string::npos) << t.text[2];
        }
    }
    // The window's panes show the same texts.
    w->updateCurrentCharacterInfo();
    EXPECT_EQ(w->FindPaneByID(kInfoValuePanes[4])->GetDescriptor(), DescribeCaret(*e).text[4]);
}

TEST_F(WindowCommands, TemplateLevelsInTheLocationText) {
    load("\\B{\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}\\T(46){\\B{\\C(c)}\\V(15)}}");
    CEq* fraction = e->m_Root->m_Child;
    CEq* over = fraction->m_Next;
    fraction->m_TempParam = 2;
    over->m_TempParam = -1;
    EXPECT_EQ(TemplateText(fraction), "Vertical Fraction (Height Level: +2)");
    EXPECT_EQ(TemplateText(over), "Over Box (Width Level: -1)");
    fraction->m_TempParam = 0;
    EXPECT_EQ(TemplateText(fraction), "Vertical Fraction");
}

TEST(CharacterInfoNames, StylesFacesAndSelectionEnds) {
    EXPECT_EQ(StyleName(0, false), "Default Math Style");
    EXPECT_EQ(StyleName(0, true), "Default Symbol Style");
    EXPECT_EQ(StyleName(10, false), "Operator");
    EXPECT_EQ(StyleName(35, false), "Fraktur Style");
    EXPECT_EQ(StyleName(20, false), "Other Style (20)");
    EXPECT_STREQ(FaceSuffix(3), ", Bold Italic");
    EXPECT_STREQ(FaceSuffix(131), ", ExtraBold Italic");
    EXPECT_STREQ(FaceSuffix(7), ", Unknown");
    EXPECT_STREQ(ShapeName(EQV_VLINE), "Vertical Line");
    EXPECT_STREQ(SpaceKindName(EQSPACE_EM), "1 em Space");
}

TEST_F(WindowCommands, SelectionEndDecidesTheDescribedNode) {
    load("\\B{\\C(abc)}");
    CEq* box = e->m_Root;
    CEq* a = box->m_Child;
    CEq* c = a->m_Next->m_Next;
    // Moving end after the anchor: the last selected node.
    e->m_BlockStartBox = e->m_BlockEndBox = box;
    e->m_BlockStartNode = nullptr;
    e->m_BlockEndNode = c;
    e->m_Blocking = 1;
    e->ed_set_current_index();
    e->m_BlockStartIndex = 0;
    e->m_BlockEndIndex = 3;
    EXPECT_EQ(CharacterInfoNode(*e), c);
    // Moving end before the anchor: the first selected node.
    e->m_BlockStartNode = c;
    e->m_BlockEndNode = nullptr;
    e->m_BlockStartIndex = 3;
    e->m_BlockEndIndex = 0;
    EXPECT_EQ(CharacterInfoNode(*e), a);
    e->ed_clear_selection();
}

// ---- drag and drop ----

// The colours named "Normal Text" in the text Save writes.
int normalTextColours(CEqView& view) {
    const std::string all = view.QnfText();
    int n = 0;
    for (std::size_t p = all.find("\\CLR("); p != std::string::npos; p = all.find("\\CLR(", p + 1))
        if (all.compare(all.find(',', p) + 1, 12, "Normal Text,") == 0) ++n;
    return n;
}

TEST_F(WindowCommands, TextFromOtherProgramsKeepsOneNormalTextColour) {
    // Plain text dropped or pasted is converted with the converter's own
    // Normal Text (RGB black); the document keeps its own (grey black).
    for (const char* text : {"x+1", "hello"}) {
        for (const bool drop : {true, false}) {
            SCOPED_TRACE(std::string(text) + (drop ? " dropped" : " pasted"));
            load("\\B{\\C(a)}");
            ASSERT_EQ(normalTextColours(*w->GetView()), 1);
            if (drop) {
                QMimeData dropped;
                dropped.setText(text);
                ASSERT_TRUE(w->GetView()->ReceiveDrop(dropped, false, false));
            } else {
                qn::defaultClipboard().clear();
                qn::defaultClipboard().putFlavor(qn_fourcc("utf8"), text);
                w->ProcessCommand(cmd_Paste);
            }
            EXPECT_NE(content().find(text[0]), std::string::npos) << content();
            EXPECT_EQ(normalTextColours(*w->GetView()), 1) << w->GetView()->QnfText();
        }
    }
    // A colour of that name that shows otherwise is a colour of its own.
    load("\\B{\\C(a)}");
    const std::string red = "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\SETTING\r{\r"
                            "\\CLR(0,Normal Text,1,1,65535,0,0,0,1.0,1)\r}\r\\CONTENT\r{\r\\B{\\C(r)}\r}\r";
    qn::defaultClipboard().clear();
    qn::defaultClipboard().putFlavor(qn_fourcc("QNFM"), red);
    w->ProcessCommand(cmd_Paste);
    EXPECT_NE(content().find("r"), std::string::npos) << content();
    EXPECT_EQ(normalTextColours(*w->GetView()), 2) << w->GetView()->QnfText();
    qn::defaultClipboard().clear();
}

TEST_F(WindowCommands, ADropLeavesTheClipboardAlone) {
    qn::defaultClipboard().clear();
    qn::defaultClipboard().putFlavor(qn_fourcc("TEXT"), "keep");
    QMimeData dropped;
    dropped.setText("z");
    EXPECT_TRUE(w->GetView()->ReceiveDrop(dropped, false, false));
    EXPECT_NE(content().find("z"), std::string::npos) << content();
    char buf[16] = {0};
    auto n = qn::clipboard().readFlavor(qn_fourcc("TEXT"), buf, sizeof buf);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(std::string(buf, *n), "keep");
    qn::defaultClipboard().clear();
}

// A drop on a window behind another brings it to the front and gives its
// view the keys: what is typed next goes where the drop went.
TEST_F(WindowCommands, ADropTakesTheKeysForItsWindow) {
    CEqFrameWnd* other = dut::makeWindow();
    ASSERT_EQ(LCommander::GetTarget(), other->GetView());
    ASSERT_EQ(LWindow::FrontRegularWindow(), other);
    QMimeData dropped;
    dropped.setText("z");
    // As a drag brings it: it enters the view, then drops there.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->GetView()->GetWidget(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->GetView()->GetWidget(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_NE(content().find("z"), std::string::npos) << content();
    EXPECT_EQ(LCommander::GetTarget(), w->GetView()) << "the keys go to the view the drop went to";
    EXPECT_EQ(LWindow::FrontRegularWindow(), w) << "its window comes to the front";
    other->DoClose();
}

TEST_F(WindowCommands, DragCarriesATokenNotAPointer) {
    load("\\B{\\C(pq)}");
    selectAll();
    std::unique_ptr<QMimeData> data = w->GetView()->MakeDragData();
    ASSERT_NE(data, nullptr);
    const QString tokenType = QString::fromStdString(DragTokenMime());
    ASSERT_TRUE(data->hasFormat(tokenType));
    const std::string token = data->data(tokenType).toStdString();
    EXPECT_EQ(token, CurrentDragToken());
    // No address of the running program travels in the data.
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(e));
    EXPECT_EQ(token.find(address), std::string::npos);
    EXPECT_TRUE(data->hasFormat("image/png"));
    // Other programs get the equation's text as Copy gives it (AMS LaTeX
    // with the factory settings): its lines but the comments carry no QNF.
    ASSERT_TRUE(data->hasText());
    const QString plain = data->text();
    EXPECT_TRUE(plain.contains("pq")) << plain.toStdString();
    for (const QString& line : plain.split(QRegularExpression("[\r\n]"), Qt::SkipEmptyParts)) {
        if (!line.trimmed().startsWith('%')) {
            EXPECT_FALSE(line.contains("\\C(") || line.contains("\\CONTENT")) << plain.toStdString();
        }
    }

    // Into the same window without Option: nothing.
    const std::string before = content();
    EXPECT_FALSE(w->GetView()->ReceiveDrop(*data, true, false));
    EXPECT_EQ(content(), before);

    // Into another window: its caret gets a copy; the source is unchanged.
    CEqFrameWnd* other = dut::makeWindow();
    EXPECT_TRUE(other->GetView()->ReceiveDrop(*data, false, false));
    EXPECT_NE(dut::content(*other).find("pq"), std::string::npos) << dut::content(*other);
    EXPECT_EQ(content(), before);

    // A token that was never handed out (or a stale one) is not ours: only
    // the data's other flavours count.
    QMimeData forged;
    forged.setData(tokenType, QByteArray("quillnote-drag:1:1:1"));
    const std::string otherBefore = dut::content(*other);
    EndSelectionDrag();
    EXPECT_FALSE(other->GetView()->ReceiveDrop(*data, false, false) && dut::content(*other) == otherBefore);
    EXPECT_FALSE(other->GetView()->ReceiveDrop(forged, false, false));
    other->DoClose();
}

// ---- notifications ----

struct Spy : CObserver {
    int heard = 0;
    void listener(const char*, void*, void*) override { ++heard; }
};

TEST(NotificationCentre, ObserversHearTheirNamesAndGoAwaySafely) {
    CNotificationCenter::destroy(); // nothing to destroy: nothing happens
    CNotificationCenter* c = CNotificationCenter::getDefaultCenter();
    Spy a;
    {
        Spy b;
        c->addObserver(&a, "UpdateStyleSetList");
        c->addObserver(&a, "UpdateStyleSetList");
        c->addObserver(&b, "UpdateStyleSetList");
        c->addObserver(&b, "Other");
        EXPECT_EQ(c->count(), 4u);
        c->postNotification("UpdateStyleSetList");
        EXPECT_EQ(a.heard, 2);
        EXPECT_EQ(b.heard, 1);
    }
    // b removed itself when it went.
    EXPECT_EQ(c->count(), 2u);
    c->postNotification("Other");
    CNotificationCenter::destroy();
    EXPECT_NE(CNotificationCenter::getDefaultCenter(), nullptr);
    EXPECT_EQ(CNotificationCenter::getDefaultCenter()->count(), 0u);
    CNotificationCenter::destroy();
}

} // namespace
