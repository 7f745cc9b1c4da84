#pragma once
// Environment a test changes, given back when it ends: the variable's old
// value, or none if it had none.  So cases pass alike alone and with the rest
// of their executable in one process.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace qntest {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old;
        ::setenv(name, value.c_str(), 1);
    }
    // The variable unset while it lives.
    ScopedEnv(const char* name, std::nullopt_t) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old;
        ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (mOld) ::setenv(mName.c_str(), mOld->c_str(), 1);
        else ::unsetenv(mName.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};

// The settings folder (XDG_CONFIG_HOME) of every case of this test process:
// one folder, whichever case comes first, since the stores the program makes
// once (the preferences domain) keep the place they found first.  A case
// empties it when it ends.
inline std::filesystem::path ConfigHome() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qn-config-" + std::to_string(::getpid()));
    return dir;
}

inline void EmptyConfigHome() {
    std::error_code ec;
    std::filesystem::remove_all(ConfigHome(), ec);
}

} // namespace qntest
