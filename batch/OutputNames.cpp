/*
 * Builds the file name and the folder of an output from texts with macros in braces.
 * ExpandNameFormat and GetDestFolder share one scanner, expandOnce, and each passes it a function
 * that gives a macro's value or leaves its text standing. Clock and environment are read only in
 * LocalNow and UserFolders::FromEnvironment; their results come in as arguments, so outputs given
 * the same values agree on date and folders. GetDestFolder also creates the folder it names.
 */
#include "batch/OutputNames.h"

#include "batch/CWDUtil.h"
#include "batch/FileKinds.h"
#include "platform/files/SafeFiles.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace qn::batch {

namespace {

std::string num(long v, bool twoDigits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, twoDigits ? "%02ld" : "%ld", v);
    return buf;
}

// The value of a date, time or document-name macro (the name between the
// braces); nothing when it is not one.
std::optional<std::string> dateMacro(const std::string& name, const std::string& docName, const std::tm& t,
                                     bool withTime) {
    // tm_year counts from 1900 and tm_mon from 0, hence the additions here and for the month.
    const long year = t.tm_year + 1900L;
    if (name == "DOCNAME") return docName;
    if (name == "Y") return num(year, false);
    // 2025 gives "25" and 2105 gives "05"; the year 2000 and those before it give "00".
    if (name == "Y2") return year <= 2000 ? std::string("00") : num((year - 2000) % 100, true);
    if (name == "M") return num(t.tm_mon + 1, false);
    if (name == "M2") return num(t.tm_mon + 1, true);
    if (name == "D") return num(t.tm_mday, false);
    if (name == "D2") return num(t.tm_mday, true);
    // Folder paths stop here, so {H}, {m} and {S} stay as text in them. Case separates {M}, the
    // month, from {m}, the minute.
    if (!withTime) return std::nullopt;
    if (name == "H") return num(t.tm_hour, false);
    if (name == "H2") return num(t.tm_hour, true);
    if (name == "m") return num(t.tm_min, false);
    if (name == "m2") return num(t.tm_min, true);
    if (name == "S") return num(t.tm_sec, false);
    if (name == "S2") return num(t.tm_sec, true);
    return std::nullopt;
}

std::string counter(long number, int width) {
    char buf[64];
    // The width is a minimum: 7 at width 3 gives "007", and 1234 at width 3 stays "1234".
    std::snprintf(buf, sizeof buf, "%0*ld", width, number);
    return buf;
}

// Walks the text once; each "{name}" goes to expand, which gives its value
// or nothing (then the text stays).
template <class F>
std::string expandOnce(const std::string& text, F expand) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('{', i);
        if (open == std::string::npos) break;
        const size_t close = text.find('}', open + 1);
        if (close == std::string::npos) break;
        // An inner "{" starts the macro there instead.
        const size_t inner = text.find('{', open + 1);
        // In "{x{Y}" the text "{x" is copied out and the scan starts again at the second brace, so
        // {Y} is still expanded.
        if (inner != std::string::npos && inner < close) {
            out.append(text, i, inner - i);
            i = inner;
            continue;
        }
        out.append(text, i, open - i);
        const std::string name = text.substr(open + 1, close - open - 1);
        // The offset of the brace goes along with the name, so that the function can tell two
        // places of the same macro apart.
        if (auto v = expand(name, open))
            out += *v;
        else
            out.append(text, open, close - open + 1);
        i = close + 1;
    }
    // Copies the rest, including an opening brace that is never closed.
    out.append(text, i, std::string::npos);
    return out;
}

std::string xdgFolder(const std::string& home, const char* key, const char* fallback) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME counts as unset.
    const std::string file = (config && *config ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::string text; // only a regular file: a pipe in its place never stalls the run
    qn::files::ReadRegularFilePrefix(file, 64 * 1024, text);
    std::istringstream in(text);
    std::string line;
    const std::string prefix = std::string(key) + "=\"";
    while (std::getline(in, line)) {
        // The key must start the line, so an indented or commented line is passed over. The length
        // check keeps the opening quote from being taken for the closing one as well.
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        // With home "/home/u", the value "$HOME/Desktop" becomes "/home/u/Desktop"; 5 is the
        // length of "$HOME".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // An empty or relative value is skipped and the search goes on; the first absolute one
        // wins.
        if (!value.empty() && value[0] == '/') return value;
    }
    return home + "/" + fallback;
}

} // namespace

