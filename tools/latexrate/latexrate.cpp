// qn_latexrate: how many LaTeX exports of a generated set of equations
// pdflatex sets without an error.
//
//   qn_latexrate [--keep DIR] [--count N] [--seed S]
//
// The set: every symbol between two letters, every accent at every place over
// a letter and over a symbol, every template kind, stretchy shape and frame
// style of the gallery, text in other scripts (Cyrillic, Greek, Chinese,
// Japanese, the T1 letters) alone, in a fraction and under an accent, N
// random mixtures (1,200 unless given), and one equation thousands of
// symbols long.  Each is exported as a LaTeX document in the AMS dialect
// with warning comments.  A document whose preamble loads a package that
// this TeX installation lacks counts as "names a package"; the others are
// set by pdflatex, documents of one preamble in one run, and each error is
// charged to the equation whose lines it stands on.  Prints the figures and, per error message, how many
// equations and one example.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../render/Gallery.h"
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "model/CEqn.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs a program with its standard output and error into `output`.
bool run_capture(const std::vector<std::string>& args, std::string& output) {
    int fds[2];
    if (args.empty() || ::pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) output.append(buf, size_t(n));
    ::close(fds[0]);
    if (spawned != 0) return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status);
}

// A whole QNF document around a content, with the style and size tables the
// editor writes.
std::string doc(const std::string& content) {
    std::string s = "\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r";
    s += "\\SETTING\r{\r";
    s += "\\STYLE(0,Times, 0)\r\\STYLE(1,Times, 0)\r\\STYLE(2,Times Italic, 0)\r";
    s += "\\STYLE(3,Symbol Italic, 0)\r\\STYLE(4,Symbol, 0)\r\\STYLE(5,Times Bold, 0)\r";
    s += "\\STYLE(6,Times, 0)\r\\STYLE(7,Times, 0)\r\\STYLE(8,Courier, 0)\r\\STYLE(9,Monaco, 0)\r";
    s += "\\STYLE(10,Times, 0)\r\\STYLE(33,,0)\r";
    s += "\\SIZE(0,2,12)\r\\SIZE(1,1,58)\r\\SIZE(2,1,42)\r";
    s += "\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r";
    s += "}\r\r\\CONTENT\r{\r" + content + "\r}\r";
    return s;
}

struct Equation {
    std::string name;
    std::string qnf;
};

