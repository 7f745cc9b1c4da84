#include "batch/BatchConvert.h"

#include "batch/CWDReport.h"
#include "batch/CWDUtil.h"
#include "batch/WordExtraction.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

namespace qn::batch {

namespace {

constexpr size_t kLogLineBytes = 4096;
constexpr size_t kWordLineBytes = 1024;
const char* const kProductName = "Quillnote Deskmate Zerizaz";
const char* const kProductVersion = "v9.33";
// The system the converter runs on, as the log names it.
const char* const kPlatformName = "Linux";

std::string timeText() {
    const std::time_t t = std::time(nullptr);
    char buf[64];
    return ctime_r(&t, buf) ? std::string(buf) : std::string("\n");
}

std::string dirOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string joinPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool isBundle(const std::string& path) {
    static const char* const kBundles[] = {".app", ".bundle", ".framework", ".plugin"};
    for (const char* ext : kBundles) {
        const size_t n = std::strlen(ext);
        if (path.size() > n && path.compare(path.size() - n, n, ext) == 0) return true;
    }
    return false;
}

// What an item's status code means, for the log.
const char* errorWords(int16_t error) {
    switch (error) {
    case kBatchNotAnEquation: return "Not an Equation";
    case kBatchSaveFailed: return "Output Not Written";
    case kBatchBadName: return "Bad Filename";
    case kBatchDuplicateName: return "Duplicate Filename";
    case kBatchNoMemory: return "Out of Memory";
    case kWordCannotMakeFolder: return "Folder Refused: see the line above";
    default: return nullptr;
    }
}

void logError(std::FILE* log, int16_t error, const std::string& why = std::string()) {
    if (error == kBatchOk) return;
    if (const char* words = errorWords(error))
        WriteLogLine(log, kLogLineBytes, "--Error: %d  (%s)\n", int(error), words);
    else
        WriteLogLine(log, kLogLineBytes, "--Error: %d\n", int(error));
    // The writer's own words, so that no failure goes unexplained.
    if (!why.empty()) WriteLogLine(log, kLogLineBytes, "       (%s)\n", why.c_str());
}

// What the read of a converted source left out or replaced, one line a note.
void logReadNotes(std::FILE* log, const std::string& notes) {
    size_t from = 0;
    while (from < notes.size()) {
        size_t end = notes.find('\n', from);
        if (end == std::string::npos) end = notes.size();
        if (end > from) WriteLogLine(log, kLogLineBytes, "   Note: %s\n", notes.substr(from, end - from).c_str());
        from = end + 1;
    }
}

} // namespace

namespace {
// The system's error of the first log line it refused in this thread's run.
thread_local int tLogError = 0;
} // namespace

void WriteLogLine(std::FILE* log, size_t limit, const char* format, ...) {
    if (!log) return;
    std::vector<char> buf(limit);
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf.data(), limit, format, args);
    va_end(args);
    if (n <= 0) return;
    // A cut line holds what fitted, not what it would have needed.
    const size_t written = std::min(size_t(n), limit - 1);
    errno = 0;
    const bool whole = std::fwrite(buf.data(), 1, written, log) == written;
    if ((std::fflush(log) != 0 || !whole) && tLogError == 0) tLogError = errno ? errno : EIO;
}

int BatchConvert::CollectItem(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno;
    if (S_ISLNK(st.st_mode)) return 0;
    if (S_ISDIR(st.st_mode)) return CollectFolder(path);
    m_items.push_back(path);
    return 0;
}

int BatchConvert::CollectFolder(const std::string& path) {
    if (isBundle(path)) return 0;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return errno;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    // In name order, so that a run and its counter values can be repeated.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) CollectItem(joinPath(path, name));
    return 0;
}

std::string BatchConvert::RenameConflict(const std::string& folder, const std::string& name, std::FILE* log) {
    const std::string path = joinPath(folder, name);
    if (!CWDUtil::Exists(path)) return {};
    const size_t dot = name.rfind('.');
    const bool hasExt = dot != std::string::npos && dot > 0;
    const std::string stem = hasExt ? name.substr(0, dot) : name;
    const std::string ext = hasExt ? name.substr(dot + 1) : std::string();
    std::string candidate;
    for (long n = 1;; ++n) {
        if (n > 100000) return {};
        candidate = stem + " old " + std::to_string(n) + (ext.empty() ? "" : "." + ext);
        if (!CWDUtil::Exists(joinPath(folder, candidate))) break;
    }
    WriteLogLine(log, kLogLineBytes, "\n   Rename: %s\n       to: %s", path.c_str(), candidate.c_str());
    // Never replaces a file that appeared meanwhile.
    const std::string renamed = joinPath(folder, candidate);
    if (::link(path.c_str(), renamed.c_str()) != 0) return {};
    ::unlink(path.c_str());
    return renamed;
}

