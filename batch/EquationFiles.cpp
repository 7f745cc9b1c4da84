#include "batch/EquationFiles.h"

#include "batch/FileKinds.h"

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/install/CMlInstallReaders.h"
#include "export/EmbeddedQnf.h"
#include "export/FileFormats.h"
#include "model/CEqn.h"
#include "model/QnfRoundTrip.h"
#include "svg/SvgExport.h"
#include "tex/TexImport.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qn::batch {

namespace {

bool readWhole(const std::string& path, std::string& out, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK); // a pipe never stalls the open
    if (fd < 0) {
        why = "cannot be opened";
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > kMaxInputBytes) {
        ::close(fd);
        why = "is not a file of a size that can be read";
        return false;
    }
    out.resize(size_t(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    out.resize(got);
    return true;
}

// The program's own TeX dialect ("$$...$$") read into QNF text.
bool fromTexDialect(const std::string& text, std::string& qnf) {
    CEq* tree = nullptr;
    if (!tex_to_eq(text, &tree) || !tree) return false;
    CEqn eq;
    eq.SetContent(tree, 0);
    qnf = eq.eq_save_all_text();
    return !qnf.empty();
}

} // namespace

void PrepareConversions() { CMlInstallAllReaders(); }

bool ReadEquationFile(const std::string& path, uint32_t kind, std::string& qnf, std::string& why) {
    std::string data;
    if (!readWhole(path, data, why)) return false;
    return ReadEquationText(data, kind, qnf, why);
}

bool ReadEquationText(const std::string& data, uint32_t kind, std::string& qnf, std::string& why) {
    bool ok = false;
    st_import_param import;
    import.bLocalDTD = 0;
    // Read as the file-format table says the kind is read.
    using file_formats::Reader;
    const file_formats::FileFormat* format = file_formats::Find(kind);
    switch (format ? format->reader : Reader::None) {
    case Reader::Qnf:
        qnf = data;
        ok = true;
        break;
    case Reader::OwnPicture:
    case Reader::Eps:
    case Reader::Pdf: {
        auto found = qn::exporter::qnf_from_picture_bytes(data);
        if (!found && format->reader != Reader::OwnPicture) found = qn::exporter::qnf_from_eps_text(data);
        if (found) qnf = *found;
        ok = bool(found);
        break;
    }
    case Reader::Svg: {
        std::optional<std::string> found = qnf_from_svg(data);
        if (found) qnf = std::move(*found);
        ok = found.has_value();
        break;
    }
    case Reader::MathML: ok = ImportFromMathML(data, qnf, import); break;
    case Reader::TeX: {
        bool block = false;
        std::string tex;
        // A "$$" block that only the program's own TeX dialect reads comes
        // back unread, for that dialect's parser.
        ok = ImportFromLatex(data, qnf, import, block, tex) && !block && !qnf.empty();
        if (!ok) ok = fromTexDialect(data, qnf);
        break;
    }
    case Reader::AsciiMath: ok = ImportFromAsciiMath(data, qnf, import); break;
    case Reader::Speech: ok = ImportFromMathSpeech(data, qnf, import); break;
    // Clippings and metafiles are read by the editor only; the equations
    // of a Word document are taken out of it by the run.
    case Reader::QnClip:
    case Reader::Wmf:
    case Reader::Word:
    case Reader::None: break;
    }
    if (!ok || qnf.empty()) {
        why = "holds no equation that can be read";
        return false;
    }
    // Loaded and written again: every setting the writers need is then present.
    if (!qn_model::resave_qnf(qnf)) {
        why = "holds an equation that does not load";
        return false;
    }
    return true;
}

} // namespace qn::batch