UserFolders UserFolders::FromEnvironment() {
    UserFolders f;
    const char* home = std::getenv("HOME");
    // Without a usable HOME the root folder stands in, which keeps the fallback paths absolute.
    f.home = home && *home ? home : "/";
    f.desktop = xdgFolder(f.home, "XDG_DESKTOP_DIR", "Desktop");
    f.documents = xdgFolder(f.home, "XDG_DOCUMENTS_DIR", "Documents");
    return f;
}

std::tm LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm out{};
    // Fills the caller's own struct, where localtime would return a shared buffer that another
    // call can overwrite.
    localtime_r(&t, &out);
    return out;
}

std::string ExpandNameFormat(const std::string& format, const std::string& docName, long number, const std::tm& now) {
    return expandOnce(format, [&](const std::string& name, size_t) -> std::optional<std::string> {
        if (auto v = dateMacro(name, docName, now, true)) return v;
        // Exactly one digit may follow "#": {#3} pads to three places, while {#10} is no macro and
        // stays as text.
        if (name == "#") return counter(number, 1);
        if (name.size() == 2 && name[0] == '#' && name[1] >= '0' && name[1] <= '9')
            return counter(number, name[1] - '0');
        return std::nullopt;
    });
}

bool IsAllowedFileName(const std::string& name) {
    // The limit is in bytes, so a letter that takes two bytes in UTF-8 counts twice. It applies to
    // the whole name, extension included.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name.size() <= 255;
}

std::string GetDestFileName(const std::string& srcPath, const std::optional<std::string>& nameFormat, long number,
                            uint32_t saveType, bool mathmlHtmlHeader, const std::tm& now) {
    const std::string base = BaseName(srcPath);
    // The expanded name is not checked here: a "/" in the format passes through, and
    // IsAllowedFileName is the test that refuses it.
    std::string name = nameFormat ? ExpandNameFormat(*nameFormat, base, number, now) : base;
    if (saveType != kNoType) {
        name += file_formats::WrittenExtension(saveType, mathmlHtmlHeader);
    } else {
        const std::string ext = Extension(srcPath);
        if (!ext.empty()) name += "." + ext;
    }
    return name;
}

std::string GetDestFolder(const std::string& srcPath, const std::string& locationPath, const std::tm& now,
                          const UserFolders& folders) {
    if (locationPath.empty()) return {};
    // "/a/b/c.qnf" gives "/a/b" here and "/a" as the parent. A source without any "/" gives ".",
    // which the check for an absolute path below turns down when it opens the location.
    const std::string srcDir = srcPath.rfind('/') == std::string::npos ? "." : srcPath.substr(0, srcPath.rfind('/'));
    const std::string parentDir = srcDir.rfind('/') == std::string::npos ? "." : srcDir.substr(0, srcDir.rfind('/'));
    struct FolderMacro {
        const char* name;
        std::string path;
    };
    // The list is in order of preference, not of place in the text: with both {DESKTOP} and
    // {DOCDIR} present, {DOCDIR} is replaced and the other stays as text. {ROOT} is empty because
    // the "/" after it already makes the path absolute.
    const std::vector<FolderMacro> macros = {{"DOCDIR", srcDir},
                                             {"DOCPARENTDIR", parentDir.empty() ? "/" : parentDir},
                                             {"DESKTOP", folders.desktop},
                                             {"ROOT", ""},
                                             {"USERHOME", folders.home},
                                             {"DOCUMENTS", folders.documents},
                                             {"DOCUMENT", folders.documents}};
    // The one folder macro replaced: the first kind that occurs, at its first place.
    size_t chosenAt = std::string::npos;
    std::string chosenPath;
    for (const auto& m : macros) {
        const size_t at = locationPath.find(std::string("{") + m.name + "}");
        if (at != std::string::npos) {
            chosenAt = at;
            chosenPath = m.path;
            break;
        }
    }
    const std::string docName = BaseName(srcPath);
    std::string path = expandOnce(locationPath, [&](const std::string& name, size_t at) -> std::optional<std::string> {
        // With no folder macro chosenAt is npos, which no offset equals, so only the date macros
        // and {DOCNAME} apply.
        if (at == chosenAt) return chosenPath;
        return dateMacro(name, docName, now, false);
    });
    // Only an absolute path names a folder: a relative one ("~/Batch", a
    // macro left as text) would be made in whatever folder the program was
    // started from, where the user would never look.
    if (path.empty() || path.front() != '/' || path.size() > 1024) return {};
    // A folder that is already there counts as success, so the call can be repeated for every
    // source of a run.
    if (!CWDUtil::CreateDirectory(path)) return {};
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // The trailing slashes are gone, but a lone "/" is kept as the root folder.
    return path;
}

} // namespace qn::batch
