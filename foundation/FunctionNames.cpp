/*
 * Finds the longest function name that begins a piece of text. The names are sorted while the
 * program is compiled, together with start indexes and bit sets by first character. At run time
 * eq_is_function_str turns away, with one bit test, text whose first two characters begin no name,
 * and longest_name scans the names that share the first letter. That scan stops early by relying
 * on the byte order, so the two must change together.
 */
#include "foundation/FunctionNames.h"

#include <algorithm>

namespace qn {

// The rows already stand in byte order, so an index into the sorted list, such as pos, also finds
// the row here with its flag. A new name must go in its sorted place to keep that true.
constexpr FunctionName m_FunctionTbl[kFunctionCount] = {
    {1, "Im"},   {0, "Pr"},     {1, "Re"},      {1, "arccos"},    {1, "arcsin"},    {1, "arctan"},    {1, "arg"},
    {1, "bmod"}, {1, "cos"},    {1, "cosec"},   {1, "cosh"},      {1, "cot"},       {1, "coth"},      {1, "cov"},
    {1, "csc"},  {1, "deg"},    {0, "det"},     {1, "dim"},       {1, "exp"},       {0, "gcd"},       {0, "glb"},
    {1, "hom"},  {1, "imz"},    {0, "inf"},     {0, "injlim"},    {1, "int"},       {1, "ker"},       {1, "lg"},
    {0, "lim"},  {0, "liminf"}, {0, "limsup"},  {1, "ln"},        {1, "log"},       {0, "max"},       {0, "min"},
    {1, "mod"},  {1, "pmod"},   {0, "projlim"}, {1, "rez"},       {1, "sec"},       {1, "sin"},       {1, "sinh"},
    {0, "sup"},  {1, "tan"},    {1, "tanh"},    {0, "varinjlim"}, {0, "varliminf"}, {0, "varlimsup"}, {0, "varprojlim"},
};

namespace {

// A name sorts before its own extensions, because its closing zero is the lowest byte: "cos" comes
// before "cosec".
constexpr bool name_before(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
}

constexpr FunctionList make_function_list() {
    FunctionList l{};
    for (int i = 0; i < kFunctionCount; ++i) l.names[i] = m_FunctionTbl[i].m_Name;
    l.count = kFunctionCount;
    std::sort(l.names, l.names + l.count, name_before);
    // Going backwards leaves the lowest index in firstIndex: for 's' the entries for "sup", "sinh"
    // and "sin" are overwritten until that of "sec" remains.
    for (int i = l.count - 1; i >= 0; --i) {
        int n = 0;
        while (l.names[i][n]) ++n;
        l.lengths[i] = static_cast<uint8_t>(n);
        l.maxLen = std::max(l.maxLen, n);
        const unsigned char c = static_cast<unsigned char>(l.names[i][0]);
        if (c < 128) {
            l.firstIndex[c] = i;
            l.firsts[c >> 6] |= uint64_t{1} << (c & 63);
            const unsigned char d = static_cast<unsigned char>(l.names[i][1]);
            if (d < 128) l.pairs[c][d >> 6] |= uint64_t{1} << (d & 63);
        }
    }
    return l;
}

constexpr FunctionList kFunctionList = make_function_list();

// Holds the constant to the table: no name is shorter and at least one is exactly that long.
// eq_is_function_str reads two characters on the strength of it.
constexpr bool shortest_is_stated() {
    for (int i = 0; i < kFunctionList.count; ++i)
        if (kFunctionList.lengths[i] < kShortestFunctionName) return false;
    for (int i = 0; i < kFunctionList.count; ++i)
        if (kFunctionList.lengths[i] == kShortestFunctionName) return true;
    return false;
}
static_assert(shortest_is_stated(), "kShortestFunctionName is the length of the shortest name");

} // namespace

const FunctionList& function_list() { return kFunctionList; }

static bool isUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
static bool isLower(unsigned char c) { return c >= 'a' && c <= 'z'; }

// The longest name at text, whose first two characters begin one.
[[gnu::noinline]] static bool longest_name(const char* text, size_t textLen, long& pos, long& nameLen) {
    const FunctionList& l = kFunctionList;
    const unsigned char first = static_cast<unsigned char>(text[0]);
    int best = -1;
    size_t bestLen = 0;
    // firstIndex is also 0 for a character that begins no name, so it can be used only after the
    // caller's pair test.
    for (int i = l.firstIndex[first]; i < l.count; ++i) {
        const char* name = l.names[i];
        if (static_cast<unsigned char>(name[0]) != first) break;
        // The names are in order: once a name's second letter is past the
        // text's, no later name matches it either.
        if (textLen > 1 && static_cast<unsigned char>(name[1]) > static_cast<unsigned char>(text[1])) break;
        size_t n = l.lengths[i];
        // Extensions of a match follow it directly, so a name no longer than the match ends the
        // search. For "cosh x", "cos" matches, "cosec" fails, "cosh" matches with length 4, and
        // "cot" with length 3 stops the loop.
        if (best >= 0 && n <= bestLen) break; // not longer than the best match so far
        size_t k = 0;
        while (k < n && k < textLen && name[k] == text[k]) ++k;
        if (k < n) {
            // A later name could match only by being a prefix of the text, and so of this name,
            // but prefixes sort earlier.
            if (k == textLen) break; // the text ends while agreeing with the name
            continue;
        }
        // "Im" is found in "Im(z)" but not in "Image".
        if (isUpper(first) && n < textLen && isLower(static_cast<unsigned char>(text[n]))) continue;
        best = i;
        bestLen = n;
        if (bestLen == textLen) break;
    }
    if (best < 0) return false;
    pos = best;
    nameLen = static_cast<long>(bestLen);
    return true;
}

bool eq_is_function_str(const char* text, size_t textLen, long& pos, long& nameLen) {
    pos = 0;
    nameLen = 0;
    // Every name has two characters at least: a text that does not begin
    // with the first two of one cannot hold any (most texts are told so here).
    if (!text || textLen < kShortestFunctionName) return false;
    const unsigned char first = static_cast<unsigned char>(text[0]);
    const unsigned char second = static_cast<unsigned char>(text[1]);
    if (first >= 128 || second >= 128 || !((kFunctionList.pairs[first][second >> 6] >> (second & 63)) & 1))
        return false;
    return longest_name(text, textLen, pos, nameLen);
}

} // namespace qn
