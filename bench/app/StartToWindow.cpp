// bench_start: the time from starting a program to its first window mapped,
// for the real editor and for a minimal Qt 6 window program, as a user sees
// it: a new process (fork and exec), a private home folder, its own X server
// (Xvfb), both programs and the server pinned to one core.  The rounds
// alternate the programs.  Two figures each:
//   first start: a new empty home folder every time (the editor makes its
//                user data folder and preferences);
//   next start:  a home folder that one earlier start (not timed) prepared.
// The window counts as shown at the X server's MapNotify of the first
// top-level window that is not an override-redirect one (a menu, a tip);
// the document window at the map of the first one whose title holds "Untitled" (for the
// minimal program the same window).  Each figure is given as wall time and
// as the program's processor time up to that moment (all its threads, from
// /proc: on a shared machine the processor time is the steadier figure).
// The program is then asked to end (SIGTERM, SIGKILL after 5 s).
//
// usage: bench_start [--rounds N] [--core C] [--editor PATH] [--minimal PATH]
// (other arguments, such as the benchmark library's, are ignored).  The
// programs default to main/quillnote and bench/app/qn_minimal_window of the
// build the benchmark belongs to.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>

#include <algorithm>
#include <array>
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

// The processor time of a process so far (every thread), in milliseconds.
double cpuMs(pid_t pid) {
    double ns = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::FILE* f = std::fopen((task.path() / "schedstat").c_str(), "r");
        if (!f) continue;
        unsigned long long run = 0;
        if (std::fscanf(f, "%llu", &run) == 1) ns += double(run);
        std::fclose(f);
    }
    return ns / 1e6;
}

struct Start {
    double first = -1, firstCpu = -1; // the first window mapped
    double doc = -1, docCpu = -1;     // the document window mapped
};

// Milliseconds from the fork to the first top-level window mapped and to the
// document window mapped; negative when none was mapped within 30 s or the
// program ended first.
Start startOnce(Display* dpy, const std::string& program, const fs::path& home, const std::string& display, int core) {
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
    Start s;
    const int fd = ConnectionNumber(dpy);
    while (s.doc < 0) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type != MapNotify || e.xmap.override_redirect) continue;
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            const double cpu = cpuMs(pid);
            if (s.first < 0) s.first = ms, s.firstCpu = cpu;
            // The title as the program set it (UTF-8, so not through XFetchName).
            XTextProperty title{};
            if (XGetTextProperty(dpy, e.xmap.window, &title, XInternAtom(dpy, "_NET_WM_NAME", False)) ||
                XGetWMName(dpy, e.xmap.window, &title)) {
                if (title.value && std::strstr(reinterpret_cast<const char*>(title.value), "Untitled"))
                    s.doc = ms, s.docCpu = cpu;
                if (title.value) XFree(title.value);
            }
            if (s.doc >= 0) break;
        }
        if (s.doc >= 0) break;
        if (std::chrono::duration<double>(Clock::now() - t0).count() > 30) break;
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 20);
    }
    if (pid > 0) stop(pid);
    return s;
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
    // The next-start homes, prepared by one start each (and a warm file cache).
    for (const auto& [name, path] : programs) {
        fs::path home = top / (name.substr(0, 4) + "-warm");
        prepareHome(home);
        startOnce(dpy, path, home, server.display, core);
    }
    std::printf(
        "start to the first window and to the document window mapped, ms wall (processor) (core %d, display %s)\n",
        core, server.display.c_str());
    // Four figures per program: first / next start, first window / document window.
    std::map<std::string, std::array<std::vector<double>, 8>> got;
    auto note = [](std::array<std::vector<double>, 8>& g, int at, const Start& s) {
        g[std::size_t(at)].push_back(s.first);
        g[std::size_t(at + 1)].push_back(s.firstCpu);
        g[std::size_t(at + 2)].push_back(s.doc);
        g[std::size_t(at + 3)].push_back(s.docCpu);
    };
    for (int r = 0; r < rounds; ++r) {
        for (const auto& [name, path] : programs) {
            fs::path cold = top / (name.substr(0, 4) + "-cold-" + std::to_string(r));
            prepareHome(cold);
            const Start a = startOnce(dpy, path, cold, server.display, core);
            const Start b = startOnce(dpy, path, top / (name.substr(0, 4) + "-warm"), server.display, core);
            note(got[name], 0, a);
            note(got[name], 4, b);
            std::printf("round %d  %-18s first start %7.1f (%6.1f) doc %7.1f (%6.1f)   next start %7.1f (%6.1f) doc "
                        "%7.1f (%6.1f)\n",
                        r + 1, name.c_str(), a.first, a.firstCpu, a.doc, a.docCpu, b.first, b.firstCpu, b.doc,
                        b.docCpu);
        }
    }
    std::array<double, 8> med[2];
    int k = 0;
    for (const auto& [name, path] : programs) {
        for (std::size_t i = 0; i < 8; ++i) med[k][i] = median(got[name][i]);
        const auto& m = med[k++];
        std::printf(
            "median   %-18s first start %7.1f (%6.1f) doc %7.1f (%6.1f)   next start %7.1f (%6.1f) doc %7.1f (%6.1f)\n",
            name.c_str(), m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7]);
    }
    std::printf("ratio    quillnote / minimal  first start %5.2fx (%5.2fx) doc %5.2fx (%5.2fx)   next start %5.2fx "
                "(%5.2fx) doc %5.2fx (%5.2fx)\n",
                med[0][0] / med[1][0], med[0][1] / med[1][1], med[0][2] / med[1][2], med[0][3] / med[1][3],
                med[0][4] / med[1][4], med[0][5] / med[1][5], med[0][6] / med[1][6], med[0][7] / med[1][7]);
    XCloseDisplay(dpy);
    stop(server.pid);
    std::error_code ec;
    fs::remove_all(top, ec);
    return 0;
}
