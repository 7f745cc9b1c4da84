#pragma once
// The drawing interface of a live editor: the view's drawing over the
// drawing port, which before it highlights the selection or scrolls to the
// caret takes the caret and selection from the editor it draws.
#include "drawing/CEqViewDraw.h"

class CEqEdit;

class EditorViewDraw : public CEqViewDraw {
public:
    EditorViewDraw() = default;
    ~EditorViewDraw() override;

    // Takes over the editor (it is deleted with this drawing) and links both ways.
    void SetEditor(CEqEdit* editor);
    CEqEdit* Editor() const { return m_Editor; }
    // Hands the editor back to the caller (unlinked, no longer owned).
    CEqEdit* ReleaseEditor();

    // Copies the editor's caret and selection into what the drawing reads.
    void SyncSelection();

    void eq_draw_block() override;
    void eq_adjust_scroll() override;
    // Keeps the scroll position inside the equation's extent.
    void ClampScroll();
    // A drag past the view's edge scrolls within the extent.
    void eq_offset_scroll(long dx, long dy) override;
    // The scroll position that shows the extent's left and top edges: the
    // equation with its nudged parts, less the margin.
    int32_t OriginX() const;
    int32_t OriginY() const;
    // The width the view scrolls over: the equation with its margin on both
    // sides, or more while a step to the caret shows blank past its end.
    long ExtentWidth() const;
    // The height the view scrolls over: the equation with its margins.
    long ExtentHeight() const;
    // The farthest scroll positions (counted from the extent's edge, as the
    // scroll bars count them): the extent less the visible area, or 0.  The
    // clamp and the scroll bars' ranges both take them from here.
    long MaxScrollX() const;
    long MaxScrollY() const;

    // Blank pixels left of and above the equation.
    static constexpr int kMargin = 8;

private:
    CEqEdit* m_Editor = nullptr;
    // The right edge (in the equation's pixels) of the view after its last
    // step to the caret, which may lie past the equation's end; it follows
    // the view back when the view moves left; 0 for none.
    int32_t m_ReachX = 0;
    // The view rate the reach was measured at.
    int16_t m_ReachRate = 0;
    // Whether the reach holds at the present view rate.
    bool HasReach() const;
    // The box the view scrolls over without its margins: the root's box and
    // the boxes of the nudged parts.
    HRect Extent() const;
};