std::vector<Equation> generate(int randomCount, unsigned seed) {
    std::vector<Equation> out;
    std::vector<int> ids;
    for (unsigned r = 0; r < EQ_SYMBOL_COUNT; ++r) ids.push_back(CEqn::eq_symbol_id(r));
    for (int id : ids)
        out.push_back({"symbol " + std::to_string(id), doc("\\B{\\C(a)\\S(" + std::to_string(id) + ")\\C(b)}")});
    std::vector<std::string> accents;
    for (int place = 0; place <= 4; ++place)
        for (int accent = 0; accent < int(ACCENT_COUNT); ++accent) {
            const std::string a = "\\A(" + std::to_string(place) + "," + std::to_string(accent) + ")";
            accents.push_back(a + "{\\C(x)}");
            out.push_back({"accent " + std::to_string(place) + "," + std::to_string(accent) + " over x",
                           doc("\\B{\\C(a)" + a + "{\\C(x)}\\C(b)}")});
            out.push_back({"accent " + std::to_string(place) + "," + std::to_string(accent) + " over alpha",
                           doc("\\B{\\C(a)" + a + "{\\S(57)}\\C(b)}")});
        }
    // Text in other scripts, each with the encoding or package a document loads for it.
    static const std::pair<const char*, const char*> kScripts[] = {
        {"Cyrillic", "\\u[,,,7](1046,1080,1079,1085,1100)"},
        {"Greek", "\\u[,,,7](917,955,955,951,957,953,954,940)"},
        {"Chinese", "\\u(20013,25991)"},
        {"Japanese", "\\u(12354,12459,28450)"},
        {"T1 letters", "\\u(208,273,330,261)"},
    };
    std::string allScripts;
    for (const auto& [name, text] : kScripts) {
        allScripts += text;
        out.push_back({std::string("script ") + name, doc("\\B{\\C(a)" + std::string(text) + "\\C(b)}")});
        out.push_back({std::string("script ") + name + " in a fraction",
                       doc("\\B{\\T(6){\\B{" + std::string(text) + "}\\B{\\C(x)}\\V(23)}}")});
        out.push_back(
            {std::string("script ") + name + " under a hat", doc("\\B{\\A(2,12){" + std::string(text) + "}}")});
    }
    out.push_back({"every script", doc("\\B{\\T(0,3){\\B{" + allScripts + "}\\V(3)\\V(4)}\\C(=1)}")});

    std::vector<qnrender::Sample> samples = qnrender::template_samples();
    for (auto& s : qnrender::shape_samples()) samples.push_back(s);
    for (auto& s : qnrender::frame_samples()) samples.push_back(s);
    for (const auto& s : samples) out.push_back({"gallery " + s.name, s.qnf});

    // Mixtures: a gallery equation whose letters x and y become symbols and
    // accented letters, and which holds a second gallery equation's content.
    std::mt19937 random(seed);
    auto pick = [&](size_t n) { return size_t(random() % n); };
    auto contentOf = [](const std::string& qnf) {
        const size_t at = qnf.find("\\CONTENT");
        const size_t open = qnf.find("\\B", at);
        const size_t close = qnf.rfind('}');
        return open == std::string::npos ? std::string() : qnf.substr(open, close - open);
    };
    for (int i = 0; i < randomCount; ++i) {
        const auto& outer = samples[pick(samples.size())];
        std::string qnf = outer.qnf;
        const std::string inner = contentOf(samples[pick(samples.size())].qnf);
        const std::string sym = "\\S(" + std::to_string(ids[pick(ids.size())]) + ")";
        const std::string accented = accents[pick(accents.size())];
        size_t at = qnf.find("\\C(x)");
        if (at != std::string::npos) qnf.replace(at, 5, sym + accented + "\\T(0,3){" + inner + "\\V(3)\\V(4)}");
        at = qnf.find("\\C(y)");
        if (at != std::string::npos) qnf.replace(at, 5, "\\S(" + std::to_string(ids[pick(ids.size())]) + ")");
        out.push_back({"mixture " + std::to_string(i) + " of " + outer.name, qnf});
    }
    std::string longest = "\\B{";
    for (int i = 0; i < 6000; ++i) longest += "\\C(x)\\S(" + std::to_string(ids[size_t(i) % ids.size()]) + ")";
    out.push_back({"long equation", doc(longest + "}")});
    return out;
}

bool installed(const std::string& package) {
    static std::map<std::string, bool> known;
    auto found = known.find(package);
    if (found != known.end()) return found->second;
    std::string where;
    run_capture({"kpsewhich", package + ".sty"}, where);
    return known[package] = !where.empty();
}

// The packages a preamble loads that this installation lacks.
std::string missing_packages(const std::string& preamble) {
    std::istringstream lines(preamble);
    std::string line, missing;
    while (std::getline(lines, line)) {
        if (line.rfind("\\usepackage", 0) != 0) continue;
        const size_t open = line.rfind('{'), close = line.rfind('}');
        if (open == std::string::npos || close < open) continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        if (!installed(name)) missing += (missing.empty() ? "" : ",") + name;
    }
    return missing;
}

int count_lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

struct Batch {
    std::string preamble, body, log;
    std::vector<std::pair<int, size_t>> firstLines; // first body line of each equation, its index
    int lines = 0;
};

} // namespace

