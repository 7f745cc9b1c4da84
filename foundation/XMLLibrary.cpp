/*
 * Fetches the XML module's interface on first demand and sets a flag on success, so asking whether
 * it is loaded never loads it.
 */
#include "foundation/XMLLibrary.h"

#include "foundation/ProgramModule.h"

#include <atomic>

namespace qn::xml {

namespace {

constexpr const char* kModuleName = "libqn_xml.so";

std::atomic<bool> g_loaded{false};

Library* load() {
    Library* library =
        qn::modules::LoadInterface<Library>(kModuleName, kLibraryEntry, "XML", "the XML library cannot be set up");
    if (library) g_loaded = true;
    return library;
}

} // namespace

Library* library() {
    // A null result is kept too, so no later call retries.
    static Library* const loaded = load();
    return loaded;
}

bool libraryLoaded() { return g_loaded; }

} // namespace qn::xml
