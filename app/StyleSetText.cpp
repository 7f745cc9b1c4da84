#include "app/StyleSetText.h"

#include "app/SafeFileNames.h"
#include "model/QnfText.h"

#include <memory>
#include <string_view>

namespace {

constexpr std::string_view kNameCommand = "\\SSNAME(";
// A name command longer than this is not a name this program wrote.
constexpr std::size_t kMaxNameCommandBytes = 1024;

// Where the name inside the text lies: [begin, end) of its escaped form.
bool findName(const std::string& text, std::size_t& begin, std::size_t& end) {
    std::size_t at = text.find(kNameCommand);
    if (at == std::string::npos) return false;
    begin = at + kNameCommand.size();
    for (std::size_t i = begin; i < text.size() && i - begin < kMaxNameCommandBytes; ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (text[i] == ')') {
            end = i;
            return true;
        }
    }
    return false;
}

// The UTF-16 code units of a UTF-8 text; a byte that starts no well-formed
// sequence counts as one unit (it is shown as a replacement character).
std::size_t utf16Units(std::string_view s) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        bool whole = len != 0 && i + len <= s.size();
        for (std::size_t k = 1; whole && k < len; ++k) whole = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            ++units;
            ++i;
            continue;
        }
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

} // namespace

std::optional<EqStyleSettings> ParseStyleSetText(const std::string& text) {
    if (text.empty() || text.size() > kMaxStyleSetFileBytes) return std::nullopt;
    // A scratch equation parses, so that the document's own equation keeps
    // what it last loaded.
    auto scratch = std::make_unique<CEqn>();
    // Style sets are read whenever the pop-up is marked: a damaged one is
    // read as far as it goes, without the damaged-equation alert.
    struct Quiet {
        bool was = CEqn::quietMalformed;
        Quiet() { CEqn::quietMalformed = true; }
        ~Quiet() { CEqn::quietMalformed = was; }
    } quiet;
    if (!scratch->eq_load_header_only(std::string_view(text)) || !scratch->m_Loaded) return std::nullopt;
    return EqStyleSettings::FromLoaded(*scratch->m_Loaded);
}

std::optional<std::string> StyleSetNameInText(const std::string& text) {
    std::size_t b = 0, e = 0;
    if (!findName(text, b, e)) return std::nullopt;
    std::string name = qnf::unescape(std::string_view(text).substr(b, e - b));
    if (RefuseStyleSetName(name)) return std::nullopt;
    return name;
}

std::optional<std::string> RefuseStyleSetName(const std::string& name) {
    if (auto why = RefuseDisplayName(name)) return why;
    if (utf16Units(name) > kMaxStyleSetNameChars) return std::string("The name is too long.");
    auto file = FileNameForDisplayName(name);
    if (!file || file->size() + 4 > 255) return std::string("The name is too long.");
    return std::nullopt;
}

std::string WithStyleSetName(const std::string& text, const std::string& name) {
    std::string escaped;
    qnf::put_escaped(escaped, name);
    std::size_t b = 0, e = 0;
    if (findName(text, b, e)) return text.substr(0, b) + escaped + text.substr(e);
    // No name yet: it goes first in the settings block.
    std::size_t at = text.find("\\SETTING");
    std::size_t brace = at == std::string::npos ? std::string::npos : text.find('{', at);
    if (brace == std::string::npos) return text;
    return text.substr(0, brace + 1) + "\r" + std::string(kNameCommand) + escaped + ")" + text.substr(brace + 1);
}
