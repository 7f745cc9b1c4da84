#include "app/CEqPrefSpaceAddition.h"

#include "app/PrefPictures.h"
#include "platform/framework/URegistrar.h"

#include <QPainter>

namespace {
const QColor kFrameGrey(0x9D, 0x9D, 0x9D);
} // namespace

CEqPrefSpaceAddition::CEqPrefSpaceAddition(const SPaneInfo& info, MessageT message)
    : LControl(info, nullptr, message, 1, 1, kGroupButtons) {
    // Two rows of nine, 34 pixels apart; a button whose picture is missing is
    // left out and the ones after it in its row move up.
    for (int row = 0; row < kGroupButtons / kGroupButtonsPerRow; ++row) {
        int x = kGroupButtonLeft;
        const int y = row == 0 ? kGroupButtonTop : kGroupSecondRowTop;
        for (int i = 0; i < kGroupButtonsPerRow; ++i) {
            QImage picture = GroupButtonPicture(row * kGroupButtonsPerRow + i + 1);
            if (picture.isNull()) continue;
            mRects.emplace_back(x, y, picture.width(), picture.height());
            mPictures.push_back(std::move(picture));
            x += kGroupButtonPitch;
        }
    }
}

int CEqPrefSpaceAddition::ButtonAt(int h, int v) const {
    for (std::size_t b = 0; b < mRects.size(); ++b)
        if (mRects[b].contains(h, v)) return int(b);
    return -1;
}

void CEqPrefSpaceAddition::ClickSelf(const SMouseDownEvent& event) {
    const int b = ButtonAt(event.h, event.v);
    if (b < 0) return;
    if (b + 1 == GetValue())
        BroadcastValueMessage(); // the same group: its first field is focused again
    else
        SetValue(b + 1);
    Refresh();
}

void CEqPrefSpaceAddition::DrawSelf(QPainter& p) {
    for (std::size_t b = 0; b < mRects.size(); ++b) {
        const QRect& r = mRects[b];
        p.setPen(kFrameGrey);
        p.drawRect(r.adjusted(-1, -1, 0, 0)); // one pixel outside the picture
        const bool pushed = int(b) == SelectedButton();
        p.drawImage(r.topLeft() + (pushed ? QPoint(1, 1) : QPoint()), mPictures[b]);
        // Pushed: a black outline on the picture's edges; released: white.
        p.setPen(pushed ? Qt::black : Qt::white);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

LPane* MakeSpaceAddition(const PaneSpec& s, BuildContext&) {
    return new CEqPrefSpaceAddition(s.Info(), MessageT(s.Int("msg", s.paneID, INT32_MIN, INT32_MAX)));
}
