// bench_start: the time from starting a program to its first window mapped
// and to its document window drawn, for the real editor and for a minimal
// Qt 6 window program (a window with a label), as a user sees
// it: a new process (fork and exec), a private home folder, its own X server
// (Xvfb), both programs and the server pinned to one core.  The rounds
// alternate the programs.  Two figures each:
//   first start: a new empty home folder every time (the editor makes its
//                user data folder and preferences);
//   next start:  a home folder that one earlier start (not timed) prepared.
// The window counts as shown at the X server's MapNotify of the first
// top-level window that is not an override-redirect one (a menu, a tip);
// the document window at the map of the first one whose title holds "Untitled" (for the
// minimal program the same window), and the document window as drawn at the
// first damage the X server reports on it after its map (the DAMAGE extension:
// the first picture of its contents the program sends; the windows are made
// with no background of their own, so the map alone damages nothing).  That
// first picture may still lack parts (a palette row's buttons, a toolbar's
// icons, the other floating windows), so the start counts as complete at the
// last new damage on any of its top-level windows after which no new damage
// comes for a settle time (--settle, 1000 ms): a damage is new unless the
// same window was damaged in the same rectangle before in this start, which
// leaves out what repeats for ever while the program waits (a blinking
// caret, a periodic refresh of an unchanged part).  The first damage of such
// a series is left out too: a new damage whose rectangle is damaged again
// 100 ms or more later, with no other new damage between, starts a blink
// (a caret that blinks by repainting its own few pixels shows its first
// hidden state as a rectangle never damaged before), and the start is
// complete at the new damage before it.  Each
// figure is given as wall time and
// as the program's processor time up to that moment (all its threads, from
// /proc: on a shared machine the processor time is the steadier figure).
// The program is then asked to end (SIGTERM, SIGKILL after 5 s).
//
// usage: bench_start [--rounds N] [--core C] [--settle MS] [--editor PATH] [--minimal PATH] [--trace]
// (--trace prints every damage of every start to standard error)
// (other arguments, such as the benchmark library's, are ignored).  The
// programs default to main/quillnote and bench/app/qn_minimal_window of the
// build the benchmark belongs to.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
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
#include <set>
#include <tuple>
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
    double drawn = -1, drawnCpu = -1; // the document window's first picture
    double complete = -1, completeCpu = -1; // the last new picture of the start's windows
};

// Wait for new damage this long (ms) before the start counts as complete.
double gSettleMs = 1000;
// A rectangle damaged again at least this long (ms) after its first damage blinks.
constexpr double kBlinkMs = 100;
// Print every damage of every start to standard error (--trace).
bool gTrace = false;

bool titleHoldsUntitled(Display* dpy, Window w) {
    // The title as the program set it (UTF-8, so not through XFetchName).
    XTextProperty title{};
    bool holds = false;
    if (XGetTextProperty(dpy, w, &title, XInternAtom(dpy, "_NET_WM_NAME", False)) || XGetWMName(dpy, w, &title)) {
        holds = title.value && std::strstr(reinterpret_cast<const char*>(title.value), "Untitled");
        if (title.value) XFree(title.value);
    }
    return holds;
}

