// Whether a session bus can be reached, judged as D-Bus looks for one: an
// address named, the user's socket in the runtime folder, or the launcher
// where D-Bus runs it from (its own folder, then the search path, "" the
// working folder), only on a display.  And D-Bus told that there is no bus
// only while the start asks for one, and only where none can be reached.
#include "tests/ScopedEnv.h"

#include "platform/framework/SessionBusReach.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;
using qn::session::BusLookup;
using qn::session::NoForkForAMissingBus;
using qn::session::SessionBusReachable;

namespace {

class SessionBusReach : public ::testing::Test {
public:
    std::string at(const char* name) const { return (mRoot / name).string(); }

protected:
    void SetUp() override {
        mRoot = fs::temp_directory_path() / ("qn-bus-reach-" + std::to_string(::getpid()));
        fs::remove_all(mRoot);
        for (const char* d : {"run", "run-file", "empty", "launcher", "not-runnable", "folder-named", "own"})
            fs::create_directories(mRoot / d);
        // The user's bus socket.
        mSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string bus = (mRoot / "run" / "bus").string();
        ASSERT_LT(bus.size(), sizeof(addr.sun_path));
        bus.copy(addr.sun_path, bus.size());
        ASSERT_EQ(::bind(mSocket, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        // A regular file where the socket would be.
        std::ofstream(mRoot / "run-file" / "bus") << "not a socket";
        writeLauncher(mRoot / "launcher", fs::perms::owner_all);
        writeLauncher(mRoot / "own", fs::perms::owner_all);
        writeLauncher(mRoot / "not-runnable", fs::perms::owner_read | fs::perms::owner_write);
        fs::create_directories(mRoot / "folder-named" / "dbus-launch");
    }
    void TearDown() override {
        if (mSocket >= 0) ::close(mSocket);
        fs::remove_all(mRoot);
    }
    static void writeLauncher(const fs::path& folder, fs::perms perms) {
        const fs::path file = folder / "dbus-launch";
        std::ofstream(file) << "#!/bin/sh\nexit 1\n";
        fs::permissions(file, perms);
    }
    // A lookup on a display, with nothing reachable: no address, an empty
    // runtime folder, no launcher in the launcher folder or on the path.
    BusLookup nothing() const {
        BusLookup l;
        l.runtimeFolder = at("empty");
        l.displayNamed = true;
        l.path = at("empty");
        l.launcherFolder = at("empty");
        return l;
    }

    fs::path mRoot;
    int mSocket = -1;
};

TEST_F(SessionBusReach, FindsABusWhereDBusWould) {
    struct Case {
        const char* what;
        void (*change)(BusLookup&, const SessionBusReach&);
        bool reachable;
    };
    const Case cases[] = {
        {"nothing to find", [](BusLookup&, const SessionBusReach&) {}, false},
        {"an address named", [](BusLookup& l, const SessionBusReach&) { l.addressNamed = true; }, true},
        {"an address named, off a display",
         [](BusLookup& l, const SessionBusReach&) { l.addressNamed = true, l.displayNamed = false; }, true},
        {"the user's socket in the runtime folder",
         [](BusLookup& l, const SessionBusReach& t) { l.runtimeFolder = t.at("run"); }, true},
        {"the socket, off a display",
         [](BusLookup& l, const SessionBusReach& t) { l.runtimeFolder = t.at("run"), l.displayNamed = false; }, true},
        {"a regular file where the socket would be",
         [](BusLookup& l, const SessionBusReach& t) { l.runtimeFolder = t.at("run-file"); }, false},
        {"no runtime folder", [](BusLookup& l, const SessionBusReach&) { l.runtimeFolder.clear(); }, false},
        {"the launcher in D-Bus's own folder",
         [](BusLookup& l, const SessionBusReach& t) { l.launcherFolder = t.at("own"); }, true},
        {"the launcher on the path, after a folder without it",
         [](BusLookup& l, const SessionBusReach& t) { l.path = t.at("empty") + ":" + t.at("launcher"); }, true},
        {"the launcher on the path, off a display",
         [](BusLookup& l, const SessionBusReach& t) { l.path = t.at("launcher"), l.displayNamed = false; }, false},
        {"a launcher that cannot be run", [](BusLookup& l, const SessionBusReach& t) { l.path = t.at("not-runnable"); },
         false},
        {"a folder by the launcher's name",
         [](BusLookup& l, const SessionBusReach& t) { l.path = t.at("folder-named"); }, false},
        {"an empty path entry is the working folder, which has none",
         [](BusLookup& l, const SessionBusReach& t) { l.path = t.at("empty") + "::"; }, false},
    };
    for (const Case& c : cases) {
        BusLookup l = nothing();
        c.change(l, *this);
        EXPECT_EQ(SessionBusReachable(l), c.reachable) << c.what;
    }

    // An empty entry of the path is the working folder, as in the search for
    // a program.
    const fs::path before = fs::current_path();
    fs::current_path(mRoot / "launcher");
    BusLookup l = nothing();
    l.path = at("empty") + "::";
    const bool fromWorkingFolder = SessionBusReachable(l);
    fs::current_path(before);
    EXPECT_TRUE(fromWorkingFolder) << "the launcher in the working folder, named by an empty path entry";
}

TEST_F(SessionBusReach, TellsDBusOfNoBusOnlyWhileAskingAndOnlyWhereNoneCanBeReached) {
    if (::access("/usr/bin/dbus-launch", X_OK) == 0) GTEST_SKIP() << "this machine has D-Bus's launcher";
    const char* kAddress = "DBUS_SESSION_BUS_ADDRESS";
    qntest::ScopedEnv display("DISPLAY", ":99");
    qntest::ScopedEnv path("PATH", at("empty"));
    {
        // Nothing to reach: named for the guard's life, then unset again.
        qntest::ScopedEnv noAddress(kAddress, std::nullopt);
        qntest::ScopedEnv runtime("XDG_RUNTIME_DIR", at("empty"));
        {
            const NoForkForAMissingBus guard;
            EXPECT_TRUE(guard.Named());
            const char* named = std::getenv(kAddress);
            ASSERT_NE(named, nullptr);
            EXPECT_STREQ(named, "disabled:");
        }
        EXPECT_EQ(std::getenv(kAddress), nullptr) << "the programs started later get the user's environment";

        // A bus in the runtime folder: left for D-Bus to find.
        qntest::ScopedEnv withBus("XDG_RUNTIME_DIR", at("run"));
        const NoForkForAMissingBus guard;
        EXPECT_FALSE(guard.Named());
        EXPECT_EQ(std::getenv(kAddress), nullptr);
    }
    {
        // The user's own address is kept, whatever it names.
        qntest::ScopedEnv address(kAddress, "unix:path=/nonexistent/bus");
        {
            const NoForkForAMissingBus guard;
            EXPECT_FALSE(guard.Named());
        }
        ASSERT_NE(std::getenv(kAddress), nullptr);
        EXPECT_STREQ(std::getenv(kAddress), "unix:path=/nonexistent/bus");
    }
}

} // namespace
