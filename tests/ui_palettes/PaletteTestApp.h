#pragma once
// What the palette and toolbar tests share: the application with the
// framework's classes and the palette rows installed, alerts counted instead
// of shown, and an editor's content as QNF text.
#include <string>

#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "main/Compose.h"
#include "platform/framework/AppEventFilter.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/URegistrar.h"
#include "tests/QtTestApp.h"
#include "ui/CPopButtonList.h"
#include "ui/UserItems.h"
#include "ui/PaneClasses.h"

// The test application, with the framework's classes, document windows as
// the editor composes them, the menus' key filters, the palette rows and the user items as palette
// items, installed once.
inline void StartPaletteApp() {
    qntest::QtApp();
    static bool registered = [] {
        URegistrar::RegisterClasses(PaneClasses());
        qn_compose::ComposeDocumentWindows();
        MenuShortcutStatusFilter().Install();
        MenuEscapeKeyFilter().Install();
        qn_palette::InstallPaletteRows();
        qn_palette::InstallUserItemLookup();
        return true;
    }();
    (void)registered;
}

// Alerts and beeps counted instead of shown.
class CountingAlerts : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest&) override {
        ++alerts;
        return 1;
    }
    void beep() override { ++beeps; }
    int alerts = 0, beeps = 0;
};

inline std::string ContentOf(CEqEdit& e) {
    HString out;
    e.eq_save_content(out);
    return std::string(out.c_str(), std::size_t(out.length()));
}
