#include "MathMLConvert/elements/MlSpeechWords.h"

#include <array>
#include <utility>

namespace mlelem {

namespace {

using WordRow = std::pair<const char*, const char*>;

// QNF function word, spoken form.
const std::array<WordRow, 20> kFunctionWords = {{
    {"sin", "sine"},
    {"cos", "cosine"},
    {"tan", "tangent"},
    {"sinh", "hyperbolic sine"},
    {"cosh", "hyperbolic cosine"},
    {"tanh", "hyperbolic tangent"},
    {"cot", "cotangent"},
    {"coth", "hyperbolic cotangent"},
    {"csc", "cosecant"},
    {"csch", "hyperbolic cosecant"},
    {"sec", "secant"},
    {"sech", "hyperbolic secant"},
    {"exp", "exponential"},
    {"grad", "gradient"},
    {"de", "determinant"},
    {"lim", "limit"},
    {"ln", "natural logarithm"},
    {"log", "logarithm"},
    {"max", "maximum"},
    {"min", "minimum"},
}};

// Character, spoken name.  "=" and "+" typed as characters (in text or
// alone) are spoken as the relation and the operation they show.
const std::array<WordRow, 31> kCharWords = {{
    {"!", "exclamation mark"},  {"\"", "quotation mark"}, {"#", "number sign"},   {"$", "dollar sign"},
    {"%", "percent sign"},      {"&", "ampersand"},       {"'", "apostrophe"},    {"(", "left parenthesis"},
    {")", "right parenthesis"}, {"*", "asterisk"},        {",", "comma"},         {".", "period"},
    {"/", "solidus"},           {"\\", "backslash"},      {":", "colon"},         {";", "semicolon"},
    {"?", "question mark"},     {"{", "left brace"},      {"|", "vertical line"}, {"}", "right brace"},
    {"[", "left bracket"},      {"]", "right bracket"},   {"~", "tilde"},         {"@", "at"},
    {"^", "circumflex accent"}, {"_", "low line"},        {"<", "less than"},     {">", "greater than"},
    {"-", "negative"},          {"=", "equals"},          {"+", "plus"},
}};

template <size_t N>
std::string keyOf(const std::array<WordRow, N>& table, const std::string& value) {
    for (const auto& row : table)
        if (value == row.first) return row.second;
    return {};
}

// The first row whose spoken form (second column) stands at the position
// as a whole word; its first column, the position moved past the form.
template <size_t N>
std::string findSpoken(const std::array<WordRow, N>& table, const std::string& text, size_t& position) {
    for (const auto& row : table) {
        const std::string spoken = row.second;
        if (text.compare(position, spoken.size(), spoken) != 0) continue;
        const size_t end = position + spoken.size();
        // A word ends at a blank or at the comma that ends a construct.
        if (end < text.size() && text[end] != ' ' && text[end] != ',') continue;
        position = end;
        return row.first;
    }
    return {};
}

// The words of a whole number below a thousand million millions.
struct NumberWord {
    const char* word;
    int value;
};
const std::array<NumberWord, 28> kNumberWords = {{
    {"zero", 0},       {"one", 1},        {"two", 2},         {"three", 3},      {"four", 4},
    {"five", 5},       {"six", 6},        {"seven", 7},       {"eight", 8},      {"nine", 9},
    {"ten", 10},       {"eleven", 11},    {"twelve", 12},     {"thirteen", 13},  {"fourteen", 14},
    {"fifteen", 15},   {"sixteen", 16},   {"seventeen", 17},  {"eighteen", 18},  {"nineteen", 19},
    {"twenty", 20},    {"thirty", 30},    {"forty", 40},      {"fifty", 50},     {"sixty", 60},
    {"seventy", 70},   {"eighty", 80},    {"ninety", 90},
}};
struct ScaleWord {
    const char* word;
    unsigned long long value;
};
const std::array<ScaleWord, 3> kScaleWords = {{{"thousand", 1000ULL}, {"million", 1000000ULL}, {"billion", 1000000000ULL}}};

// The whole word that starts at `position` (after blanks), and where it ends.
std::string wordAt(const std::string& text, size_t position, size_t& end) {
    while (position < text.size() && text[position] == ' ') ++position;
    end = position;
    while (end < text.size() && text[end] != ' ' && text[end] != ',') ++end;
    return text.substr(position, end - position);
}

int numberWordValue(const std::string& word) {
    for (const auto& row : kNumberWords)
        if (word == row.word) return row.value;
    return -1;
}

} // namespace

std::string GetNumberFromMathSpeech(const std::string& text, size_t& position) {
    // A number word is a word of its own, not the end of another ("atone").
    if (position >= text.size() || (position > 0 && text[position - 1] != ' ' && text[position - 1] != ','))
        return {};
    unsigned long long total = 0;  // the groups before the last scale word
    unsigned long long lastScale = 0;
    int group = 0;                 // below a thousand
    bool hundreds = false;         // the group has its hundreds
    int small = -1;                // the group's tens and units said so far, -1 none
    bool any = false, zero = false;
    size_t at = position, end = 0;
    while (!zero) {
        const std::string word = wordAt(text, at, end);
        if (word.empty()) break;
        const int value = numberWordValue(word);
        if (value == 0) {
            // Zero is a number of its own.
            if (any) break;
            zero = true;
        } else if (value > 0) {
            // Units after tens ("twenty one"); anything else opens the tens
            // and units of the group, which must still be empty.
            const bool unitsAfterTens = small >= 20 && small % 10 == 0 && value < 10;
            if (small >= 0 && !unitsAfterTens) break;
            small = unitsAfterTens ? small + value : value;
            group = (hundreds ? group - group % 100 : 0) + small;
        } else if (word == "hundred") {
            if (hundreds || small <= 0 || small > 9) break;
            group = small * 100;
            hundreds = true;
            small = -1;
        } else if (word == "and") {
            // "three hundred and five": only between hundreds or a scale and
            // the tens and units that follow.
            size_t next = 0;
            const int after = numberWordValue(wordAt(text, end, next));
            if (!(hundreds || lastScale > 0) || small >= 0 || after <= 0) break;
        } else {
            unsigned long long scale = 0;
            for (const auto& row : kScaleWords)
                if (word == row.word) scale = row.value;
            if (scale == 0 || group == 0 || (lastScale > 0 && scale >= lastScale)) break;
            total += static_cast<unsigned long long>(group) * scale;
            lastScale = scale;
            group = 0;
            hundreds = false;
            small = -1;
        }
        any = true;
        at = end;
    }
    if (!any) return {};
    std::string digits = std::to_string(total + static_cast<unsigned long long>(group));
    // Digits after the point are said one by one ("two point five zero").
    size_t after = 0;
    if (wordAt(text, at, after) == "point") {
        std::string decimals;
        size_t next = after, wordEnd = 0;
        for (int value; (value = numberWordValue(wordAt(text, next, wordEnd))) >= 0 && value <= 9; next = wordEnd)
            decimals += static_cast<char>('0' + value);
        if (!decimals.empty()) {
            digits += "." + decimals;
            at = next;
        }
    }
    position = at;
    return digits;
}

std::string GetMathSpeechTranslation(const std::string& word) { return keyOf(kFunctionWords, word); }

std::string GetMathSpeechTranslationChar(const std::string& ch) { return keyOf(kCharWords, ch); }

std::string GetQnfFromMathSpeech(const std::string& text, size_t& position) {
    if (position >= text.size()) return {};
    return findSpoken(kFunctionWords, text, position);
}

std::string GetQnfCharFromMathSpeech(const std::string& text, size_t& position) {
    if (position >= text.size()) return {};
    return findSpoken(kCharWords, text, position);
}

} // namespace mlelem
