// The function names ("sin", "lim", "log"...) that the automatic math style
// sets upright.  One list for every reader of equations (the model's QNF
// reader, the layout's style pass, the TeX dialect and the conversion
// engine's writers), so that all of them apply the same rule without anyone
// installing it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qn {

struct FunctionName {
    short m_Flag; // 1 plain function name, 0 a name that takes limits below it
    const char* m_Name;
};
constexpr int kFunctionCount = 49;
// The length of the shortest name: fewer bytes begin none.
constexpr size_t kShortestFunctionName = 2;
extern const FunctionName m_FunctionTbl[kFunctionCount];

// Sorted list of the names (byte order), their lengths, the longest length,
// the index of the first name by first character and the set of first
// characters and, for each first character, the set of second characters.
// Constant data, made when the program is compiled.
struct FunctionList {
    const char* names[kFunctionCount];
    uint8_t lengths[kFunctionCount] = {};
    int count = 0;
    int maxLen = 0;
    int32_t firstIndex[128] = {};
    uint64_t firsts[2] = {}; // bit c: a name begins with character c
    // pairs[c][d >> 6] bit (d & 63): a name begins with characters c and d
    uint64_t pairs[128][2] = {};
};
const FunctionList& function_list();

// Does one of the function names begin at text (len bytes)?  The longest
// match wins; a name that begins with a capital does not match when a
// lower-case letter follows it.  On success pos is the name's index in the
// sorted list and nameLen its length; both 0 otherwise.
bool eq_is_function_str(const char* text, size_t len, long& pos, long& nameLen);

} // namespace qn
