/*
 * Finds a shared object among a short list of paths and resolves one function in it. The first
 * candidate that both loads and has the entry wins; otherwise the search moves on.
 */
#include "foundation/ProgramModule.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace qn::modules {

namespace {

std::vector<fs::path> candidates(const char* fileName) {
    std::vector<fs::path> found;
    std::error_code ec;
    // With an error code, an unreadable link merely drops this candidate instead of throwing.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) found.push_back(exe.parent_path() / ".." / "lib" / "quillnote" / fileName);
#ifdef QN_MODULE_BUILD_DIR
    found.push_back(fs::path(QN_MODULE_BUILD_DIR) / fileName);
#endif
    return found;
}

} // namespace

void* LoadEntry(const char* fileName, const char* entry, std::string& failure) {
    // Meaningful only with a null result: it then describes the last candidate that existed as a
    // file.
    failure = "not found";
    for (const fs::path& candidate : candidates(fileName)) {
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        void* module = ::dlopen(candidate.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            // dlerror clears its message when read, so it is called once and kept.
            const char* error = ::dlerror();
            failure = error ? error : "cannot be loaded";
            continue;
        }
        if (void* function = ::dlsym(module, entry)) return function;
        failure = "it has no entry";
    }
    return nullptr;
}

} // namespace qn::modules
