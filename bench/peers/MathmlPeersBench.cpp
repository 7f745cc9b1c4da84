// MathML to LaTeX side by side with the JavaScript converters, in one run on
// two corpora: ours, the MathML of our LaTeX corpus as the MathML export
// writes it (tests/data/latexreader/corpus_mathml.txt), and one written by
// others, the MathML that KaTeX writes for the formulas of its own
// accessibility-string tests (MIT licence, Khan Academy and contributors;
// the TeX annotation left out).  Ours converts as the product does:
// ImportFromMathML, then ExportToLatex of the bare formula.  The peers are
// the npm packages mathml-to-latex and mathml2latex (node, with the packages
// tools/deps.sh installs) and, where it is installed, pandoc reading an HTML
// page of the formulas (its MathML goes through texmath) and writing LaTeX.  Both sides are measured the same way: after a
// warm-up, wall clock per formula as the main figure and process processor
// time as the second; mathml_peers.sh pins the benchmark to one core and
// node inherits that pinning.  The ratios (wall clock) are counters of the
// peer benchmark.

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/mathml/CMlMathMLReader.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "bench/peers/PeerCorpora.h"
#include "tests/TestProcess.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sched.h>
#include <sys/resource.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string NodeModules() { return peers::node_modules(); }
std::vector<std::string> Lines(const std::string& path) { return peers::non_empty_lines(path); }
std::vector<std::string> KatexTestFormulas() { return peers::katex_a11y_formulas(NodeModules()); }


// A JSON array of strings as node's JSON.stringify writes it: the escapes of
// quotes, backslashes, line ends and \uXXXX (code points below 0x80 only:
// node writes every other character as it is).
std::vector<std::string> ParseJsonArray(const std::string& json) {
    std::vector<std::string> items;
    size_t at = json.find('[');
    if (at == std::string::npos) return items;
    while (true) {
        at = json.find_first_of("\"]", at + 1);
        if (at == std::string::npos || json[at] == ']') break;
        std::string item;
        for (++at; at < json.size() && json[at] != '"'; ++at) {
            if (json[at] != '\\' || at + 1 >= json.size()) {
                item += json[at];
                continue;
            }
            const char e = json[++at];
            if (e == 'n') item += '\n';
            else if (e == 't') item += '\t';
            else if (e == 'r') item += '\r';
            else if (e == 'u' && at + 4 < json.size()) {
                item += static_cast<char>(std::strtol(json.substr(at + 1, 4).c_str(), nullptr, 16) & 0x7F);
                at += 4;
            } else item += e;
        }
        items.push_back(item);
    }
    return items;
}

// Writes text to a new temporary file; empty when none could be made.
std::string TemporaryFile(const std::string& text) {
    char path[] = "/tmp/qn_bench_mathml_XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return {};
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written) ::unlink(path);
    return written ? path : std::string();
}


// KaTeX's MathML of those formulas, made by node.
std::vector<std::string> KatexMathML() {
    const std::string path = TemporaryFile(peers::json_array(KatexTestFormulas()));
    if (path.empty()) return {};
    std::string output;
    const bool ran = qntest::RunCapture({"node", QN_BENCH_DIR "/mathml_peers.js", "corpus", NodeModules(), path}, output);
    ::unlink(path.c_str());
    return ran ? ParseJsonArray(output) : std::vector<std::string>();
}

enum CorpusKind { kOurCorpus = 0, kKatexMathML = 1 };

const std::vector<std::string>& Corpus(int64_t kind) {
    static const std::vector<std::string> ours = Lines(QN_CORPUS);
    static const std::vector<std::string> katex = KatexMathML();
    return kind == kKatexMathML ? katex : ours;
}

// Cores this process may run on: 1 when pinned, as the comparison wants.
double AllowedCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 ? double(CPU_COUNT(&set)) : 0.0;
}

// The bare formula, as the peers write it.
st_export_param_ltx LatexParam() {
    st_export_param_ltx p;
    p.iDialect = 4;
    p.bWarningComment = 0;
    return p;
}