std::string WriteFailureWords(int err) {
    const std::string system = std::strerror(err);
    switch (err) {
    case ENOSPC: return "the disk is full (" + system + ")";
    case EDQUOT: return "the disk quota is used up (" + system + ")";
    case EFBIG: return "the file is larger than the system allows (" + system + ")";
    case EROFS: return "the disk is read-only (" + system + ")";
    case EACCES:
    case EPERM: return "the folder may not be written (" + system + ")";
    default: return "the file could not be written: " + system;
    }
}

bool BatchConvert::ConvertFile(ConvertParam& param, const std::string& src, uint32_t kind, const std::string& folder,
                               const std::string& name, int16_t& error, std::string* reason, int* systemError) {
    error = kBatchOk;
    int unused = 0;
    int& refused = systemError ? *systemError : unused;
    refused = 0;
    if (!IsAllowedFileName(name)) {
        error = kBatchBadName;
        return false;
    }
    const std::string out = joinPath(folder, name);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        error = err == EEXIST                            ? kBatchDuplicateName
                : err == ENAMETOOLONG || err == EINVAL ? kBatchBadName
                : err == ENOMEM                          ? kBatchNoMemory
                                                         : kBatchSaveFailed;
        if (error == kBatchSaveFailed) {
            refused = err;
            if (reason) *reason = WriteFailureWords(err);
        }
        return false;
    }
    std::string qnf, why, bytes;
    bool ok = param.readInput ? param.readInput(src, kind, qnf, why) : ReadEquationFile(src, kind, qnf, why);
    // A source read with parts left out says so in `why`: kept for the log.
    std::string readNotes;
    if (!ok) {
        error = kBatchNotAnEquation;
    } else {
        readNotes.swap(why);
        OutputChoice choice;
        choice.saveType = param.saveType;
        choice.keepColour = param.keepColour;
        choice.styleSet = param.styleSet;
        choice.styleSetName = param.styleSetName;
        choice.applyDefaultStyle = param.applyDefaultStyle;
        choice.title = FileName(src);
        ok = param.writeOutput && param.writeOutput(qnf, choice, bytes, why);
        if (!ok) error = kBatchSaveFailed;
        if (!param.writeOutput) why = "no writer for the outputs";
    }
    if (!ok && reason) *reason = why;
    // What the read left out, then what the conversion could not write as it is.
    if (ok && reason) *reason = why.empty() ? readNotes : readNotes.empty() ? why : readNotes + "\n" + why;
    if (ok) {
        size_t done = 0;
        int err = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                err = n < 0 ? errno : ENOSPC; // nothing written: no room left
                break;
            }
            done += size_t(n);
        }
        if (done != bytes.size()) {
            ok = false;
            error = kBatchSaveFailed;
            refused = err;
            if (reason) *reason = WriteFailureWords(err);
        }
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = kBatchSaveFailed;
        refused = errno;
        if (reason) *reason = WriteFailureWords(refused);
    }
    // A failed conversion leaves no file behind (the one removed is the one made here).
    if (!ok) ::unlink(out.c_str());
    return ok;
}

bool BatchConvert::stopTest(ConvertParam& param, Counts& counts) {
    if (!param.stopRequested || !param.stopRequested()) return false;
    WriteLogLine(param.logFile, kLogLineBytes, "\n  >>> Conversion Stopped by User.\n\n");
    if (param.beep) param.beep();
    counts.stopped = true;
    return true;
}

