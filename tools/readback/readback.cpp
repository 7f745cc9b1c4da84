// qn_readback [--show] [--dialect N] FILE...
//
// Each FILE holds one formula a line: LaTeX, or MathML when the line starts
// with "<" (a fragment is wrapped in <math>).  Every formula is read into an
// equation, written by each text writer and read back by the matching reader;
// the equation read back is compared with the first one.  The table says,
// per writer and reader, how many formulas came back the same (faithful),
// changed while the writer or reader warned (warned), changed silently
// (silent), or could not be read back at all (refused: counted as warned
// when a warning was given, else silent).  --show lists the losses.
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlSingleton.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/install/CMlInstallReaders.h"
#include "tools/readback/ReadBack.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CMlInstallAllReaders();
    bool show = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--show") == 0)
            show = true;
        else
            files.emplace_back(argv[i]);
    }
    // --from KIND TEXT: the equation that reader makes of TEXT and what each
    // writer makes of it (for looking at one formula).
    if (argc == 4 && std::strcmp(argv[1], "--from") == 0) {
        const std::string kind = argv[2], text = argv[3];
        const int reader = kind == "latex" ? readback::kLatex
                           : kind == "am"  ? readback::kAsciiMath
                           : kind == "speech" ? readback::kSpeech
                                              : readback::kMathML;
        std::string qnf;
        if (!readback::Read(reader, text, qnf)) {
            const CMlError* e = CMlSingleton<CMlError>::GetInstance();
            std::printf("refused: %d %s\n", e->m_iErrorCode, e->m_strErrorPlace.c_str());
            return 1;
        }
        if (std::getenv("QN_READBACK_FULL")) std::printf("%s\n", qnf.c_str());
        std::printf("qnf:  %s\nwarn: %s\n", readback::Content(qnf).c_str(), readback::CurrentWarnings().c_str());
        for (int w = 0; w < readback::kWriters; ++w) {
            const readback::Result r = readback::RoundTrip(qnf, w);
            std::printf("%s %s: %s\n  back: %s\n  warn: %s\n", readback::WriterName(w),
                        readback::VerdictName(r.verdict), r.text.c_str(), r.after.c_str(), r.warnings.c_str());
        }
        return 0;
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: qn_readback [--show] FILE...\n");
        return 2;
    }
    readback::Tally total[readback::kWriters];
    int formulas = 0, refused = 0;
    for (const std::string& file : files) {
        std::ifstream in(file);
        if (!in) {
            std::fprintf(stderr, "qn_readback: cannot read %s\n", file.c_str());
            return 1;
        }
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '%') continue;
            std::string qnf;
            if (!readback::ReadSource(line, qnf)) {
                ++refused;
                continue;
            }
            ++formulas;
            for (int w = 0; w < readback::kWriters; ++w) {
                const readback::Result r = readback::RoundTrip(qnf, w);
                ++total[w].counts[r.verdict];
                if (show && r.verdict != readback::kFaithful)
                    std::printf("%s %s\n  in:   %s\n  text: %s\n  was:  %s\n  back: %s\n  warn: %s\n",
                                readback::WriterName(w), readback::VerdictName(r.verdict), line.c_str(),
                                r.text.c_str(), r.before.c_str(), r.after.c_str(), r.warnings.c_str());
            }
        }
    }
    std::printf("%d formulas read, %d refused by the first reader\n", formulas, refused);
    std::printf("%-12s %9s %7s %7s\n", "writer", "faithful", "warned", "silent");
    for (int w = 0; w < readback::kWriters; ++w)
        std::printf("%-12s %9d %7d %7d\n", readback::WriterName(w), total[w].counts[readback::kFaithful],
                    total[w].counts[readback::kWarned], total[w].counts[readback::kSilent]);
    return 0;
}