int main(int argc, char** argv) {
    std::string keep;
    int randomCount = 1200;
    unsigned seed = 46;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--keep" && i + 1 < argc) keep = argv[++i];
        else if (a == "--count" && i + 1 < argc) randomCount = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc) seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else {
            std::fprintf(stderr, "usage: qn_latexrate [--keep DIR] [--count N] [--seed S]\n");
            return 2;
        }
    }
    CEqn::Initial_SymbolTbl_Hash();
    CMlInstallQnfReaders();
    const std::vector<Equation> set = generate(randomCount, seed);

    std::map<std::string, Batch> batches;
    std::map<std::string, int> namesPackage;
    int exported = 0, refused = 0;
    size_t longestLine = 0;
    for (size_t i = 0; i < set.size(); ++i) {
        st_export_param_ltx p;
        p.bCompact = 0;
        p.iDialect = 1;
        p.bDocument = 1;
        p.bWarningComment = 1;
        p.iMathMode = int16_t(i % 2); // in-line and display in turn
        std::string out;
        if (!ExportToLatex(set[i].qnf, out, p, "qn_latexrate", "", "")) {
            ++refused;
            std::printf("refused: %s\n", set[i].name.c_str());
            continue;
        }
        ++exported;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) longestLine = std::max(longestLine, line.size());
        const size_t begin = out.find("\\begin{document}\n");
        const size_t end = out.rfind("\\end{document}");
        if (begin == std::string::npos || end == std::string::npos) continue;
        const std::string preamble = out.substr(0, begin);
        if (const std::string missing = missing_packages(preamble); !missing.empty()) {
            ++namesPackage[missing];
            continue;
        }
        Batch& b = batches[preamble];
        b.preamble = preamble;
        const std::string body = out.substr(begin + 17, end - begin - 17);
        b.firstLines.emplace_back(count_lines(preamble) + 1 + count_lines(b.body) + 1, i);
        b.body += "\\par\n" + body;
    }

    const fs::path dir = keep.empty() ? fs::temp_directory_path() / ("qn_latexrate_" + std::to_string(::getpid()))
                                      : fs::path(keep);
    fs::create_directories(dir);
    std::vector<Batch*> list;
    for (auto& [preamble, b] : batches) list.push_back(&b);
    std::vector<std::thread> runs;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string name = "batch" + std::to_string(i);
        std::ofstream(dir / (name + ".tex")) << list[i]->preamble << "\\begin{document}\n"
                                             << list[i]->body << "\\end{document}\n";
        runs.emplace_back([&dir, name, b = list[i]] {
            run_capture({"pdflatex", "-interaction=nonstopmode", "-no-shell-escape",
                         "-output-directory=" + dir.string(), (dir / (name + ".tex")).string()},
                        b->log);
        });
    }
    for (std::thread& t : runs) t.join();

    std::set<size_t> failed;
    std::map<std::string, std::pair<int, std::string>> byMessage;
    int compiled = 0;
    for (Batch* b : list) {
        compiled += int(b->firstLines.size());
        std::istringstream log(b->log);
        std::string line, message;
        while (std::getline(log, line)) {
            if (line.rfind("! ", 0) == 0) {
                message = line;
                continue;
            }
            if (message.empty() || line.rfind("l.", 0) != 0) continue;
            const int at = std::atoi(line.c_str() + 2);
            size_t who = SIZE_MAX;
            for (const auto& [first, index] : b->firstLines)
                if (first <= at) who = index;
            if (who != SIZE_MAX && failed.insert(who).second) {
                auto& entry = byMessage[message];
                if (entry.first++ == 0) entry.second = set[who].name;
            }
            message.clear();
        }
        if (b->log.find("Output written") == std::string::npos)
            std::printf("a run stopped without output (%zu equations)\n", b->firstLines.size());
    }
    int named = 0;
    for (const auto& [packages, n] : namesPackage) named += n;
    std::printf("equations %zu, exported %d, refused %d\n", set.size(), exported, refused);
    std::printf("set by pdflatex %d: without error %d, with an error %zu (%.2f %% compile)\n", compiled,
                compiled - int(failed.size()), failed.size(),
                compiled ? 100.0 * (compiled - int(failed.size())) / compiled : 0.0);
    std::printf("naming a package this TeX lacks %d\n", named);
    for (const auto& [packages, n] : namesPackage) std::printf("  %5d  %s\n", n, packages.c_str());
    std::printf("longest line %zu characters\n", longestLine);
    for (const auto& [message, entry] : byMessage)
        std::printf("  %5d  %s  (e.g. %s)\n", entry.first, message.c_str(), entry.second.c_str());
    if (keep.empty()) fs::remove_all(dir);
    return failed.empty() ? 0 : 1;
}
