// The composition root assembles the whole editor under offscreen Qt: every
// required hook is set, none twice; the settings table governs every engine
// settings field once and gives every stored key a reader.
#include "tests/QtTestApp.h"
#include "tests/ScopedEnv.h"

#include "actions/ActionHooks.h"
#include "actions/PasteSource.h"
#include "app/AppCommands.h"
#include "app/AppServices.h"
#include "app/CEqApp.h"
#include "app/CEqPref.h"
#include "app/CPref.h"
#include "app/FloatingWindows.h"
#include "app/Settings.h"
#include "app/SuspendWork.h"
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/install/CMlInstallReaders.h"
#include "MathMLConvert/qnf_readers/CMlQnf.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "document/CEditText.h"
#include "document/CEqDocument.h"
#include "document/DocumentClipboard.h"
#include "document/DocumentServices.h"
#include "document/DocumentShell.h"
#include "document/WheelRouting.h"
#include "drawing/EquationRenderer.h"
#include "platform/framework/KeyRepeat.h"
#include "platform/framework/LoopWake.h"
#include "platform/framework/KeyStateFeed.h"
#include "platform/framework/UAlerts.h"
#include "platform/framework/UScrap.h"
#include "editor/CEqEdit.h"
#include "editor/EditorServices.h"
#include "export/FileFormats.h"
#include "foundation/Keys.h"
#include "layout/LayoutHooks.h"
#include "main/Compose.h"
#include "MathMLConvert/core/CMlConvert.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LPane.h"
#include "platform/framework/LView.h"
#include "platform/framework/LMenu.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UAnswerService.h"
#include "platform/framework/UReanimator.h"
#include "platform/files/DataPaths.h"
#include "ui/HotKeyLists.h"
#include "ui/ImportExportOptions.h"
#include "ui/PaneClasses.h"
#include "platform/framework/LApplication.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

QNTEST_QT_LEAK_SUPPRESSIONS

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// A private home and configuration folder, so that the user's settings stay
// out, given back when the test ends. Every fixture of the process gets the
// same folder (emptied between tests): the preferences domain is made once per
// process and keeps the file it was made with, so a folder per fixture would
// leave it writing into a removed one.
struct PrivateConfig {
    PrivateConfig()
        : dir(fs::temp_directory_path() / ("qn-compose-" + std::to_string(::getpid()))), home("HOME", dir.string()),
          configHome("XDG_CONFIG_HOME", (dir / "config").string()) {
        fs::create_directories(dir / "config" / "quillnote");
    }
    ~PrivateConfig() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    qntest::ScopedEnv home, configHome;
};

class Composition : public ::testing::Test {
protected:
    void SetUp() override {
        config.emplace();
        dir = config->dir;
        qntest::QtApp();
        app = std::make_unique<CEqApp>(dir / "config" / "quillnote");
    }
    void TearDown() override {
        std::vector<LWindow*> windows = LWindow::WindowOrder();
        for (LWindow* w : windows) delete w;
        app.reset();
        qntest::ProcessEvents();
        config.reset();
    }
    std::optional<PrivateConfig> config;
    fs::path dir;
    std::unique_ptr<CEqApp> app;
};

} // namespace

TEST_F(Composition, TheEditorIsAssembledWithEveryRequiredHookOnce) {
    qn_compose::ComposeApplication(*app);
    EXPECT_EQ(joined(qn_compose::CompositionProblems()), "");
    // Every hook says why it has its class.
    for (const qn_compose::Hook& h : qn_compose::Hooks()) {
        EXPECT_TRUE(h.why && *h.why) << h.name;
        if (h.cls == qn_compose::HookClass::Required) {
            EXPECT_TRUE(h.isSet()) << h.name;
        }
    }
    // The launch values reached the engine: factory Keep Selection and Show Controls are on.
    EXPECT_EQ(qn_editor::prefs().keepSelection, 1);
    EXPECT_EQ(qn_model::prefs().showControl, 1);
    EXPECT_EQ(qn_model::prefs().compactQNF, 1);
    EXPECT_EQ(qn_editor::prefs().kindOfSpaceCtrl, 0);
    EXPECT_EQ(qn_model::prefs().checkMissingFonts, 1);
    // The model's, the editor's and the actions' font checks are the font catalogue's answers.
    for (const std::function<bool(const std::string&)>* installed :
         {&qn_model::hooks().fontInstalled, &qn_editor::host().fontInstalled, &qn_actions::hooks().fontInstalled}) {
        ASSERT_TRUE(*installed);
        EXPECT_TRUE((*installed)("ZURizadide2"));
        EXPECT_FALSE((*installed)("No Such Font Anywhere"));
    }
}

