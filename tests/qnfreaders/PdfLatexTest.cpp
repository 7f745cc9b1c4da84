// Every LaTeX document that the export writes for the conversion table, in
// the plain and the AMS dialect and with warning comments on, compiles with
// pdflatex, and so does the bare formula in the AMS document's preamble.  Documents with the same preamble are set in one run, the runs
// side by side, so that the whole table takes a few seconds.

#include "QnfReaderTestUtil.h"
#include "tests/TestProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace qnftest;

namespace {

// The packages of the TeX Live parts that tools/deps.sh installs
// (texlive-latex-base and -recommended, the Cyrillic and Greek encodings,
// CJK) that the export may name, with or without options.
bool PackagesInstalled(const std::string& preamble) {
    static const char* const kInstalled[] = {"amsmath",  "amssymb", "color",  "latexsym",
                                             "textcomp", "fontenc", "CJKutf8"};
    std::istringstream lines(preamble);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("\\usepackage", 0) != 0) continue;
        const size_t open = line.rfind('{');
        const std::string name = open == std::string::npos ? line : line.substr(open + 1, line.size() - open - 2);
        bool found = false;
        for (const char* known : kInstalled) found = found || name == known;
        if (!found) return false;
    }
    return true;
}

// Runs pdflatex on a document in its own folder; answers its log.
std::string RunPdfLatex(const std::string& document, const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qn_pdflatex_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "doc.tex") << document;
    std::string log;
    qntest::RunCapture({"pdflatex", "-interaction=nonstopmode", "-no-shell-escape", "-output-directory=" + dir.string(),
                        (dir / "doc.tex").string()},
                       log);
    std::filesystem::remove_all(dir);
    return log;
}

struct Batch {
    std::string preamble;
    std::string body;
    std::vector<std::pair<int, std::string>> cases; // first line of each case in the body, and its name
    int lines = 0;
    std::string log;
};

int CountLines(const std::string& text) {
    int n = 0;
    for (const char c : text) n += c == '\n';
    return n;
}

} // namespace

TEST(QnfPdfLatex, EveryExportedDocumentCompiles) {
    Install();
    std::string version;
    ASSERT_TRUE(qntest::RunCapture({"pdflatex", "-version"}, version))
        << "pdflatex is missing (tools/deps.sh installs texlive-latex-base)";

    std::map<std::string, Batch> batches;
    int documents = 0;
    for (const std::string& content : TableInputs()) {
        for (const int16_t dialect : {0, 1}) {
            st_export_param_ltx p = LatexParam(dialect);
            p.bDocument = 1;
            p.bWarningComment = 1;
            p.iMathMode = dialect; // in-line "$" for one dialect, display for the other
            std::string out;
            if (!ExportToLatex(Doc(content), out, p, "Quillnote test", "", "")) continue;
            const size_t begin = out.find("\\begin{document}\n");
            const size_t end = out.rfind("\\end{document}");
            ASSERT_NE(begin, std::string::npos) << out;
            ASSERT_NE(end, std::string::npos) << out;
            const std::string preamble = out.substr(0, begin);
            if (!PackagesInstalled(preamble)) continue;
            Batch& batch = batches[preamble];
            batch.preamble = preamble;
            const std::string body = out.substr(begin + 17, end - begin - 17);
            batch.cases.emplace_back(CountLines(preamble) + 1 + CountLines(batch.body) + 1,
                                     "L" + std::to_string(dialect) + " of " + content + "\n" + out);
            batch.body += "\\par\n" + body;
            ++documents;
            if (dialect != 1) continue;
            // The bare formula ("LaTeX without Quillnote Data"), written for
            // readers of amsmath's LaTeX, compiles where the AMS document's
            // preamble is.
            std::string bare;
            if (!ExportToLatex(Doc(content), bare, LatexParam(4), "", "", "")) continue;
            batch.cases.emplace_back(CountLines(preamble) + 1 + CountLines(batch.body) + 1,
                                     "L4 of " + content + "\n" + bare);
            batch.body += "\\par\n\\[\n" + bare + "\\]\n";
        }
    }
    ASSERT_GE(documents, 180);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qn_pdflatex_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<Batch*> list;
    for (auto& [preamble, batch] : batches) list.push_back(&batch);
    std::vector<std::thread> runs;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string name = "batch" + std::to_string(i);
        std::ofstream(dir / (name + ".tex")) << list[i]->preamble << "\\begin{document}\n"
                                             << list[i]->body << "\\end{document}\n";
        runs.emplace_back([&dir, name, batch = list[i]] {
            qntest::RunCapture({"pdflatex", "-interaction=nonstopmode", "-no-shell-escape",
                                "-output-directory=" + dir.string(), (dir / (name + ".tex")).string()},
                               batch->log);
        });
    }
    for (std::thread& run : runs) run.join();

    for (Batch* batch : list) {
        // Each error: "! message" and, a few lines on, "l.<line> text".
        std::istringstream log(batch->log);
        std::string line, message;
        while (std::getline(log, line)) {
            if (line.rfind("! ", 0) == 0) {
                message = line;
                continue;
            }
            if (message.empty() || line.rfind("l.", 0) != 0) continue;
            const int at = std::atoi(line.c_str() + 2);
            std::string where = "(before the first formula)";
            for (const auto& [first, name] : batch->cases)
                if (first <= at) where = name;
            ADD_FAILURE() << message << " at " << line << "\n" << where;
            message.clear();
        }
        EXPECT_NE(batch->log.find("Output written"), std::string::npos) << batch->log;
    }
    std::filesystem::remove_all(dir);
}

