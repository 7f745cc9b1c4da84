#pragma once

// The spoken names of function words and single characters, shared by the
// spoken-text writer (QNF to English) and the spoken-text reader (English to
// QNF), so that what one writes the other reads.

#include <string>

namespace mlelem {

// Spoken form of a whole function name ("sin" -> "sine"); empty when unknown.
std::string GetMathSpeechTranslation(const std::string& word);
// Spoken name of a one-character text ("(" -> "left parenthesis"); empty when unknown.
std::string GetMathSpeechTranslationChar(const std::string& ch);

// The function word whose spoken form starts at `position` and is followed
// by a blank or the end of the text ("sine x" -> "sin"); the position moves
// past the spoken form.  Empty, position unchanged, when none.
std::string GetQnfFromMathSpeech(const std::string& text, size_t& position);
// The same for the spoken names of characters ("left parenthesis" -> "(").
std::string GetQnfCharFromMathSpeech(const std::string& text, size_t& position);

// The digits of the number said in words at `position` ("twenty one" ->
// "21", "three hundred and five" -> "305", "two point five" -> "2.5"); the
// position moves past its last word.  Each word is whole (followed by a blank,
// a comma or the end).  A word that cannot continue the number ("one two")
// ends it: the next number starts there.  Empty, position unchanged, when no
// number word stands at the position.
std::string GetNumberFromMathSpeech(const std::string& text, size_t& position);

} // namespace mlelem
