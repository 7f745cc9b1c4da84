// bench_start: the time from starting a program to its first window mapped,
// for the real editor and for a minimal Qt 6 window program, as a user sees
// it: a new process (fork and exec), a private home folder, its own X server
// (Xvfb), both programs and the server pinned to one core.  The rounds
// alternate the programs.  Two figures each:
//   first start: a new empty home folder every time (the editor makes its
//                user data folder and preferences);
//   next start:  a home folder that one earlier start (not timed) prepared.
// The window counts as shown at the X server's MapNotify of the first
// top-level window that is not an override-redirect one (a menu, a tip).
// The program is then asked to end (SIGTERM, SIGKILL after 5 s).
//
// usage: bench_start [--rounds N] [--core C] [--editor PATH] [--minimal PATH]
// (other arguments, such as the benchmark library's, are ignored).  The
// programs default to main/quillnote and bench/app/qn_minimal_window of the
// build the benchmark belongs to.
#include <X11/Xlib.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sched.h>
#include <signal.h>
#include <string>
#include <sys/poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void pin(int core) {
    if (core < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(0, sizeof set, &set);
}

void prepareHome(const fs::path& home) {
    fs::create_directories(home / ".config");
    fs::create_directories(home / ".local/share");
    fs::create_directories(home / ".cache");
    fs::create_directories(home / "run");
    ::chmod((home / "run").c_str(), 0700);
}

struct Server {
    pid_t pid = -1;
    std::string display;
};

// An Xvfb of its own; its display number comes back through a pipe.
Server startServer(int core) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    Server s;
    s.pid = ::fork();
    if (s.pid == 0) {
        pin(core);
        ::close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, 2);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                 "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char buf[32] = {};
    size_t got = 0;
    pollfd p{fds[0], POLLIN, 0};
    while (got < sizeof buf - 1 && ::poll(&p, 1, 10000) > 0) {
        ssize_t n = ::read(fds[0], buf + got, sizeof buf - 1 - got);
        if (n <= 0) break;
        got += size_t(n);
        if (std::memchr(buf, '\n', got)) break;
    }
    ::close(fds[0]);
    if (got == 0) return {};
    s.display = ":" + std::string(buf, std::strcspn(buf, "\n"));
    return s;
}

void stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Milliseconds from the fork to the first top-level window mapped; negative
// when none was mapped within 30 s or the program ended first.
double startOnce(Display* dpy, const std::string& program, const fs::path& home, const std::string& display, int core) {
    // Events from an earlier program are dropped.
    XSync(dpy, False);
    while (XPending(dpy)) {
        XEvent e;
        XNextEvent(dpy, &e);
    }
    const auto t0 = Clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        pin(core);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("SESSION_MANAGER");
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    double ms = -1;
    const int fd = ConnectionNumber(dpy);
    while (ms < 0) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect) {
                ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                break;
            }
        }
        if (ms >= 0) break;
        if (std::chrono::duration<double>(Clock::now() - t0).count() > 30) break;
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 20);
    }
    if (pid > 0) stop(pid);
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return -1;
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    int core = 7;
    const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path().parent_path();
    std::string editor = (build / "main/quillnote").string();
    std::string minimal = (build / "bench/app/qn_minimal_window").string();
    for (int i = 1; i + 1 < argc; ++i) {
        std::string a = argv[i];
        if (a == "--rounds")
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--core")
            core = std::atoi(argv[++i]);
        else if (a == "--editor")
            editor = argv[++i];
        else if (a == "--minimal")
            minimal = argv[++i];
    }
    for (const std::string& p : {editor, minimal})
        if (::access(p.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "bench_start: no program %s\n", p.c_str());
            return 2;
        }
    Server server = startServer(core);
    if (server.pid <= 0 || server.display.empty()) {
        std::fprintf(stderr, "bench_start: Xvfb did not start\n");
        return 2;
    }
    Display* dpy = nullptr;
    for (int i = 0; i < 100 && !dpy; ++i) {
        dpy = XOpenDisplay(server.display.c_str());
        if (!dpy) ::usleep(20000);
    }
    if (!dpy) {
        std::fprintf(stderr, "bench_start: no display %s\n", server.display.c_str());
        stop(server.pid);
        return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);

    char tmpl[] = "/tmp/qn-bench-start-XXXXXX";
    const fs::path top = ::mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "qn-bench-start";
    const std::vector<std::pair<std::string, std::string>> programs = {{"quillnote", editor},
                                                                       {"minimal Qt window", minimal}};
    std::map<std::string, std::vector<double>> first, next;
    // The next-start homes, prepared by one start each (and a warm file cache).
    for (const auto& [name, path] : programs) {
        fs::path home = top / (name.substr(0, 4) + "-warm");
        prepareHome(home);
        startOnce(dpy, path, home, server.display, core);
    }
    std::printf("start to first window mapped, ms (core %d, display %s)\n", core, server.display.c_str());
    for (int r = 0; r < rounds; ++r) {
        for (const auto& [name, path] : programs) {
            fs::path cold = top / (name.substr(0, 4) + "-cold-" + std::to_string(r));
            prepareHome(cold);
            double a = startOnce(dpy, path, cold, server.display, core);
            double b = startOnce(dpy, path, top / (name.substr(0, 4) + "-warm"), server.display, core);
            first[name].push_back(a);
            next[name].push_back(b);
            std::printf("round %d  %-18s first start %8.1f   next start %8.1f\n", r + 1, name.c_str(), a, b);
        }
    }
    std::printf("median      %-18s first start %8.1f   next start %8.1f\n", "quillnote", median(first["quillnote"]),
                median(next["quillnote"]));
    std::printf("median      %-18s first start %8.1f   next start %8.1f\n", "minimal Qt window",
                median(first["minimal Qt window"]), median(next["minimal Qt window"]));
    const double m1 = median(first["minimal Qt window"]), m2 = median(next["minimal Qt window"]);
    if (m1 > 0 && m2 > 0)
        std::printf("ratio       quillnote / minimal   first start %6.2fx   next start %6.2fx\n",
                    median(first["quillnote"]) / m1, median(next["quillnote"]) / m2);
    XCloseDisplay(dpy);
    stop(server.pid);
    std::error_code ec;
    fs::remove_all(top, ec);
    return 0;
}
