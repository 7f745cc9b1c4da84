#pragma once
// Speaking the equation and asking WolframAlpha about it.  Both start from
// the QNF text of the selection (or of the whole equation without one).
// Speech runs on this machine (espeak-ng); a web page for it, or the
// WolframAlpha query, sends the text to an outside service, so the address
// is built with every byte outside the unreserved set percent-encoded, only
// https addresses are opened, and only after the user agreed in an alert
// that says the text leaves the machine.
#include "foundation/Hook.h"
#include "platform/speech/SpeechChannel.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CEqEdit;

// The QNF text spoken or queried: the selection, or the whole equation
// without one; none when a unit is selected, the selection is one empty box,
// or the text cannot be written.
std::optional<std::string> QnfToSpeakOrQuery(CEqEdit& editor);

// Every " a " becomes " a. " (the article is read as the letter).
std::string SpokenWithPauses(std::string text);

// True for an address this program may open in the browser: "https://", a
// host, and only printable ASCII without blanks, quotes, angle brackets,
// backslashes or braces (the texts in it must have been percent-encoded).
bool IsSafeWebAddress(std::string_view address);

// The address of a custom text-to-speech page: the link (at most 255
// bytes) with the percent-encoded text appended; none when the link is
// empty, too long or not a safe https address.
std::optional<std::string> CustomSpeechAddress(std::string_view link, std::string_view spoken);

// Asks the user (the text leaves the machine) and opens a safe address in
// the browser; false when the address is refused, the user declines, or
// opening fails.
bool OpenWebAddressWithConsent(const std::string& address);

// How web pages are opened and speech is made (tests replace them).
struct SpeakAndQueryServices {
    // Opens an address in the browser (QDesktopServices when unset).
    qn::Hook<bool(const std::string& address)> openAddress;
    // The output of a new speech channel.
    qn::speech::SpeechOutput speechOutput = qn::speech::SpeechOutput::Sound;
};
SpeakAndQueryServices& speakAndQueryServices();

// The speak command: the spoken text of the equation or selection, by the
// "Speech TTS Service" setting (0 this machine's speech, 2 the custom page;
// the built-in web service of setting 1 is not offered).  True when speech
// started or a page was opened.
bool SpeakEquation(CEqEdit& editor);
// The WolframAlpha command: the query page of the equation or selection;
// beeps when there is no text or no address.
bool QueryWolframAlpha(CEqEdit& editor);
