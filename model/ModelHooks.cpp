#include "model/ModelHooks.h"

#include "model/FoundationGlue.h"

namespace qn_model {

namespace detail {
// What a thread reads when no scope of its own is open: the application's.
constinit ModelPrefs gApplicationPrefs{};
thread_local constinit ModelPrefs* tScopedPrefs = nullptr;
} // namespace detail

namespace {
ModelHooks& applicationHooks() {
    static ModelHooks h;
    return h;
}
thread_local ModelHooks* tHooks = nullptr;
} // namespace

ScopedModelPrefs::ScopedModelPrefs(ModelPrefs& p) : m_Saved(detail::tScopedPrefs) { detail::tScopedPrefs = &p; }
ScopedModelPrefs::~ScopedModelPrefs() { detail::tScopedPrefs = m_Saved; }

ModelHooks& hooks() { return tHooks ? *tHooks : applicationHooks(); }

ScopedModelHooks::ScopedModelHooks(ModelHooks& h) : m_Saved(tHooks) { tHooks = &h; }
ScopedModelHooks::~ScopedModelHooks() { tHooks = m_Saved; }

namespace {
// The same record is the same type without comparing names (the usual case:
// both answers come from the same installed functions).
bool sameType(const std::type_info* a, const std::type_info* b) { return a && b && (a == b || *a == *b); }
} // namespace

bool FontHookState::operator==(const FontHookState& o) const {
    return hooks == o.hooks && generation == o.generation && sameType(installed, o.installed) &&
           sameType(openType, o.openType) && sameType(expand, o.expand) && sameType(systemFont, o.systemFont);
}

bool font_hook_state(FontHookState& out) {
    const ModelHooks& h = hooks();
    // Without a generation the answers may change at any time, unless no font
    // hook is installed at all: then every answer is the fixed default.
    if (!h.fontsGeneration && (h.fontInstalled || h.isOpenTypeFont || h.expandOTFName || h.systemFontName))
        return false;
    out.hooks = &h;
    out.generation = h.fontsGeneration ? h.fontsGeneration() : 0;
    out.installed = &h.fontInstalled.target_type();
    out.openType = &h.isOpenTypeFont.target_type();
    out.expand = &h.expandOTFName.target_type();
    out.systemFont = &h.systemFontName.target_type();
    return true;
}

std::string font_name(const HFontInfo& f) {
    if (f.name.is_empty()) return std::string();
    const char* text = f.name.c_str();
    return text ? std::string(text, static_cast<size_t>(f.name.length())) : std::string();
}

void set_font_name(HFontInfo& f, std::string_view name) { f.name = name; }

std::string hstring_text(HString& s) {
    if (s.is_empty()) return std::string();
    const char* text = s.c_str();
    return text ? std::string(text, static_cast<size_t>(s.length())) : std::string();
}

void hstring_append(HString& s, std::string_view text) {
    if (!text.empty()) s.ncat(text.data(), static_cast<long>(text.size()));
}

} // namespace qn_model
