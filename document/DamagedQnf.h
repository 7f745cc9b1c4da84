#pragma once
// What a damaged QNF text still holds.  A file cut short (a crash or a full
// disk while it was written) usually has its whole equation and lacks only
// the brackets that close its blocks and its last run of text; one cut
// inside another object (a symbol's number, an attribute list) lacks that
// object too.  The reading tries the text as it is with what it left open
// closed, then shorter beginnings ending after a closing bracket, from the
// end backwards: the longest beginning that loads wins.
//
// The work is linear in the text: one pass finds the places to try, and
// each of the (at most kMaxSalvageTries) tries of a shorter beginning reads
// the text up to its end once more to know what stands open there.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The most texts tried on one damaged text.
inline constexpr int kMaxSalvageTries = 64;

struct SalvagedQnf {
    std::string text;             // a text that loads
    std::size_t droppedBytes = 0; // bytes of the damaged text left out (at its end, zero bytes too)
    int closed = 0;               // the blocks and text runs the damage had left open
    std::size_t heldBoxes = 0;    // the boxes (\B, \M, \R) the damaged text's content holds
};

// What a salvage did, in steps: the characters its passes read and the
// bytes of the texts it made to try.
struct SalvageWork {
    std::size_t read = 0;
    std::size_t made = 0;
};

// `loads` answers whether a text loads.  nullopt when the damage reaches
// into the text's head (no CONTENT block begins) or no beginning loads.
// `work`, when given, adds up what the salvage did.
std::optional<SalvagedQnf> SalvageQnf(std::string_view damaged, const std::function<bool(const std::string&)>& loads,
                                      SalvageWork* work = nullptr);

// What the user is told was lost when a document came back from a salvaged
// text (one or two sentences).  `boxesBack` is how many boxes the document
// holds now that it is loaded: what came back is said by what loaded, not by
// whether the text did (a reader takes a damaged object and leaves out what
// it cannot place).
std::string SalvageLossText(const SalvagedQnf& salvaged, std::size_t boxesBack);