// In the assembled editor a "$$" formula is read as LaTeX where LaTeX reads
// all of it, and goes to the TeX dialect only where LaTeX cannot and the
// dialect's own parser can.
TEST_F(Composition, DollarDollarFormulasGoToTheDialectOnlyWhereItReadsThem) {
    qn_compose::ComposeApplication(*app);
    st_import_param p;
    p.iPlatform = 1;
    p.iVersion = 933;
    p.iMathIndex = 1;
    struct Case {
        const char* latex;
        bool dialect;
        const char* part; // of the QNF LaTeX gives
    } cases[] = {
        {"$$\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}\\oiiint$$", false, "(47,2,2"},
        {"$$\\i+\\j$$", false, "\\S(225)"},
        {"$$\\r{a}$$", false, "(2,21)"},
        {"$$a \\choose {b \\brace c+2}$$", false, "](7)"},
        {"$$\\eqalign{a&=b\\cr c&=d}$$", true, ""},
    };
    for (const Case& c : cases) {
        std::string out, tex;
        bool block = false;
        ASSERT_TRUE(ImportFromLatex(c.latex, out, p, block, tex)) << c.latex;
        EXPECT_EQ(block, c.dialect) << c.latex << "\n" << out;
        if (!c.dialect) {
            EXPECT_NE(out.find(c.part), std::string::npos) << c.latex << "\n" << out;
        }
    }
}

TEST_F(Composition, AnEmptyRequiredHookAndADoubleInstallAreFaults) {
    qn_compose::ComposeApplication(*app);
    // A required hook nobody installed.
    auto saved = qn_model::hooks().frontWindowFrame;
    qn_model::hooks().frontWindowFrame = nullptr;
    const std::string problems = joined(qn_compose::CompositionProblems());
    EXPECT_NE(problems.find("required hook empty: model.frontWindowFrame"), std::string::npos) << problems;
    qn_model::hooks().frontWindowFrame = saved;
    // Assembling twice installs every step's hooks a second time.
    qn_compose::ComposeApplication(*app);
    const std::string twice = joined(qn_compose::CompositionProblems());
    EXPECT_NE(twice.find("step run twice: application"), std::string::npos) << twice;
    EXPECT_NE(twice.find("installed twice: editor.openPreferences"), std::string::npos) << twice;
}

// Each install the composition declares, left out in turn (the test's
// switch empties it after the composition), fails the check; put back, the
// check passes again.
TEST_F(Composition, EachDeclaredInstallLeftOutFailsTheCheck) {
    qn_compose::ComposeApplication(*app);
    const std::vector<std::string> sound = qn_compose::CompositionProblems();
    std::set<std::string> names;
    for (const qn_compose::Hook& h : qn_compose::Hooks()) {
        EXPECT_TRUE(names.insert(h.name).second) << h.name << " is declared twice";
        if (h.cls != qn_compose::HookClass::Required) continue;
        ASSERT_TRUE(h.setAside) << h.name;
        const std::function<void()> putBack = h.setAside();
        const std::string problems = joined(qn_compose::CompositionProblems());
        EXPECT_NE(problems.find("required hook empty: " + std::string(h.name) + "\n"), std::string::npos)
            << h.name << " left out:\n" << problems;
        putBack();
        EXPECT_TRUE(h.isSet()) << h.name;
    }
    EXPECT_EQ(qn_compose::CompositionProblems(), sound);
    // Every row counts its installs, so that a second one is seen, and every
    // row the composition installs is required: left out, it fails above.
    for (const qn_compose::Hook& h : qn_compose::Hooks()) {
        ASSERT_TRUE(h.installs) << h.name << " does not count its installs";
        if (h.installs() > 0) {
            EXPECT_EQ(h.cls, qn_compose::HookClass::Required) << h.name << " is installed but not required";
        }
    }
    // The services once installed outside the list are on it.
    for (const char* name : {"editor.mouseDownTick", "editor.dialogs", "editor.clipboardWriter", "palettes.tornOff.showHide",
                             "windows.mainToolbar", "windows.userToolbar", "palettes.rows", "documents.windows",
                             "editor.keyCodeMap", "palettes.tornOff.recreate", "model.layoutAll",
                             "framework.screens", "framework.keyState", "app.repeatingCommands"})
        EXPECT_TRUE(names.count(name)) << name;
    // So are the framework's services and the application-wide filters the
    // application, the menu bar and the document windows used to install.
    for (const char* name : {"framework.alerts", "framework.clipboard", "events.menuShortcutStatus", "events.menuEscape",
                             "events.keyRepeat", "events.wheel"})
        EXPECT_TRUE(names.count(name)) << name;
}

