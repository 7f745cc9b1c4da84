#pragma once
// The size window ('szif', layout 1650): the front equation's width, height
// and baseline and the document's four frame margins, each in the unit the
// user picks; the check box measures the frame instead of the box.  It shows
// values only.
#include "foundation/HUnit.h"
#include "platform/framework/LPeriodical.h"
#include "ui/FloatingWindow.h"

#include <string>
#include "platform/framework/URegistrar.h"

class LCaption;
class LStdCheckBox;
class LStdPopupMenu;

inline constexpr ResIDT kSizeWindowLayout = 1650;
inline constexpr PaneIDT kSizeUnitPopup = 11651;
inline constexpr PaneIDT kSizeWidthText = 11652;
inline constexpr PaneIDT kSizeHeightText = 11653;
inline constexpr PaneIDT kSizeBaselineText = 11654;
inline constexpr PaneIDT kSizeFirstMarginText = 11655;
inline constexpr PaneIDT kSizeFrameBox = 11659;
inline constexpr int kSizeMarginCount = 4;
// How often the shown window looks at the front equation again (ticks).
inline constexpr std::uint32_t kSizeIdleTicks = 10;

// A length of `points` points as the window writes it in unit `unit`
// (1 per cent ... 6 picas): picas as "1p9", others with at most two
// decimals and the unit's abbreviation.
std::string SizeText(float points, int unit);
// A spacing-table length in its own unit (picas as "1p6").
std::string MarginText(const HUnit& length);

class CSizeWindow : public FloatingWindow, public LPeriodical {
public:
    CSizeWindow(const SWindowInfo& info, LCommander* super);

    // Recomputes and shows every value (blanks without a front equation).
    void UpdateSizeInfo();
    void SetNone();
    void ListenToMessage(MessageT message, void* ioParam) override;
    // Refreshes on idle while shown: layouts and window changes show at once.
    void SpendTime(const EventRecord& event) override;
    bool FrameShown() const { return mFrame; }

protected:
    void FinishCreateSelf() override;

private:
    // Everything the texts are made from: the texts are made again only when
    // one of these changed.
    struct Shown {
        bool editor = false;
        int unit = 0;
        bool frame = false;
        float width = 0, height = 0, baseline = 0;
        HUnit margins[kSizeMarginCount];
        bool operator==(const Shown&) const = default;
    };
    Shown shownNow() const;
    void setText(LCaption* c, const std::string& text);
    LStdPopupMenu* mUnit = nullptr;
    LCaption* mWidth = nullptr;
    LCaption* mHeight = nullptr;
    LCaption* mBaseline = nullptr;
    LCaption* mMargins[kSizeMarginCount] = {};
    LStdCheckBox* mFrameBox = nullptr;
    bool mFrame = false;
    Shown mShown;
    bool mShownValid = false;
};

PaneClass SizeWindowClass();