// Text in other scripts: a whole document loads the encoding or package of
// each script its text holds (Cyrillic, Greek, Chinese, Japanese, Korean, the T1
// letters) and compiles with pdflatex as it stands; the bare formula says
// what it needs.
TEST(QnfPdfLatex, DocumentsInOtherScriptsCompile) {
    Install();
    struct Case {
        const char* name;
        const char* content;
        const char* loads; // a line of the document's preamble
    } cases[] = {
        {"Cyrillic text", "\\B{\\C(x=)\\u[,,,7](1046,1080,1079,1085,1100)}", "\\usepackage[T2A,OT1]{fontenc}"},
        {"Greek text", "\\B{\\u[,,,7](917,955,955,951,957,953,954,940)\\C(+1)}", "\\usepackage[LGR,OT1]{fontenc}"},
        {"Chinese", "\\B{\\C(x)\\u(20013,25991)}", "\\usepackage{CJKutf8}"},
        {"Japanese", "\\B{\\u(12354,12459,28450)\\C(=1)}", "\\usepackage{CJKutf8}"},
        // Hangul (한국어), in TeX Live's Korean face.
        {"Korean", "\\B{\\C(x=)\\u(54620,44397,50612)}", "\\usepackage{CJKutf8}"},
        {"eth and d with stroke", "\\B{\\u(208,273,330)}", "\\usepackage[T1]{fontenc}"},
        {"all at once", "\\B{\\u(1046,940,20013,273)\\T(6){\\B{\\u(1078)}\\B{\\u(945,972)}\\V(23)}}",
         "\\usepackage[T2A,LGR,T1]{fontenc}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int16_t dialect : {0, 1}) {
            st_export_param_ltx p = LatexParam(dialect);
            p.bDocument = 1;
            p.bWarningComment = 1;
            std::string document;
            ASSERT_TRUE(ExportToLatex(Doc(c.content), document, p, "Quillnote test", "", ""));
            EXPECT_NE(document.find(std::string(c.loads) + "\n"), std::string::npos) << document;
            ASSERT_TRUE(PackagesInstalled(document.substr(0, document.find("\\begin{document}")))) << document;
            const std::string log = RunPdfLatex(document, "scripts");
            std::istringstream lines(log);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("! ", 0) == 0) ADD_FAILURE() << line << "\n" << document;
            EXPECT_NE(log.find("Output written"), std::string::npos) << document;
            // The formula alone names the package its reader needs.
            p.bDocument = 0;
            std::string bare;
            ASSERT_TRUE(ExportToLatex(Doc(c.content), bare, p, "", "", ""));
            const std::string warnings = CMlSingleton<CMlWarning>::GetInstance()->OutputToString();
            EXPECT_NE(warnings.find("Please use fontenc"), std::string::npos) << bare << "\n" << warnings;
        }
    }
}