// An install after the composition, by code outside the root, is a fault:
// the check after each command of the debug editor names it.
TEST_F(Composition, AnInstallOutsideTheRootIsAFault) {
    qn_compose::ComposeApplication(*app);
    EXPECT_EQ(joined(qn_compose::CompositionProblems()).find("outside the composition root"), std::string::npos);
    struct Case {
        const char* name;
        std::function<void()> install;
    } cases[] = {
        {"model.updateSizeInfo", [] { qn_model::hooks().updateSizeInfo = [] {}; }},
        {"model.layoutAll", [] { qn_layout::install_layout_hooks(); }},
        {"readers.exportMathML", [] { CMlInstallQnfReaders(); }},
        {"windows.size", [] { SetFloatingWindowMaker(kFloatSizeWindow, [](LCommander*) -> LWindow* { return nullptr; }); }},
        // Installers that once kept to a first call and so hid a second one.
        {"editor.tickCount", [] { InstallDocumentServices(); }},
        {"readers.texDialectReads", [] { InstallClipboardServices(); }},
        {"framework.alerts", [] { InstallQtAlertService(); }},
        {"framework.clipboard", [] { UScrap::Install(file_formats::ClipboardFlavors()); }},
        {"events.menuEscape", [] { MenuEscapeKeyFilter().Install(); }},
        {"events.keyRepeat", [] { KeyRepeatGuardFilter().Install(); }},
        {"events.keyState", [] { KeyStateFilter().Install(); }},
        {"events.wheel", [] { WheelRoutingFilter().Install(); }},
        {"events.loopWake", [] { LoopWakeFilter().Install(); }},
        // A window or dialog that registers its own classes when it is made.
        {"panes.hotb CButtonHotKeyListBox", [] { URegistrar::RegisterClasses(HotKeyListClasses()); }},
        {"panes.IEoW CImportExportOptions", [] { URegistrar::RegisterClasses({ImportExportOptionsClass()}); }},
        {"app.repeatingCommands", [this] { app->SetRepeatingCommands({cmd_Undo}); }},
        {"framework.screens", [] { FollowScreens(); }},
        // The once-only installers do nothing a second time, but a window
        // path that calls them for itself is still caught.
        {"engine", [] { qndraw::prepare_engine(); }},
        {"readers", [] { CMlInstallAllReaders(); }},
    };
    for (const Case& c : cases) {
        c.install();
        const std::string problems = joined(qn_compose::CompositionProblems());
        EXPECT_NE(problems.find("installed outside the composition root: " + std::string(c.name) + "\n"),
                  std::string::npos)
            << problems;
    }
    // Every step of the root run once more: each row it installs again is
    // named, and every row the composition installed is installed again by
    // its step (so no row is installed where the check does not look).  The
    // once-only installers install nothing a second time: their rows are
    // caught by the installer's own name, as above.
    std::set<std::string> again;
    const std::set<std::string> onceOnly = {"engine", "readers"};
    for (const qn_compose::Step& step : qn_compose::ApplicationSteps(*app)) {
        std::map<std::string, unsigned> before;
        for (const qn_compose::Hook& h : qn_compose::Hooks()) before[h.name] = h.installs();
        step.run();
        const std::string problems = joined(qn_compose::CompositionProblems());
        for (const qn_compose::Hook& h : qn_compose::Hooks()) {
            if (h.installs() == before[h.name]) continue;
            again.insert(h.name);
            EXPECT_NE(problems.find("installed outside the composition root: " + std::string(h.name) + "\n"),
                      std::string::npos)
                << h.name << " installed again by the step " << step.name << ":\n" << problems;
        }
    }
    for (const qn_compose::Hook& h : qn_compose::Hooks()) {
        if (h.installs() == 0) continue;
        const std::vector<std::string> by = qn_compose::InstalledBy(h.name);
        ASSERT_FALSE(by.empty()) << h.name << " is installed by no step of the root";
        if (!onceOnly.count(by.front())) {
            EXPECT_TRUE(again.count(h.name)) << h.name << " is not installed again by its step " << by.front();
        }
    }
}

// The identifiers of the framework's classes that the shell takes over, with
// the class the editor's layouts build for them.  Written here, apart from the
// table, so that a shell row left out of the table (the framework's class then
// takes the identifier without a word) or one the framework's shadows fails.
struct ShellOwned {
    ClassIDT id;
    const char* className;
    bool (*builds)(const LPane*);
};
const ShellOwned kShellOwned[] = {
    {kEditTextClassID, "CEditText", [](const LPane* p) { return dynamic_cast<const CEditText*>(p) != nullptr; }},
};

const ShellOwned* shellOwned(ClassIDT id) {
    for (const ShellOwned& o : kShellOwned)
        if (o.id == id) return &o;
    return nullptr;
}

