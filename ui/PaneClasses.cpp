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

#include <algorithm>
#include <string_view>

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
        // A framework class leaves the table only for a shell class that
        // says it stands in for it; any other shell class of the same
        // identifier stands in the table beside it, where the composition's
        // check sees the identifier declared twice.
        auto replaced = [&](const PaneClass& f) {
            return std::any_of(shell.begin(), shell.end(), [&](const PaneClass& c) {
                return c.id == f.id && c.replaces && std::string_view(c.replaces) == f.className;
            });
        };
        std::vector<PaneClass> all;
        for (PaneClass& c : FrameworkPaneClasses())
            if (!replaced(c)) all.push_back(std::move(c));
        for (PaneClass& c : shell) all.push_back(std::move(c));
        return all;
    }();
    return table;
}
