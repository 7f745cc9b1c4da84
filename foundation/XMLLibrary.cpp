#include "foundation/XMLLibrary.h"

#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace qn::xml {

namespace {

constexpr const char* kModuleName = "libqn_xml.so";

std::atomic<bool> g_loaded{false};

std::vector<fs::path> moduleCandidates() {
    std::vector<fs::path> candidates;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) candidates.push_back(exe.parent_path() / ".." / "lib" / "quillnote" / kModuleName);
#ifdef QN_XML_MODULE_BUILD_DIR
    candidates.push_back(fs::path(QN_XML_MODULE_BUILD_DIR) / kModuleName);
#endif
    return candidates;
}

Library* load() {
    std::string failure = "not found";
    for (const fs::path& candidate : moduleCandidates()) {
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        // Kept loaded for the rest of the run: its documents live on.
        void* module = ::dlopen(candidate.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            const char* error = ::dlerror();
            failure = error ? error : "cannot be loaded";
            continue;
        }
        using Entry = Library* (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(module, kLibraryEntry));
        Library* library = entry ? entry() : nullptr;
        if (library) {
            g_loaded = true;
            return library;
        }
        failure = entry ? "the XML library cannot be set up" : "it has no entry";
    }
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
