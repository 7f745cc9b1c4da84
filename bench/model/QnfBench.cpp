// Reading and writing a large QNF text (about 5 MB, 200,000 nodes of mixed
// kinds), and the memory a loaded tree takes per node; reading the texts the
// editor saves (the gallery of templates, shapes and frames, the everyday
// formulas of the LaTeX corpus, a 100,000-node document), warm and cold.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "bench/BenchEquations.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/QnfPreScan.h"
#include "model/SideHeap.h"
#include "tools/render/Gallery.h"

namespace {

long count_nodes(CEq* n) {
    if (!n) return 0;
    long c = 1;
    for (CEq* k = n->m_Child; k; k = k->m_Next) c += count_nodes(k);
    if (n->m_Type == EQ_CHAR)
        for (CEq* a = n->GetAccentInfo().m_First; a; a = a->m_NextAccent) ++c;
    if (n->m_Type == EQ_VPHANTOM || n->m_Type == EQ_HPHANTOM) c += count_nodes(n->m_Phantom);
    return c;
}

// One line of mixed content: characters and runs, symbols, scripts,
// fractions, roots, fences, a small matrix, spaces, accents and attributes.
const char* kPieces[] = {
    "\\C[32,-16,1,5,4,0,12.5,2,2,](x)\\S[,,1,,3,,,,2,](378)\\C[,,,7,,0,10.5,,2,](y)\\S[,,,,4,,,,2,](187)",
    "\\T[,,1,,,,,,2,](17){\\B[,,,,,,,,2,1,]{\\C[16,,,6,,0,9.5,,2,](2)}}",
    "\\T(6,1){\\B[,,,,,,,,2,]{\\C[,,,6,,0,,2,2,](a)\\S[,,,,,,,,2,](378)\\C[,,,,,0,,,2,](b)}\\B[,,,,,,,,2,]{\\C[,,,,,,"
    "11.5,,2,](c)}\\V[,,,,,,,,2,](23)}",
    "\\T(11,0){\\B[,,,,,,,,2,]{\\C[,,,,,,,4,2,](x)\\S[,,,,,,,,2,](378)\\C[,,,6,,,,,2,](1)}\\V[,,,,,,,,2,](0)}",
    "\\T(0,3,-1){\\B[8,-8,,,,,,,2,]{\\C[,,,1,,0,,,2,](sin)\\SP(3)\\S[,,,,,,,,2,](57)}\\V[,,,,,,,,2,](3)\\V[,,,,,,,,2,]("
    "4)}",
    "\\A[,8,,,,,,,2,](2,3){\\C[,,,5,,0,,,2,](v)}\\u[,,,,,0,,,2,](233)\\u[4,4,,,,0,,,2,](232)",
    "\\T(37,0){\\B{\\C[,,,,,0,,,2,](f)}\\B{\\C[,,,2,,0,,,2,](i)}\\B{\\C[,,,2,,0,,,2,](n)}\\L[,,,,,,,,2,](450,1)}",
    "\\C[32,-16,,,,0,,,2,](q)\\SP(27,120)\\T(15,0){\\B{\\C[,,,,,0,,,2,](i)}\\B{\\C[,,,,,0,,,2,](2)}}",
    "\\T(47,2,2,0,1){\\HL(23,0,0,1,2)\\R(0,1){\\B{\\C[,,,6,,0,,,2,](1)}\\B{\\C[,,,,,0,,,2,](0)}}\\R(0,1){\\B{\\C[,,,6,,"
    "0,,,2,](0)}\\B{\\C[,,,6,,0,,,2,](1)}}}",
};

// The same mix with the full attribute lists that documents edited by hand
// carry (nudges, point sizes): about 25 bytes of text per node.
const char* kRichPieces[] = {
    "\\C[32,-16,1,5,4,0,12.5,2,2,](x)\\S[16,-8,1,,3,,11.5,,2,](378)\\C[16,-8,,7,,0,10.5,,2,](y)\\S[16,-8,,,4,,11.5,,2,]"
    "(187)",
    "\\T[,,1,,,,,,2,](17){\\B[,,,,,,,,2,1,]{\\C[16,-8,,6,,0,9.5,,2,](2)}}",
    "\\T(6,1){\\B[,,,,,,,,2,]{\\C[16,-8,,6,,0,11.5,2,2,](a)\\S[16,-8,,,,,11.5,,2,](378)\\C[16,-8,,,,0,11.5,,2,](b)}\\B["
    ",,,,,,,,2,]{\\C[16,-8,,,,,11.5,,2,](c)}\\V[16,-8,,,,,,,2,](23)}",
    "\\T(11,0){\\B[,,,,,,,,2,]{\\C[16,-8,,,,,11.5,4,2,](x)\\S[16,-8,,,,,11.5,,2,](378)\\C[16,-8,,6,,,11.5,,2,](1)}\\V["
    "16,-8,,,,,,,2,](0)}",
    "\\T(0,3,-1){\\B[8,-8,,,,,,,2,]{\\C[16,-8,,1,,0,11.5,,2,](sin)\\SP(3)\\S[16,-8,,,,,11.5,,2,](57)}\\V[16,-8,,,,,,,2,"
    "](3)\\V[16,-8,,,,,,,2,](4)}",
    "\\A[,8,,,,,,,2,](2,3){\\C[16,-8,,5,,0,11.5,,2,](v)}\\u[16,-8,,,,0,11.5,,2,](233)\\u[4,4,,,,0,11.5,,2,](232)",
    "\\T(37,0){\\B{\\C[16,-8,,,,0,11.5,,2,](f)}\\B{\\C[16,-8,,2,,0,11.5,,2,](i)}\\B{\\C[16,-8,,2,,0,11.5,,2,](n)}\\L["
    "16,-8,,,,,,,2,](450,1)}",
    "\\C[32,-16,,,,0,11.5,,2,](q)\\SP(27,120)\\T(15,0){\\B{\\C[16,-8,,,,0,11.5,,2,](i)}\\B{\\C[16,-8,,,,0,11.5,,2,](2)}"
    "}",
    "\\T(47,2,2,0,1){\\HL(23,0,0,1,2)\\R(0,1){\\B{\\C[16,-8,,6,,0,11.5,,2,](1)}\\B{\\C[16,-8,,,,0,11.5,,2,](0)}}\\R(0,"
    "1){\\B{\\C[16,-8,,6,,0,11.5,,2,](0)}\\B{\\C[16,-8,,6,,0,11.5,,2,](1)}}}",
};

struct Sample {
    std::string text;
    long nodes = 0;
};

template <size_t N>
std::string make_text(const char* const (&pieces)[N]) {
    std::string out;
    size_t i = 0;
    const size_t lines = 1900;
    std::string body;
    while (body.size() < 5000000 / lines * lines && body.size() < 5000000) {
        std::string line = "\\B{";
        for (int k = 0; k < 18; ++k) line += pieces[(i++) % N];
        line += "}";
        body += line;
        if (body.size() > 4950000) break;
    }
    out = "\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\r\\SETTING\r{\r\\FONT(0,Times)\r"
          "\\CLR(2,RGB-Red,1,1,65535,0,0,0,1.0,1)\r}\r\r\\CONTENT\r{\r\\M(3,0){" +
          body + "}\r}\r";
    return out;
}

template <size_t N>
Sample make_sample(const char* const (&pieces)[N]) {
    Sample out;
    out.text = make_text(pieces);
    CEqn e;
    CEq* root = e.eq_load(out.text, 0);
    out.nodes = count_nodes(root);
    eq_dispose_all(root);
    return out;
}

// range(0): the attribute-rich mix (the workload of the targets), 1: the dense mix.
const Sample& sample(int which = 0) {
    static Sample rich = make_sample(kRichPieces);
    static Sample dense = make_sample(kPieces);
    return which ? dense : rich;
}

// The text the editor saves for `e`.  Each text is dated a second after
// the last, as files saved at different times are: texts whose heads are the
// same to the byte read faster than files do.
std::string dated_save(CEqn& e) {
    static int saved = 0;
    const int n = saved++;
    qn_model::ModelHooks& h = qn_model::hooks();
    const auto clock = h.localTime;
    h.localTime = [n](int& mo, int& d, int& y, int& hour, int& mi, int& s) {
        mo = 1 + n / 86400 % 12, d = 1 + n / 86400 % 28, y = 2026, hour = n / 3600 % 24, mi = n / 60 % 60, s = n % 60;
    };
    std::string text = e.eq_save_all_text();
    h.localTime = clock;
    return text;
}

// The text the editor saves for an equation read from `qnf`.
std::string saved_text(const std::string& qnf) {
    CEqn e;
    e.SetContent(e.eq_load(qnf, 0), 0);
    return dated_save(e);
}

// The texts the editor saves: range 0 the gallery (every template, shape and
// frame sample), 1 the everyday formulas of the LaTeX corpus as pasted, 2 a
// document of lines of fractions, sums and roots, 100,000 nodes.
struct SavedSet {
    std::vector<std::string> texts;
    size_t bytes = 0;
    long nodes = 0;
};

std::vector<std::string> saved_texts(int which) {
    std::vector<std::string> texts;
    if (which == 0) {
        for (auto samples : {qnrender::template_samples(), qnrender::shape_samples(), qnrender::frame_samples()})
            for (const qnrender::Sample& s : samples) texts.push_back(saved_text(s.qnf));
    } else if (which == 1) {
        CMlInstallLatexReader();
        std::ifstream in(QN_LATEX_CORPUS);
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            std::string qnf, tex;
            bool block = false;
            st_import_param param;
            if (ImportFromLatex("\\[" + line + "\\]", qnf, param, block, tex) && !block)
                texts.push_back(saved_text(qnf));
        }
    } else {
        CEqn e;
        e.SetContent(qnbench::equation_lines(100000), 0);
        texts.push_back(dated_save(e));
    }
    return texts;
}

