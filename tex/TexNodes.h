#pragma once
// Small facts and helpers that the TeX writer and reader share: the symbol
// rows the dialect spells with plain characters, the flag bits the grammar
// puts on templates that take their operands from the row, and sibling-chain
// walks.
#include <cstdint>

#include "model/CEq.h"

namespace qntex {

// Symbol rows of "=", "-" and "+", which the dialect writes as characters,
// and of the wide accents and the long arrows standing alone.
constexpr unsigned kRowEqual = 233;
constexpr unsigned kRowMinus = 373;
constexpr unsigned kRowPlus = 502;
constexpr unsigned kRowWideHat = 704;
constexpr unsigned kRowWideTriangle = 706;
constexpr unsigned kRowLongLeftArrow = 347;
constexpr unsigned kRowLongRightArrow = 351;
constexpr unsigned kRowLongLeftRightArrow = 348;

// Flag bits of templates whose operands the row around them gives: infix
// templates take the nodes before and after them, large operators the rest.
constexpr uint32_t kTakesLeft = 0x4000;
constexpr uint32_t kTakesRight = 0x8000;
constexpr uint32_t kTakesRest = 0x10000;

inline CEq* first_of(CEq* n) {
    while (n && n->m_Prev) n = n->m_Prev;
    return n;
}
inline CEq* last_of(CEq* n) {
    while (n && n->m_Next) n = n->m_Next;
    return n;
}

} // namespace qntex