void BatchConvert::ConvertWord(ConvertParam& param, const std::string& src, const std::string& folder, Counts& counts) {
    const long refusedBefore = counts.EquationsRefused();
    const long foundBefore = counts.objectsFound;
    const std::string base = BaseName(src);
    int16_t error = kBatchOk;
    std::vector<std::string> list, pictures;
    std::string tmp;
    bool extracted = false;
    // Why the document was not even opened; its start line then names it,
    // as the reader's report would have.
    std::string notOpened;
    if (base.empty() || base == "." || base == ".." || !IsAllowedFileName(base)) {
        error = kBatchBadName;
        notOpened = "its name cannot name the files of its equations";
    } else {
        // A private folder of the run's own for the equation files.
        errno = 0;
        tmp = CWDUtil::MakePrivateFolder(joinPath(folder, base + ".tmp"));
        if (tmp.empty()) {
            error = kBatchSaveFailed;
            notOpened = "the temporary folder for its equations cannot be made in " + folder +
                        (errno ? std::string(": ") + std::strerror(errno) : std::string());
        }
    }
    if (!notOpened.empty()) WriteLogLine(param.logFile, src.size() + 16, "\n Convert: %s\n", src.c_str());
    if (!tmp.empty()) {
        WriteLogLine(param.logFile, kLogLineBytes,
                     "\nSaving temporary qnf files in the Temporary folder while extracting MS Word equations: \n"
                     "   %s   (This folder will be deleted after conversion)\n\n",
                     tmp.c_str());
        // Word diagnostics always reach the log, whatever the picture choice.
        CWDReport report(true);
        extracted = ExtractOleObjectFromWord(src, tmp, joinPath(folder, base + ".image"), base, param.extractImages,
                                             param.keepExisting, &report, &list, param.mathTypeImporter, &pictures);
        if (param.logFile) {
            const std::string text = report.GetLog();
            WriteLogLine(param.logFile, text.size() + 1, "%s", text.c_str());
        }
        // Every object that gave no equation is named, whatever the reason.
        for (const auto& refused : report.refusedNames())
            WriteLogLine(param.logFile, kWordLineBytes, "      Refused: the equation object %s\n", refused.c_str());
        counts.objectsFound += report.found();
        counts.objectsRefused += report.refused();
        counts.objectsSkipped += report.skipped();
        if (!extracted && report.code() != kWordOk) error = int16_t(report.code());
    }
    // A reader's code says why in words too (the folder code's words point
    // at the line above already).
    const char* why = error > 0 && !errorWords(error) ? WordReasonWords(error) : nullptr;
    // Equation objects that were all refused or skipped were found: the
    // lines above name them.
    if (error == kWordNothingFound && counts.objectsFound > foundBefore)
        why = "none of the document's equation objects gave an equation";
    if (!notOpened.empty()) why = notOpened.c_str();
    logError(param.logFile, error, why ? why : "");

    // The equations: the QNF files written (even when a later step failed),
    // then the document's pictures that carry QNF data; the QNF files are
    // removed after their conversion, the pictures stay.
    struct Equation {
        std::string path;
        uint32_t kind;
        bool object;    // an equation object (else a document picture carrying QNF)
        bool temporary; // a file of the temporary folder, removed after its conversion
    };
    std::vector<Equation> equations;
    for (const auto& p : list) equations.push_back({p, kQNFF, true, true});
    for (const auto& p : pictures) {
        // A picture whose name was taken in the picture folder was copied
        // into the temporary folder instead.
        const bool temporary = !tmp.empty() && p.rfind(tmp + "/", 0) == 0;
        std::string qnf, why;
        if (ReadEquationFile(p, kPICT, qnf, why))
            equations.push_back({p, kPICT, false, temporary});
        else if (temporary)
            ::unlink(p.c_str());
    }
    const uint32_t savedType = param.saveType;
    const bool savedSame = param.sameFormat;
    const int32_t savedFilter = param.readFilter;
    param.readFilter = kFilterQnfDocuments;
    if (param.sameFormat) {
        param.sameFormat = false;
        param.saveType = kQNFF;
    }
    for (const Equation& eq : equations)
        if (!eq.object) ++counts.picturesFound;
    size_t next = 0, converted = 0;
    for (; next < equations.size(); ++next) {
        const Equation& eq = equations[next];
        const std::tm now = param.now ? *param.now : LocalNow();
        const std::string name =
            GetDestFileName(eq.path, param.nameMacro, param.nextNumber, param.saveType, param.mathmlHtmlHeader, now);
        if (param.keepExisting && IsAllowedFileName(name)) RenameConflict(folder, name, param.logFile);
        int16_t eqError = kBatchOk;
        std::string why;
        int refusedBySystem = 0;
        const bool done = ConvertFile(param, eq.path, eq.kind, folder, name, eqError, &why, &refusedBySystem);
        if (refusedBySystem != 0 && counts.outputError == 0) counts.outputError = refusedBySystem;
        if (done) ++converted;
        if (eq.object) ++(done ? counts.objectsConverted : counts.objectsRefused);
        else ++(done ? counts.picturesConverted : counts.picturesRefused);
        ++param.nextNumber;
        if (eq.temporary) ::unlink(eq.path.c_str());
        WriteLogLine(param.logFile, kWordLineBytes, "  Extract MS Word equation to: %s\n", name.c_str());
        logError(param.logFile, eqError,
                 eqError != kBatchDuplicateName && eqError != kBatchBadName ? why : std::string());
        if (eqError == kBatchOk) logReadNotes(param.logFile, why);
        if (!done && eq.object)
            WriteLogLine(param.logFile, kWordLineBytes, "      Refused: the equation object %s\n",
                         BaseName(eq.path).c_str());
        if (stopTest(param, counts)) {
            ++next;
            break;
        }
    }
    for (; next < equations.size(); ++next)
        if (equations[next].temporary) ::unlink(equations[next].path.c_str());
    // A Word file counts once, as one file: converted when it gave
    // equations, every one of them was converted and no equation object
    // was refused.
    ++counts.wordFiles;
    ++counts.processed;
    if (!equations.empty() && converted == equations.size() && counts.EquationsRefused() == refusedBefore)
        ++counts.converted;
    if (equations.empty()) ++param.nextNumber;
    if (!tmp.empty()) ::rmdir(tmp.c_str());
    param.readFilter = savedFilter;
    param.sameFormat = savedSame;
    param.saveType = savedType;
}

