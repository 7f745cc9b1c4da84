#pragma once
// A number field tied to a unit pop-up: it reads and writes lengths such as
// "12.5" or, in picas, "1p6" (one pica and six points), and it refuses what
// may not be typed into it (a minus sign where negatives are not allowed, a
// decimal point where only whole numbers are, a "p" unless the unit is
// picas).  The dialog that owns the field converts the number when the unit
// changes; the field only reads the pop-up.
#include "platform/framework/LEditText.h"
#include "platform/framework/URegistrar.h"

class LStdPopupMenu;

inline constexpr ClassIDT kUnitEditTextClassID = qn_fourcc("HUNT");

class HUnitEditText : public LEditText {
public:
    HUnitEditText(const SPaneInfo& info, MessageT message, const std::string& text, int maxChars);

    LStdPopupMenu* SetPopMenu(LStdPopupMenu* popup) { return mUnitPopup = popup; }
    LStdPopupMenu* GetPopMenu() const { return mUnitPopup; }
    // The unit the pop-up shows (points without a pop-up).
    char Unit() const;

    // The text as a number ("1p6" reads 1.5); `value` keeps what it held when
    // the text is not a number; an empty text gives 0.
    void GetValueFromText(float& value) const;
    float GetValueFromText() const;
    // Writes the value with at most `digits` decimals; in picas as "1p6" when exact.
    void SetTextFromValue(float value, int digits, char unit);

    // Whether the text could have been typed: the characters the field allows
    // and, with limits, a value within them (measured as per cent of 12 points
    // when a unit pop-up is linked).
    bool Acceptable(const std::string& text) const;

    bool mAllowNegative = false;
    bool mAllowDecimalPoint = true;

private:
    LStdPopupMenu* mUnitPopup = nullptr;
};

// Reads "1p6"-style and plain numbers as GetValueFromText does; false when
// the text is no number.
bool ParseUnitNumber(const std::string& text, float& value);
// The text SetTextFromValue writes.
std::string UnitNumberText(float value, int digits, char unit);

LPane* MakeUnitEditText(const PaneSpec& spec, BuildContext& context);
