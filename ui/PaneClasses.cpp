#include "ui/PaneClasses.h"

#include "app/AppClassRegistry.h"
#include "document/DocumentClasses.h"
#include "ui/ColorListBox.h"
#include "ui/ColorNameDialog.h"
#include "ui/ColorWindow.h"
#include "ui/HotKeyLists.h"
#include "ui/ImportExportOptions.h"
#include "ui/MacroWindow.h"
#include "ui/NudgeWindow.h"
#include "ui/SizeWindow.h"

#include <set>

std::vector<PaneClass> UiPaneClasses() {
    std::vector<PaneClass> out = {SizeWindowClass(),    NudgeWindowClass(),      ColorWindowClass(),
                                  ColorListBoxClass(),  ColorNameDialogClass(), ImportExportOptionsClass()};
    for (auto list : {HotKeyListClasses, MacroWindowClasses})
        for (PaneClass& c : list()) out.push_back(std::move(c));
    return out;
}

const std::vector<PaneClass>& PaneClasses() {
    static const std::vector<PaneClass> table = [] {
        std::vector<PaneClass> shell;
        for (auto list : {AppPaneClasses, DocumentPaneClasses, UiPaneClasses})
            for (PaneClass& c : list()) shell.push_back(std::move(c));
        std::set<ClassIDT> shellIds;
        for (const PaneClass& c : shell) shellIds.insert(c.id);
        std::vector<PaneClass> all;
        for (PaneClass& c : FrameworkPaneClasses())
            if (!shellIds.count(c.id)) all.push_back(std::move(c));
        for (PaneClass& c : shell) all.push_back(std::move(c));
        return all;
    }();
    return table;
}