// The table's rows that take over an identifier of the framework's are the
// ones written down above, each naming the framework's class of that
// identifier: a row marked in the table and not here, or one written here
// that the table no longer marks, fails.
TEST(PaneClassTable, TheShellTakesOverTheIdentifiersWrittenDown) {
    std::map<ClassIDT, std::string> framework;
    for (const PaneClass& f : FrameworkPaneClasses()) framework[f.id] = f.className;
    std::map<ClassIDT, std::string> marked;
    for (const PaneClass& c : PaneClasses()) {
        if (!c.replaces) continue;
        SCOPED_TRACE(FourCCText(c.id));
        EXPECT_TRUE(marked.emplace(c.id, c.className).second) << "taken over twice";
        ASSERT_TRUE(framework.count(c.id)) << c.className << " replaces no class of the framework's";
        EXPECT_EQ(framework[c.id], c.replaces) << "the framework's class it replaces";
    }
    std::map<ClassIDT, std::string> written;
    for (const ShellOwned& o : kShellOwned) written[o.id] = o.className;
    EXPECT_EQ(marked, written);
}

// Every pane of a built tree, the root included.
void eachPane(const LPane* pane, const std::function<void(const LPane*)>& visit) {
    visit(pane);
    if (const auto* view = dynamic_cast<const LView*>(pane))
        for (const LPane* sub : view->GetSubPanes()) eachPane(sub, visit);
}

// Every pane class the layouts can name is in the table once, with the class
// it builds; an identifier of the framework's is the framework's class unless
// the shell takes it over.  After the composition every identifier a layout of
// the installed data names resolves to the class the table declares (none
// registered later shadows it), every layout builds, and the panes of the
// identifiers the shell took over are the shell's class.
TEST_F(Composition, EveryLayoutBuildsFromTheDeclaredPaneClasses) {
    std::map<ClassIDT, std::string> declared;
    for (const PaneClass& c : PaneClasses()) {
        EXPECT_TRUE(declared.emplace(c.id, c.className ? c.className : "").second)
            << FourCCText(c.id) << " is declared twice";
        EXPECT_TRUE(c.className && *c.className) << FourCCText(c.id);
        EXPECT_TRUE(c.make) << FourCCText(c.id);
    }
    for (const PaneClass& f : FrameworkPaneClasses()) {
        const ShellOwned* owned = shellOwned(f.id);
        EXPECT_EQ(declared[f.id], owned ? owned->className : f.className)
            << "the table's class of the framework's identifier " << FourCCText(f.id);
    }
    qn_compose::ComposeApplication(*app);
    const std::vector<std::string> composed = qn_compose::CompositionProblems();
    // Building a window shows no alert (a dialog drawing its pictures from a
    // damaged text would).
    ScriptedAnswers answers;
    std::function<void(const PaneSpec&, long)> resolves = [&](const PaneSpec& s, long layout) {
        EXPECT_TRUE(URegistrar::IsRegistered(s.classID))
            << "layout " << layout << " line " << s.line << " names " << FourCCText(s.classID);
        EXPECT_TRUE(declared.count(s.classID))
            << "layout " << layout << " names the undeclared " << FourCCText(s.classID);
        EXPECT_EQ(URegistrar::ClassNameOf(s.classID), declared[s.classID])
            << "layout " << layout << " line " << s.line << ": what " << FourCCText(s.classID) << " builds";
        for (const PaneSpec& c : s.children) resolves(c, layout);
    };
    std::map<ClassIDT, int> ownedBuilt;
    auto builtAsOwned = [&](const LPane* root, long layout) {
        eachPane(root, [&](const LPane* p) {
            if (const ShellOwned* owned = shellOwned(p->GetClassID())) {
                ++ownedBuilt[owned->id];
                EXPECT_TRUE(owned->builds(p)) << "layout " << layout << " pane " << p->GetPaneID() << " ("
                                              << FourCCText(owned->id) << ") is no " << owned->className;
            }
        });
    };
    int built = 0;
    for (const fs::path& dir : qn::dataDirectories()) {
        const fs::path layouts = dir / "layouts";
        if (!fs::is_directory(layouts)) continue;
        for (const auto& e : fs::directory_iterator(layouts)) {
            if (e.path().extension() != ".layout") continue;
            const long id = std::stol(e.path().stem().string());
            SCOPED_TRACE("layout " + std::to_string(id));
            UReanimator::ForgetLayouts();
            const PaneSpec& spec = UReanimator::ReadLayout(ResIDT(id));
            resolves(spec, id);
            if (spec.classID == qn_fourcc("view")) {
                std::unique_ptr<LView> v(UReanimator::BuildView(ResIDT(id), nullptr));
                EXPECT_NE(v, nullptr);
                if (v) builtAsOwned(v.get(), id);
            } else {
                std::unique_ptr<LWindow> w(UReanimator::BuildWindow(ResIDT(id), nullptr));
                EXPECT_NE(w, nullptr);
                if (w) builtAsOwned(w.get(), id);
            }
            ++built;
        }
        break; // the first data folder that has layouts is the one the program reads
    }
    EXPECT_GT(built, 0);
    // Each identifier taken over is one the layouts name.
    for (const ShellOwned& o : kShellOwned) EXPECT_GT(ownedBuilt[o.id], 0) << FourCCText(o.id);
    for (const qn::AlertRequest& a : answers.alerts) ADD_FAILURE() << "alert while building: " << a.params[0];
    // Building every window installs nothing.
    EXPECT_EQ(qn_compose::CompositionProblems(), composed);
}