bool ToLatex(const std::string& mathml, std::string& latex) {
    std::string qnf;
    st_import_param param;
    param.szDTDPath.clear();
    return ImportFromMathML(mathml, qnf, param) && ExportToLatex(qnf, latex, LatexParam(), "", "", "");
}

bool ToQnf(const std::string& mathml, std::string& qnf) {
    st_import_param param;
    param.szDTDPath.clear();
    return ImportFromMathML(mathml, qnf, param);
}

struct PerFormula {
    double wall_ns = 0;
    double cpu_ns = 0;
};

template <typename Convert>
PerFormula NanosecondsPerFormula(const std::vector<std::string>& corpus, int rounds, Convert convert) {
    std::string out;
    const auto wall = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    for (int r = 0; r < rounds; ++r)
        for (const std::string& mathml : corpus) convert(mathml, out);
    const double n = double(rounds) * double(corpus.size());
    PerFormula p;
    p.cpu_ns = double(std::clock() - cpu) / CLOCKS_PER_SEC * 1e9 / n;
    p.wall_ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - wall).count() / n;
    return p;
}

std::map<int64_t, PerFormula> g_ours;

void Install() {
    static const bool installed = (CMlInstallMathMLReader(), CMlInstallQnfReaders(), true);
    (void)installed;
}

template <typename Convert>
void TimeOurs(benchmark::State& state, Convert convert, bool record) {
    Install();
    const std::vector<std::string>& corpus = Corpus(state.range(0));
    if (corpus.empty()) {
        state.SkipWithError("no corpus (node and the katex package make the second one)");
        return;
    }
    std::string out;
    int failed = 0;
    for (const std::string& mathml : corpus) failed += convert(mathml, out) ? 0 : 1;
    for (auto _ : state)
        for (const std::string& mathml : corpus) benchmark::DoNotOptimize(convert(mathml, out));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(corpus.size()));
    state.counters["formulas"] = double(corpus.size());
    state.counters["failed"] = failed;
    state.counters["cores"] = AllowedCores();
    const PerFormula p = NanosecondsPerFormula(corpus, 50, convert);
    if (record) g_ours[state.range(0)] = p;
    state.counters["us_per_formula"] = p.wall_ns / 1000;
    state.counters["cpu_us_per_formula"] = p.cpu_ns / 1000;
}

void BM_MathMLToLatex(benchmark::State& state) { TimeOurs(state, ToLatex, true); }
BENCHMARK(BM_MathMLToLatex)->Arg(kOurCorpus)->Arg(kKatexMathML)->Unit(benchmark::kMillisecond);

// The import alone, to show how the time divides between reading and writing.
void BM_MathMLToQnf(benchmark::State& state) { TimeOurs(state, ToQnf, false); }
BENCHMARK(BM_MathMLToQnf)->Arg(kOurCorpus)->Arg(kKatexMathML)->Unit(benchmark::kMillisecond);