SavedSet make_saved(int which) {
    SavedSet out;
    out.texts = saved_texts(which);
    for (const std::string& t : out.texts) {
        out.bytes += t.size();
        CEqn e;
        CEq* root = e.eq_load(t, 0);
        out.nodes += count_nodes(root);
        eq_dispose_all(root);
    }
    return out;
}

const SavedSet& saved(int which) {
    static SavedSet sets[3] = {make_saved(0), make_saved(1), make_saved(2)};
    return sets[which];
}

// The general allocator's bytes in use and the model's side heap (whose
// large chunks the general allocator does not see).
size_t heap_in_use() {
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd + qn_model::side_live_bytes();
}

void BM_QnfRead(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    CEqn e;
    for (auto _ : state) {
        CEq* root = e.eq_load(s.text, 0);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        eq_dispose_all(root);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
    state.counters["nodes"] = static_cast<double>(s.nodes);
    state.counters["MB"] = s.text.size() / 1e6;
}
BENCHMARK(BM_QnfRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Saved texts, each read as opening its file reads it (a new equation
// object each, its tree freed outside the timing).
void BM_QnfReadSaved(benchmark::State& state) {
    const SavedSet& s = saved(static_cast<int>(state.range(0)));
    std::vector<CEq*> roots(s.texts.size());
    for (auto _ : state) {
        for (size_t i = 0; i < s.texts.size(); ++i) {
            CEqn e;
            roots[i] = e.eq_load(s.texts[i], 0);
        }
        benchmark::DoNotOptimize(roots.data());
        state.PauseTiming();
        for (CEq* root : roots) eq_dispose_all(root);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes));
    state.counters["files"] = double(s.texts.size());
    state.counters["nodes"] = double(s.nodes);
    state.counters["bytes_per_node"] = double(s.bytes) / double(s.nodes);
}
BENCHMARK(BM_QnfReadSaved)->ArgName("saved")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Freeing a loaded tree (what closing a document or replacing an equation
// costs after the read), per byte of the text it was read from.
void BM_QnfFree(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    CEqn e;
    for (auto _ : state) {
        state.PauseTiming();
        CEq* root = e.eq_load(s.text, 0);
        state.ResumeTiming();
        eq_dispose_all(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}
BENCHMARK(BM_QnfFree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_QnfWrite(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    CEqn e;
    e.SetContent(e.eq_load(s.text, 0), 0);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = e.eq_save_all_text();
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_QnfWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The checks a text passes before it is read (nesting depth, node count):
// the model's form and the shared one every reader of QNF has.
void BM_QnfPreScan(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        qnf::PreScanVerdict v = qnf::pre_scan(s.text, qn::kMaxQnfBraceDepth, qn::kMaxQnfNodes);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}
BENCHMARK(BM_QnfPreScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_QnfSharedPreScan(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bool refused = qn::qnf_braces_too_deep(s.text) || qn::qnf_surely_more_nodes_than(s.text, qn::kMaxQnfNodes);
        benchmark::DoNotOptimize(refused);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}
BENCHMARK(BM_QnfSharedPreScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Memory taken by a loaded tree, per node (the text itself not counted):
// the nodes themselves and whatever else the load leaves on the heap.
void BM_QnfTreeMemory(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    CEqn e;
    double perNode = 0;
    for (auto _ : state) {
        size_t before = heap_in_use();
        CEq* root = e.eq_load(s.text, 0);
        size_t after = heap_in_use();
        double nodeBytes = static_cast<double>(eq_live_node_count()) * static_cast<double>(eq_node_size());
        perNode = (static_cast<double>(after) - static_cast<double>(before) + nodeBytes) / static_cast<double>(s.nodes);
        eq_dispose_all(root);
    }
    state.counters["bytes_per_node"] = perNode;
}
BENCHMARK(BM_QnfTreeMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Cold: the first read in a fresh process.  Each iteration starts this
// program again with QN_QNF_COLD_FILE naming a file that holds the sample's
// texts, written once by the parent: the child reads
// the file's bytes, then reads each text once, the first QNF read, save or
// import of that process, and writes the processor time of the read (the
// equation objects made first included), the growth of its resident memory,
// the number of nodes read, the page faults the read took and its time on
// the wall clock.  The figure is that processor time, beside the warm figure
// of BM_QnfReadSaved for the same texts; the wall time (what a user waits,
// which work on a second thread could shorten) is a counter.
struct ColdRead {
    double seconds = 0;
    double wallSeconds = 0;
    double residentBytes = 0;
    double nodes = 0;
    double faults = 0;
};

long resident_pages() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident;
}

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The texts, each its length in decimal, a newline and its bytes.
void write_texts(const std::string& path, const std::vector<std::string>& texts) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& t : texts) out << t.size() << '\n' << t;
}

std::vector<std::string> read_texts(const char* path) {
    std::vector<std::string> texts;
    std::ifstream in(path, std::ios::binary);
    for (size_t n = 0; in >> n && in.get() == '\n';) {
        std::string t(n, '\0');
        if (!in.read(t.data(), static_cast<std::streamsize>(n))) break;
        texts.push_back(std::move(t));
    }
    return texts;
}

// The file of the texts of `which` (0 and 1: the synthetic texts; 10 + n:
// the saved texts of set n), written at its first use.
std::string g_coldFiles[13];

const std::string& cold_file(int which) {
    std::string& path = g_coldFiles[which];
    if (path.empty()) {
        const char* dir = std::getenv("TMPDIR");
        path = std::string(dir && *dir ? dir : "/tmp") + "/qn-qnf-cold-" + std::to_string(getpid()) + "-" +
               std::to_string(which);
        write_texts(path, which >= 10 ? saved(which - 10).texts
                                      : std::vector<std::string>{which ? make_text(kPieces) : make_text(kRichPieces)});
    }
    return path;
}

int cold_read_child(const char* file) {
    const std::vector<std::string> texts = read_texts(file);
    if (texts.empty()) return 1;
    const long pagesBefore = resident_pages();
    rusage usageBefore{};
    getrusage(RUSAGE_SELF, &usageBefore);
    const auto wallStart = std::chrono::steady_clock::now();
    const double start = cpu_seconds();
    std::vector<CEq*> roots;
    for (const std::string& text : texts) {
        auto* e = new CEqn;
        roots.push_back(e->eq_load(text, 0));
    }
    const double seconds = cpu_seconds() - start;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    rusage usageAfter{};
    getrusage(RUSAGE_SELF, &usageAfter);
    const long pagesAfter = resident_pages();
    long nodes = 0;
    for (CEq* root : roots) nodes += count_nodes(root);
    std::printf("%.9f %ld %ld %ld %.9f\n", seconds, (pagesAfter - pagesBefore) * sysconf(_SC_PAGESIZE), nodes,
                usageAfter.ru_minflt - usageBefore.ru_minflt, wall);
    std::fflush(stdout);
    std::_Exit(0); // the tree is the process's: no time spent freeing it
}

bool run_cold_read(int which, ColdRead& out) {
    int fd[2];
    if (pipe(fd) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd[1], 1);
    posix_spawn_file_actions_addclose(&actions, fd[0]);
    posix_spawn_file_actions_addclose(&actions, fd[1]);
    std::vector<std::string> env;
    for (char** v = environ; *v; ++v)
        if (std::strncmp(*v, "QN_QNF_COLD_FILE=", 17) != 0) env.emplace_back(*v);
    env.push_back("QN_QNF_COLD_FILE=" + cold_file(which));
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    char name[] = "bench_model_qnf";
    char* argv[] = {name, nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fd[1]);
    std::string reply;
    char buf[256];
    for (ssize_t n; rc == 0 && (n = read(fd[0], buf, sizeof buf)) > 0;) reply.append(buf, size_t(n));
    close(fd[0]);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    return rc == 0 &&
           std::sscanf(reply.c_str(), "%lf %lf %lf %lf %lf", &out.seconds, &out.residentBytes, &out.nodes, &out.faults,
                       &out.wallSeconds) == 5;
}

// Times the reads of text `which` in fresh processes, `pause` before each
// start.
void TimeColdReads(benchmark::State& state, std::chrono::seconds pause) {
    const int which = static_cast<int>(state.range(0));
    const size_t bytes = which >= 10 ? saved(which - 10).bytes : sample(which).text.size();
    ColdRead last;
    double slowest = 0;
    double wall = 0;
    for (auto _ : state) {
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
        if (!run_cold_read(which, last)) {
            state.SkipWithError("the cold read did not report");
            break;
        }
        state.SetIterationTime(last.seconds);
        slowest = std::max(slowest, last.seconds);
        wall += last.wallSeconds;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    if (last.nodes > 0) state.counters["resident_bytes_per_node"] = last.residentBytes / last.nodes;
    // The page faults of the last start's read, and its slowest start (a
    // start the system stopped to find memory for stands out here).
    state.counters["page_faults"] = last.faults;
    state.counters["slowest_start_ms"] = slowest * 1e3;
    // The reads' mean time on the wall clock.
    if (state.iterations() > 0) state.counters["wall_ms"] = wall * 1e3 / static_cast<double>(state.iterations());
}

void BM_QnfReadCold(benchmark::State& state) { TimeColdReads(state, std::chrono::seconds(0)); }
// 10, 11, 12: the saved texts of BM_QnfReadSaved, read in a fresh process.
BENCHMARK(BM_QnfReadCold)->Arg(0)->Arg(1)->Arg(10)->Arg(11)->Arg(12)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The same, each start a few seconds after the last, as a user opens a
// document: starts in quick succession take the memory the last one gave
// back while the system still holds it ready, where a start after a pause
// takes memory the system (or, in a virtual machine, its host) has set aside
// and must make ready again at its first touch.
void BM_QnfReadColdAfterPause(benchmark::State& state) {
    cold_file(static_cast<int>(state.range(0)));
    TimeColdReads(state, std::chrono::seconds(4));
}
BENCHMARK(BM_QnfReadColdAfterPause)->Arg(12)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (const char* file = std::getenv("QN_QNF_COLD_FILE")) return cold_read_child(file);
    // QN_QNF_COLD_TEXTS=<folder> writes the cold read's files there (named
    // cold-0, cold-1, cold-10 ...) and ends: a child started by hand with
    // QN_QNF_COLD_FILE naming one of them prints the figures of one start.
    if (const char* dir = std::getenv("QN_QNF_COLD_TEXTS")) {
        for (int which : {0, 1, 10, 11, 12}) {
            const std::string path = std::string(dir) + "/cold-" + std::to_string(which);
            write_texts(path, which >= 10 ? saved(which - 10).texts
                                          : std::vector<std::string>{which ? make_text(kPieces) : make_text(kRichPieces)});
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& path : g_coldFiles)
        if (!path.empty()) std::remove(path.c_str());
    return 0;
}