// What the editor makes as it runs (a menu bar, document windows, a second
// document) installs nothing: every install is the composition root's.
TEST_F(Composition, MenuBarsAndDocumentWindowsInstallNothing) {
    qn_compose::ComposeApplication(*app);
    const std::vector<std::string> composed = qn_compose::CompositionProblems();
    std::map<std::string, unsigned> before;
    for (const qn_compose::Hook& h : qn_compose::Hooks())
        if (h.installs) before[h.name] = h.installs();
    {
        LMenuBar bar(128, "menu 129 \"File\"\n  item \"New\" 2 Cmd-N\n");
        std::unique_ptr<CEqDocument> first(CEqDocument::MakeWindowed(nullptr, nullptr));
        std::unique_ptr<CEqDocument> second(CEqDocument::MakeWindowed(nullptr, nullptr));
        ASSERT_TRUE(first && second);
        ASSERT_NE(DocumentWindow(*second), nullptr);
        qntest::ProcessEvents();
    }
    qntest::ProcessEvents();
    for (const qn_compose::Hook& h : qn_compose::Hooks())
        if (h.installs) {
            EXPECT_EQ(h.installs(), before[h.name]) << h.name;
        }
    EXPECT_EQ(qn_compose::CompositionProblems(), composed);
}

// The model lays an equation out through its row layoutAll, which the root's
// engine step installs: an equation loaded in the composed editor has its
// rectangles and its characters in order.  With the row set aside, as a
// program that never ran the root has it, the check names the row and the
// tree stays as it was loaded: not laid out, every rectangle empty.
TEST_F(Composition, EquationsAreLaidOutThroughTheRootsLayoutRow) {
    qn_compose::ComposeApplication(*app);
    const char* const qnf = "\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{\\C(a)\\T(11){\\B{\\C(x)}\\V(0)}\\C(b)}\r}\r";
    struct Loaded {
        CEqn eqn;
        CEq* first = nullptr;
        CEq* last = nullptr;
    };
    auto load = [&](Loaded& l) {
        CEq* root = l.eqn.eq_load(qnf, EQSIZE(0));
        ASSERT_NE(root, nullptr);
        l.eqn.SetContent(root, 1);
        l.first = l.eqn.m_Root->m_Child;
        ASSERT_NE(l.first, nullptr);
        for (l.last = l.first; l.last->m_Next;) l.last = l.last->m_Next;
    };
    {
        Loaded laid;
        load(laid);
        EXPECT_TRUE(laid.eqn.m_Root->m_Flags & EQF_CALCED);
        EXPECT_GT(laid.eqn.m_Root->m_Rect.width(), 0);
        EXPECT_GT(laid.eqn.m_Root->m_Rect.height(), 0);
        EXPECT_GT(laid.first->m_Rect.width(), 0);
        EXPECT_GE(laid.last->m_Rect.left, laid.first->m_Rect.right);
    }
    const qn_compose::Hook* row = nullptr;
    for (const qn_compose::Hook& h : qn_compose::Hooks())
        if (std::string(h.name) == "model.layoutAll") row = &h;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->cls, qn_compose::HookClass::Required);
    // Counted (earlier cases of this process may have installed it again
    // on purpose; the assembled editor's own count is checked above).
    ASSERT_GE(row->installs(), 1u);
    EXPECT_EQ(qn_compose::InstalledBy(row->name), std::vector<std::string>{"engine"});
    const std::function<void()> putBack = row->setAside();
    const std::string problems = joined(qn_compose::CompositionProblems());
    EXPECT_NE(problems.find("required hook empty: model.layoutAll\n"), std::string::npos) << problems;
    {
        Loaded bare;
        load(bare);
        EXPECT_FALSE(bare.eqn.m_Root->m_Flags & EQF_CALCED);
        for (const CEq* n : {bare.eqn.m_Root, bare.first, bare.last}) {
            EXPECT_EQ(n->m_Rect.width(), 0);
            EXPECT_EQ(n->m_Rect.height(), 0);
        }
    }
    putBack();
    EXPECT_EQ(joined(qn_compose::CompositionProblems()).find("model.layoutAll"), std::string::npos);
}

