// The base of a script inside a run of characters: cutting a run of the
// editor's QNF where the editor's layout puts a script or an accent.
//
// The editor stores neighbouring characters of one attribute list as one run
// ("\C(mc)" for m and c), but every character is a node of its own on the
// screen: a right script stands on the run's last character, a left script on
// its first, and an accent on the first character of its body only.  Readers
// of the text formats take a script's base the same way (E=mc^2 is E=m c^2),
// so a run is cut there before the script's group is formed.  A number stays
// one base ("10^{-3}"), and so does a function name ("\sin^2", a name the
// editor finds in a run or a run in the function style) and a text run.

#include "MathMLConvert/qnf_readers/CMlQnfReaderBase.h"

#include "MathMLConvert/core/CMlAttribute.h"
#include "foundation/FunctionNames.h"

namespace {

// The high byte of a Latin code above 255, which a \C run writes before the
// code's low byte: the two bytes are one character.
constexpr unsigned char kRunHighByteMax = 4;

bool runDigit(const std::string& bytes, size_t i) { return i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; }
bool runLetter(const std::string& bytes, size_t i) {
    return i < bytes.size() && ((bytes[i] >= 'a' && bytes[i] <= 'z') || (bytes[i] >= 'A' && bytes[i] <= 'Z'));
}

// Bytes a \C run's parameter list escapes.
bool runReserved(char c) {
    return c == '(' || c == ')' || c == ',' || c == '[' || c == '\\' || c == ']' || c == '{' || c == '}';
}

std::string escapedRun(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 4);
    for (const char c : bytes) {
        if (runReserved(c)) out += '\\';
        out += c;
    }
    return out;
}

bool isRunCommand(std::string_view command) {
    return command == "\\C" || command == "\\S" || command == "\\u" || command == "\\W";
}

} // namespace

std::string_view CMlQnfReaderBase::Keep(std::string text) {
    m_keptTexts.push_front(std::move(text));
    return m_keptTexts.front();
}

size_t CMlQnfReaderBase::RunBoundary(const std::string& bytes, std::string_view attr, RunCut cut) {
    const size_t n = bytes.size();
    if (n == 0) return 0;
    const auto characterEnd = [&](size_t i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        return b >= 1 && b <= kRunHighByteMax && i + 1 < n ? i + 2 : i + 1;
    };
    if (cut == RunCut::FirstCharacter) return characterEnd(0);
    CMlAttribute list;
    GetAttribute(attr, list);
    // A run of text, or of a function name in its style, is one word.
    if (list.m_bExist && (list.m_iStyle == ML_STYLE_TEXT || list.m_iStyle == ML_STYLE_FUNCTION))
        return cut == RunCut::LastUnit ? 0 : n;
    // The units as the run is read (ReadCharacter): function names where the
    // run leaves its style to the editor, numbers with their decimal point,
    // and single characters.
    const bool names = list.m_iStyle == -1;
    // Letters side by side in the math style given ("\\mathrm{He}") are one
    // word, as the MathML writer writes them: a left script stands before
    // the whole word (a nuclide's element symbol).
    const bool word = cut == RunCut::FirstUnit && list.m_bExist && list.m_iStyle == ML_STYLE_MATH;
    size_t lastStart = 0;
    for (size_t i = 0; i < n;) {
        lastStart = i;
        size_t next = characterEnd(i);
        long row = 0, length = 0;
        if (word && runLetter(bytes, i)) {
            while (runLetter(bytes, next)) ++next;
        } else if (names && qn::eq_is_function_str(bytes.data() + i, n - i, row, length) && length > 0 &&
                   static_cast<size_t>(length) <= n - i) {
            next = i + static_cast<size_t>(length);
        } else if (runDigit(bytes, i)) {
            while (runDigit(bytes, next) || (next < n && bytes[next] == '.' && runDigit(bytes, next + 1))) ++next;
        }
        if (cut == RunCut::FirstUnit) return next;
        i = next;
    }
    return lastStart;
}

