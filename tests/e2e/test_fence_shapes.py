"""Format > Fence Shapes… chosen from the menu with the caret in a fence typed with Ctrl+9 opens
the Fence Type dialog at once, and with the caret in a pasted \\overbrace{x} the Horizontal Fence
dialog, each without a message before it (the first time in the run, when every button's picture
is drawn); each dialog shows its shape pictures and Escape closes it, the equation as it was.

The previews follow the choice, read from the dialog's pixels: a left shape clicked changes the
left preview and, with matching pairs, the right one; the same shape chosen again (by its button,
or as the fence the dialog opens on) shows the very same picture; no left shape leaves the letter
alone; a right shape changes only the right preview.  OK gives the fence the shapes the previews
showed.  In the Horizontal Fence dialog a shape under the content shows in the under frame, one
over it in the over frame, and the preview comes back with the choice."""
from fence_dialogs import (FENCE_TYPE, HORIZONTAL_FENCE, LEFT_GRID, LEFT_PREVIEW, OVER_GRID, RIGHT_GRID,
                           RIGHT_PREVIEW, SIDE_PREVIEW, SIDE_TITLE, UNDER_GRID, grid_point, open_fence_shapes)
from qnharness import CLIPBOARD_QNF, Editor, qnf_content, scenario, wait_for

def region(ed, win, rect):
    """The pixels of a rectangle of a window."""
    width, height, rows = ed.window_pixels(win)
    left, top, right, bottom = rect
    return b"".join(rows[y][3 * left:3 * right] for y in range(top, min(bottom, height)))


def dark(pixels, level=96):
    """How many dark pixels a region holds."""
    return sum(1 for i in range(0, len(pixels) - 2, 3)
               if pixels[i] < level and pixels[i + 1] < level and pixels[i + 2] < level)


def settled_region(ed, win, rect, what, differs_from=None):
    """A region's pixels once two looks in a row agree (and, when asked, they differ from
    differs_from: the region was drawn again after a click)."""
    last = [None]

    def settled():
        now = region(ed, win, rect)
        same = now == last[0]
        last[0] = now
        if not same or (differs_from is not None and now == differs_from):
            return None
        return now
    return wait_for(settled, what, 30)


def choose(ed, dlg, grid, item, rect, before, what):
    """Clicks a grid button and waits until the preview in rect shows another picture."""
    ed.focus(dlg)
    x, y = grid_point(grid, item)
    ed.click(dlg, x, y)
    return settled_region(ed, dlg, rect, f"the preview to follow {what}", differs_from=before)


def vertical_previews(ed):
    """Fence Type on a pair of parentheses: the previews against the choices, then OK with a
    pair of brackets; opened again on the brackets, the previews are those the choice showed."""
    dlg, _ = open_fence_shapes(ed, FENCE_TYPE, "Fence Type (previews)")
    paren_l = settled_region(ed, dlg, LEFT_PREVIEW, "the left preview")
    paren_r = settled_region(ed, dlg, RIGHT_PREVIEW, "the right preview")
    ed.check(dark(paren_l) > 20 and dark(paren_r) > 20,
             f"both previews show a shape at opening ({dark(paren_l)}, {dark(paren_r)} dark pixels)")
    # Left Bracket (item 1): the left preview changes, and with matching pairs the right one.
    bracket_l = choose(ed, dlg, LEFT_GRID, 1, LEFT_PREVIEW, paren_l, "Left Bracket")
    bracket_r = settled_region(ed, dlg, RIGHT_PREVIEW, "the right preview", differs_from=paren_r)
    ed.check(bracket_l != paren_l and bracket_r != paren_r, "a left bracket changes both previews")
    # Left Parenthesis again: the very pictures of the opening.
    back_l = choose(ed, dlg, LEFT_GRID, 0, LEFT_PREVIEW, bracket_l, "Left Parenthesis")
    back_r = settled_region(ed, dlg, RIGHT_PREVIEW, "the right preview", differs_from=bracket_r)
    ed.check(back_l == paren_l and back_r == paren_r, "parentheses chosen again show the opening's previews")
    # A right shape (Vertical Line, item 11) changes the right preview only.
    line_r = choose(ed, dlg, RIGHT_GRID, 11, RIGHT_PREVIEW, paren_r, "a right Vertical Line")
    ed.check_equal(region(ed, dlg, LEFT_PREVIEW) == paren_l, True, "a right choice leaves the left preview")
    # No left shape (item 28): the letter alone, less ink than with a parenthesis.
    bare = choose(ed, dlg, LEFT_GRID, 28, LEFT_PREVIEW, paren_l, "no left shape")
    ed.check(0 < dark(bare) < dark(paren_l),
             f"no left shape shows the letter alone ({dark(bare)} dark pixels against {dark(paren_l)})")
    ed.check_equal(region(ed, dlg, RIGHT_PREVIEW) == line_r, True, "no left shape leaves the right preview")
    # Left Bracket again: its pair's pictures, the same as before; OK gives the fence brackets.
    again_l = choose(ed, dlg, LEFT_GRID, 1, LEFT_PREVIEW, bare, "Left Bracket again")
    again_r = settled_region(ed, dlg, RIGHT_PREVIEW, "the right preview", differs_from=line_r)
    ed.check(again_l == bracket_l and again_r == bracket_r, "a left bracket shows the same pair of previews again")
    ed.screenshot("fence_type_previews.png")
    ed.focus(dlg)
    ed.key("Return")
    ed.wait_no_window(FENCE_TYPE)
    ed.refocus()
    content = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
    ed.check("\\V(5)\\V(6)" in content, f"OK gives the fence the brackets the previews showed ({content[:80]})")
    ed.key("End", "Left")
    dlg, _ = open_fence_shapes(ed, FENCE_TYPE, "Fence Type (on the brackets)")
    opened_l = settled_region(ed, dlg, LEFT_PREVIEW, "the left preview")
    opened_r = settled_region(ed, dlg, RIGHT_PREVIEW, "the right preview")
    ed.check(opened_l == bracket_l and opened_r == bracket_r,
             "opened on the brackets, the previews are those of the choice")
    ed.focus(dlg)
    ed.key("Escape")
    ed.wait_no_window(FENCE_TYPE)


