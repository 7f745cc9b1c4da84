// The paired race: our LaTeX to MathML (in one call; as the editor
// converts: import, then export with its options, without the annotation;
// and as Copy As MathML with the default options, the annotation included) against KaTeX's MathML output and
// our LaTeX to PNG against MathJax's SVG, timed in short slices that take
// turns on one core, so that each figure of ours has a peer figure taken
// within the same second.  On a shared machine one binary's figure moves by
// up to 2x from one minute to the next; the ratio of two figures taken side
// by side moves far less than the ratio of two medians taken minutes apart.
//
// Node runs latex_paired.js as a server and inherits our pinning, so both
// sides share one core; while one side converts, the other waits on a pipe.
// After each of node's answers we wait until none of its threads (compiler,
// garbage collector) is still running, so that our slice has the core alone.
// Every side is warmed up for QN_PEER_WARMUP_MS (8 s by default) on each
// conversion and corpus right before its slices.  The slices go ours, peer,
// peer, ours, ours, peer, ... so that a steady drift over the slices weighs
// on both sides alike; each pair (slices 1-2, 3-4, ...) gives one ratio, the
// peer's time over ours.  Each side's slice is as many passes over the
// corpus as take about SLICE_MS by its warm-up's second half.
//   bench_latex_peers --paired [PAIRS] [SLICE_MS]
#include "bench/peers/LatexConversions.h"
#include "bench/peers/PeerCorpora.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace latexpeers {
namespace {

using Convert = bool (*)(const std::string&, std::string&);

int64_t Now(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Nanoseconds per formula of one slice.
struct Figure {
    double wall_ns = 0;
    double cpu_ns = 0;
};

// Converts the corpus for ms milliseconds; the nanoseconds one pass took
// in the second half of that time.
double WarmOurs(const std::vector<std::string>& corpus, Convert convert, int ms) {
    std::string out;
    const int64_t start = Now(CLOCK_MONOTONIC);
    const int64_t half = start + int64_t(ms) * 500000;
    const int64_t end = start + int64_t(ms) * 1000000;
    int64_t from = start;
    int64_t passes = 0;
    bool second = false;
    for (int64_t now = start; now < end || passes == 0; now = Now(CLOCK_MONOTONIC)) {
        if (!second && now >= half) {
            second = true;
            from = now;
            passes = 0;
        }
        for (const std::string& latex : corpus) convert(latex, out);
        ++passes;
    }
    return double(Now(CLOCK_MONOTONIC) - from) / double(passes);
}

Figure TimeOurs(const std::vector<std::string>& corpus, Convert convert, int64_t rounds) {
    std::string out;
    const int64_t wall = Now(CLOCK_MONOTONIC);
    const int64_t cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
    for (int64_t r = 0; r < rounds; ++r)
        for (const std::string& latex : corpus) convert(latex, out);
    const double n = double(rounds) * double(corpus.size());
    return {double(Now(CLOCK_MONOTONIC) - wall) / n, double(Now(CLOCK_PROCESS_CPUTIME_ID) - cpu) / n};
}

// latex_paired.js, spoken to a line at a time.
class NodeServer {
public:
    NodeServer() = default;
    NodeServer(const NodeServer&) = delete;
    NodeServer& operator=(const NodeServer&) = delete;
    ~NodeServer() { Stop(); }

    bool Start(std::vector<std::string> args) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return false;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = ::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        to_ = in[1];
        from_ = out[0];
        if (rc != 0) {
            pid_ = -1;
            Stop();
            return false;
        }
        return true;
    }

    // Sends one command; its answer's numbers, or false with node's error.
    bool Ask(const std::string& command, std::vector<double>& numbers, std::string& error) {
        numbers.clear();
        const std::string line = command + "\n";
        for (size_t done = 0; done < line.size();) {
            const ssize_t n = ::write(to_, line.data() + done, line.size() - done);
            if (n <= 0) {
                error = "node is not listening";
                return false;
            }
            done += size_t(n);
        }
        size_t eol;
        while ((eol = buffer_.find('\n')) == std::string::npos) {
            char chunk[512];
            const ssize_t n = ::read(from_, chunk, sizeof chunk);
            if (n <= 0) {
                error = "node ended";
                return false;
            }
            if (buffer_.size() > 4096) {
                error = "node's answer is too long";
                return false;
            }
            buffer_.append(chunk, size_t(n));
        }
        const std::string answer = buffer_.substr(0, eol);
        buffer_.erase(0, eol + 1);
        if (answer.rfind("error", 0) == 0) {
            error = answer;
            return false;
        }
        const char* at = answer.c_str();
        for (;;) {
            char* end = nullptr;
            const double value = std::strtod(at, &end);
            if (end == at) break;
            numbers.push_back(value);
            at = end;
        }
        if (numbers.empty()) error = "node answered \"" + answer + "\"";
        return !numbers.empty();
    }

    // Waits (up to 100 ms) until no thread of node has run for a
    // millisecond; the milliseconds waited beyond that millisecond.
    double Settle() const {
        const int64_t start = Now(CLOCK_MONOTONIC);
        int64_t before = ThreadsNs();
        for (int i = 0; i < 100; ++i) {
            const timespec pause{0, 1000000};
            ::nanosleep(&pause, nullptr);
            const int64_t after = ThreadsNs();
            if (after == before) break;
            before = after;
        }
        return std::max(0.0, double(Now(CLOCK_MONOTONIC) - start) / 1e6 - 1.0);
    }

    void Stop() {
        if (to_ >= 0) ::close(to_);
        if (from_ >= 0) ::close(from_);
        to_ = from_ = -1;
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

    // Nanoseconds every thread of node has run, from /proc/PID/task/*/schedstat.
    int64_t ThreadsNs() const {
        const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
        DIR* dir = ::opendir(tasks.c_str());
        if (!dir) return -1;
        int64_t total = 0;
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
            int64_t ns = 0;
            if (in >> ns) total += ns;
        }
        ::closedir(dir);
        return total;
    }

private:
    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    std::string buffer_;
};

double Median(std::vector<double> values) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

struct Pairing {
    const char* conversion;
    Convert ours;
    const char* peer;
    const char* peerName;
};

struct Row {
    std::string corpus, conversion, peer;
    std::vector<double> ratios, cpuRatios;
    std::vector<double> oursWall, oursCpu, peerWall, peerCpu;
    int failed = 0;
    int refused = 0;
    double settledMs = 0;
    double nodeDuringOursMs = 0;
};

std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// Writes a corpus as a JSON array to a temporary file for node.
bool WriteCorpus(const std::vector<std::string>& corpus, std::string& path) {
    char name[] = "/tmp/qn_latex_paired_XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) return false;
    path = name;
    const std::string json = peers::json_array(corpus);
    bool ok = true;
    for (size_t done = 0; ok && done < json.size();) {
        const ssize_t n = ::write(fd, json.data() + done, json.size() - done);
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    ::close(fd);
    return ok;
}

} // namespace

int RunPairedRace(int argc, char** argv) {
    const int pairs = argc > 0 ? std::atoi(argv[0]) : 20;
    const int sliceMs = argc > 1 ? std::atoi(argv[1]) : 300;
    if (pairs < 1 || pairs > 10000 || sliceMs < 1 || sliceMs > 60000) {
        std::fprintf(stderr, "usage: bench_latex_peers --paired [PAIRS 1-10000] [SLICE_MS 1-60000]\n");
        return 2;
    }
    ::signal(SIGPIPE, SIG_IGN);
    Install();
    const int warmMs = WarmupMs();
    const char* corpusNames[] = {"ours", "KaTeX tests", "SymPy (outside)"};
    std::vector<std::string> files;
    std::vector<std::string> args = {"node", QN_BENCH_DIR "/latex_paired.js", NodeModules()};
    bool written = true;
    for (int c = kOurCorpus; c <= kSympy; ++c) {
        std::string path;
        written = WriteCorpus(Corpus(c), path) && written;
        if (!path.empty()) files.push_back(path);
        args.push_back(path);
    }
    NodeServer node;
    const bool started = written && node.Start(args);
    int status = started ? 0 : 1;
    if (!started) std::fprintf(stderr, "no temporary file, or node did not start\n");

    const Pairing pairings[] = {{"MathML", ToMathML, "katex_mathml", "KaTeX"},
                                {"MathML, editor's path without the annotation", ToMathMLAsEditor, "katex_mathml", "KaTeX"},
                                {"Copy As MathML, default options", ToMathMLAsCopied, "katex_mathml", "KaTeX"},
                                {"PNG", ToPng, "mathjax_svg", "MathJax SVG"}};
    std::vector<Row> rows;
    const std::string startLoad = LoadAverage();
    for (int c = kOurCorpus; started && status == 0 && c <= kSympy; ++c) {
        const std::vector<std::string>& corpus = Corpus(c);
        if (corpus.empty()) {
            std::fprintf(stderr, "%s: no formulas (is the katex package installed?)\n", corpusNames[c]);
            continue;
        }
        for (const Pairing& p : pairings) {
            Row row;
            row.corpus = corpusNames[c];
            row.conversion = p.conversion;
            row.peer = p.peerName;
            std::string out;
            for (const std::string& latex : corpus) row.failed += p.ours(latex, out) ? 0 : 1;
            std::vector<double> answer;
            std::string error;
            const double oursPass = WarmOurs(corpus, p.ours, warmMs);
            if (!node.Ask(std::string("warm ") + p.peer + " " + std::to_string(c) + " " + std::to_string(warmMs),
                          answer, error) ||
                answer.size() < 2) {
                std::fprintf(stderr, "%s: %s\n", p.peer, error.c_str());
                status = 1;
                break;
            }
            row.refused = int(answer[1]);
            row.settledMs += node.Settle();
            const double sliceNs = double(sliceMs) * 1e6;
            const int64_t oursRounds = std::max<int64_t>(1, std::llround(sliceNs / oursPass));
            const int64_t peerRounds = std::max<int64_t>(1, std::llround(sliceNs / answer[0]));
            const std::string peerCommand =
                std::string(p.peer) + " " + std::to_string(c) + " " + std::to_string(peerRounds);
            for (int i = 0; i < pairs && status == 0; ++i) {
                Figure ours, peer;
                for (int side = 0; side < 2; ++side) {
                    // Pairs in turn begin with ours and with the peer.
                    if ((side == 0) == (i % 2 == 0)) {
                        const int64_t nodeBefore = node.ThreadsNs();
                        ours = TimeOurs(corpus, p.ours, oursRounds);
                        row.nodeDuringOursMs += double(node.ThreadsNs() - nodeBefore) / 1e6;
                        continue;
                    }
                    if (!node.Ask(peerCommand, answer, error) || answer.size() < 2) {
                        std::fprintf(stderr, "%s: %s\n", p.peer, error.c_str());
                        status = 1;
                        break;
                    }
                    peer = {answer[0], answer[1]};
                    row.settledMs += node.Settle();
                }
                if (status != 0) break;
                row.ratios.push_back(peer.wall_ns / ours.wall_ns);
                row.cpuRatios.push_back(peer.cpu_ns / ours.cpu_ns);
                row.oursWall.push_back(ours.wall_ns / 1000);
                row.oursCpu.push_back(ours.cpu_ns / 1000);
                row.peerWall.push_back(peer.wall_ns / 1000);
                row.peerCpu.push_back(peer.cpu_ns / 1000);
            }
            std::fprintf(stderr, "%s, %s: %d pairs (%lld and %lld passes a slice), load %s\n", row.corpus.c_str(),
                         p.conversion, int(row.ratios.size()), static_cast<long long>(oursRounds),
                         static_cast<long long>(peerRounds), LoadAverage().c_str());
            rows.push_back(std::move(row));
            if (status != 0) break;
        }
    }
    node.Stop();
    for (const std::string& path : files) ::unlink(path.c_str());

    std::printf("Paired race: %d pairs of %d ms slices per corpus and conversion, %d ms warm-up for every side;"
                " load average %s at the start, %s at the end.\n\n",
                pairs, sliceMs, warmMs, startLoad.c_str(), LoadAverage().c_str());
    std::printf("| corpus | conversion | peer ÷ ours, median of the pairs (least–greatest) | by processor time |"
                " ours, µs wall (processor) | peer, µs wall (processor) |\n|---|---|---|---|---|---|\n");
    for (const Row& r : rows) {
        if (r.ratios.empty()) continue;
        std::printf("| %s | %s vs %s | %s× (%s–%s) | %s× (%s–%s) | %s (%s) | %s (%s) |\n", r.corpus.c_str(),
                    r.conversion.c_str(), r.peer.c_str(), Fixed(Median(r.ratios), 2).c_str(),
                    Fixed(*std::min_element(r.ratios.begin(), r.ratios.end()), 2).c_str(),
                    Fixed(*std::max_element(r.ratios.begin(), r.ratios.end()), 2).c_str(),
                    Fixed(Median(r.cpuRatios), 2).c_str(),
                    Fixed(*std::min_element(r.cpuRatios.begin(), r.cpuRatios.end()), 2).c_str(),
                    Fixed(*std::max_element(r.cpuRatios.begin(), r.cpuRatios.end()), 2).c_str(),
                    Fixed(Median(r.oursWall), 2).c_str(), Fixed(Median(r.oursCpu), 2).c_str(),
                    Fixed(Median(r.peerWall), 1).c_str(), Fixed(Median(r.peerCpu), 1).c_str());
    }
    std::printf("\nEvery pair's ratio (wall clock), in the order timed; each side's least and greatest slice; formulas "
                "we failed / the peer refused;"
                " ms waited for node's threads to go quiet after its slices; ms node ran during ours:\n");
    for (const Row& r : rows) {
        if (r.ratios.empty()) continue;
        std::printf("%s, %s:", r.corpus.c_str(), r.conversion.c_str());
        for (const double ratio : r.ratios) std::printf(" %s", Fixed(ratio, 2).c_str());
        std::printf("; ours %s–%s µs, peer %s–%s µs; %d / %d; %s ms; %s ms\n",
                    Fixed(*std::min_element(r.oursWall.begin(), r.oursWall.end()), 2).c_str(),
                    Fixed(*std::max_element(r.oursWall.begin(), r.oursWall.end()), 2).c_str(),
                    Fixed(*std::min_element(r.peerWall.begin(), r.peerWall.end()), 1).c_str(),
                    Fixed(*std::max_element(r.peerWall.begin(), r.peerWall.end()), 1).c_str(), r.failed, r.refused,
                    Fixed(r.settledMs, 1).c_str(), Fixed(r.nodeDuringOursMs, 1).c_str());
    }
    return status;
}

} // namespace latexpeers
