// Every dialog built from its layout, walked with real Tab presses: the
// keyboard goes from field to field in the order the layout lists them, on
// every panel of a dialog of several panels (also one added after the window
// was built), and rests on nothing that is not a field of its own (a field's
// arrow buttons, a hidden panel's fields).
#include "platform/framework/FrameworkTypes.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LMultiPanelView.h"
#include "platform/framework/UReanimator.h"
#include "tests/QtTestApp.h"
#include "tests/TestPaths.h"
#include "ui/PaneClasses.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// The widgets that a Tab may rest on, in the pane tree's order: one for each
// field, its own widget where that takes the keyboard, else the first of its
// parts that does (a field made of several Qt parts, such as a field with a
// pop-up of units); then a view's sub panes.  A field's buttons that only
// step or open it (little arrows) are no stop of their own.
void Stops(LPane* pane, QWidget* window, std::vector<QWidget*>& out) {
    QWidget* w = pane->GetWidget();
    auto* view = dynamic_cast<LView*>(pane);
    auto takes = [window](QWidget* x) {
        return (x->focusPolicy() & Qt::TabFocus) && x->isVisibleTo(window) && x->isEnabled();
    };
    if (w && !view) {
        if (takes(w)) {
            out.push_back(w->focusProxy() ? w->focusProxy() : w);
        } else {
            for (QWidget* inner : w->findChildren<QWidget*>())
                if (takes(inner)) {
                    out.push_back(inner);
                    break;
                }
        }
    }
    if (view) {
        if (w && w != window && takes(w)) out.push_back(w);
        for (LPane* sub : view->GetSubPanes()) Stops(sub, window, out);
    }
}

std::string Name(QWidget* w, const std::map<QWidget*, std::string>& names) {
    if (!w) return "(nothing)";
    auto it = names.find(w);
    if (it != names.end()) return it->second;
    return std::string("a ") + w->metaObject()->className() + " of no pane";
}

// Names the stops by their panes' IDs.
void NamePanes(LPane* pane, std::map<QWidget*, std::string>& names) {
    if (QWidget* w = pane->GetWidget()) {
        const std::string id = "pane " + std::to_string(pane->GetPaneID());
        names[w] = id;
        if (w->focusProxy()) names[w->focusProxy()] = id;
        if (!dynamic_cast<LView*>(pane))
            for (QWidget* inner : w->findChildren<QWidget*>()) names.emplace(inner, id + " (inner)");
    }
    if (auto* view = dynamic_cast<LView*>(pane))
        for (LPane* sub : view->GetSubPanes()) NamePanes(sub, names);
}

// Presses Tab from the first stop until the keyboard comes back to it (or
// far more presses than there are stops), and names where it went.
std::vector<std::string> Walk(QWidget* window, const std::vector<QWidget*>& stops,
                              const std::map<QWidget*, std::string>& names) {
    std::vector<std::string> seen;
    stops.front()->setFocus(Qt::TabFocusReason);
    qntest::ProcessEvents();
    seen.push_back(Name(QApplication::focusWidget(), names));
    for (std::size_t i = 0; i < stops.size() * 2 + 2; ++i) {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : window, Qt::Key_Tab);
        if (QApplication::focusWidget() == stops.front()) break;
        seen.push_back(Name(QApplication::focusWidget(), names));
    }
    return seen;
}

std::vector<LMultiPanelView*> PanelViews(LPane* pane) {
    std::vector<LMultiPanelView*> out;
    if (auto* m = dynamic_cast<LMultiPanelView*>(pane)) out.push_back(m);
    if (auto* view = dynamic_cast<LView*>(pane))
        for (LPane* sub : view->GetSubPanes())
            for (LMultiPanelView* m : PanelViews(sub)) out.push_back(m);
    return out;
}

void Check(LDialogBox& dialog, const std::string& what) {
    QWidget* window = dialog.GetWidget();
    std::vector<QWidget*> stops;
    Stops(&dialog, window, stops);
    if (stops.empty()) return;
    std::map<QWidget*, std::string> names;
    NamePanes(&dialog, names);
    std::vector<std::string> expected;
    for (QWidget* s : stops) expected.push_back(Name(s, names));
    EXPECT_EQ(Walk(window, stops, names), expected) << what;
}

class DialogTabOrder : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        URegistrar::RegisterClasses(PaneClasses());
    }
};

TEST_F(DialogTabOrder, TabGoesThroughEveryFieldOfEveryDialogInLayoutOrder) {
    namespace fs = std::filesystem;
    std::vector<int> ids;
    for (const auto& entry : fs::directory_iterator(qntest::SourceDir() + "/resources/layouts"))
        if (entry.path().extension() == ".layout") ids.push_back(std::stoi(entry.path().stem().string()));
    std::sort(ids.begin(), ids.end());
    int dialogs = 0;
    for (int id : ids) {
        const PaneSpec& spec = UReanimator::ReadLayout(ResIDT(id));
        if (FourCCText(spec.classID) == "view") continue; // a panel, walked within its dialog
        LWindow* window = nullptr;
        try {
            window = UReanimator::BuildWindow(spec, nullptr);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "layout " << id << " does not build: " << e.what();
            continue;
        }
        auto* dialog = dynamic_cast<LDialogBox*>(window);
        if (!dialog) {
            window->DoClose();
            qntest::ProcessEvents();
            continue;
        }
        ++dialogs;
        window->Show();
        QWidget* w = window->GetWidget();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        qntest::ProcessEvents();
        const std::string what = "layout " + std::to_string(id);
        Check(*dialog, what);
        for (LMultiPanelView* panels : PanelViews(dialog)) {
            const int count = panels->CountPanels();
            for (int n = 1; n <= count; ++n) {
                panels->SetValue(n);
                qntest::ProcessEvents();
                Check(*dialog, what + ", panel " + std::to_string(n));
            }
            // A panel added after the window was built (a copy of the first).
            if (count == 0 || panels->GetPanelLayout(1) == 0) continue;
            LView* added = UReanimator::BuildView(panels->GetPanelLayout(1), nullptr);
            added->FinishCreateTree();
            panels->AddPanel(added);
            panels->SetValue(panels->CountPanels());
            qntest::ProcessEvents();
            Check(*dialog, what + ", a panel added");
        }
        window->DoClose();
        qntest::ProcessEvents();
    }
    EXPECT_GT(dialogs, 20);
}

} // namespace
