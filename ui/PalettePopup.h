#pragma once
// The pop-up sub-palette: a frameless pop-up window showing a palette's
// picture (its cells and the tear-off strip).  It tracks the mouse and the
// keyboard until a cell is chosen or the pop-up is dismissed; the palette
// row that opened it runs it modally (Run) and acts on the outcome.
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace qn_palette {

struct PopupOutcome {
    std::optional<int> cell;            // the chosen cell
    std::uint16_t modifiers = 0;        // the modifiers when it was chosen
    std::optional<int> switchTo;        // another top button the mouse moved onto
    std::optional<QRect> tearOffAt;     // global bounds where the strip was dragged to
};

class PalettePopup : public QWidget {
public:
    // `palette`: 0-35; `keyboard`: opened by a palette key (labels shown on
    // the cells, keys choose).  `topButtonAt` maps a global point to a top
    // button of the opening row (none elsewhere); `current` is the open one.
    PalettePopup(int palette, bool keyboard, std::function<std::optional<int>(QPoint)> topButtonAt, int current,
                 QWidget* parent = nullptr);

    // The window-system time of the press that opens the pop-up (0: none,
    // or unknown).  Whether its release was a quick click, which leaves the
    // pop-up open, is judged from the two events' own times: a release that
    // is handled late, on a busy machine, is as quick as the user made it.
    void SetOpeningPress(std::uint64_t timestamp) { mPressTime = timestamp; }

    // Shows the pop-up with its top-left corner at `global` and waits until
    // it closes.
    PopupOutcome Run(QPoint global);

    int Palette() const { return mPalette; }
    std::optional<int> Highlighted() const { return mHighlight; }
    // The centre of a cell in the pop-up's own coordinates.
    QPoint CellCentre(int cell) const;
    // The pop-up open now (the innermost), for tests and the key route.
    static PalettePopup* Current();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    std::optional<int> cellAt(QPoint local) const;
    bool inStrip(QPoint local) const;
    void finish();

    int mPalette;
    bool mKeyboard;
    std::function<std::optional<int>(QPoint)> mTopButtonAt;
    int mButton;
    std::optional<int> mHighlight;
    PopupOutcome mOutcome;
    bool mSticky = false;
    bool mPressedInside = false;
    bool mTearing = false;
    bool mDone = false;
    std::int64_t mOpenedAt = 0;
    std::uint64_t mPressTime = 0;
    QWidget* mOutline = nullptr;
    std::function<void()> mQuit;
};

} // namespace qn_palette
