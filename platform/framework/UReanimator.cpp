/*
 * Turns layout text into live pane trees in two stages: the text is parsed into a tree of PaneSpec
 * records, then a recursive walk has URegistrar create each pane and hangs it under its parent
 * view. ReadLayout keeps parsed trees in a cache shared by the whole program, so building the same
 * layout again skips the file. The classes a layout names must be registered before the build. The
 * parser reports bad text as a message, which ReadLayout turns into a FrameworkError.
 */
#include "platform/framework/UReanimator.h"

#include "platform/files/DataPaths.h"
#include "platform/framework/DataLines.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LWindow.h"

#include <map>
#include <memory>

using qn::framework::DataLine;
using qn::framework::ParseInt;

namespace {

std::map<ResIDT, std::unique_ptr<PaneSpec>>& cache() {
    static std::map<ResIDT, std::unique_ptr<PaneSpec>> c;
    return c;
}

// A bare word is packed first character highest, so view becomes 0x76696577; four digits are taken
// as characters too, not as a number. The six-character form is for identifiers in single quotes.
bool parseClassID(const std::string& w, ClassIDT& out) {
    if (w.size() == 4) {
        out = 0;
        for (char ch : w) out = (out << 8) | static_cast<unsigned char>(ch);
        return true;
    }
    if (w.size() == 6 && w.front() == '\'' && w.back() == '\'') return ParseFourCC(w, out);
    return false;
}

} // namespace

std::optional<PaneSpec> UReanimator::ParseLayout(const std::string& text, std::string* error) {
    auto lines = qn::framework::SplitDataText(text, error);
    if (!lines) return std::nullopt;
    auto fail = [&](const DataLine& l, const std::string& why) {
        if (error) *error = "line " + std::to_string(l.number) + ": " + why;
        return std::nullopt;
    };
    if (lines->empty()) {
        if (error) *error = "empty layout";
        return std::nullopt;
    }
    PaneSpec root;
    std::vector<PaneSpec*> stack; // stack[d] = the pane at depth d
    std::size_t count = 0;
    for (const DataLine& l : *lines) {
        if (++count > kMaxLayoutPanes) return fail(l, "too many panes");
        if (l.depth >= kMaxLayoutDepth) return fail(l, "nested too deeply");
        // A line may go at most one level below the line before it: after depth 1 the stack holds
        // two panes, so depth 2 passes and 3 fails.
        if (l.depth > int(stack.size()) || (l.depth == 0 && !stack.empty()))
            return fail(l, l.depth == 0 ? "a layout has one top pane" : "indented too far");
        const auto& w = l.words;
        if (w.size() < 6) return fail(l, "expected: class paneID left top width height [key=value...]");
        PaneSpec spec;
        spec.line = l.number;
        FourCharCode id = 0;
        if (!parseClassID(w[0], spec.classID)) return fail(l, "bad class identifier " + w[0]);
        if (!ParseFourCC(w[1], id)) return fail(l, "bad pane ID " + w[1]);
        spec.paneID = PaneIDT(id);
        long v[4];
        for (int i = 0; i < 4; ++i)
            if (!ParseInt(w[std::size_t(2 + i)], i < 2 ? -kMaxLayoutCoordinate : 0, kMaxLayoutCoordinate, v[i]))
                return fail(l, "bad frame number " + w[std::size_t(2 + i)]);
        spec.left = int(v[0]);
        spec.top = int(v[1]);
        spec.width = int(v[2]);
        spec.height = int(v[3]);
        for (std::size_t i = 6; i < w.size(); ++i) {
            std::string key, value;
            if (!qn::framework::SplitKeyValue(w[i], key, value)) return fail(l, "expected key=value, found " + w[i]);
            if (!spec.attrs.emplace(key, value).second) return fail(l, "attribute " + key + " given twice");
        }
        // Cutting the stack to the line's depth leaves just its ancestors: depth 1 after depth 3
        // shrinks four entries to one, the root. It must happen before push_back, which may move
        // earlier siblings; by then no pointer to them is left on the stack.
        stack.resize(std::size_t(l.depth));
        if (l.depth == 0) {
            root = std::move(spec);
            stack.push_back(&root);
        } else {
            PaneSpec* parent = stack.back();
            parent->children.push_back(std::move(spec));
            stack.push_back(&parent->children.back());
        }
    }
    return root;
}

const PaneSpec& UReanimator::ReadLayout(ResIDT id) {
    auto& c = cache();
    auto it = c.find(id);
    if (it != c.end()) return *it->second;
    std::string name = LayoutFileName(id);
    auto path = qn::findDataFile(name);
    if (!path) throw FrameworkError(err_BadLayout, name + ": not found");
    std::string error, text;
    if (!qn::framework::ReadBoundedFile(*path, text, &error)) throw FrameworkError(err_BadLayout, error);
    auto spec = ParseLayout(text, &error);
    if (!spec) throw FrameworkError(err_BadLayout, name + ": " + error);
    // Reached only by a good layout, so a missing or bad file is tried again at the next call.
    auto [pos, ok] = c.emplace(id, std::make_unique<PaneSpec>(std::move(*spec)));
    return *pos->second;
}

// References that ReadLayout gave out dangle after this, so no caller may still hold one.
void UReanimator::ForgetLayouts() { cache().clear(); }

LPane* UReanimator::Build(const PaneSpec& spec, LView* super, BuildContext& context) {
    LPane* pane = URegistrar::CreateObject(spec, context);
    pane->SetClassID(spec.classID);
    try {
        if (super) super->AddSubPane(pane);
        if (!spec.children.empty()) {
            LView* view = pane->AsView();
            if (!view)
                throw FrameworkError(err_BadLayout, "layout line " + std::to_string(spec.line) + ": " +
                                                        FourCCText(spec.classID) + " holds no sub panes");
            // The copy keeps a new commander within this subtree; panes beside this one still get
            // the outer commander.
            BuildContext inner = context;
            if (auto* cmd = dynamic_cast<LCommander*>(pane)) inner.superCommander = cmd;
            for (const PaneSpec& child : spec.children) Build(child, view, inner);
        }
    } catch (...) {
        // A failing child has already cleaned up after itself when its exception gets here, so
        // each level deletes just its own pane.
        delete pane;
        throw;
    }
    return pane;
}

LWindow* UReanimator::BuildWindow(const PaneSpec& spec, LCommander* super) {
    BuildContext context;
    context.superCommander = super;
    LPane* top = Build(spec, nullptr, context);
    auto* window = dynamic_cast<LWindow*>(top);
    if (!window) {
        delete top;
        throw FrameworkError(err_NilPointer, "layout gives no window");
    }
    try {
        // Build does none of these steps, so a window made by calling it directly would miss them.
        window->FinishCreateTree();
        window->ArrangeTabOrder();
        if (auto* d = dynamic_cast<LDialogBox*>(window)) d->ListenToAllControls();
    } catch (...) {
        delete window;
        throw;
    }
    return window;
}

LWindow* UReanimator::BuildWindow(ResIDT id, LCommander* super) { return BuildWindow(ReadLayout(id), super); }

// The commander is left as a fresh BuildContext has it, and the finishing steps of BuildWindow are
// not run here.
LView* UReanimator::BuildView(ResIDT id, LView* super) {
    BuildContext context;
    LPane* top = Build(ReadLayout(id), super, context);
    LView* view = top ? top->AsView() : nullptr;
    if (!view) {
        delete top;
        throw FrameworkError(err_NilPointer, "layout " + std::to_string(id) + " gives no view");
    }
    return view;
}
