/*
 * Serves numbered message texts from data files and offers them as strings or in length-prefixed
 * form. The first request for a list reads and converts its whole file; later ones are answered
 * from a map. One mutex covers that map: the public functions take it, and listLocked and readList
 * run while it is held. Filling a format uses no shared state and needs no lock.
 */
#include "foundation/StringLists.h"

#include "foundation/TextConvert.h"
#include "platform/files/DataPaths.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace qn {

namespace {

// Limits for the list files: they ship with the program, but a damaged or
// replaced file must not take the program down.
constexpr std::streamsize kMaxListFileBytes = 1 << 20;
// Bounds the resize in readList: otherwise one line with index 999999 would create that many
// strings.
constexpr std::size_t kMaxListTexts = 4096;

// Guards gLists. It is not recursive, so code called with it held must not call stringListText,
// stringListCount or clearStringListCache.
std::mutex gListsMutex;
// A list whose file is missing is kept as an empty vector, so the file is not looked for again
// until the cache is cleared.
std::map<unsigned short, std::vector<std::string>> gLists;

// An unknown pair such as "\x" keeps its backslash, and a lone backslash at the end is copied.
// Each pair is consumed whole, so an escaped backslash followed by 'n' gives those two characters
// and not a line break.
std::string unescape(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            char n = line[++i];
            switch (n) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            case 's': out += ' '; break;
            default:
                out += '\\';
                out += n;
                break;
            }
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> readList(unsigned short list) {
    std::vector<std::string> texts;
    auto path = findDataFile("strings/" + std::to_string(list) + ".txt");
    if (!path) return texts;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return texts;
    // Read in small steps up to the cap: a list is a few kilobytes, and a
    // buffer of the cap's size would be cleared (and its pages touched) for
    // every list read.
    std::string content;
    char chunk[16384];
    while (in && static_cast<std::streamsize>(content.size()) < kMaxListFileBytes) {
        // The request shrinks near the cap, so content never exceeds it; whatever a longer file
        // holds beyond that point is ignored.
        const std::streamsize want =
            std::min<std::streamsize>(sizeof chunk, kMaxListFileBytes - static_cast<std::streamsize>(content.size()));
        in.read(chunk, want);
        // The last read usually comes up short and puts the stream in a failed state, yet its
        // bytes count; gcount tells how many there are.
        content.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t end = content.find('\n', pos);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(pos, end - pos);
        pos = end + 1;
        // The file is opened in binary mode, so the carriage return of a CR LF line end is still
        // there.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // "<index> <text>": the index from 1, then one blank or tab.
        std::size_t digits = 0;
        unsigned long index = 0;
        // Six digits keep the index at 999999 or less, so it cannot overflow. A seventh digit
        // fails the blank test below and the line is skipped.
        while (digits < line.size() && digits < 6 && line[digits] >= '0' && line[digits] <= '9')
            index = index * 10 + static_cast<unsigned long>(line[digits++] - '0');
        if (digits == 0 || index < 1 || index > kMaxListTexts) continue; // not a text line
        std::string text;
        if (digits < line.size()) {
            if (line[digits] != ' ' && line[digits] != '\t') continue;
            text = line.substr(digits + 1);
        }
        // Grows to the highest index met: index 5 after a list of 2 makes 5 texts, with 3 and 4
        // empty for now. Lines may come in any order, and of two with the same index the later one
        // wins.
        if (texts.size() < index) texts.resize(index);
        texts[index - 1] = utf8ToMacRoman(unescape(text));
    }
    return texts;
}

// The caller must hold gListsMutex for as long as it uses the reference, because clearing the
// cache destroys the vector.
const std::vector<std::string>& listLocked(unsigned short list) {
    auto it = gLists.find(list);
    if (it == gLists.end()) it = gLists.emplace(list, readList(list)).first;
    return it->second;
}

} // namespace

std::string stringListText(unsigned short list, unsigned short index) {
    std::lock_guard<std::mutex> guard(gListsMutex);
    const auto& texts = listLocked(list);
    if (index < 1 || index > texts.size()) return {};
    // Returned as a copy, made while the lock is held, so it outlives a later clearing of the
    // cache.
    return texts[index - 1];
}

// The count is the highest index in the file, so gaps are included.
int stringListCount(unsigned short list) {
    std::lock_guard<std::mutex> guard(gListsMutex);
    return static_cast<int>(listLocked(list).size());
}

void clearStringListCache() {
    std::lock_guard<std::mutex> guard(gListsMutex);
    gLists.clear();
}

} // namespace qn

void GetIndString(unsigned char* out, short list, short index) {
    if (!out) return;
    // Set first so that the early return below leaves a valid empty string.
    out[0] = 0;
    // A negative number must be stopped before the casts: list -1 would become 65535.
    if (list < 0 || index < 1) return;
    std::string text = qn::stringListText(static_cast<unsigned short>(list), static_cast<unsigned short>(index));
    // The length has to fit in one byte. The output may take up to 256 bytes with that byte, and
    // no zero byte is added.
    std::size_t n = text.size() > 255 ? 255 : text.size();
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text.data(), n);
}

namespace qn {

std::string fillStringListFormat(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(format.size());
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            char n = format[i + 1];
            if (n == 's') {
                // The argument goes straight to the output and is not scanned, so a "%s" inside it
                // stays as text. "%s of %s" with the single argument "3" gives "3 of ".
                if (next != args.end()) out.append(*next++);
                ++i;
                continue;
            }
            if (n == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace qn
