"""The fence dialogs beside a fence and on a selected one.  Ctrl+9 x, the caret after the fence,
the fence palette's last item, Left Bracket, OK: a new pair of brackets after (x), which stays.
The same after a pasted \\overbrace{x} with the bar palette's last item and an over bracket: a new
over bracket after the brace.  (x) selected with Shift+Left: Format > Fence Shapes… opens the
Fence Type dialog, and Left Bracket, OK makes it [x]."""
from fence_dialogs import FENCE_TYPE, HORIZONTAL_FENCE, LEFT_GRID, OVER_GRID, grid_point, open_fence_shapes
from palette_geometry import open_popup, popup_cell
from qnharness import CLIPBOARD_QNF, Editor, qnf_content, scenario

FENCES, BARS = 0, 10
# The fence dialog item: the last cell of each pop-up (eight and seven columns).
FENCE_DIALOG_CELL = (7, 2)
BAR_DIALOG_CELL = (6, 3)
PARENS, BRACKETS = r"\V(3)\V(4)", r"\V(5)\V(6)"
OVER_BRACE, OVER_BRACKET = r"\V(15)", r"\V(17)"


def answer(ed, dialog, grid, item):
    """Chooses a grid button of the open dialog and answers OK; the keyboard goes back home."""
    dlg = ed.wait_window(dialog)
    ed.focus(dlg)
    ed.click(dlg, *grid_point(grid, item))
    ed.key("Return")
    ed.wait_no_window(dialog)
    ed.refocus()


def palette_dialog(ed, win, palette, cell, dialog, grid, item):
    popup = open_popup(ed, win, palette)
    ed.click(win, *popup_cell(ed, win, palette, *cell))
    ed.wait_popup_gone(popup, f"the pop-up of palette {palette} to close")
    answer(ed, dialog, grid, item)


def typed_parens(ed):
    ed.key("ctrl+9")
    ed.type_text("x")
    ed.key("Right")


def pasted_brace(ed):
    ed.offer_clipboard("\\overbrace{x}")
    ed.key("ctrl+v")
    ed.key("End")


# What is built, the palette and its dialog's cell, the dialog, the grid button chosen, the fence
# kept and the fence added.
BESIDE = [
    ("Left Bracket after (x)", typed_parens, FENCES, FENCE_DIALOG_CELL, FENCE_TYPE, LEFT_GRID, 1, PARENS, BRACKETS),
    ("an over bracket after an over brace", pasted_brace, BARS, BAR_DIALOG_CELL, HORIZONTAL_FENCE, OVER_GRID, 19,
     OVER_BRACE, OVER_BRACKET),
]


def content(ed):
    return qnf_content(ed.copy_and_read(CLIPBOARD_QNF))


@scenario
def run(ed: Editor):
    win = ed.start()

    # The caret after a fence: the palette's dialog makes a new fence after it.
    for what, build, palette, cell, dialog, grid, item, kept, added in BESIDE:
        ed.key("ctrl+a", "Delete")
        build(ed)
        palette_dialog(ed, win, palette, cell, dialog, grid, item)
        got = content(ed)
        ed.check(kept in got and added in got and got.index(kept) < got.index(added),
                 f"{what}: the fence stays and the new one follows it: {got}")

    # (x) selected whole: Format > Fence Shapes… changes it.
    ed.key("ctrl+a", "Delete")
    typed_parens(ed)
    ed.key("shift+Left")
    open_fence_shapes(ed, FENCE_TYPE, "Fence Type (a selected fence)")
    answer(ed, FENCE_TYPE, LEFT_GRID, 1)
    got = content(ed)
    ed.check(BRACKETS in got and PARENS not in got and got.count(r"\T(") == 1,
             f"Fence Shapes… on the selected (x), Left Bracket: [x]: {got}")