// The peers, timed inside node on the same corpus; the iterations report
// the fastest peer's wall-clock time per formula, the counters every figure
// and ratio.
void BM_Peers(benchmark::State& state) {
    const std::vector<std::string>& corpus = Corpus(state.range(0));
    const std::string path = corpus.empty() ? std::string() : TemporaryFile(peers::json_array(corpus));
    if (path.empty()) {
        state.SkipWithError("no corpus or no temporary file");
        return;
    }
    std::string output;
    const bool ran = qntest::RunCapture(
        {"node", QN_BENCH_DIR "/mathml_peers.js", "time", NodeModules(), path, "100", "1500"}, output);
    ::unlink(path.c_str());
    std::map<std::string, PerFormula> peers;
    std::istringstream lines(output);
    double fastest = 0;
    for (std::string name; lines >> name;) {
        PerFormula p;
        double refused = 0;
        lines >> p.wall_ns >> p.cpu_ns >> refused;
        peers[name] = p;
        state.counters[name + "_refused"] = refused;
        if (p.wall_ns > 0 && (fastest == 0 || p.wall_ns < fastest)) fastest = p.wall_ns;
    }
    if (!ran || fastest <= 0) {
        state.SkipWithError("node did not run the peers (tools/deps.sh installs them)");
        return;
    }
    for (auto _ : state) state.SetIterationTime(fastest / 1e9);
    state.counters["cores"] = AllowedCores();
    for (const auto& [name, p] : peers) {
        state.counters[name + "_us"] = p.wall_ns / 1000;
        state.counters[name + "_cpu_us"] = p.cpu_ns / 1000;
    }
    const PerFormula ours = g_ours[state.range(0)];
    state.counters["ours_us"] = ours.wall_ns / 1000;
    state.counters["ours_cpu_us"] = ours.cpu_ns / 1000;
    if (ours.wall_ns > 0) {
        state.counters["vs_fastest_peer_x"] = fastest / ours.wall_ns;
        for (const auto& [name, p] : peers)
            if (p.wall_ns > 0) state.counters["vs_" + name + "_x"] = p.wall_ns / ours.wall_ns;
    }
}
BENCHMARK(BM_Peers)->Arg(kOurCorpus)->Arg(kKatexMathML)->UseManualTime()->Iterations(10);

// pandoc converts a whole document per run, so it is timed on an HTML page
// holding the corpus `rounds` times, one paragraph per formula, as LaTeX
// written to /dev/null: wall clock and the processor time of the finished
// child.  The figure per formula is the difference between a long page and a
// short one, which takes out the start of the program and its own warm-up.
bool TimePandoc(const std::vector<std::string>& corpus, int rounds, PerFormula& total) {
    std::string page = "<html><body>\n";
    for (int r = 0; r < rounds; ++r)
        for (const std::string& mathml : corpus) page += "<p>" + mathml + "</p>\n";
    page += "</body></html>\n";
    const std::string path = TemporaryFile(page);
    if (path.empty()) return false;
    rusage before{}, after{};
    ::getrusage(RUSAGE_CHILDREN, &before);
    const auto wall = std::chrono::steady_clock::now();
    std::string output;
    const bool ran =
        qntest::RunCapture({"pandoc", "-f", "html", "-t", "latex", "-o", "/dev/null", path}, output);
    total.wall_ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - wall).count();
    ::getrusage(RUSAGE_CHILDREN, &after);
    const auto ns = [](const timeval& t) { return double(t.tv_sec) * 1e9 + double(t.tv_usec) * 1e3; };
    total.cpu_ns = ns(after.ru_utime) + ns(after.ru_stime) - ns(before.ru_utime) - ns(before.ru_stime);
    ::unlink(path.c_str());
    return ran;
}

void BM_Pandoc(benchmark::State& state) {
    const std::vector<std::string>& corpus = Corpus(state.range(0));
    constexpr int kShort = 5, kLong = 65;
    PerFormula shortPage, longPage;
    if (corpus.empty() || !TimePandoc(corpus, kShort, shortPage) || !TimePandoc(corpus, kLong, longPage)) {
        state.SkipWithError("pandoc did not run (tools/deps.sh bench installs it)");
        return;
    }
    const double n = double(kLong - kShort) * double(corpus.size());
    PerFormula p;
    p.wall_ns = (longPage.wall_ns - shortPage.wall_ns) / n;
    p.cpu_ns = (longPage.cpu_ns - shortPage.cpu_ns) / n;
    for (auto _ : state) state.SetIterationTime(p.wall_ns / 1e9);
    state.counters["cores"] = AllowedCores();
    state.counters["pandoc_us"] = p.wall_ns / 1000;
    state.counters["pandoc_cpu_us"] = p.cpu_ns / 1000;
    const PerFormula ours = g_ours[state.range(0)];
    if (ours.wall_ns > 0) state.counters["vs_pandoc_x"] = p.wall_ns / ours.wall_ns;
}
BENCHMARK(BM_Pandoc)->Arg(kOurCorpus)->Arg(kKatexMathML)->UseManualTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
