#pragma once
// The batch converter's run: the chosen files and folders become, one by
// one, files in one output format, named by a name format, in a destination
// folder, with a log.  Word documents first give up their equations
// (WordExtraction.h), each of which is then converted like a file.
//
// Everything is created safely: outputs are new files (never through a
// symbolic link, never over an existing file), temporary files live in a
// private folder, and the process's current folder never changes.
#include "batch/CWDExtractor.h"
#include "batch/EquationFiles.h"
#include "batch/FileKinds.h"
#include "batch/OutputNames.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qn::batch {

// Status codes of one item, as the log shows them.
enum BatchError : int16_t {
    kBatchOk = 0,
    kBatchNotAnEquation = -1, // the source cannot be read as an equation
    kBatchSaveFailed = -36,   // the output could not be written
    kBatchBadName = -37,      // the output name is not allowed
    kBatchDuplicateName = -48,
    kBatchNoMemory = -108,
};

struct ConvertParam {
    int32_t readFilter = kFilterAllReadable;
    bool useLocation = false;             // outputs go to the location path, not beside their sources
    std::string locationPath;             // with folder macros
    std::optional<std::string> nameMacro; // none: the source's own name
    long nextNumber = 1;                  // the counter macro's value; plus 1 per item and per Word equation
    uint32_t saveType = kNoType;
    bool keepColour = true;
    bool sameFormat = false; // each file in the kind it was read as
    StyleSetChoice styleSet = StyleSetChoice::kNone;
    std::string styleSetName;
    bool keepExisting = false; // an existing output first gets a new name
    std::FILE* logFile = nullptr;
    bool extractImages = true;
    bool applyDefaultStyle = false;
    // The extension of MathML outputs (".html" with the HTML header, ".xml" without).
    bool mathmlHtmlHeader = true;
    // Writes each equation as the output (required: without one nothing is
    // converted).  The editor writes through its documents, with the user's
    // import/export options, export scale and style sets.
    OutputWriter writeOutput;
    // Reads each source as an equation's QNF text; empty: ReadEquationFile.
    // A read that succeeds with parts of the source left out or replaced
    // says so in `why` (one note a line), for the log.
    // The editor reads through its documents' open path, with the user's
    // import options.
    std::function<bool(const std::string& path, uint32_t kind, std::string& qnf, std::string& why)> readInput;

    // Polled after every item and every Word equation: true stops the run.
    std::function<bool()> stopRequested;
    // Told before every item: its number from 1, the item count and its path.
    std::function<void(size_t n, size_t count, const std::string& path)> progress;
    std::function<void()> beep;
    MathTypeImporter mathTypeImporter; // empty: the conversion engine's
    UserFolders folders = UserFolders::FromEnvironment();
    std::optional<std::tm> now; // the time macros use; empty: the current time
};

class BatchConvert {
public:
    // Adds a file, or every file below a folder (symbolic links are neither
    // followed nor added; an application bundle is skipped whole); an errno.
    int CollectItem(const std::string& path);
    int CollectFolder(const std::string& path);
    const std::vector<std::string>& Items() const { return m_items; }
    void Clear() { m_items.clear(); }

    // Converts every collected item.  Returns the counts of the log's last
    // lines: the readable files converted and processed (a Word file counts
    // once, converted when every equation it gave was and none of its
    // equation objects was refused), and the equations of the Word
    // documents: their equation objects found, converted, refused and
    // skipped, and their pictures that carry an equation, found, converted
    // and refused.
    struct Counts {
        long converted = 0, processed = 0;
        long wordFiles = 0;
        long objectsFound = 0, objectsConverted = 0, objectsRefused = 0, objectsSkipped = 0;
        long picturesFound = 0, picturesConverted = 0, picturesRefused = 0;
        bool stopped = false;
        // The system's error of the first output it refused (ENOSPC for a
        // full disk), and of the first log line it refused; 0 when none.
        int outputError = 0;
        int logError = 0;
        long EquationsFound() const { return objectsFound + picturesFound; }
        long EquationsConverted() const { return objectsConverted + picturesConverted; }
        long EquationsRefused() const { return objectsRefused + picturesRefused; }
    };
    Counts DoConvert(ConvertParam& param);

    // Converts one file (not a Word document) of the given kind into folder/name;
    // when the source or the writer fails, `why` (when given) says why; when
    // it succeeds, `why` holds what the read left out (empty when nothing).
    // `systemError` (when given) receives the system's error when the output
    // could not be made or written (0 otherwise).
    static bool ConvertFile(ConvertParam& param, const std::string& src, uint32_t kind, const std::string& folder,
                            const std::string& name, int16_t& error, std::string* why = nullptr,
                            int* systemError = nullptr);
    // Gives an existing folder/name a new name "stem old n.ext" and logs it;
    // the new path, or empty when nothing was renamed.
    static std::string RenameConflict(const std::string& folder, const std::string& name, std::FILE* log);

private:
    void ConvertWord(ConvertParam& param, const std::string& src, const std::string& folder, Counts& counts);
    bool stopTest(ConvertParam& param, Counts& counts);

    std::vector<std::string> m_items;
};

// Writes one formatted line to the log (nothing without a log): at most
// `limit` bytes, and exactly what the formatting made.  A line the system
// refuses is remembered (LogWriteError) for the run's counts.
void WriteLogLine(std::FILE* log, size_t limit, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Why the system refused a file, in words, with its own reason: "the disk is
// full (No space left on device)".
std::string WriteFailureWords(int err);

} // namespace qn::batch
