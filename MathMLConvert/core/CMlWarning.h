#pragma once

#include "foundation/CMlSingleton.h"
#include "foundation/QnfTwoByteForm.h"

#include <cstdint>
#include <list>
#include <string>

// One warning: its text and what it concerns, each kept to 255 characters.
struct stwarning {
    char szWarning[256];
    char szDetail[256];
};

// The conversion engine's list of warnings of the calling thread, in the order they
// were added.  Every facade call clears it first; the caller shows it after a
// successful conversion.
// The warning of a reader that met a character beyond the 16-bit codes an
// equation holds (an emoji, a rare ideograph), named with the character.
// Its words are those of the equation's own reader, so that a note says the
// same whichever way the character came.
inline constexpr const char* kMlBeyondPlaneWarning = qn::kCharacterNotHeldNote;

// The warning of a reader that met a sans-serif Greek letter (𝝰), which an
// equation holds as the bold Greek letter.
inline constexpr const char* kMlSansSerifGreekWarning =
    "A sans-serif Greek letter is held as the bold Greek letter";

class CMlWarning : public CMlSingleton<CMlWarning> {
public:
    CMlWarning() = default;
    virtual ~CMlWarning() = default;

    void SetWarning(const std::string& text, const std::string& detail);
    void SetWarning(const std::string& text, int32_t number);
    void ResetWarning();
    // Every record as the line "text : detail" ended by a line feed (and
    // "Further warnings : n" when more than kMaxWarnings were reported).
    std::string OutputToString() const;

    // The list keeps this many warnings; the ones after them are only
    // counted and reported as one last line.
    static constexpr size_t kMaxWarnings = 10000;
    // Whether the list has room for another warning.  Writers that also put
    // a warning into their output as a comment stop doing so once the list
    // is full, so that a text of many unsupported commands makes no more
    // output than the list keeps.
    bool HasRoom() const { return m_listWarning.size() < kMaxWarnings; }

    std::list<stwarning> m_listWarning;
    size_t m_nDropped = 0;
};

// While it lives, the warnings added to the calling thread's list are taken
// back when it ends: for a writer that writes a part only to look at its text
// (is this base the word "log"?) and writes that part again, or not at all,
// in its output.  The part's warnings are then those of its real writing.
class CMlWarningProbe {
public:
    CMlWarningProbe();
    ~CMlWarningProbe();
    CMlWarningProbe(const CMlWarningProbe&) = delete;
    CMlWarningProbe& operator=(const CMlWarningProbe&) = delete;

private:
    size_t m_nKept;
    size_t m_nDropped;
};

// Adds a warning to the calling thread's list.
void SetWarning(const std::string& text, const std::string& detail);
// Whether the calling thread's list has room for another warning.
bool WarningListHasRoom();