BatchConvert::Counts BatchConvert::DoConvert(ConvertParam& param) {
#if defined(__GLIBC__)
    // Every picture compresses its QNF data with buffers of a few hundred
    // kilobytes; returning them to the system after each file costs more
    // than the conversion itself, so the heap keeps them for the run.
    static const bool kept =
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024) == 1 && mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024) == 1;
    (void)kept;
#endif
    Counts counts;
    tLogError = 0;
    std::FILE* log = param.logFile;
    if (log) {
        WriteLogLine(log, kLogLineBytes, "\nConversion Started: %s", timeText().c_str());
        WriteLogLine(log, kLogLineBytes, "Converted by: %s %s %s\n", kProductName, kPlatformName, kProductVersion);
        switch (param.styleSet) {
        case StyleSetChoice::kNone: WriteLogLine(log, kLogLineBytes, "StyleSet: Not applied.\n"); break;
        case StyleSetChoice::kFactory: WriteLogLine(log, kLogLineBytes, "StyleSet: Factory Setting applied.\n"); break;
        case StyleSetChoice::kNamed:
            WriteLogLine(log, kLogLineBytes, "StyleSet: \"%s\" applied.\n", param.styleSetName.c_str());
            break;
        case StyleSetChoice::kUnreadable:
            WriteLogLine(log, kLogLineBytes, "StyleSet: \"%s\" cannot be read, not applied.\n",
                         param.styleSetName.c_str());
            break;
        }
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        const std::string& item = m_items[i];
        if (param.progress) param.progress(i + 1, m_items.size(), item);
        uint32_t kind = kNoType;
        if (IsReadableFile(item, param.readFilter, &kind)) {
            if (param.sameFormat) param.saveType = kind;
            const std::tm now = param.now ? *param.now : LocalNow();
            std::string folder;
            if (param.useLocation) folder = GetDestFolder(item, param.locationPath, now, param.folders);
            if (folder.empty()) folder = dirOf(item);
            const bool word = (param.readFilter == kFilterWord || param.readFilter == kFilterAllReadable) &&
                              CFileInspector::isMSWord(item);
            if (word) {
                ConvertWord(param, item, folder, counts);
            } else {
                const std::string name = GetDestFileName(item, param.nameMacro, param.nextNumber, param.saveType,
                                                         param.mathmlHtmlHeader, now);
                int16_t error = kBatchOk;
                std::string source = item;
                if (param.keepExisting && IsAllowedFileName(name)) {
                    // When the file in the way is the source itself (same
                    // format into its own folder), it is read under its new name.
                    struct stat before, after;
                    const bool known = ::stat(item.c_str(), &before) == 0;
                    const std::string renamed = RenameConflict(folder, name, log);
                    if (known && !renamed.empty() && ::stat(renamed.c_str(), &after) == 0 &&
                        before.st_dev == after.st_dev && before.st_ino == after.st_ino && !CWDUtil::Exists(item))
                        source = renamed;
                }
                std::string why;
                int refused = 0;
                if (ConvertFile(param, source, kind, folder, name, error, &why, &refused)) ++counts.converted;
                if (refused != 0 && counts.outputError == 0) counts.outputError = refused;
                ++param.nextNumber;
                WriteLogLine(log, kLogLineBytes, "\n  Convert: %s\n       to: %s/%s\n", item.c_str(), folder.c_str(),
                             name.c_str());
                logError(log, error, error != kBatchDuplicateName && error != kBatchBadName ? why : std::string());
                if (error == kBatchOk) logReadNotes(log, why);
                ++counts.processed;
            }
        }
        if (counts.stopped || stopTest(param, counts)) break;
    }
    WriteLogLine(log, kLogLineBytes, "\n%ld of %ld files converted.\n", counts.converted, counts.processed);
    // The files count hides what became of the Word documents' equations:
    // their equation objects and the pictures that carry an equation.
    if (counts.wordFiles > 0)
        WriteLogLine(log, kLogLineBytes,
                     "MS Word equations: %ld found (%ld in equation objects, %ld in pictures), %ld converted, %ld refused, "
                     "%ld skipped.\n",
                     counts.EquationsFound(), counts.objectsFound, counts.picturesFound, counts.EquationsConverted(),
                     counts.EquationsRefused(), counts.objectsSkipped);
    WriteLogLine(log, kLogLineBytes, "Conversion Ended: %s-------\n\n", timeText().c_str());
    counts.logError = tLogError;
    return counts;
}

} // namespace qn::batch
