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

} // namespace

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
