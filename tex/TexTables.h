#pragma once
// The vocabulary of the TeX dialect: the command and function tables shared by
// the writer and the lexer.  Token numbers are the grammar's (TexGrammar.y).
#include <string_view>

#include "TexGrammar.hpp"

namespace qntex {

struct TexCommand {
    const char* name; // with its leading backslash
    int token;
};

struct TexFunction {
    int token;        // TK_limits: scripts below and above; TK_nolimits: plain
    const char* name; // without backslash
};

constexpr int kCommandCount = 196;
constexpr int kFunctionCount = 49;
constexpr int kExtraCommandCount = 28;

extern const TexCommand CommandTbl[kCommandCount];
extern const TexFunction FunctionTbl[kFunctionCount];
extern const TexCommand ExtraCommandTbl[kExtraCommandCount];

// First row of CommandTbl whose name has this second character, or -1.
int CommandTblOffset(unsigned char second);
// Row of CommandTbl with exactly this name (backslash included), or -1.
int yy_is_tex_command(std::string_view name);
// Token of one of the dialect's further commands, or -1.
int extra_command_token(std::string_view name);

// The Plain TeX overlay a negation box of this stroke shape is written as
// ("\\rlap{/}" for the rising stroke, "\\rlap{--}" for the horizontal one),
// or null for a stroke written as "\\negatebox <shape>".
const char* negate_overlay(int shape);
// The stroke shape of an overlay written by negate_overlay, from the text
// after "\\rlap" (its length in `used`), or -1.
int negate_overlay_shape(std::string_view after, size_t& used);

// Whether plain TeX defines the symbol's name (without its backslash) as math.
bool plain_tex_defines(std::string_view name);

} // namespace qntex
