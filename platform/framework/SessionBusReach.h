#pragma once
// Whether D-Bus can reach a session bus for this program, judged the way
// D-Bus itself looks for one: the address in DBUS_SESSION_BUS_ADDRESS; else
// the socket "bus" in the user's runtime folder; else it starts one through
// its launcher, `dbus-launch`, which it runs in a child forked from the
// program (and which also finds a bus already announced on the display).
// Where none of these can work, the fork is all D-Bus would do: a child that
// finds no launcher and ends, paid for with the program's memory shared
// until it does.
#include <optional>
#include <string>

namespace qn::session {

// What a bus lookup depends on, read from the environment (or given by a
// test).
struct BusLookup {
    bool addressNamed = false; // DBUS_SESSION_BUS_ADDRESS is set
    std::string runtimeFolder; // XDG_RUNTIME_DIR ("" when unset)
    bool displayNamed = false; // DISPLAY is set and not empty
    std::optional<std::string> path; // PATH (unset: the C library's default)
    // Where D-Bus runs the launcher from before it searches PATH.
    std::string launcherFolder = "/usr/bin";
    static BusLookup FromEnvironment();
};

// Whether a session bus can be reached through `lookup`: true whenever one
// might be (an address named, a socket at the runtime folder's "bus", or a
// launcher found where D-Bus looks for it).
bool SessionBusReachable(const BusLookup& lookup);

// While it lives, D-Bus is told that there is no session bus when none can be
// reached (DBUS_SESSION_BUS_ADDRESS names an address it refuses at once),
// so that a connection made meanwhile fails without forking; when it ends,
// the variable is unset again and the programs the editor starts get the
// environment as the user gave it.  Does nothing when a bus can be reached.
// Made while no other thread reads the environment.
class NoForkForAMissingBus {
public:
    NoForkForAMissingBus();
    ~NoForkForAMissingBus();
    NoForkForAMissingBus(const NoForkForAMissingBus&) = delete;
    NoForkForAMissingBus& operator=(const NoForkForAMissingBus&) = delete;
    // Whether it told D-Bus so.
    bool Named() const { return mNamed; }

private:
    bool mNamed = false;
};

} // namespace qn::session