def horizontal_previews(ed, dlg):
    """Horizontal Fence on an over brace: an under shape moves the preview to the under frame, an
    over shape back; the same shape shows the same picture."""
    brace = settled_region(ed, dlg, SIDE_PREVIEW, "the over preview")
    over_title = settled_region(ed, dlg, SIDE_TITLE, "the preview's frame")
    ed.check(dark(brace) > 20, f"the over brace's preview shows it ({dark(brace)} dark pixels)")
    # Under Brace (item 2 of the under grid).
    under = choose(ed, dlg, UNDER_GRID, 2, SIDE_PREVIEW, brace, "Under Brace")
    under_title = settled_region(ed, dlg, SIDE_TITLE, "the preview's frame", differs_from=over_title)
    ed.check(dark(under) > 20 and under_title != over_title,
             "an under shape shows in the under frame")
    # Over Brace (item 20 of the over grid): the opening's picture and frame.
    back = choose(ed, dlg, OVER_GRID, 20, SIDE_PREVIEW, under, "Over Brace")
    ed.check(back == brace, "the over brace chosen again shows the opening's preview")
    ed.check(region(ed, dlg, SIDE_TITLE) == over_title, "and the over frame again")
    ed.screenshot("horizontal_fence_previews.png")


def pictures_drawn(ed, dlg, what):
    """The dialog's buttons show their shapes: the left part of the first grid (where each
    button's picture stands before its title) holds ink of several pictures."""
    ed.focus(dlg)
    width, height, _ = ed.window_pixels(dlg)
    ink = ed.dark_pixels(dlg, 0, 0, width // 2, height)
    ed.check(ink > 300, f"the {what} dialog shows its buttons ({ink} dark pixels)")


@scenario
def run(ed: Editor):
    ed.start()

    # A fence typed: Ctrl+9 and a letter, the caret inside it.
    ed.key("ctrl+9")
    ed.type_text("x")
    start = ed.equation(attempts=3)
    ed.check_equal(start[:2], "{T", "a fence template")
    ed.key("Left")  # from the end of the line back into the fence
    dlg, _ = open_fence_shapes(ed, FENCE_TYPE, "Fence Type")
    pictures_drawn(ed, dlg, "Fence Type")
    ed.screenshot("fence_type.png")
    ed.focus(dlg)
    ed.key("Escape")
    ed.wait_no_window(FENCE_TYPE)
    ed.refocus()
    ed.check_equal(ed.equation(), start, "Cancel leaves the fence as it was")
    ed.key("End", "Left")
    vertical_previews(ed)
    ed.refocus()

    # A pasted \overbrace{x}, the caret in its content.
    ed.key("ctrl+a", "Delete")
    ed.offer_clipboard("\\overbrace{x}")
    ed.key("ctrl+v")
    over = ed.equation(attempts=3)
    ed.check(over.startswith("{T"), f"the pasted brace is a template: {over!r}")
    ed.key("Left")
    dlg, _ = open_fence_shapes(ed, HORIZONTAL_FENCE, "Horizontal Fence")
    pictures_drawn(ed, dlg, "Horizontal Fence")
    horizontal_previews(ed, dlg)
    ed.focus(dlg)
    ed.key("Escape")
    ed.wait_no_window(HORIZONTAL_FENCE)
    ed.refocus()
    ed.check_equal(ed.equation(), over, "Cancel leaves the brace as it was")
