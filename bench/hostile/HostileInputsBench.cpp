// Hostile inputs: each case of the table is read in a child process, whose
// time and peak memory must stay within the case's limits (the benchmark
// reports an error for a case beyond them).  Each input is either read in
// time about linear in its size or refused quickly.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "foundation/CMlXMLDocument.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

namespace {

// Wraps a settings list and a content tree in the sections of a QNF text. Both go in verbatim, so
// the caller must balance the braces itself.
std::string qnf(const std::string& settings, const std::string& content) {
    return "\\INFORMATION{\\VERSION(7, 2, 1)}\\SETTING{" + settings + "}\\CONTENT{" + content + "}";
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * size_t(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// ---- the inputs ----

std::string manyColours() {
    // The first number of the entries runs from 200 to 65735, so the last 200 entries lie beyond
    // the 16-bit range.
    std::string s;
    for (int i = 0; i < 65536; ++i)
        s += "\\CLR(" + std::to_string(200 + i) + ",Colour " + std::to_string(i) + ",1,1," + std::to_string(i) +
             ",0,0,0,1.0,1)";
    return qnf(s, "\\B{\\C(x)}");
}

// Puts depth copies of open before one letter x and as many of close after it, so each close must
// end exactly what one open began.
std::string nested(int depth, const std::string& open, const std::string& close) {
    return qnf("", "\\B{" + repeat(open, depth) + "\\C(x)" + repeat(close, depth) + "}");
}

// The nesting goes through the first slot: each close ends that slot, then adds a second slot
// holding y and the \V(23). The text thus branches at every level while its size stays linear in
// depth.
std::string nestedFractions(int depth) { return nested(depth, "\\T(6){\\B{", "}\\B{\\C(y)}\\V(23)}"); }
std::string nestedMatrices(int depth) { return nested(depth, "\\T(47,1,1,1,1){\\R(1,1){\\B{", "}}}"); }
std::string oneLongRun(size_t bytes) { return qnf("", "\\B{\\C(" + std::string(bytes, 'x') + ")}"); }
std::string manyNodes(int count) { return qnf("", "\\B{" + repeat("\\S(291)", count) + "}"); }

// Each of the nine levels refers ten times to the one before, so under a kilobyte of text stands
// for 10^9 copies of "lol", about 3 GB if fully expanded.
std::string billionLaughs() {
    std::string s = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    std::string prev = "lol";
    for (int i = 1; i <= 9; ++i) {
        std::string name = "lol" + std::to_string(i);
        s += "<!ENTITY " + name + " \"" + repeat("&" + prev + ";", 10) + "\">";
        prev = name;
    }
    return s + "]><lolz>&" + prev + ";</lolz>";
}

// One 100,000-character entity is used many times without nesting. As text, 1,000 references come
// to 10^8 characters; in attributes, 1,000 elements with 20 references each come to 2 x 10^9.
std::string wideEntity(bool inAttributes) {
    std::string s = "<!DOCTYPE a [<!ENTITY big \"" + std::string(100000, 'x') + "\">]><a>";
    if (inAttributes)
        for (int i = 0; i < 1000; ++i) s += "<b v=\"" + repeat("&big;", 20) + "\"/>";
    else
        s += repeat("&big;", 1000);
    return s + "</a>";
}

// ---- the table ----

struct Case {
    const char* name;
    std::function<std::string()> make;
    std::function<void(const std::string&)> read;
    double maxSeconds;   // in the release build
    double maxMegabytes; // peak memory beyond the input's own
};

// The loaded tree is freed here, so the measured time covers disposal as well as reading, and both
// must cope with the nesting depth.
void loadQnf(const std::string& text) {
    CEqn e;
    eq_dispose_all(e.eq_load(text, 0));
}

// The result is kept from being optimized away but not checked: refusing the document counts as
// well as parsing it.
void parseXml(const std::string& text) {
    CMlXMLDocument doc;
    benchmark::DoNotOptimize(doc.CreateByXML(text));
}

const Case kCases[] = {
    {"qnf_colours_65536", manyColours, loadQnf, 2.0, 64},
    {"qnf_fractions_nested_1000", [] { return nestedFractions(1000); }, loadQnf, 0.5, 64},
    {"qnf_matrices_nested_1e6", [] { return nestedMatrices(1000000); }, loadQnf, 1.0, 64},
    {"qnf_one_run_50MB", [] { return oneLongRun(50u << 20); }, loadQnf, 1.0, 64},
    {"qnf_nodes_2e6", [] { return manyNodes(2000000); }, loadQnf, 5.0, 512},
    {"xml_billion_laughs", billionLaughs, parseXml, 1.0, 128},
    {"xml_wide_entity_text", [] { return wideEntity(false); }, parseXml, 2.0, 256},
    {"xml_wide_entity_attributes", [] { return wideEntity(true); }, parseXml, 2.0, 256},
};

// Runs one case in a child: its time in seconds and its peak memory in
// megabytes beyond what it had before reading; false when the child failed.
bool runInChild(const Case& c, double& seconds, double& megabytes) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        // The input is built before the first getrusage and the clock start, so neither its size
        // nor its making is charged to the reader.
        std::string input = c.make();
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        auto start = std::chrono::steady_clock::now();
        c.read(input);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        // ru_maxrss is a high-water mark, in kilobytes on Linux, so the difference is how far
        // reading raised the peak: 65,536 more gives 64 MB.
        double result[2] = {s, double(after.ru_maxrss - before.ru_maxrss) / 1024.0};
        ssize_t written = write(fds[1], result, sizeof result);
        // _exit skips the exit handlers and the stdio flush, which belong to the parent's copy of
        // the process.
        _exit(written == ssize_t(sizeof result) ? 0 : 1);
    }
    // The parent must drop its own write end, or the read below would never see end of file when
    // the child dies without writing.
    close(fds[1]);
    double result[2] = {0, 0};
    ssize_t got = read(fds[0], result, sizeof result);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != ssize_t(sizeof result) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    seconds = result[0];
    megabytes = result[1];
    return true;
}

void BM_HostileInput(benchmark::State& state, const Case& c) {
    double seconds = 0, megabytes = 0;
    for (auto _ : state) {
        if (!runInChild(c, seconds, megabytes)) {
            state.SkipWithError("the reader crashed");
            return;
        }
        // Registration uses manual time, so the child's own figure is reported, without the fork
        // and the making of the input.
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MB"] = megabytes;
    state.counters["limit_s"] = c.maxSeconds;
    state.counters["limit_MB"] = c.maxMegabytes;
    if (seconds > c.maxSeconds)
        state.SkipWithError("over its time limit");
    else if (megabytes > c.maxMegabytes)
        state.SkipWithError("over its memory limit");
}

// This initializer runs before main, and after kCases because that is defined earlier in the same
// file, so the cases are registered when the benchmarks start. One iteration means one child per
// case.
const int kRegistered = [] {
    for (const Case& c : kCases)
        benchmark::RegisterBenchmark((std::string("BM_HostileInput/") + c.name).c_str(), BM_HostileInput, c)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
