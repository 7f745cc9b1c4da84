/*
 * Turns a pattern, a document name and a time into a file name or a folder, and maps between
 * output formats, their item numbers and their extensions. Both expanders go through fill_docname,
 * which hands the text around the document's name to a callback: names take date, time and
 * counter, folders the date alone. Folder expansion then puts in one place from the Folders that
 * UserFolders gathers. Expanded names are not cleaned here, so a caller passes them through
 * SanitizeComponent before using them as a file name.
 */
#include "document/SaveAsNames.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "app/UserDataFolder.h"

using namespace file_types;
namespace fs = std::filesystem;

namespace save_as {

namespace {

std::string two(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, as an empty key would match without end.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// The date placeholders shared by names and folders.
void fill_date(std::string& s, const std::tm& t) {
    // tm_year counts from 1900 and tm_mon from 0, so June (5) gives "6" for {M} and "06" for {M2}.
    const int year = t.tm_year + 1900;
    replace_all(s, "{Y2}", two(year > 2000 ? year - 2000 : 0));
    replace_all(s, "{Y}", std::to_string(year));
    replace_all(s, "{M2}", two(t.tm_mon + 1));
    replace_all(s, "{M}", std::to_string(t.tm_mon + 1));
    replace_all(s, "{D2}", two(t.tm_mday));
    replace_all(s, "{D}", std::to_string(t.tm_mday));
}

// Replaces {DOCNAME} literally: the value is never read as a placeholder.
std::string fill_docname(std::string_view pattern, std::string_view docName, const std::tm& t,
                         void (*rest)(std::string&, const std::tm&, int32_t), int32_t counter) {
    // Only the pieces between the names go through `rest`: with the name "{Y}", the pattern
    // "{DOCNAME} {Y}" gives "{Y} 2024" in 2024.
    std::string out;
    size_t from = 0;
    for (;;) {
        const size_t at = pattern.find("{DOCNAME}", from);
        std::string part(pattern.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        rest(part, t, counter);
        out += part;
        if (at == std::string_view::npos) return out;
        out += docName;
        from = at + 9;
    }
}

void fill_name_rest(std::string& s, const std::tm& t, int32_t counter) {
    fill_date(s, t);
    replace_all(s, "{H2}", two(t.tm_hour));
    replace_all(s, "{H}", std::to_string(t.tm_hour));
    replace_all(s, "{m2}", two(t.tm_min));
    replace_all(s, "{m}", std::to_string(t.tm_min));
    replace_all(s, "{S2}", two(t.tm_sec));
    replace_all(s, "{S}", std::to_string(t.tm_sec));
    // The bare form becomes width 1, so the loop below has a single form to read.
    replace_all(s, "{#}", "{#1}");
    for (size_t at = s.find("{#"); at != std::string::npos; at = s.find("{#", at)) {
        // The length test comes first and guards the reads behind it. Anything but one digit and a
        // closing brace ends the loop, as searching again from the same place would find it
        // forever.
        if (at + 3 >= s.size() || s[at + 3] != '}' || s[at + 2] < '0' || s[at + 2] > '9') break;
        char b[32];
        // The digit is a least width, not a limit: {#3} turns 7 into "007" and leaves 1234 whole.
        std::snprintf(b, sizeof b, "%0*d", s[at + 2] - '0', int(counter));
        s.replace(at, 4, b);
        at += std::strlen(b);
    }
}

void fill_folder_rest(std::string& s, const std::tm& t, int32_t) { fill_date(s, t); }

} // namespace

// An unknown item gets the first format, so a caller that needs an exact match compares the
// returned item with the one it asked for.
const file_formats::SaveAsChoice& FormatOfItem(int item) {
    const auto choices = file_formats::SaveAsChoices();
    for (const file_formats::SaveAsChoice& f : choices)
        if (f.item == item) return f;
    return choices.front();
}

int ItemOfType(FourCharCode type, int epsMode) {
    const file_formats::SaveAsChoice* match = nullptr;
    for (const file_formats::SaveAsChoice& f : file_formats::SaveAsChoices())
        if (f.type == type) {
            // The first entry of the type is kept as the answer when no entry has the wanted mode;
            // the mode counts for kPICT and kEPSF alone.
            if (!match) match = &f;
            if (f.epsMode == epsMode && (type == kPICT || type == kEPSF)) return f.item;
        }
    return match ? match->item : kItemQnf;
}

std::string StripExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        // The tail includes the dot, so three to seven characters after it count as an extension:
        // "a.png" becomes "a", while "v1.2" stays whole.
        const size_t tail = name.size() - dot;
        if (tail >= 4 && tail <= 8) return std::string(name.substr(0, dot));
    }
    return std::string(name);
}

std::string SwapExtension(std::string_view name, std::string_view ext) {
    return StripExtension(name) + std::string(ext);
}

std::optional<int> ItemOfTypedName(std::string_view name, int chosenItem, int epsMode) {
    const size_t dot = name.rfind('.');
    // A name that is only an extension, such as ".png", asks for no format.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    std::string tail(name.substr(dot));
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    auto writes = [&](int item) {
        const FourCharCode type = FormatOfItem(item).type;
        return tail == file_formats::WrittenExtension(type, false) || tail == file_formats::WrittenExtension(type, true);
    };
    // The chosen item is tried first, so that formats sharing an extension do not take the user's
    // choice away.
    if (FormatOfItem(chosenItem).item == chosenItem && writes(chosenItem)) return chosenItem;
    for (int item = 1; item <= kFormatItems; ++item)
        if (FormatOfItem(item).item == item && writes(item)) return ItemOfType(FormatOfItem(item).type, epsMode);
    return std::nullopt;
}

std::optional<std::string> SanitizeComponent(std::string_view text) {
    std::string out;
    // The cast keeps the bytes of UTF-8 letters, which would be negative, and so below 0x20, where
    // char is signed.
    for (char c : text) out += (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '_' : c;
    if (out.empty() || out == "." || out == "..") return std::nullopt;
    return out;
}

std::string ExpandNamePattern(std::string_view pattern, std::string_view docName, const std::tm& time,
                              int32_t counter) {
    return fill_docname(pattern, docName, time, fill_name_rest, counter);
}

int32_t NextCounter(int32_t counter) {
    // A counter outside its range (given from elsewhere) starts again at 1, as after 99999.
    return counter < 1 || counter >= kCounterLimit - 1 ? 1 : counter + 1;
}

std::optional<fs::path> ExpandFolderPattern(std::string_view pattern, std::string_view docName, const std::tm& time,
                                            const Folders& folders) {
    // The document's name stands for one folder name.
    const std::string safeName = SanitizeComponent(docName).value_or("_");
    std::string s = fill_docname(pattern, safeName, time, fill_folder_rest, 0);
    // A document without a file has no folder of its own, so the desktop stands in.
    if (folders.documentFile.empty()) {
        replace_all(s, "{DOCDIR}", "{DESKTOP}");
        replace_all(s, "{DOCPARENTDIR}", "{DESKTOP}");
    }
    struct Place {
        std::string_view key;
        fs::path value;
    };
    const fs::path docDir = folders.documentFile.parent_path();
    const Place places[] = {{"{DOCDIR}", docDir},
                            {"{DOCPARENTDIR}", docDir.empty() ? fs::path() : docDir.parent_path()},
                            {"{DESKTOP}", folders.desktop},
                            {"{USERHOME}", folders.home},
                            {"{DOCUMENTS}", folders.documents},
                            {"{DOCUMENT}", folders.documents},
                            {"{ROOT}", fs::path("/")}};
    // The first key of the table found in the text is replaced, once; another place key stays as
    // plain text.
    for (const Place& p : places) {
        const size_t at = s.find(p.key);
        if (at == std::string::npos) continue;
        // An unknown place, such as the home folder when HOME is not set, gives no folder at all.
        if (p.value.empty()) return std::nullopt;
        s.replace(at, p.key.size(), p.value.string());
        break;
    }
    if (s.empty() || s[0] != '/') return std::nullopt;
    fs::path out;
    for (const auto& part : fs::path(s)) {
        const std::string c = part.string();
        // Dot parts are refused, not resolved: "/work/../etc" gives no folder.
        if (c == "." || c == "..") return std::nullopt;
        out /= part;
    }
    return out;
}

Folders UserFolders(const fs::path& documentFile) {
    Folders f;
    f.documentFile = documentFile;
    // Without HOME the three folders stay empty, which ExpandFolderPattern takes as unknown.
    if (const char* home = std::getenv("HOME"); home && *home) {
        f.home = home;
        f.desktop = f.home / "Desktop";
        f.documents = DocumentsFolder();
        if (f.documents.empty()) f.documents = f.home / "Documents";
    }
    return f;
}

} // namespace save_as
