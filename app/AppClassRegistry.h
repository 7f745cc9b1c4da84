#pragma once
// The class identifiers layouts use, and the classes they build.
//
// The table has 75 identifiers: 26 of the framework's classes and 49 of the
// editor's own.  Each is registered once, in table order, with its final
// class: 'etxt' builds the editor's edit field (CEditText) and 'dlog' the
// framework's plain dialog box.  Classes whose code lives elsewhere (palettes,
// document windows) are registered with a stand-in view until their code
// registers its own creator, which replaces it.
#include "platform/framework/URegistrar.h"

#include <array>

inline constexpr std::size_t kAppClassCount = 75;

struct AppClassRow {
    const char* id;
    const char* className;
};

extern const std::array<AppClassRow, kAppClassCount> kAppClassTable;

// Registers every identifier of the table (after the framework's own).
void RegisterAppClasses();
// The class name a registered identifier builds (for tests and messages).
const char* AppClassName(ClassIDT id);
