#pragma once
// What a damaged QNF text still holds.  A file cut short (a crash or a full
// disk while it was written) usually has its whole equation and lacks only
// the brackets that close its blocks and its last run of text; one cut
// inside another object (a symbol's number, an attribute list) lacks that
// object too.  The reading tries the text as it is with what it left open
// closed, then shorter beginnings ending after a closing bracket, from the
// end backwards; a judge says of each whether it loads and what the loaded
// equation holds, and the one that holds most wins (the first that holds
// all that is wanted ends the search).
//
// The work is bounded by a small multiple of one reading of the text: one
// pass finds the places to try and what stands open at the end, and only
// when shorter beginnings are tried a second pass takes what stands open
// at each of them.  The texts tried are made in one buffer, cut back and
// closed for each; together they hold at most kSalvageTriedBytesPerByte
// times the text (kSalvageTriedBytesFloor for a small text), so that the
// reader, which reads each, does bounded work too.
#include "document/QnfHoldings.h"

class CEqn;

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The most texts tried on one damaged text.
inline constexpr int kMaxSalvageTries = 64;
// The bytes of the texts tried, at most: this many times the damaged text,
// or the floor when that is more.
inline constexpr std::size_t kSalvageTriedBytesPerByte = 4;
inline constexpr std::size_t kSalvageTriedBytesFloor = std::size_t(4) << 20;
// Everything a salvage does (SalvageWork::Total): two passes, the text
// copied twice at most, the closing brackets of the texts tried and the
// texts themselves.  At most this many times the text, and twice the floor.
inline constexpr std::size_t kSalvageWorkPerByte = 5 + 2 * kSalvageTriedBytesPerByte;

struct SalvagedQnf {
    std::string text;             // a text that loads
    std::size_t droppedBytes = 0; // bytes of the damaged text left out (at its end, zero bytes too)
    int closed = 0;               // the blocks and text runs the damage had left open
    QnfHoldings back;             // what the judge found the loaded text to hold
};

// What a salvage did, in steps: the characters its passes read, the closing
// brackets it wrote from what stands open, the bytes of the damaged text it
// copied into the texts it tried, and the bytes of those texts.
struct SalvageWork {
    std::size_t read = 0;
    std::size_t built = 0;
    std::size_t copied = 0;
    std::size_t tried = 0;
    std::size_t Total() const { return read + built + copied + tried; }
};

// What a try answers: nullopt when the text does not load, else what the
// equation loaded from it holds.
using SalvageJudge = std::function<std::optional<QnfHoldings>(const std::string&)>;

// The judge that loads each text into `scratch` (an equation of its own,
// never laid out) and counts what its tree holds.
SalvageJudge LoadingJudge(CEqn& scratch);

// nullopt when the damage reaches into the text's head (no CONTENT block
// begins) or no beginning loads.  A try that holds all of `wanted` ends the
// search.  `asIsTried`: the damaged text as it is was read already, so its
// try is left out when it needs nothing closed.  `work`, when given, adds up
// what the salvage did.
std::optional<SalvagedQnf> SalvageQnf(std::string_view damaged, const SalvageJudge& judge, const QnfHoldings& wanted,
                                      bool asIsTried, SalvageWork* work = nullptr);

// The longest beginning that loads.
std::optional<SalvagedQnf> SalvageQnf(std::string_view damaged, const std::function<bool(const std::string&)>& loads,
                                      SalvageWork* work = nullptr);

// How a document was read from its recovery file.
struct RecoveryReading {
    QnfHoldings held;             // what the file's text holds
    QnfHoldings back;             // what the document holds now
    bool salvaged = false;        // a salvaged text was read, not the text as it is
    int closed = 0;               // the blocks and runs the salvaged text closed at its end
    std::size_t droppedBytes = 0; // bytes at the file's end that could not be read
    std::size_t zeroBytes = 0;    // the zero bytes the file ends with (among those not read)
    std::size_t strayZeroBytes = 0; // zero bytes before others: left out of the text read
    // The zero bytes the file ends with stand where more than the brackets
    // that close it stood: part of its content is lost with them.
    bool zerosTookContent = false;
    // A block before the content could not be read: a new document's was
    // taken in its place.
    bool informationLost = false; // the name, version and window place
    bool settingsLost = false;    // the styles, sizes and spacings
    // The reading of the text read passed over part of its content (bytes
    // that are no part of the equation), or only values that hold no
    // character or box (a colour of the colour list, an attribute's item).
    bool contentLeftOut = false;
    bool valuesLeftOut = false;
    // The count of what the file's text holds made a guess of what damaged
    // bytes held (CountQnfHoldings).
    bool countGuessed = false;
    // What is missing can be counted: fewer boxes or characters came back
    // than the text holds, and the count is no guess of what damaged bytes
    // held.
    bool CountedLoss() const {
        return (back.characters < held.characters || back.boxes < held.boxes) && !countGuessed;
    }
    // Whether anything of the file is not in the document: a document read
    // from such a file is never written over it unasked.
    bool LeftAnythingOut() const {
        return salvaged || contentLeftOut || valuesLeftOut || informationLost || settingsLost || droppedBytes > 0 ||
               strayZeroBytes > 0 || zeroBytes > 0 || back.characters < held.characters || back.boxes < held.boxes;
    }
};

// What the user is told was lost (a few sentences); "" when the text as it
// is came back whole.  Whenever the document holds fewer boxes or
// characters than the file, the note says how many of each are missing;
// zero bytes the file ends with that took content are said as part missing.
std::string RecoveryLossText(const RecoveryReading& reading);
// The note of a damaged QNF file the user opened (`name` its file name):
// what could not be read of it, in the same terms (never empty: the file is
// known to be damaged).
std::string DamagedFileText(const RecoveryReading& reading, const std::string& name);
