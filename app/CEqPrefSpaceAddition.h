#pragma once
// The spacing panel's group selector: 18 picture buttons in two rows of
// nine, one for each spacing group.  Clicking a button pushes it in,
// releases the one before, and broadcasts the group (1 to 18) as the
// control's value, which the nested group panels follow and which makes the
// preferences dialog focus the group's first field.  Clicking the pushed
// button again broadcasts its group again.  The pictures are drawn by this
// program (PrefPictures).
#include "platform/framework/LControl.h"
#include "platform/framework/URegistrar.h"

#include <QImage>
#include <QRect>

#include <vector>

class CEqPrefSpaceAddition : public LControl {
public:
    CEqPrefSpaceAddition(const SPaneInfo& info, MessageT message);

    // The button under a point of the view, -1 for none.
    int ButtonAt(int h, int v) const;
    const std::vector<QRect>& ButtonRects() const { return mRects; }
    // The pushed button (0 to 17), -1 for none.
    int SelectedButton() const { return GetValue() - 1; }
    // Asks the dialog to focus the pushed group's first field again.
    void SetFocusWithPrevIndex() { BroadcastValueMessage(); }

    void ClickSelf(const SMouseDownEvent& event) override;
    void DrawSelf(QPainter& painter) override;

private:
    std::vector<QRect> mRects;
    std::vector<QImage> mPictures;
};

inline constexpr int kGroupButtons = 18;
inline constexpr int kGroupButtonsPerRow = 9;
inline constexpr int kGroupButtonPitch = 34;
inline constexpr int kGroupButtonLeft = 10;
inline constexpr int kGroupButtonTop = 1;
inline constexpr int kGroupSecondRowTop = 35;

LPane* MakeSpaceAddition(const PaneSpec& spec, BuildContext& context);
