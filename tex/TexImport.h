#pragma once
// Reading the program's TeX dialect into an equation tree, and the Import TeX
// command that opens TeX files as new documents.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CEq.h"

// Largest TeX text the reader reads (and file the import loads), as for the
// other text readers: each byte may become a node of the equation, so the
// text's size bounds the tree's.
constexpr size_t kMaxTexFileBytes = 1u * 1024 * 1024;
// The message of a text over that size.
inline constexpr const char* kTexTooLarge = "The TeX text is too large: more than 1 MB.";
// The message of a text that makes more parts than any document may hold
// (TexReader::kMaxNodes); the parse stops there.
inline constexpr const char* kTexTooManyParts = "The TeX text is too large: more than 1000000 parts.";
// The message of a text whose parts nest deeper than a saved document may
// (qn::kMaxQnfBraceDepth levels of braces): the equation could be drawn but
// not saved and opened again.
inline constexpr const char* kTexTooDeep = "The TeX text is nested too deeply: more than 200 levels.";

// Parses TeX dialect text ("$$...$$", indexed roots "\sqrt[n]{x}" included).
// Returns 1 and the tree (owned by the caller) in result when the text was
// read without error; 0 and a null tree otherwise (a text longer than
// kMaxTexFileBytes is refused before it is read, with kTexTooLarge).  The parser's messages
// ("TeX Syntax error!" and the like) are appended to messages when given.
int tex_to_eq(std::string_view text, CEq** result, std::vector<std::string>* messages = nullptr);

// How much of a text the dialect reads: kTexReadsNone when it does not parse,
// kTexReadsWithUnknownWords when it parses but reads some command words no
// table knows as their letters ("\newline" as the word "newline"),
// kTexReadsAll when it reads every part.
enum TexReading : int { kTexReadsNone = 0, kTexReadsWithUnknownWords = 1, kTexReadsAll = 2 };
int tex_dialect_reading(std::string_view text);

// What the Import TeX command needs of the application: the files the user
// chooses, a new document for each file's equation, and a way to report.
struct TexImportHost {
    std::function<std::vector<std::string>()> chooseFiles;  // empty: cancelled
    std::function<bool(CEq* tree)> openDocument;            // takes the tree over
    std::function<void(const std::string& message)> report; // shown to the user as text
};

class CImportTeX {
public:
    explicit CImportTeX(TexImportHost host) : host_(std::move(host)) {}
    // Opens every chosen file as a new document.  A file that cannot be read
    // or parsed is reported and the others are still imported; the result is
    // false when any file failed, true otherwise (also when cancelled).
    bool import();
    // The whole file (a regular file of at most kMaxTexFileBytes); false when it cannot be read.
    static bool loadTeXFile(const std::string& path, std::string& out);

private:
    TexImportHost host_;
};
