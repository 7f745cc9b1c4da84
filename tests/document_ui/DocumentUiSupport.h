#pragma once
// A document window under Qt's offscreen platform for the tests: made from
// its layout, shown, with the view as the target of keys.
#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "editor/CEqEdit.h"
#include "main/Compose.h"
#include "platform/framework/FrameworkTypes.h"
#include "platform/framework/URegistrar.h"
#include "tests/QtTestApp.h"
#include "ui/PaneClasses.h"

#include <QTest>

#include <cstdint>
#include <string>

namespace dut {

// Document windows as the editor composes them (once per process).
inline void composeDocumentWindows() {
    qntest::QtApp();
    static bool composed = [] {
        URegistrar::RegisterClasses(PaneClasses());
        qn_compose::ComposeDocumentWindows();
        return true;
    }();
    (void)composed;
}

inline CEqFrameWnd* makeWindow() {
    composeDocumentWindows();
    CEqFrameWnd* w = CEqFrameWnd::Create(nullptr);
    w->Show();
    qntest::ProcessEvents();
    return w;
}

// The CONTENT block of the window's equation.
inline std::string content(CEqFrameWnd& w) {
    HString out;
    w.GetEditor()->eq_save_content(out);
    return std::string(out.c_str(), std::size_t(out.length()));
}

// A QNF text whose CONTENT block is `body`.
inline std::string qnfOf(const std::string& body) {
    return "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r" + body + "\r}\r";
}

// A command's status in the window: enabled, and marked with a check.
inline bool enabled(CEqFrameWnd& w, CommandT c) {
    bool on = false, usesMark = false;
    std::uint16_t mark = 0;
    unsigned char name[256] = {0};
    w.ProcessCommandStatus(c, on, usesMark, mark, name);
    return on;
}
inline bool marked(CEqFrameWnd& w, CommandT c) {
    bool on = false, usesMark = false;
    std::uint16_t mark = 0;
    unsigned char name[256] = {0};
    w.ProcessCommandStatus(c, on, usesMark, mark, name);
    return usesMark && mark == kCheckMark;
}

inline QWidget* viewWidget(CEqFrameWnd& w) { return w.GetView()->GetWidget(); }

// The view-local point at the middle of a node's rectangle.
inline QPoint pointOf(CEqFrameWnd& w, CEq* node) {
    HRect r, f;
    w.GetEditor()->eq_get_frame_nudge(node, r, f);
    EditorViewDraw& d = w.GetView()->Drawing();
    return QPoint((r.left + r.right) / 2 - d.m_ScrollX, (r.top + r.bottom) / 2 - d.m_ScrollY);
}

// The view-local point just left of / right of a node.
inline QPoint leftOf(CEqFrameWnd& w, CEq* node) {
    HRect r, f;
    w.GetEditor()->eq_get_frame_nudge(node, r, f);
    EditorViewDraw& d = w.GetView()->Drawing();
    return QPoint(r.left + 1 - d.m_ScrollX, (r.top + r.bottom) / 2 - d.m_ScrollY);
}
inline QPoint rightOf(CEqFrameWnd& w, CEq* node) {
    HRect r, f;
    w.GetEditor()->eq_get_frame_nudge(node, r, f);
    EditorViewDraw& d = w.GetView()->Drawing();
    return QPoint(r.right - 1 - d.m_ScrollX, (r.top + r.bottom) / 2 - d.m_ScrollY);
}

} // namespace dut