// The composed editor's clipboard and suspend work answer from the
// file-format table: a row marked as a clipboard flavour travels as the row's
// MIME type and that MIME type comes back as the row's type; the MIME type of
// any other row never comes back as its type (the clipboard's own flavours,
// 'QNFM' for the QNF document, answer for their MIME types); a modified
// document is saved on suspend in the rows' types that say so.
TEST_F(Composition, TheClipboardAndTheSuspendWorkAnswerFromTheFormatTable) {
    qn_compose::ComposeApplication(*app);
    for (const file_formats::FileFormat& f : file_formats::All()) {
        SCOPED_TRACE(std::string(f.name));
        const std::string mime(f.mimeType);
        if (f.clipboardFlavor) {
            EXPECT_EQ(MimeTypeForFlavor(f.type), mime);
            EXPECT_EQ(FlavorForMimeType(mime), f.type);
        } else {
            EXPECT_NE(FlavorForMimeType(mime), f.type);
        }
        EXPECT_EQ(IsSavedOnSuspend(f.type), f.savedOnSuspend);
    }
    EXPECT_FALSE(IsSavedOnSuspend(qn_fourcc("WALP")));
}

// ---- the settings table ----

class SettingsTable : public ::testing::Test {
protected:
    void SetUp() override {
        config.emplace();
        qntest::QtApp();
        CPref::GetDefault();
    }
    void TearDown() override { config.reset(); }
    std::optional<PrivateConfig> config;
};

// Every engine settings field is declared with its class and the key of the
// row that gives it; that row, and only it, governs the field.
TEST_F(SettingsTable, EveryEngineFieldHasExactlyOneSourceRow) {
    std::map<std::string, int> rows;
    std::map<std::string, std::string> keyOf;
    for (const qn_settings::Setting& s : qn_settings::Table())
        for (const std::string& f : s.governs) {
            ++rows[f];
            keyOf[f] = s.key;
        }
    std::set<std::string> declared;
    for (const qn_settings::EngineField& f : qn_settings::EngineFields()) {
        EXPECT_TRUE(declared.insert(f.name).second) << f.name << " is declared twice";
        if (f.cls != qn_settings::FieldClass::Required) {
            EXPECT_TRUE(f.noRow && *f.noRow) << f.name << " gives no reason";
            EXPECT_EQ(rows[f.name], 0) << f.name << " is declared without a row";
        } else {
            ASSERT_TRUE(f.key) << f.name;
            EXPECT_EQ(rows[f.name], 1) << f.name;
            EXPECT_EQ(keyOf[f.name], f.key) << f.name;
        }
    }
    for (const auto& [field, n] : rows) EXPECT_TRUE(declared.count(field)) << field << " is not an engine field";
}

TEST_F(SettingsTable, EveryStoredKeyHasOneRowAndAReader) {
    std::map<std::string, int> keys;
    for (const qn_settings::Setting& s : qn_settings::Table()) {
        ++keys[s.key];
        EXPECT_TRUE(!s.governs.empty() || (s.readBy && *s.readBy)) << s.key << " has no reader";
    }
    for (const std::string& k : CPref::Keys()) EXPECT_EQ(keys[k], 1) << "domain key " << k;
    for (const std::string& k : CEqPref::StoredKeys()) EXPECT_EQ(keys[k], 1) << "preference file resource " << k;
    for (const auto& [k, n] : keys) EXPECT_EQ(n, 1) << k;
}

TEST_F(SettingsTable, FactoryValuesAreTheStoresFactoryValues) {
    CPref::GetDefault()->FactorySettings();
    CEqPref::SetFactorySettings();
    // The factory font table is the engine's own, whether or not an equation was
    // made before the preferences were first read: a new equation names its fonts.
    for (int slot = 0; slot < EQ_FONT_SLOTS; ++slot)
        EXPECT_EQ(pstr_get(CEqn::m_DefaultEqFontTbl[slot]), pstr_get(CEqn::m_FactoryEqFontTbl[slot])) << slot;
    EXPECT_NE(CEqn().eq_save_all_text().find("\\mf(9,ZURizadide2)"), std::string::npos);
    for (const qn_settings::Setting& s : qn_settings::Table())
        if (s.get && s.store != qn_settings::Store::Session) {
            EXPECT_EQ(s.get(), s.factory) << s.key;
        }
}

