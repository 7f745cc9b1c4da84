/*
 * Opens web, mail and local file addresses by handing them to xdg-open through a replaceable
 * launcher. Text from a caller must pass the address check first; a local file skips it, since the
 * check admits no file scheme, and its address is built here from encoded parts instead. The
 * default launcher spawns the program, returns once it has started and leaves a detached thread to
 * collect its exit. Which launcher is in force is one global pointer shared by all callers.
 */
#include "foundation/LaunchURL.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace qn {

namespace {

// Null selects the built-in spawner; an installed launcher must outlive its stay here.
UrlLauncher* gLauncher = nullptr;

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

} // namespace

bool isSafeWebAddress(std::string_view address) {
    if (address.empty() || address.size() > kMaxWebAddressLength) return false;
    for (char ch : address) {
        auto c = static_cast<unsigned char>(ch);
        // The unsigned value keeps bytes from 0x80 up out of the negative range, so UTF-8 text is
        // refused here along with spaces and controls.
        if (c <= 0x20 || c >= 0x7F) return false;
    }
    bool web = startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://");
    bool mail = startsWithNoCase(address, "mailto:");
    if (web) {
        // A host must follow the scheme.
        std::size_t hostStart = address.find("//") + 2;
        return hostStart < address.size() && address[hostStart] != '/';
    }
    // "mailto:" is 7 characters long, so something must follow it.
    return mail && address.size() > 7;
}

std::string percentEncode(std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~';
        if (keep) {
            out += ch;
        } else {
            out += '%';
            // High half first: byte 0xC3 becomes "%C3".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

OSStatus SpawnLauncher::launch(const std::vector<std::string>& argv) {
    if (argv.empty()) return kParamErr;
    // The pointers lead into argv's own strings, which must stay unchanged until the spawn call
    // returns; the list ends with a null.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The opener starts with default signal handling, an empty signal mask,
    // its own session (it outlives the editor) and no input.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attr, flags);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The spawn call returns its error number directly, not through errno.
    if (rc != 0) return kLaunchFailedErr;
    // The opener hands the address to the browser and ends; reap it without
    // holding up the caller.
    std::thread([pid] {
        // Without this wait the ended child would stay a zombie; a signal that interrupts the wait
        // only repeats it.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return kNoErr;
}

UrlLauncher& urlLauncher() {
    static SpawnLauncher spawner;
    return gLauncher ? *gLauncher : spawner;
}

UrlLauncher* setUrlLauncher(UrlLauncher* launcher) {
    UrlLauncher* previous = gLauncher;
    gLauncher = launcher;
    return previous;
}

} // namespace qn

OSStatus LaunchURL(const char* text, long length) {
    if (!text || length <= 0 || static_cast<unsigned long>(length) > qn::kMaxWebAddressLength) return qn::kParamErr;
    std::string_view address(text, static_cast<std::size_t>(length));
    if (!qn::isSafeWebAddress(address)) return qn::kParamErr;
    return qn::urlLauncher().launch({"xdg-open", std::string(address)});
}

OSStatus LaunchURL(const unsigned char* text) {
    if (!text) return qn::kParamErr;
    // The first byte is the length, so this form carries at most 255 bytes.
    return LaunchURL(reinterpret_cast<const char*>(text + 1), text[0]);
}

OSStatus LaunchLocalFile(const std::filesystem::path& file, std::string_view fragment) {
    std::error_code ec;
    // With the error code passed in, a missing or unreadable file gives false instead of an
    // exception.
    if (!file.is_absolute() || !std::filesystem::is_regular_file(file, ec)) return qn::kParamErr;
    for (char c : fragment)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return qn::kParamErr;
    // Each part of the path percent-encoded, the slashes between them kept.
    std::string address = "file://";
    for (const std::filesystem::path& part : file.relative_path()) address += "/" + qn::percentEncode(part.string());
    if (!fragment.empty()) address += "#" + std::string(fragment);
    if (address.size() > qn::kMaxWebAddressLength) return qn::kParamErr;
    return qn::urlLauncher().launch({"xdg-open", address});
}
