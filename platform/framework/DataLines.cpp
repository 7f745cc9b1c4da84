/*
 * Turns bounded data text into numbered, nested lines of words, and parses the small values within
 * them. ReadDataFile loads the text through ReadBoundedFile, hands it to SplitDataText, and puts
 * the path before a message that comes back from there. SplitDataText calls splitWords for lines
 * that hold data. The first failure ends the read, so a caller gets the complete list or none.
 */
#include "platform/framework/DataLines.h"

#include <charconv>
#include <fstream>
#include <iterator>

namespace qn::framework {

namespace {

bool splitWords(const std::string& line, std::size_t start, std::vector<std::string>& words, std::string& error) {
    std::size_t i = start;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        // Trailing blanks have already left the loop, so a line of exactly 64 words passes and a
        // 65th word fails.
        if (words.size() >= kMaxWordsPerLine) {
            error = "too many words";
            return false;
        }
        // Quoted and plain parts join into one word: key="a b"c gives key=a bc, and "" gives an
        // empty word.
        std::string word;
        // A word is a run of characters up to a blank; quoted parts may hold blanks.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            if (line[i] == '"') {
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    char c = line[i++];
                    if (c == '"') {
                        closed = true;
                        break;
                    }
                    // A backslash escapes only inside quotes; an escaped character other than n
                    // stands for itself, so \" does not end the quote.
                    if (c == '\\' && i < line.size()) {
                        char e = line[i++];
                        word += e == 'n' ? '\n' : e;
                    } else {
                        word += c;
                    }
                }
                if (!closed) {
                    error = "unclosed quote";
                    return false;
                }
            } else {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

} // namespace

std::optional<std::vector<DataLine>> SplitDataText(const std::string& text, std::string* error) {
    std::vector<DataLine> out;
    std::size_t pos = 0;
    int number = 0;
    auto fail = [&](const std::string& why) -> std::optional<std::vector<DataLine>> {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    if (text.size() > kMaxDataFileSize) return fail("file too large");
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (std::size_t(number) > kMaxDataLines) return fail("too many lines");
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kMaxLineLength) return fail("line too long");
        std::size_t indent = 0;
        while (indent < line.size() && line[indent] == ' ') ++indent;
        // Blank and comment lines leave before the indentation checks, so they may start with an
        // odd number of spaces, but they still count towards the line limit.
        if (indent == line.size() || line[indent] == '#') continue;
        if (line[indent] == '\t') return fail("tab in indentation");
        if (indent % 2) return fail("odd indentation");
        DataLine d;
        d.number = number;
        d.depth = int(indent / 2);
        std::string why;
        if (!splitWords(line, indent, d.words, why)) return fail(why);
        out.push_back(std::move(d));
    }
    return out;
}

bool ReadBoundedFile(const std::filesystem::path& path, std::string& out, std::string* error, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path.string() + ": cannot be read";
        return false;
    }
    out.clear();
    char buf[8192];
    // The last read usually falls short of the buffer and sets the fail state; testing gcount
    // keeps its bytes from being lost.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        out.append(buf, std::size_t(in.gcount()));
        if (out.size() > maxBytes) {
            if (error) *error = path.string() + ": file too large";
            return false;
        }
    }
    return true;
}

std::optional<std::vector<DataLine>> ReadDataFile(const std::filesystem::path& path, std::string* error) {
    std::string text;
    if (!ReadBoundedFile(path, text, error)) return std::nullopt;
    std::string why;
    auto lines = SplitDataText(text, &why);
    if (!lines && error) *error = path.string() + ": " + why;
    return lines;
}

bool SplitKeyValue(const std::string& word, std::string& key, std::string& value) {
    std::size_t eq = word.find('=');
    // The first = splits, so a=b=c gives a and b=c; an empty value passes, an empty key does not.
    if (eq == std::string::npos || eq == 0) return false;
    key = word.substr(0, eq);
    value = word.substr(eq + 1);
    return true;
}

bool ParseInt(const std::string& text, long lo, long hi, long& out) {
    if (text.empty()) return false;
    long v = 0;
    const char* first = text.data();
    // from_chars accepts a minus but no plus sign, so the plus is skipped here.
    if (*first == '+') ++first;
    auto [p, ec] = std::from_chars(first, text.data() + text.size(), v);
    // Stopping short of the end refuses 12x; out changes only on success.
    if (ec != std::errc() || p != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

} // namespace qn::framework
