#include "document/EpsToPdf.h"

#include "app/CEqPref.h"
#include "app/CPref.h"
#include "document/DocumentClock.h"
#include "document/QNFile.h"
#include "editor/CEqEdit.h"
#include "export/EmbeddedQnf.h"
#include "platform/files/DataPaths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

extern char** environ;
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxLog = 64 * 1024;
constexpr const char* kProduct = "Quillnote Deskmate Zerizaz";
constexpr const char* kVersion = "v9.33";
// Blank points around the frame of the bounding box.
constexpr float kFrameSlack = 3.0f;
constexpr char kMarginUnitPoints = 2;

// A private folder for one conversion, removed with everything in it.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string templ = (fs::temp_directory_path() / "quillnote-pdf-XXXXXX").string();
        if (::mkdtemp(templ.data())) path = templ;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

} // namespace

bool RunProgram(const std::vector<std::string>& argv, std::string* log) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipeFd[2];
    if (::pipe2(pipeFd, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 2);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFd[1]);
    std::string out;
    if (rc == 0) {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(pipeFd[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            if (out.size() < kMaxLog) out.append(buf, size_t(std::min<size_t>(size_t(n), kMaxLog - out.size())));
        }
    }
    ::close(pipeFd[0]);
    if (log) *log = out;
    if (rc != 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

fs::path GeneratedFontFolder() {
    if (auto f = qn::findDataFile("fonts")) return *f;
    return {};
}

std::optional<std::string> ConvertEpsToPdf(std::string_view eps, std::string* log) {
    TempFolder dir;
    if (dir.path.empty()) return std::nullopt;
    const fs::path in = dir.path / "equation.eps", out = dir.path / "equation.pdf";
    if (QNFile::WriteWhole(in, eps) != 0) return std::nullopt;
    std::vector<std::string> argv = {"gs",      "-dSAFER",           "-dBATCH",  "-dNOPAUSE",
                                     "-dQUIET", "-sDEVICE=pdfwrite", "-dEPSCrop"};
    const fs::path fonts = GeneratedFontFolder();
    if (!fonts.empty()) argv.push_back("-sFONTPATH=" + fonts.string());
    argv.push_back("-sOutputFile=" + out.string());
    argv.push_back(in.string());
    if (!RunProgram(argv, log)) return std::nullopt;
    std::string pdf;
    if (!QNFile::ReadWhole(out, pdf, kMaxDocumentFileBytes, nullptr) || pdf.empty()) return std::nullopt;
    return pdf;
}

std::string MakePdfQnfBlock(CEqEdit& e, int copyRate, bool minimumBoundingBox) {
    std::string data;
    if (!qn::exporter::eps_qnf_block(e.eq_save_all_text(), data)) return {};
    HRect frame{}, box{};
    e.eq_get_all_frame(frame, box);
    frame.left = std::min(frame.left, box.left);
    frame.top = std::min(frame.top, box.top);
    frame.right = std::max(frame.right, box.right);
    frame.bottom = std::max(frame.bottom, box.bottom);
    const float lm = e.getBoundingBoxLeftMargin(kMarginUnitPoints), tm = e.getBoundingBoxTopMargin(kMarginUnitPoints);
    const float rm = e.getBoundingBoxRightMargin(kMarginUnitPoints),
                bm = e.getBoundingBoxBottomMargin(kMarginUnitPoints);
    const float v = std::max<int>(e.m_ViewRate, 1) / 100.0f, s = copyRate / 100.0f;
    float x1, y1, x2, y2;
    if (minimumBoundingBox) {
        x1 = ((box.left - kFrameSlack) / v - lm) * s;
        y1 = ((frame.bottom - box.bottom - kFrameSlack) / v - bm) * s;
        x2 = ((box.right + kFrameSlack) / v + rm) * s;
        y2 = ((frame.bottom - frame.top - box.top + kFrameSlack) / v + tm) * s;
    } else {
        x1 = ((frame.left - kFrameSlack) / v - lm) * s;
        y1 = ((frame.top - kFrameSlack) / v - bm) * s;
        x2 = ((frame.right + kFrameSlack) / v + rm) * s;
        y2 = ((frame.bottom + kFrameSlack) / v + tm) * s;
    }
    const std::tm t = doc_clock::localTime();
    char line[256];
    std::string block = "\r";
    std::snprintf(line, sizeof line, "%%%%Creator: %s Mac %s, %d.%d.%d %02d:%02d \r", kProduct, kVersion,
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
    block += line;
    if (copyRate != 100) {
        std::snprintf(line, sizeof line, "%%%%  Scaled = %d %%\r", copyRate);
        block += line;
    }
    std::snprintf(line, sizeof line, "%%%%BoundingBox: %.3f %.3f %.3f %.3f\r", double(x1), double(y1), double(x2),
                  double(y2));
    block += line;
    std::snprintf(line, sizeof line, "%%%%Baseline: %.3f\r", double((box.bottom / v + tm) * s));
    block += line;
    block += data;
    return block;
}

void InsertPdfQnfBlock(std::string& pdf, std::string_view block) {
    const size_t at = pdf.rfind("startxref");
    pdf.insert(at == std::string::npos ? pdf.size() : at, block);
}

std::optional<std::string> EPSToPDF(CEqEdit* editor, std::string_view eps) {
    auto pdf = ConvertEpsToPdf(eps);
    if (!pdf || !editor) return pdf;
    const std::string block =
        MakePdfQnfBlock(*editor, CEqPref::sCopyRateStatus, CPref::GetDefault()->options.minimumBoundingBox != 0);
    if (!block.empty()) InsertPdfQnfBlock(*pdf, block);
    return pdf;
}
