#pragma once
// The report of one Word file's extraction: the lines the readers add (the
// batch run copies them into its log) and the reason code of the last
// failure.
#include <string>
#include <vector>

// Why a Word reader gave up; the report keeps the last one set.
enum WordReason : int {
    kWordOk = 0,
    kWordNoMemory = 1,
    kWordBadCompoundFile = 2, // shorter than a header, wrong signature, bad sector sizes
    kWordCannotCreateFile = 3,
    kWordCannotOpen = 4,
    kWordShortWrite = 5,
    kWordReadFailed = 6, // a sector, chain or stream outside the file
    kWordCannotMakeFolder = 7,
    kWordPartUnreadable = 8, // a package part missing, too large or damaged
    kWordXmlUnparsable = 10,
    kWordNotWordFile = 11,
    kWordBadStructure = 13, // a stream missing or a structure outside its stream
    kWordFastSaved = 14,
    kWordNoEquationStream = 15,
    kWordNothingFound = 16,
    kWordFileExists = 17,
    kWordUnsupportedVersion = 18, // a Word version the reader refuses
    kWordTooLarge = 19,           // larger than the reader takes into memory
};

// What a reason code means, in words for the batch log; null for kWordOk
// and for a code that is not one of the above.
const char* WordReasonWords(int code);

// Whether a code says a picture file could not be made or written (as
// opposed to the document being unreadable).
inline bool PictureFileFailed(int code) {
    return code == kWordCannotCreateFile || code == kWordShortWrite || code == kWordFileExists;
}

class CWDReport {
public:
    explicit CWDReport(bool enabled) : m_enabled(enabled) {}

    void OutputStartLog(const std::string& path);
    void OutputRenameLog(const std::string& oldPath, const std::string& newPath);
    void OutputWriteFileLog(const std::string& path);
    void OutputMessage(const std::string& text);

    // Every line followed by "\n"; empty when disabled.
    std::string GetLog() const;

    // The equation objects met: every one is found, and then converted,
    // refused (the reason is a message line; the names are kept for the
    // caller's log) or skipped (of a kind that is not converted; a message
    // line names it).
    void ObjectFound() { ++m_found; }
    void ObjectSkipped() { ++m_skipped; }
    void ObjectRefused(const std::string& name, const std::string& why);
    const std::vector<std::string>& refusedNames() const { return m_refusedNames; }
    long found() const { return m_found; }
    long refused() const { return long(m_refusedNames.size()); }
    long skipped() const { return m_skipped; }

    int code() const { return m_code; }
    void setCode(int code) { m_code = code; }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    void add(std::string line);

    int m_code = kWordOk;
    long m_found = 0, m_skipped = 0;
    std::vector<std::string> m_refusedNames;
    bool m_enabled;
    std::vector<std::string> m_lines;
};
