/*
 * Gathers the report as a list of text lines and turns reason codes into words. The Output methods
 * pass their text through one private method, which drops it when the report is disabled. The
 * refused names are kept either way, so a caller can still count refusals without a log. The full
 * text is put together only when the log is asked for.
 */
#include "batch/CWDReport.h"

void CWDReport::add(std::string line) {
    if (m_enabled) m_lines.push_back(std::move(line));
}

// The leading newline sits inside the entry, so the log shows a blank line before each document
// while lines() gains just one element.
void CWDReport::OutputStartLog(const std::string& path) { add("\n Convert: " + path); }

void CWDReport::OutputRenameLog(const std::string& oldPath, const std::string& newPath) {
    add("  Rename: " + oldPath);
    // Only the last component of the new path is logged: "out/eq_Old.wmf" appears as "eq_Old.wmf",
    // and a path without a slash appears whole.
    const size_t slash = newPath.rfind('/');
    add("      To: " + (slash == std::string::npos ? newPath : newPath.substr(slash + 1)));
}

void CWDReport::OutputWriteFileLog(const std::string& path) { add("      To: " + path); }

void CWDReport::OutputMessage(const std::string& text) { add("      " + text); }

void CWDReport::ObjectRefused(const std::string& name, const std::string& why) {
    OutputMessage(why);
    m_refusedNames.push_back(name);
}

std::string CWDReport::GetLog() const {
    std::string out;
    for (const auto& line : m_lines) out += line + "\n";
    return out;
}

// The result can be null, so a caller has to test it before printing or joining it.
const char* WordReasonWords(int code) {
    switch (code) {
    case kWordNoMemory: return "there is not enough memory to read the document";
    case kWordBadCompoundFile: return "not a Word 97-2003 document, or its file structure is damaged";
    case kWordCannotCreateFile: return "an equation or picture file cannot be created";
    case kWordCannotOpen: return "the document cannot be opened";
    case kWordShortWrite: return "an equation or picture file was not written whole";
    case kWordReadFailed: return "the document is cut short or damaged";
    case kWordCannotMakeFolder: return "a folder for the equations or pictures cannot be made";
    case kWordPartUnreadable: return "not a Word document, or a part of it is missing, too large or damaged";
    case kWordXmlUnparsable: return "the document's XML cannot be read";
    case kWordNotWordFile: return "the file is neither a .doc nor a .docx document";
    case kWordBadStructure: return "a part of the document is missing or damaged";
    case kWordFastSaved: return "the document was fast-saved; save it again in Word with fast saves off";
    case kWordNoEquationStream: return "an equation object holds no equation data";
    case kWordNothingFound: return "no equation was found in the document";
    case kWordFileExists: return "an equation or picture file of that name exists";
    case kWordUnsupportedVersion: return "this Word version is not read";
    // The size is spelled out in the text, so changing the reader's limit means editing this
    // string too.
    case kWordTooLarge: return "the document is larger than the 256 MB this program reads";
    default: return nullptr;
    }
}
