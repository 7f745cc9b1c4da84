#include "foundation/XMLLibrary.h"

#include "foundation/ProgramModule.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace qn::xml {

namespace {

constexpr const char* kModuleName = "libqn_xml.so";

std::atomic<bool> g_loaded{false};

Library* load() {
    std::string failure;
    using Entry = Library* (*)();
    auto entry = reinterpret_cast<Entry>(qn::modules::LoadEntry(kModuleName, kLibraryEntry, failure));
    Library* library = entry ? entry() : nullptr;
    if (library) {
        g_loaded = true;
        return library;
    }
    if (entry) failure = "the XML library cannot be set up";
    std::fprintf(stderr, "quillnote: the XML module %s: %s\n", kModuleName, failure.c_str());
    return nullptr;
}

} // namespace

Library* library() {
    static Library* const loaded = load();
    return loaded;
}

bool libraryLoaded() { return g_loaded; }

} // namespace qn::xml
