#pragma once
// What an equation holds, counted the same way from its QNF text and from
// its tree: its boxes (boxes, multi-line boxes and matrix columns) and its
// characters.  A document read from a recovery file is held against what
// the file's text holds: fewer of either means work did not come back.
//
// The count of a text takes it as its reader does (commands, lists,
// escapes, the two-byte characters of runs) and is made to stand damage:
// everything from the content block's start to the text's end is counted,
// whatever its brackets pair with, and bytes that stand where no object
// begins are characters too (the letters of a run that lost its opening
// bracket, or the bytes of a list whose opening bracket became another
// byte).  For a text the editor wrote, the count is what its tree holds.
#include <cstddef>
#include <string_view>

class CEq;

struct QnfHoldings {
    std::size_t boxes = 0;
    std::size_t characters = 0;
};

// Whether `back` holds at least all that `held` holds.
inline bool HoldsAll(const QnfHoldings& back, const QnfHoldings& held) {
    return back.boxes >= held.boxes && back.characters >= held.characters;
}
// Whether `a` holds more than `b`: more characters (the user's typing),
// then, as many, more boxes.
inline bool HoldsMore(const QnfHoldings& a, const QnfHoldings& b) {
    return a.characters != b.characters ? a.characters > b.characters : a.boxes > b.boxes;
}

// What a QNF text's content holds (nothing when no content block begins).
// Zero bytes are counted as nothing, wherever they stand: the count does not
// end at one, as the reader does.
// `guessed`, when given, says whether the count met bytes that no writer
// leaves where they stand (damage), and made a guess of what they held.
QnfHoldings CountQnfHoldings(std::string_view text, bool* guessed = nullptr);

// What an equation's tree holds (the contents of phantoms too).
QnfHoldings TreeHoldings(const CEq* root);
