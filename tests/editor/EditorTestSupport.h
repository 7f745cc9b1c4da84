#pragma once
// Helpers of the editor tests: an editor over deterministic metrics, built
// from QNF text, with its content written back as QNF, and scripted
// services.
#include <memory>
#include <string>
#include <vector>

#include "editor/CEqEdit.h"
#include "editor/EditorServices.h"
#include "foundation/Alerts.h"
#include "tests/AlertLog.h"
#include "layout/LayoutMetrics.h"

namespace et {

using RecordingAlerts = AlertLog;

// Deterministic metrics, factory preferences and recorded alerts for the
// life of a test.
class EditorFixture {
public:
    EditorFixture();
    ~EditorFixture();
    RecordingAlerts alerts;

private:
    qnlayout::FakeMetrics m_Metrics;
    qnlayout::ScopedMetrics m_Scope;
    qn_editor::EditorPrefs m_SavedPrefs;
    qn::AlertService* m_PrevAlerts;
};

// A new editor whose equation is the CONTENT of `qnf` ("" for an empty
// equation), laid out.  A whole QNF text or only its content body (the part
// inside \CONTENT{...}) may be given.
std::unique_ptr<CEqEdit> editor(const std::string& content = "");
// The CONTENT block of the editor's equation.
std::string content(CEqEdit& e);
// Wraps a content body into a whole QNF text.
std::string qnf(const std::string& body);
// Lays the editor's equation out and brings the caret up to date.
void relayout(CEqEdit& e);
// A path of child positions from the root to a node ("" for the root),
// e.g. "0/1" is the second child of the root's first child.
std::string path(CEq* node);
// The node at a path.
CEq* at(CEqEdit& e, const std::string& path);
// Types text through the editor's key dispatch.
void type(CEqEdit& e, const std::string& text);
// A key press through the key dispatch.
void key(CEqEdit& e, unsigned keyCode, unsigned char ch = 0, uint16_t mods = 0);
// Runs palette item (p, i) as the palette action does, without undo.
int item(CEqEdit& e, int p, int i);
// Frees what a palette record owns when no action keeps it: the action of a
// replaced selection and accents taken off a character.
void release(do_info_t& info);
// Selects nodes [from, to) of a box by their indices (to = from + count).
void select(CEqEdit& e, CEq* box, int from, int to);
// Places the caret after child `index` of a box (-1: at its start).
void caret(CEqEdit& e, CEq* box, int index);

} // namespace et
