// What the preference dialog's files share: its panes found by number and
// typed, switched on or off, the unit a popup menu chooses, and whether a
// font's bold and italic boxes apply.
#pragma once

#include "app/CEqPref.h"
#include "app/CEqPreferenceDialog.h"
#include "app/Settings.h"
#include "foundation/HUnit.h"
#include "layout/NodeFont.h"
#include "platform/framework/StdControls.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace qn::prefdialog {

// Arrow heads: the preview's limits.
inline constexpr std::int32_t kMaxArrowHeight = 121;
inline constexpr std::int32_t kMaxArrowX = 139;
inline constexpr int kArrowP0 = 0, kArrowP1 = 1, kArrowP2 = 2, kArrowP3 = 3, kArrowP4 = 4;

template <class T>
T* pane(CEqPreferenceDialog& d, PaneIDT id) {
    return dynamic_cast<T*>(d.FindPane(id));
}

inline void enable(LPane* p, bool on) {
    if (p) on ? p->Enable() : p->Disable();
}

inline char unitOf(CEqPreferenceDialog& v, PaneIDT popup) {
    auto* p = pane<LStdPopupMenu>(v, popup);
    int item = p ? p->GetValue() : kUnitPoint;
    return char(std::clamp(item, 1, 6));
}

inline void setOption(const char* key, std::int64_t value) { qn_settings::Set(key, value); }

// Font names: OpenType faces are items of their own in the font menus
// ("ZUZuvodurEzo Bold"), so their bold and italic boxes say nothing.
inline bool isOpenType(const std::string& name) { return !name.empty() && isOpenTypeFont(name, 0); }
inline bool faceBoxesApply(const std::string& name) {
    return CEqPref::sFontMenuOption == kFontMenuOptionHierarchical || !isOpenType(name);
}

} // namespace qn::prefdialog
