#include "platform/framework/SessionBusReach.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace qn::session {

namespace {

constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
// An address of a kind D-Bus does not know: a connection to it fails at once.
constexpr const char* kNoBusAddress = "disabled:";
// The launcher's name.
constexpr std::string_view kLauncher = "dbus-launch";
// The search path the C library uses when PATH is unset.
constexpr std::string_view kDefaultPath = "/bin:/usr/bin";

bool isUsersSocket(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

bool isProgram(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

// Whether the launcher is found in `folder` ("" is the working folder, as in
// a search path).
bool launcherIn(std::string_view folder) {
    std::string file(folder.empty() ? std::string_view(".") : folder);
    file += '/';
    file += kLauncher;
    return isProgram(file);
}

} // namespace

BusLookup BusLookup::FromEnvironment() {
    BusLookup lookup;
    lookup.addressNamed = std::getenv(kAddressVariable) != nullptr;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) lookup.runtimeFolder = runtime;
    const char* display = std::getenv("DISPLAY");
    lookup.displayNamed = display && *display;
    if (const char* path = std::getenv("PATH")) lookup.path = path;
    return lookup;
}

bool SessionBusReachable(const BusLookup& lookup) {
    if (lookup.addressNamed) return true;
    if (!lookup.runtimeFolder.empty() && isUsersSocket(lookup.runtimeFolder + "/bus")) return true;
    // D-Bus starts a bus (or finds one announced on the display) only
    // through the launcher, and only for a program on a display.
    if (!lookup.displayNamed) return false;
    if (!lookup.launcherFolder.empty() && launcherIn(lookup.launcherFolder)) return true;
    const std::string_view path = lookup.path ? std::string_view(*lookup.path) : kDefaultPath;
    for (std::size_t start = 0;;) {
        const std::size_t end = path.find(':', start);
        if (launcherIn(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)))
            return true;
        if (end == std::string_view::npos) return false;
        start = end + 1;
    }
}

NoForkForAMissingBus::NoForkForAMissingBus() {
    if (SessionBusReachable(BusLookup::FromEnvironment())) return;
    mNamed = qputenv(kAddressVariable, QByteArray(kNoBusAddress));
}

NoForkForAMissingBus::~NoForkForAMissingBus() {
    if (mNamed) qunsetenv(kAddressVariable);
}

} // namespace qn::session