TEST_F(SettingsTable, SetStoresPublishesAndRefreshesTheWindows) {
    int refreshed = 0, relaid = 0;
    qn_settings::windowRefresher() = [&](bool relayout) { relayout ? ++relaid : ++refreshed; };
    struct Case {
        const char* key;
        std::int64_t value;
        std::function<std::int64_t()> engine;
        bool relayout;
    };
    const Case cases[] = {
        {qn_settings::kKeepSelection, 0, [] { return qn_editor::prefs().keepSelection; }, false},
        {qn_settings::kKindOfSpaceCtrl, 9, [] { return qn_editor::prefs().kindOfSpaceCtrl; }, false},
        {qn_settings::kFontSizeUnit, 4, [] { return qn_model::prefs().preferredFontSizeUnit; }, false},
        {qn_settings::kAutoApplyStyle, 30, [] { return qn_model::prefs().autoApplyStyle; }, true},
        {qn_settings::kUseCompactQnf, 0, [] { return qn_model::prefs().compactQNF; }, false},
        {"Show Baselines", 1, [] { return qn_model::prefs().showBaseline; }, false},
        {qn_settings::kShowCursor, 0, [] { return qn_editor::prefs().showCursor; }, false},
        {"Use MathML data over MTEF if found in MathType", 1,
         [] { return std::int64_t(qn_actions::pastePrefs().useMathMLOverMTEF); }, false},
    };
    for (const Case& c : cases) {
        const int before = c.relayout ? relaid : refreshed;
        ASSERT_TRUE(qn_settings::Set(c.key, c.value)) << c.key;
        EXPECT_EQ(qn_settings::Get(c.key), c.value) << c.key;
        EXPECT_EQ(c.engine(), c.value) << c.key;
        EXPECT_EQ(c.relayout ? relaid : refreshed, before + 1) << c.key;
    }
    // The domain was written at once: a fresh read finds the values.
    CPref again(CPref::DefaultFile());
    again.ReadPref_Current();
    EXPECT_EQ(again.options.useCompactQnf, 0);
    EXPECT_EQ(again.options.mathTypePreferMathML, 1);
    EXPECT_FALSE(qn_settings::Set("no such setting", 1));
    qn_settings::windowRefresher() = nullptr;
}

// The address of the script the XHTML page of MathML export loads: a text
// setting, stored in the domain, handed to the converter, read back at launch;
// an address that is no web address is refused.
TEST_F(SettingsTable, MathJaxAddressIsATextSetting) {
    CPref::GetDefault()->FactorySettings();
    qn_settings::PublishAll();
    EXPECT_EQ(qn_settings::GetText(qn_settings::kMathJaxAddress),
              "https://cdn.jsdelivr.net/npm/mathjax@3/es5/tex-mml-chtml.js");
    EXPECT_EQ(CMlQnf::MathJaxAddress(), "https://cdn.jsdelivr.net/npm/mathjax@3/es5/tex-mml-chtml.js");
    EXPECT_EQ(qn_settings::Get(qn_settings::kMathJaxAddress), 0);
    EXPECT_FALSE(qn_settings::Set(qn_settings::kMathJaxAddress, 1));
    EXPECT_FALSE(qn_settings::Set(qn_settings::kUseCompactQnf, std::string_view("text")));

    ASSERT_TRUE(qn_settings::Set(qn_settings::kMathJaxAddress, std::string_view("https://example.org/mj/tex-mml.js")));
    EXPECT_EQ(CMlQnf::MathJaxAddress(), "https://example.org/mj/tex-mml.js");
    for (const char* refused : {"javascript:alert(1)", "https://example.org/\"><script>", "file:///etc/passwd", ""})
        ASSERT_TRUE(qn_settings::Set(qn_settings::kMathJaxAddress, std::string_view(refused)));
    EXPECT_EQ(qn_settings::GetText(qn_settings::kMathJaxAddress), "https://example.org/mj/tex-mml.js");

    // The XHTML page loads it.
    CMlInstallQnfReaders();
    std::string page;
    st_export_param p;
    p.bXhtmlPage = 1;
    ASSERT_TRUE(ExportToMathML(CEqn().eq_save_all_text(), page, p, "", "", ""));
    EXPECT_NE(page.find("src=\"https://example.org/mj/tex-mml.js\""), std::string::npos) << page;

    // Stored at once; a fresh read finds it, and a planted value is not handed on.
    CPref again(CPref::DefaultFile());
    again.ReadPref_Current();
    EXPECT_EQ(again.options.mathJaxAddress, "https://example.org/mj/tex-mml.js");
    CPref::GetDefault()->options.mathJaxAddress = "javascript:alert(1)";
    qn_settings::PublishAll();
    EXPECT_EQ(CMlQnf::MathJaxAddress(), "https://cdn.jsdelivr.net/npm/mathjax@3/es5/tex-mml-chtml.js");
    CPref::GetDefault()->FactorySettings();
    qn_settings::PublishAll();
}

