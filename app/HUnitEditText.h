#pragma once
// A one-line number field for lengths: it lets through only what makes a
// number (digits, a leading minus, the decimal point, picas and points such
// as "1p6" when its unit pop-up shows picas, hexadecimal digits in hex mode)
// and refuses, with a beep, a keystroke that would take the value past the
// field's limits.  With a unit pop-up linked, the limits are compared with
// the typed length as a per cent of a 12-point base (12 pt, 1 pc and 100 %
// all measure 100); without one, with the number itself.  A limit of 0 means
// none.  Only typing is checked: text the program writes is never clamped.
// A minimum above 0 is checked when the field is left, since the first
// digits of an allowed number are often below it.
//
// When the field gets the keyboard it tells its listeners with
// `msg_UnitFieldTarget` and itself as the parameter.
#include "platform/framework/LEditText.h"
#include "platform/framework/URegistrar.h"

#include <QPointer>

#include <string>

class LStdPopupMenu;

inline constexpr MessageT msg_UnitFieldTarget = qn_fourcc("UFtg");
inline constexpr ClassIDT kUnitEditTextClassID = qn_fourcc("HUNT");

class HUnitEditText : public LEditText {
public:
    HUnitEditText(const SPaneInfo& info, MessageT message, const std::string& text, int maxChars);
    ~HUnitEditText() override;

    // Links the unit pop-up whose item is the unit of the typed number (null unlinks).
    LStdPopupMenu* SetPopMenu(LStdPopupMenu* popup);
    LStdPopupMenu* GetPopMenu() const { return mPopup; }
    // The limits typing is held to; 0 stands for no limit.
    void SetMinimum(std::int32_t minimum) { mMinimum = minimum; }
    void SetMaximum(std::int32_t maximum) { mMaximum = maximum; }
    std::int32_t GetMinimum() const { return mMinimum; }
    std::int32_t GetMaximum() const { return mMaximum; }

    // The number in the field ("2p6" reads 2.5 whatever the unit); false,
    // with `value` unchanged, for an empty text or one that is not a number.
    bool GetValueFromText(float& value) const;
    float GetValueFromText() const;
    // Writes a length with at most `digits` decimals; picas that are a whole
    // number of points as picas and points ("1p6"); in hex mode the whole
    // part in upper-case hexadecimal.
    void SetTextFromValue(float value, int digits, char unit);

    // Whether the text could stand in the field after a keystroke.
    bool AcceptsTypedText(const std::string& text) const;
    // The field has the keyboard: its listeners are told.
    void BeTarget();
    // The field loses the keyboard.  A number below a minimum above 0 is
    // refused there (with a beep the text it had when it got the keyboard
    // comes back); false when it was refused.
    bool DontBeTarget();

    bool mNegativesAllowed = false;
    bool mDecimalPointAllowed = true;
    bool mHexadecimal = false;

private:
    bool PopupShowsPicas() const;
    float Measure(float value) const;

    LStdPopupMenu* mPopup = nullptr;
    std::int32_t mMinimum = 0;
    std::int32_t mMaximum = 0;
    std::string mTextAtTarget;
    QPointer<QObject> mValidator;
    QPointer<QObject> mWatcher;
};

// The measure typing is compared with: `value` in `unit` as a per cent of a 12-point base.
float UnitFieldMeasure(float value, char unit);

// Builds the field from a layout: "maxvalue" and "min" give its limits.
LPane* MakeUnitEditText(const PaneSpec& spec, BuildContext& context);
