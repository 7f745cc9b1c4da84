/*
 * Turns EPS text into PDF bytes by running Ghostscript as a child process. ConvertEpsToPdf writes
 * the text into a temporary folder of its own, has RunProgram start gs on it and reads the PDF
 * back from the same folder, which is removed on return, after a failure too. The PDF travels
 * through a file, while the child's stdout and stderr share one pipe that becomes the log.
 */
#include "export/PdfFromEps.h"

#include "platform/files/DataPaths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

extern char** environ;
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxLog = 64 * 1024;
constexpr size_t kMaxPdfBytes = 64u << 20; // a PDF larger than this is refused

// A private folder for one conversion, removed with everything in it.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // mkdtemp writes the unique name over the X's in place, so the template must be a writable
        // string. When it fails, path stays empty, which is how ConvertEpsToPdf notices.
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
    // Close-on-exec leaves the child just the copies made at 1 and 2, not the pipe's own
    // descriptors.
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
        // End of file comes once no process holds the write end, so the parent's copy is closed
        // first. Output past the limit is still read, then dropped: otherwise the child could
        // block on a full pipe. With 62000 bytes held, a read of 4096 adds 3536.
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
    if (auto f = qn::findDataFolder("fonts")) return *f;
    return {};
}

std::optional<std::string> ConvertEpsToPdf(std::string_view eps, std::string* log) {
    TempFolder dir;
    if (dir.path.empty()) return std::nullopt;
    const fs::path in = dir.path / "equation.eps", out = dir.path / "equation.pdf";
    {
        // The inner scope closes the file before Ghostscript opens it.
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        if (!f.write(eps.data(), std::streamsize(eps.size())) || !f.flush()) return std::nullopt;
    }
    std::vector<std::string> argv = {"gs",      "-dSAFER",           "-dBATCH",  "-dNOPAUSE",
                                     "-dQUIET", "-sDEVICE=pdfwrite", "-dEPSCrop"};
    const fs::path fonts = GeneratedFontFolder();
    if (!fonts.empty()) argv.push_back("-sFONTPATH=" + fonts.string());
    argv.push_back("-sOutputFile=" + out.string());
    argv.push_back(in.string());
    if (!RunProgram(argv, log)) return std::nullopt;
    std::ifstream f(out, std::ios::binary);
    std::string pdf;
    char buf[65536];
    // The last, short read fails but still delivers bytes, hence the gcount test: 70000 bytes
    // arrive as 65536, then 4464, then none.
    while (f.read(buf, sizeof buf) || f.gcount() > 0) {
        pdf.append(buf, size_t(f.gcount()));
        if (pdf.size() > kMaxPdfBytes) return std::nullopt;
    }
    if (pdf.empty()) return std::nullopt;
    return pdf;
}
