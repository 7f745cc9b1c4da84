// qn_asciiexplore: for each line of its input ("a:" then AsciiMath, "s:"
// then spoken text), prints the QNF content read, then the AsciiMath and the
// spoken text written back from it.
//
//   printf 'a:sum_(i=1)^n i\ns:x squared\n' | qn_asciiexplore
//   qn_asciiexplore formulas.txt
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/install/CMlInstallReaders.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

// The content block of QNF text, without line ends.
std::string Content(const std::string& qnf) {
    const size_t at = qnf.find("\\CONTENT");
    if (at == std::string::npos) return qnf;
    std::string out;
    for (size_t i = at; i < qnf.size(); ++i)
        if (qnf[i] != '\r' && qnf[i] != '\n') out += qnf[i];
    return out;
}

void Explore(std::istream& in) {
    st_import_param param;
    param.iPlatform = 1;
    param.iVersion = 933;
    param.szDTDPath.clear();
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 2 || line[1] != ':' || (line[0] != 'a' && line[0] != 's')) continue;
        const std::string text = line.substr(2);
        std::string qnf;
        const bool read = line[0] == 's' ? ImportFromMathSpeech(text, qnf, param) : ImportFromAsciiMath(text, qnf, param);
        std::string ascii, speech;
        if (read) {
            ExportToAsciiMath(qnf, ascii, st_export_param_asciimath{});
            ExportToMathSpeech(qnf, speech, st_export_param_mathspeech{});
        }
        std::cout << line << "\n  read   " << (read ? Content(qnf) : "(not read)") << "\n  ascii  " << ascii
                  << "\n  speech " << speech << "\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    CMlInstallAllReaders();
    if (argc < 2) {
        Explore(std::cin);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i]);
        if (!in) {
            std::cerr << "qn_asciiexplore: cannot read " << argv[i] << "\n";
            return 1;
        }
        Explore(in);
    }
    return 0;
}
