#include "app/AppClassRegistry.h"

#include "app/CEqPrefSpaceAddition.h"
#include "app/CEqPreferenceDialog.h"
#include "app/CStyleSetDlg.h"
#include "app/DialogMaker.h"
#include "app/HPictureView.h"
#include "app/HUnitEditText.h"
#include "app/PaletteScrollers.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LListBox.h"
#include "platform/framework/LMultiPanelView.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StdControls.h"

#include <cstring>

const std::array<AppClassRow, kAppClassCount> kAppClassTable = {{
    {"view", "LView"},
    {"wind", "LWindow"},
    {"prnt", "LPrintout"},
    {"plac", "LPlaceHolder"},
    {"pane", "LPane"},
    {"lbox", "LListBox"},
    {"dlog", "LDialogBox"},
    {"butn", "LButton"},
    {"popb", "LPopupButton"},
    {"pbut", "LStdButton"},
    {"rbut", "LStdRadioButton"},
    {"cbox", "LStdCheckBox"},
    {"tabg", "LTabGroup"},
    {"tabs", "LTabsControl"},
    {"larr", "LLittleArrows"},
    {"pict", "LPicture"},
    {"radg", "LRadioGroup"},
    {"gbox", "LGroupBox"},
    {"ascr", "LActiveScroller"},
    {"popm", "LStdPopupMenu"},
    {"txtv", "LTextEditView"},
    {"txbt", "LTextButton"},
    {"capt", "LCaption"},
    {"rdbt", "LRadioButton"},
    {"cicn", "LCicnButton"},
    {"tbgv", "LTabGroupView"},
    {"qnpn", "QNMultiPanelView"},
    {"EQFW", "CEqFrameWnd"},
    {"EDMX", "CEqDlgMatrix"},
    {"EDFN", "CEqDlgFence"},
    {"EDRT", "CEqDlgSqrt"},
    {"BXHT", "CEqDlgBoxHeight"},
    {"EQVW", "CEqView"},
    {"EQRL", "CEqRuler"},
    {"temp", "CEqTemplate"},
    {"symb", "CEqSymbol"},
    {"HOTL", "CHotKey_ListBox"},
    {"hotb", "CButtonHotKeyListBox"},
    {"hotm", "CMacroHotKeyListBox"},
    {"EDPM", "CEqPictureMatrix"},
    {"HPIC", "HPictureView"},
    {"HUNT", "HUnitEditText"},
    {"etxt", "CEditText"},
    {"defS", "CEqPrefSpaceAddition"},
    {"cAPt", "CCaption"},
    {"LTop", "LTopFloatToolbar"},
    {"LUsr", "LUserToolbar"},
    {"UITA", "CUserItemToolbar"},
    {"sTAr", "CMathClipWindow"},
    {"town", "CTearOffWindow"},
    {"scrc", "CHorizontalScroller"},
    {"cVTs", "CVerticalScroller"},
    {"prfW", "CEqPreferenceDialog"},
    {"Dbut", "CBevelButton"},
    {"NumT", "CClipWindowList"},
    {"mpvw", "CMultiPanelView"},
    {"tXBt", "CTextButton"},
    {"SSDL", "CStyleSetDlg"},
    {"SCSS", "CSaveCurrentStyleSetDialog"},
    {"LOSS", "CLoadStyleSetDialog"},
    {"SSLT", "CStyleSetList"},
    {"SSRE", "CStyleSetRenameDlg"},
    {"OCDL", "COtherColorDlg"},
    {"OCLB", "CColorListBox"},
    {"COLN", "CColorNameDlg"},
    {"clrw", "CColorWindow"},
    {"cpan", "CColorPane"},
    {"nudg", "CNudgeWindow"},
    {"SBXA", "CEqScriptBoxAlign"},
    {"AJFH", "CEqAdjustFenceHeight"},
    {"PicR", "HPictureRsrcView"},
    {"IEoW", "CImportExportOptions"},
    {"CnFT", "CEqChangeFenceType"},
    {"BrFc", "CEqChangeHorizontalFence"},
    {"szif", "CSizeWindow"},
}};

