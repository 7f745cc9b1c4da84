#pragma once
// Layouts: windows, dialogs and panels described in data files
// "layouts/<id>.layout" and built by class identifier.  One pane a line,
// sub panes indented two blanks under their view:
//
//   dlog 1901 0 0 520 400 title="Preferences" default=900 cancel=901
//     pbut 900 420 360 80 24 title="OK"
//     etxt 'HUNT' 10 10 60 22 filter=dec max=8
//
// words: class identifier (four characters, or quoted '4 ch'), pane ID
// (number or 'abcd'), left, top, width, height, then key=value attributes.
// Reading is bounded (file size, lines, panes, depth) and every number is
// range-checked; a bad file is refused with a message naming the line.
#include "platform/framework/URegistrar.h"

#include <optional>
#include <string>

class LView;
class LWindow;

inline constexpr std::size_t kMaxLayoutPanes = 4000;
inline constexpr int kMaxLayoutDepth = 16;
inline constexpr int kMaxLayoutCoordinate = 32767;

class UReanimator {
public:
    // Parses a layout text; nullopt with a message when it is bad.
    static std::optional<PaneSpec> ParseLayout(const std::string& text, std::string* error);
    // Reads layout `id` from the data folders (kept after the first read); throws a layout error when missing or bad.
    static const PaneSpec& ReadLayout(ResIDT id);
    static std::string LayoutFileName(ResIDT id) { return "layouts/" + std::to_string(id) + ".layout"; }
    static void ForgetLayouts();

    // Builds a pane tree under `super` (null: a top-level object).  If a
    // creator throws, what was built is deleted and the error passes on.
    static LPane* Build(const PaneSpec& spec, LView* super, BuildContext& context);
    // Builds a layout whose top is a window; throws 'nilP' when it gives no window.
    static LWindow* BuildWindow(ResIDT id, LCommander* super);
    static LWindow* BuildWindow(const PaneSpec& spec, LCommander* super);
    // Builds a layout whose top is a view (a panel) into `super` (or alone).
    static LView* BuildView(ResIDT id, LView* super);

    template <typename T>
    static T* CreateWindowT(ResIDT id, LCommander* super) {
        LWindow* w = BuildWindow(id, super);
        T* t = dynamic_cast<T*>(w);
        if (!t) {
            delete w;
            throw FrameworkError(err_NilPointer,
                                 "layout " + std::to_string(id) + " gives no window of the class asked for");
        }
        return t;
    }
};
