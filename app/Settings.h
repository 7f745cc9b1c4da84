#pragma once
// The settings table: every setting of the application once, with where it
// is stored, its factory value, the engine fields it governs and whether a
// change lays out the open windows again.  Every writer (the Preferences
// dialog, menu commands, style sets, the factory reset, the launch) goes
// through Set, which keeps the value, stores it, hands it to the engine and
// brings the open windows up to date.
#include "foundation/Hook.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qn_settings {

// Where a setting is kept between runs.
enum class Store {
    PrefFile, // the preference resource file (written on idle and at quit)
    Domain,   // the preferences domain (property list), written at once
    Session,  // not kept: every start begins with the factory value
};

struct Setting {
    const char* key;   // the stored name: a domain key, or "type/id" of the resource
    Store store;
    std::int64_t factory;
    bool relayout;     // a change lays out the open windows again (else they are redrawn)
    std::vector<std::string> governs; // the engine fields the value is handed to
    const char* readBy;               // the shell code reading it, for settings no engine field takes
    std::function<std::int64_t()> get;      // the value in force (unset: a table or a record)
    std::function<void(std::int64_t)> put;  // keeps a value (no storing, no publishing)
    std::function<void(std::int64_t)> publish;
    // A setting whose value is text (a web address, a folder): these in place of
    // the three above; a text setting that governs nothing in the engine has no
    // publishText.
    std::function<std::string()> getText;
    std::function<void(const std::string&)> putText;
    std::function<void(const std::string&)> publishText;
};

// Stored names the code uses.
inline constexpr const char* kKeepSelection = "kpsl/5335";
inline constexpr const char* kCheckMissingFonts = "ckmF/5335";
inline constexpr const char* kAlertDifferentFormat = "alff/5335";
inline constexpr const char* kShowNewerFormatAlert = "newer format alert";
inline constexpr const char* kShowOlderFormatAlert = "older format alert";
inline constexpr const char* kAutoApplyStyle = "atSt/5335";
inline constexpr const char* kKindOfSpace = "kosp/5335";
inline constexpr const char* kKindOfSpaceShift = "kos1/5335";
inline constexpr const char* kKindOfSpaceCtrl = "kos2/5335";
inline constexpr const char* kFontSizeUnit = "szut/5335";
inline constexpr const char* kCursorMove = "csrm/5335";
inline constexpr const char* kMinBoxHeight = "dmbh/5335";
inline constexpr const char* kRootAlignDefault = "sqrt/5335";
inline constexpr const char* kLargeOpAlignDefault = "lgOP/5335";
inline constexpr const char* kFenceAlignDefault = "fnce/5335";
inline constexpr const char* kFenceAlignDefaultVLine = "fncV/5335";
inline constexpr const char* kTurnOffAntiAlias = "AntA/5335";
inline constexpr const char* kRememberWindowPlace = "rmWN/5335";
inline constexpr const char* kRememberWindowSize = "rmWN/5336";
inline constexpr const char* kZippyKeys = "mgky/5335";
inline constexpr const char* kUseCompactQnf = "Use Compact QNF format";
inline constexpr const char* kRememberShowOptions = "Remember Show Options";
inline constexpr const char* kShowCursor = "Show Cursor";
inline constexpr const char* kShowCharInfo = "Show Char Info";
inline constexpr const char* kMathJaxAddress = "MathJax Address";
inline constexpr const char* kOpenFolder = "Preferences.Open.Location.Path";
inline constexpr const char* kMissingFontsNotAsked = "Preferences.MissingFonts.NotAsked";

const std::vector<Setting>& Table();
const Setting* Find(std::string_view key);

// The value in force; 0 for an unknown key or a table.
std::int64_t Get(std::string_view key);
// Keeps, stores and publishes `value` and refreshes the open windows; false
// for an unknown key or a table.
bool Set(std::string_view key, std::int64_t value);
// The same for a setting whose value is text (a web address, a folder); false
// for an unknown key or a numeric setting.  A value the setting refuses keeps
// the one in force.
bool Set(std::string_view key, std::string_view text);
// The text of a text setting; empty for an unknown key.
std::string GetText(std::string_view key);
// Turns a flag setting over; the new value.
std::int64_t Toggle(std::string_view key);
// Hands every setting to the engine (launch, factory reset, a read of the files).
void PublishAll();

// How the open windows are brought up to date after a change; the document
// shell installs it (unset: nothing, as in a program without windows).
using WindowRefresher = qn::Hook<void(bool relayout)>;
WindowRefresher& windowRefresher();

// The class of an engine settings field, as declared in its struct's list
// (QN_MODEL_PREFS, QN_EDITOR_PREFS, QN_CLIPBOARD_OPTIONS, QN_PASTE_PREFS).
enum class FieldClass { Required, DefaultRight, TestSeam };

// One engine settings field and how it gets its value.
struct EngineField {
    std::string name;
    FieldClass cls;
    // Required: the stored key of the row that governs it.
    const char* key;
    // Otherwise: why no row does.
    const char* noRow;
};
// Every field of the engine's settings structs, made from their lists, and
// the settings the engine holds outside them.
const std::vector<EngineField>& EngineFields();

} // namespace qn_settings