// ---- the services the composition installs, reached as the editor reaches them ----

TEST_F(Composition, AnotherFormatVersionAlertsAndDontWarnAgainHolds) {
    qn_compose::ComposeApplication(*app);
    ASSERT_TRUE(qn_settings::Set(qn_settings::kAlertDifferentFormat, 1));
    CEqn source;
    std::string qnf = source.eq_save_all_text();
    const std::string version = "\\VERSION(7, 2, 1)";
    const auto at = qnf.find(version);
    ASSERT_NE(at, std::string::npos);
    qnf.replace(at, version.size(), "\\VERSION(9, 0, 0)");
    ScriptedAnswers answers;
    std::string shown;
    answers.PushDialogStep([&](LDialogBox& d) {
        shown = d.FindPaneByID(1001)->GetDescriptor();
        d.FindPaneByID(1002)->SetValue(1); // do not warn again
        return msg_OK;
    });
    CEqn reader;
    CEq* root = reader.eq_load(qnf, EQSIZE(0));
    ASSERT_NE(root, nullptr);
    eq_dispose_all(root);
    EXPECT_NE(shown.find("newer"), std::string::npos) << shown;
    EXPECT_EQ(qn_settings::Get(qn_settings::kShowNewerFormatAlert), 0);
    EXPECT_EQ(qn_model::prefs().showNewerFormatAlert, 0);
    // No second alert: the script has no further step, so one would be a shortfall.
    CEqn again;
    root = again.eq_load(qnf, EQSIZE(0));
    ASSERT_NE(root, nullptr);
    eq_dispose_all(root);
    EXPECT_EQ(answers.shortfall, 0);
    qn_settings::Set(qn_settings::kAlertDifferentFormat, 0);
}

TEST_F(Composition, SavedQnfNamesTheFrontWindowAndItsPlace) {
    qn_compose::ComposeApplication(*app);
    EXPECT_EQ(WithoutModifiedMark("Untitled[*]"), "Untitled");
    // Off every screen: moved onto the main one, keeping its size.
    int top = -3000, left = -3000, bottom = -2700, right = -2600;
    MoveFrameInsideScreen(top, left, bottom, right);
    EXPECT_GE(top, 0);
    EXPECT_GE(left, 0);
    EXPECT_EQ(right - left, 400);
    EXPECT_EQ(bottom - top, 300);
    // On a screen: left alone.
    top = 100, left = 120, bottom = 400, right = 520;
    MoveFrameInsideScreen(top, left, bottom, right);
    EXPECT_EQ(top, 100);
    EXPECT_EQ(left, 120);
}

TEST_F(Composition, TheMenuBarsKeysAreRefusedAsHotKeysAndOnlyUndoRedoPasteRepeat) {
    qn_compose::ComposeApplication(*app);
    app->MakeMenuBar();
    LMenuBar* bar = app->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    for (unsigned char c : {'S', 'O', 'Z', 'N'}) {
        HOTKEY key{kCmdKeyBit, 0, c};
        EXPECT_EQ(CEqEdit::is_hotkey(&key), 2) << "Ctrl+" << c << " belongs to the menu bar";
    }
    // Key repeat: a held Ctrl+N makes one window; held Undo, Redo and Paste repeat.
    struct Case {
        ResIDT menu;
        CommandT command;
        bool repeats;
    };
    for (const Case& c : {Case{129, cmd_New, false}, Case{130, cmd_Undo, true}, Case{130, cmd_Redo, true},
                          Case{130, cmd_Paste, true}, Case{130, cmd_Copy, false}}) {
        LMenu* menu = bar->FetchMenu(c.menu);
        ASSERT_NE(menu, nullptr);
        const int item = menu->IndexFromCommand(c.command);
        ASSERT_GT(item, 0) << c.command;
        QAction* action = menu->GetQMenu()->actions().value(item - 1);
        ASSERT_NE(action, nullptr) << c.command;
        EXPECT_EQ(action->autoRepeat(), c.repeats) << c.command;
    }
    // Commands the windows obey are all reachable from the menu bar.
    for (CommandT command : {32150, 32151, 10101, 10120, 10121, 10122, 10226, 10236, 10228, 10459, 10431, 2220, 10139, 10140}) {
        bool found = false;
        for (LMenu* m : bar->GetBarMenus()) found = found || m->IndexFromCommand(command) > 0;
        EXPECT_TRUE(found) << command;
    }
}
