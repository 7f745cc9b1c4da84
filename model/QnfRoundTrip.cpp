#include "model/QnfRoundTrip.h"

#include <memory>

#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"

namespace qn_model {

namespace {

// Texts loaded and written one after another (a converter's, a batch's) go
// through one equation a thread, renewed for each text as a new equation is
// made, instead of an equation made and freed for each.
//
// Its colour table is renewed before each load, which reads it.  Its
// settings are renewed and copied from the load's unless the load gave the
// very settings they were copied from the last time (the same object, which
// never changes).  Such settings come from a head the load kept, and the
// load takes a kept head only while the user defaults (which a renewal
// copies) are as they were when that head was read, which was right after
// the last renewal: the tables would be renewed and copied to what they hold.
// The font answers, which a renewal depends on too, are compared here.
struct KeptEquation {
    std::unique_ptr<CEqn> eq;
    // The loaded settings the equation's tables were copied from over a
    // renewal (null: none, the tables must be renewed).
    std::shared_ptr<const QNF_LOADED> copied;
    // The font answers of the last renewal.
    FontHookState fonts;
    bool fontsKnown = false;
    // A round trip of this thread is under way (a hook that loads a text
    // while one is loaded uses an equation of its own).
    bool busy = false;
};

// The equation's tree is freed once its text is written: a large text's
// nodes are not held until the next one.
struct ContentFreed {
    CEqn& eq;
    ~ContentFreed() {
        eq.m_NudgeList.Delete_All();
        eq_delete_all(eq.m_Root);
        eq.m_Root = nullptr;
    }
};

struct Busy {
    bool& flag;
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }
};

bool save_into(CEqn& eq, CEq* root, std::string& qnf) {
    eq.SetContent(root, 0);
    std::string saved = eq.eq_save_all_text();
    if (saved.empty()) return false;
    qnf = std::move(saved);
    return true;
}

} // namespace

bool resave_qnf(std::string& qnf) {
    thread_local KeptEquation kept;
    if (kept.busy) {
        CEqn eq;
        CEq* root = eq.eq_load(qnf, 0);
        if (!root) return false;
        eq.eq_load_style_copy();
        return save_into(eq, root, qnf);
    }
    Busy busy(kept.busy);
    bool renewed = false;
    if (!kept.eq) {
        kept.copied.reset();
        kept.fontsKnown = font_hook_state(kept.fonts);
        kept.eq = std::make_unique<CEqn>();
        renewed = true;
    } else {
        kept.eq->eq_renew_colours();
    }
    CEqn& eq = *kept.eq;
    ContentFreed freed{eq};
    CEq* root = eq.eq_load(qnf, 0);
    if (!root) return false;
    FontHookState fonts;
    const bool fontsKnown = font_hook_state(fonts);
    const bool asCopied = !renewed && eq.m_Loaded && eq.m_Loaded == kept.copied && fontsKnown && kept.fontsKnown &&
                          fonts == kept.fonts;
    if (!asCopied) {
        kept.copied.reset();
        if (!renewed) {
            kept.fonts = fonts;
            kept.fontsKnown = fontsKnown;
            eq.eq_renew_settings();
        }
        eq.eq_load_style_copy();
        kept.copied = eq.m_Loaded;
    }
    return save_into(eq, root, qnf);
}

} // namespace qn_model