// Milliseconds from the fork to the first top-level window mapped, to the
// document window mapped and to its first picture; negative when it did not
// come within 30 s or the program ended first.  `damageEvent` is the DAMAGE
// extension's first event code.
Start startOnce(Display* dpy, int damageEvent, const std::string& program, const fs::path& home,
                const std::string& display, int core) {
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
    // Every top-level window is watched for damage from its creation, so
    // that no picture sent right after the map goes unseen.
    std::map<Window, Damage> watched;
    auto watch = [&](Window w) {
        if (!watched.count(w)) watched[w] = XDamageCreate(dpy, w, XDamageReportRawRectangles);
    };
    Window docWindow = None;
    // The rectangles damaged so far, per window: a damage seen again is a repeat.
    using Area = std::tuple<Window, int, int, int, int>;
    std::set<Area> seen;
    double lastNew = -1;
    // The new damages in order, and whether each was damaged again after a
    // blink's interval with no other new damage between.
    struct NewDamage {
        Area area;
        double ms, cpu;
        bool blinks = false;
    };
    std::vector<NewDamage> fresh;
    const int fd = ConnectionNumber(dpy);
    auto settled = [&] {
        return s.drawn >= 0 && std::chrono::duration<double, std::milli>(Clock::now() - t0).count() - lastNew >=
                                   gSettleMs;
    };
    while (!settled()) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (e.type == CreateNotify && !e.xcreatewindow.override_redirect) {
                watch(e.xcreatewindow.window);
                continue;
            }
            if (e.type == damageEvent + XDamageNotify) {
                const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
                const Area area{d.drawable, d.area.x, d.area.y, d.area.width, d.area.height};
                const bool isNew = seen.insert(area).second;
                if (gTrace)
                    std::fprintf(stderr, "%8.1f ms %6.1f cpu window 0x%lx %dx%d+%d+%d%s\n", ms, cpuMs(pid),
                                 static_cast<unsigned long>(d.drawable), d.area.width, d.area.height, d.area.x,
                                 d.area.y, isNew ? "" : " (repeat)");
                if (!isNew) {
                    if (!fresh.empty() && fresh.back().area == area && ms - fresh.back().ms >= kBlinkMs)
                        fresh.back().blinks = true;
                    continue;
                }
                const double cpu = cpuMs(pid);
                fresh.push_back({area, ms, cpu});
                lastNew = ms;
                if (s.drawn < 0 && docWindow != None && d.drawable == docWindow) s.drawn = ms, s.drawnCpu = cpu;
                continue;
            }
            if (e.type != MapNotify || e.xmap.override_redirect) continue;
            watch(e.xmap.window);
            const double cpu = cpuMs(pid);
            if (s.first < 0) s.first = ms, s.firstCpu = cpu;
            if (s.doc < 0 && titleHoldsUntitled(dpy, e.xmap.window)) {
                s.doc = ms, s.docCpu = cpu;
                docWindow = e.xmap.window;
            }
        }
        if (settled()) break;
        if (std::chrono::duration<double>(Clock::now() - t0).count() > 30) {
            fresh.clear();
            break;
        }
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 20);
    }
    if (pid > 0) stop(pid);
    // The last new damage that does not start a blink.
    for (auto it = fresh.rbegin(); it != fresh.rend(); ++it)
        if (!it->blinks) {
            s.complete = it->ms, s.completeCpu = it->cpu;
            break;
        }
    // The windows are gone with the program, and their damage objects with them.
    XSync(dpy, False);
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
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--trace") {
            gTrace = true;
            continue;
        }
        if (i + 1 >= argc) break;
        if (a == "--rounds")
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--core")
            core = std::atoi(argv[++i]);
        else if (a == "--settle")
            gSettleMs = std::max(1, std::atoi(argv[++i]));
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
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "bench_start: the X server has no DAMAGE extension\n");
        XCloseDisplay(dpy);
        stop(server.pid);
        return 2;
    }
    int major = 1, minor = 1;
    XDamageQueryVersion(dpy, &major, &minor);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);

    char tmpl[] = "/tmp/qn-bench-start-XXXXXX";
    const fs::path top = ::mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "qn-bench-start";
    const std::vector<std::pair<std::string, std::string>> programs = {{"quillnote", editor},
                                                                       {"minimal Qt window", minimal}};
    // The next-start homes, prepared by one start each (and a warm file cache).
    for (const auto& [name, path] : programs) {
        fs::path home = top / (name.substr(0, 4) + "-warm");
        prepareHome(home);
        startOnce(dpy, damageEvent, path, home, server.display, core);
    }
    std::printf("start to the first window mapped, the document window mapped, the document window drawn and every "
                "window of the start complete (settle %.0f ms), ms wall (processor) (core %d, display %s)\n",
                gSettleMs, core, server.display.c_str());
    // Eight figures a start: each moment's wall and processor time.
    constexpr std::size_t kFigures = 8;
    using Figures = std::array<double, kFigures>;
    auto figures = [](const Start& s) {
        return Figures{s.first, s.firstCpu, s.doc, s.docCpu, s.drawn, s.drawnCpu, s.complete, s.completeCpu};
    };
    auto line = [](const char* head, const std::string& name, const Figures& a, const Figures& b) {
        std::printf("%-8s %-18s first start %7.1f (%6.1f) doc %7.1f (%6.1f) drawn %7.1f (%6.1f) complete %7.1f (%6.1f)"
                    "   next start %7.1f (%6.1f) doc %7.1f (%6.1f) drawn %7.1f (%6.1f) complete %7.1f (%6.1f)\n",
                    head, name.c_str(), a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], b[0], b[1], b[2], b[3], b[4],
                    b[5], b[6], b[7]);
    };
    auto ratioLine = [](const Figures& a, const Figures& b) {
        std::printf("ratio    quillnote / minimal first start %5.2fx (%5.2fx) doc %5.2fx (%5.2fx) drawn %5.2fx "
                    "(%5.2fx) complete %5.2fx (%5.2fx)   next start %5.2fx (%5.2fx) doc %5.2fx (%5.2fx) drawn %5.2fx "
                    "(%5.2fx) complete %5.2fx (%5.2fx)\n",
                    a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
    };
    // Per program: the first starts' figures, then the next starts'.
    std::map<std::string, std::array<std::vector<double>, 2 * kFigures>> got;
    for (int r = 0; r < rounds; ++r) {
        for (const auto& [name, path] : programs) {
            fs::path cold = top / (name.substr(0, 4) + "-cold-" + std::to_string(r));
            prepareHome(cold);
            const Figures a = figures(startOnce(dpy, damageEvent, path, cold, server.display, core));
            const Figures b =
                figures(startOnce(dpy, damageEvent, path, top / (name.substr(0, 4) + "-warm"), server.display, core));
            for (std::size_t i = 0; i < kFigures; ++i) {
                got[name][i].push_back(a[i]);
                got[name][kFigures + i].push_back(b[i]);
            }
            line(("round " + std::to_string(r + 1)).c_str(), name, a, b);
        }
    }
    std::array<Figures, 2> med[2];
    int k = 0;
    for (const auto& [name, path] : programs) {
        for (std::size_t i = 0; i < 2 * kFigures; ++i) med[k][i / kFigures][i % kFigures] = median(got[name][i]);
        line("median", name, med[k][0], med[k][1]);
        ++k;
    }
    std::array<Figures, 2> ratio;
    for (std::size_t i = 0; i < 2 * kFigures; ++i)
        ratio[i / kFigures][i % kFigures] = med[0][i / kFigures][i % kFigures] / med[1][i / kFigures][i % kFigures];
    ratioLine(ratio[0], ratio[1]);
    XCloseDisplay(dpy);
    stop(server.pid);
    std::error_code ec;
    fs::remove_all(top, ec);
    return 0;
}