bool CMlQnfReaderBase::CutBytes(const std::string_view* info, const std::string& bytes, RunCut cut,
                                std::string_view& head, std::string_view& tail) {
    const size_t at = RunBoundary(bytes, info[1], cut);
    if (at == 0 || at >= bytes.size()) return false;
    const auto text = [&](std::string_view part) {
        std::string t(info[0]);
        if (!info[1].empty()) {
            t += '[';
            t += info[1];
            t += ']';
        }
        t += '(';
        t += escapedRun(part);
        t += ')';
        return t;
    };
    head = Keep(text(std::string_view(bytes).substr(0, at)));
    tail = Keep(text(std::string_view(bytes).substr(at)));
    return true;
}

bool CMlQnfReaderBase::CutRun(const std::string_view* info, RunCut cut, std::string_view& head,
                              std::string_view& tail) {
    const std::string_view command = info[0];
    const std::string_view params = info[2];
    if (command == "\\C") {
        const std::string bytes = UnescapedRun(params);
        return CutBytes(info, bytes, cut, head, tail);
    }
    // Where each character of the run begins in its parameter list.
    std::vector<size_t> starts;
    const Fields fields = SplitFields(params);
    for (size_t f = 0; f < fields.size(); ++f) {
        const std::string_view field = fields[f];
        const size_t offset = static_cast<size_t>(field.data() - params.data());
        if (command == "\\S" || command == "\\u") {
            starts.push_back(offset);
            continue;
        }
        if (command != "\\W") return false;
        // Two bytes a character, as ReadWord reads them.
        size_t k = 0;
        while (k < field.size()) {
            const size_t start = k;
            if (field[k] == '\\' && k + 1 < field.size()) ++k;
            const unsigned char lead = static_cast<unsigned char>(field[k++]);
            if (k >= field.size()) break;
            const char c = field[k];
            const bool whole = lead >= 128 && (c == '\\' || c == '{' || c == '}') &&
                               (k + 1 >= field.size() || static_cast<unsigned char>(field[k + 1]) >= 128);
            if (c == '\\' && !whole && k + 1 < field.size()) ++k;
            ++k;
            starts.push_back(offset + start);
        }
    }
    if (starts.size() < 2) return false;
    const size_t at = cut == RunCut::LastUnit ? starts.back() : starts[1];
    // Symbols and Unicode characters are fields: the comma between stays out.
    const size_t headEnd = command == "\\W" ? at : at - 1;
    const auto text = [&](std::string_view part) {
        std::string t(command);
        if (!info[1].empty()) {
            t += '[';
            t += info[1];
            t += ']';
        }
        t += '(';
        t += part;
        t += ')';
        return t;
    };
    head = Keep(text(params.substr(0, headEnd)));
    tail = Keep(text(params.substr(at)));
    return true;
}

bool CMlQnfReaderBase::CutAccent(std::string_view sub, std::string_view& head, std::string_view& tail) {
    std::string_view info[4];
    if (!GetCommandInfo(sub, info) || info[0] != "\\A") return false;
    const std::vector<std::string_view> body = GetSubCommand(info[3]);
    if (body.empty()) return false;
    std::string_view first = body[0], rest;
    std::string_view inner[4];
    if (!GetCommandInfo(body[0], inner)) return false;
    if (inner[0] == "\\A") {
        std::string_view accent, after;
        if (CutAccent(body[0], accent, after)) {
            first = accent;
            rest = after;
        }
    } else if (isRunCommand(inner[0])) {
        std::string_view character, after;
        if (CutRun(inner, RunCut::FirstCharacter, character, after)) {
            first = character;
            rest = after;
        }
    }
    if (rest.empty() && body.size() == 1) return false;
    std::string accent(info[0]);
    if (!info[1].empty()) {
        accent += '[';
        accent += info[1];
        accent += ']';
    }
    accent += '(';
    accent += info[2];
    accent += "){";
    accent += first;
    accent += '}';
    std::string after(rest);
    for (size_t i = 1; i < body.size(); ++i) after += body[i];
    head = Keep(std::move(accent));
    tail = Keep(std::move(after));
    return true;
}
