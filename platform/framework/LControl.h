#pragma once
// Controls: panes with a value between a minimum and a maximum that tell
// their listeners their value message (by default the pane ID) whenever the
// value changes, whether the user or code changed it.
#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LPane.h"

class LControl : public LPane, public LBroadcaster {
public:
    LControl(const SPaneInfo& info, QWidget* widget, MessageT valueMessage, std::int32_t value, std::int32_t min,
             std::int32_t max);

    std::int32_t GetValue() const override { return mValue; }
    // Clamps to [min, max]; a change updates the widget and is broadcast.
    void SetValue(std::int32_t value) override;
    std::int32_t GetMinValue() const { return mMin; }
    std::int32_t GetMaxValue() const { return mMax; }
    void SetMinValue(std::int32_t v);
    void SetMaxValue(std::int32_t v);
    MessageT GetValueMessage() const { return mValueMessage; }
    void SetValueMessage(MessageT m) { mValueMessage = m; }

    // Broadcasts the value message with the value as parameter.
    void BroadcastValueMessage();
    // Presses the control as a click would (buttons broadcast, check boxes toggle).
    virtual void SimulateHotSpotClick();

protected:
    // Shows the value in the widget (without its signals firing).
    virtual void ShowValue() {}
    // The widget changed the value (user action).
    void ValueChangedByUser(std::int32_t value);

private:
    MessageT mValueMessage;
    std::int32_t mValue;
    std::int32_t mMin;
    std::int32_t mMax;
};
