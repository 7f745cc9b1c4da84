#pragma once
// The ASCII letter, capital and digit tests that the writers of a run of
// characters share.

namespace mlelem {

inline bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsCapital(unsigned char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

} // namespace mlelem