namespace {

ClassIDT code(const char* id) {
    ClassIDT c = 0;
    for (int i = 0; i < 4; ++i) c = (c << 8) | static_cast<unsigned char>(id[i]);
    return c;
}

// What the editor's own classes are built as here: the framework class
// closest to them, until the code of the class registers itself.
PaneCreator standIn(const char* className) {
    std::string n = className;
    if (n == "CEditText")
        return [](const PaneSpec& s, BuildContext&) -> LPane* {
            EditFilter f = s.Text("filter") == "dec"    ? EditFilter::Decimal
                           : s.Text("filter") == "int"  ? EditFilter::Integer
                           : s.Text("filter") == "sint" ? EditFilter::SignedInteger
                                                        : EditFilter::None;
            return new LEditText(s.Info(), MessageT(s.Int("msg", s.paneID, INT32_MIN, INT32_MAX)), s.Text("text"),
                                 int(s.Int("max", 255, 1, 32767)), f);
        };
    if (n == "QNMultiPanelView" || n == "CMultiPanelView") return MakeMultiPanelView;
    if (n == "CEqFrameWnd")
        return [](const PaneSpec& s, BuildContext& c) -> LPane* {
            SWindowInfo info;
            info.pane = s.Info();
            info.title = s.Text("title");
            return new LWindow(info, c.superCommander);
        };
    if (n == "CMathClipWindow")
        return [](const PaneSpec& s, BuildContext& c) -> LPane* {
            SWindowInfo info;
            info.pane = s.Info();
            info.title = s.Text("title");
            info.kind = WindowKind::Floating;
            return new LWindow(info, c.superCommander);
        };
    // The template property dialogs are dialogs until the document code registers them.
    if (n == "CEqDlgFence" || n == "CEqDlgSqrt" || n == "CEqDlgBoxHeight" || n == "CEqScriptBoxAlign" ||
        n == "CEqAdjustFenceHeight" || n == "CEqDlgMatrix" || n == "CEqChangeFenceType" ||
        n == "CEqChangeHorizontalFence")
        return MakeModalDialog<LDialogBox>;
    // The floating windows and the colour and options dialogs are plain
    // floating windows and dialogs until the palette code registers them.
    if (n == "CSizeWindow" || n == "CNudgeWindow" || n == "CColorWindow")
        return [](const PaneSpec& s, BuildContext& c) -> LPane* {
            SWindowInfo info;
            info.pane = s.Info();
            info.title = s.Text("title");
            info.kind = WindowKind::Floating;
            info.resizable = false;
            return new LWindow(info, c.superCommander);
        };
    if (n == "CImportExportOptions" || n == "CColorNameDlg" || n == "COtherColorDlg")
        return MakeModalDialog<LDialogBox>;
    if (n == "CCaption")
        return [](const PaneSpec& s, BuildContext&) -> LPane* { return new LCaption(s.Info(), s.Text("text")); };
    if (n == "CBevelButton" || n == "CTextButton")
        return [](const PaneSpec& s, BuildContext&) -> LPane* {
            return new LButton(s.Info(), MessageT(s.Int("msg", s.paneID, INT32_MIN, INT32_MAX)),
                               int(s.Int("pict", 0, 0, 32767)), s.Text("title"), s.Int("toggle", 0, 0, 1) != 0);
        };
    if (n == "CHorizontalScroller")
        return [](const PaneSpec& s, BuildContext&) -> LPane* { return MakePaletteScroller(s, true); };
    if (n == "CVerticalScroller")
        return [](const PaneSpec& s, BuildContext&) -> LPane* { return MakePaletteScroller(s, false); };
    if (n.find("ListBox") != std::string::npos || n == "CClipWindowList" || n == "CStyleSetList")
        return [](const PaneSpec& s, BuildContext&) -> LPane* {
            return new LListBox(s.Info(), MessageT(s.Int("msg", s.paneID, INT32_MIN, INT32_MAX)),
                                MessageT(s.Int("dbl", 0, INT32_MIN, INT32_MAX)), s.List("items"));
        };
    return [](const PaneSpec& s, BuildContext&) -> LPane* { return new LView(s.Info()); };
}

} // namespace

void RegisterAppClasses() {
    RegisterFrameworkClasses();
    for (const AppClassRow& row : kAppClassTable) {
        ClassIDT id = code(row.id);
        bool framework = row.className[0] == 'L' && std::strcmp(row.className, "LTopFloatToolbar") != 0 &&
                         std::strcmp(row.className, "LUserToolbar") != 0;
        // The document window's own classes are registered by the composition's document step;
        // an application made after it (tests make one per case) leaves them, as it leaves the
        // framework's own creators.
        const bool documentWindow =
            std::strcmp(row.className, "CEqFrameWnd") == 0 || std::strcmp(row.className, "CEqView") == 0;
        if ((framework || documentWindow) && URegistrar::IsRegistered(id)) continue;
        URegistrar::RegisterClass(id, standIn(row.className));
    }
    URegistrar::RegisterClass(qn_fourcc("prfW"), MakePreferenceDialog);
    URegistrar::RegisterClass(qn_fourcc("defS"), MakeSpaceAddition);
    URegistrar::RegisterClass(kUnitEditTextClassID, MakeUnitEditText);
    URegistrar::RegisterClass(qn_fourcc("HPIC"), MakePictureView);
    URegistrar::RegisterClass(qn_fourcc("PicR"), MakePictureRsrcView);
    RegisterStyleSetDialogClasses();
}

const char* AppClassName(ClassIDT id) {
    for (const AppClassRow& row : kAppClassTable)
        if (code(row.id) == id) return row.className;
    return nullptr;
}
