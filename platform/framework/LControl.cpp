/*
 * Holds a control's value inside its range and passes changes between code, widget and listeners.
 * Changes by code go through SetValue, which also updates the widget; changes by the user come in
 * through ValueChangedByUser.
 */
#include "platform/framework/LControl.h"

#include <algorithm>

LControl::LControl(const SPaneInfo& info, QWidget* widget, MessageT valueMessage, std::int32_t value, std::int32_t min,
                   std::int32_t max)
    : LPane(info, widget), mValueMessage(valueMessage), mValue(value), mMin(std::min(min, max)),
      mMax(std::max(min, max)) {
    mValue = std::clamp(mValue, mMin, mMax);
}

void LControl::SetValue(std::int32_t value) {
    value = std::clamp(value, mMin, mMax);
    // Stops here when nothing changed, so two controls that set each other do not go round
    // forever.
    if (value == mValue) return;
    mValue = value;
    ShowValue();
    BroadcastValueMessage();
}

// The new limit wins: with range 0 to 10 and value 5, a minimum of 20 gives maximum 20 and value
// 20, broadcast once.
void LControl::SetMinValue(std::int32_t v) {
    mMin = v;
    if (mMax < mMin) mMax = mMin;
    if (mValue < mMin) SetValue(mMin);
    ShowValue();
}

void LControl::SetMaxValue(std::int32_t v) {
    mMax = v;
    if (mMin > mMax) mMin = mMax;
    if (mValue > mMax) SetValue(mMax);
    ShowValue();
}

void LControl::BroadcastValueMessage() {
    if (mValueMessage != msg_Nothing) {
        // Listeners get a pointer to a copy, valid only during the broadcast.
        std::int32_t v = mValue;
        BroadcastMessage(mValueMessage, &v);
    }
}

void LControl::SimulateHotSpotClick() { BroadcastValueMessage(); }

void LControl::ValueChangedByUser(std::int32_t value) {
    value = std::clamp(value, mMin, mMax);
    // The widget may show something out of range: at value 10 of 0 to 10, an entry of 15 clamps to
    // 10, so the widget is set back without a broadcast.
    if (value == mValue) {
        ShowValue();
        return;
    }
    mValue = value;
    BroadcastValueMessage();
}
