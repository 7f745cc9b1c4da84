"""Palette constructs keep their content in Copy As: a clockwise integral and a harpoon pair with
text over it, built from their pop-ups, come out of Copy As Spoken Text, AsciiMath, WolframAlpha
Text and LaTeX with the typed content and a sign for the construct; E=mc^2 typed with Ctrl+H comes
out of Copy As MathML and LaTeX with c, not mc, as the base of the square; a reversed prime set
before a typed x^2 and a prime after it, from the accent pop-up, come out of Copy As LaTeX and
AsciiMath as marks before and after the power."""
import re

from palette_geometry import open_popup, popup_cell
from qnharness import CLIPBOARD_TEXT, Editor, scenario, wait_for

INTEGRALS = 6   # the integral palette: five shapes of each kind, a kind a row
SLOTS = 12      # the slot palette: nine columns, arrows, arrow pairs and harpoon pairs a row each
ACCENTS = 3     # the accent palette: six columns; the prime after a box first in the second row,
                # the reversed prime before it first in the fourth


def copy_as(ed, item, warned=False):
    """Edit > Copy As > item with the whole equation selected; answers the text copied.  With
    `warned` the copy must show its warning in a window of its own, which is then closed."""
    before = ed.copy_stamp()
    windows = set(ed.windows())
    ed.key("ctrl+a")
    ed.menu("Edit", "Copy As", item)
    ed.wait_copy(before, CLIPBOARD_TEXT, f"Copy As {item}")
    text = ed.clipboard(CLIPBOARD_TEXT).decode()
    if warned:
        alert = wait_for(lambda: (set(ed.windows()) - windows) or None, f"the warning of Copy As {item}", 15)
        dialog = sorted(alert)[-1]
        ed.focus(dialog)
        ed.key("Return")
        ed.wait_no_window_id(dialog, 15)
        ed.refocus()
    return text


def shown(text):
    """A copied text for a check's message: the first line that holds the formula."""
    lines = [line for line in text.splitlines() if line and not line.startswith(("%", "\\documentclass", "\\usepackage",
                                                                                "\\begin", "\\end", "$"))]
    return lines[0] if lines else text


def insert(ed, win, palette, column, row):
    """Clicks a cell of a palette's pop-up and gives the keyboard back to the window."""
    popup = open_popup(ed, win, palette)
    ed.click(win, *popup_cell(ed, win, palette, column, row))
    ed.wait_popup_gone(popup, f"the pop-up of palette {palette} to close")
    ed.refocus()


@scenario
def run(ed: Editor):
    win = ed.start()

    # The clockwise integral: the first shape of the seventh row, the caret in its integrand.
    insert(ed, win, INTEGRALS, 0, 6)
    ed.type_text("qz")
    spoken = copy_as(ed, "Spoken Text")
    ed.check("clockwise" in spoken and "qz" in spoken.replace(" ", ""),
             f"Copy As Spoken Text says the clockwise integral and its integrand (got {shown(spoken)!r})")
    # AsciiMath has no name for the sign: its character, and a warning that names it.
    ascii_text = copy_as(ed, "AsciiMath", warned=True)
    ed.check("\u2232" in ascii_text and "qz" in ascii_text.replace(" ", ""),
             f"Copy As AsciiMath writes the clockwise integral's sign and integrand (got {shown(ascii_text)!r})")
    # Without txfonts and its kin the contour sign stands for it, with a warning.
    latex = copy_as(ed, "LaTeX", warned=True)
    ed.check("\\oint" in latex and "qz" in latex,
             f"Copy As LaTeX under factory settings keeps the integrand (got {shown(latex)!r})")

    # A harpoon pair with text over it: the first cell of the third row of the slot palette.
    ed.key("ctrl+a", "BackSpace")
    insert(ed, win, SLOTS, 0, 2)
    ed.type_text("kv")
    for item, sign in (("AsciiMath", "\u21cc"), ("WolframAlpha Text", "\\[Equilibrium]"),
                       ("Spoken Text", "harpoon"), ("LaTeX", "\\rightleftharpoons")):
        text = copy_as(ed, item, warned=item == "AsciiMath")
        ed.check(sign in text and "kv" in text.replace(" ", ""),
                 f"Copy As {item} keeps the harpoon pair and the text over it (got {shown(text)!r})")

    # E=mc^2 typed: the editor keeps m and c as one run, and draws the square on c alone.
    ed.key("ctrl+a", "BackSpace")
    ed.type_text("E=mc")
    ed.key("ctrl+h")
    ed.type_text("2")
    ed.key("Right")
    mathml = copy_as(ed, "MathML")
    square = mathml[mathml.find("<msup"):][:120] if "<msup" in mathml else shown(mathml)
    ed.check(re.search(r"<mi>m</mi>\s*<msup>\s*<mi>c</mi>\s*<mn>2</mn>\s*</msup>", mathml) is not None,
             f"Copy As MathML puts the square on c alone (got {square!r})")
    latex = copy_as(ed, "LaTeX")
    formula = shown(latex).replace(" ", "")
    ed.check("E=m{c}^{2}" in formula or "E=mc^{2}" in formula or "E=mc^2" in formula,
             f"Copy As LaTeX puts the square on c alone (got {shown(latex)!r})")

    # Accents on a template: x^2 typed, then the reversed prime before it and, on that, a prime after it.
    ed.key("ctrl+a", "BackSpace")
    ed.type_text("x")
    ed.key("ctrl+h")
    ed.type_text("2")
    ed.key("Right")
    insert(ed, win, ACCENTS, 0, 3)
    latex = copy_as(ed, "LaTeX")
    formula = shown(latex).replace(" ", "")
    ed.check(re.search(r"\{\}\^\{\\backprime\}\{+x\}\^\{2\}\}*", formula) is not None,
             f"Copy As LaTeX sets the reversed prime before x^2 on nothing (got {shown(latex)!r})")
    ascii_text = copy_as(ed, "AsciiMath").replace(" ", "")
    ed.check("{::}^(\u2035)" in ascii_text and ascii_text.index("\u2035") < ascii_text.index("x"),
             f"Copy As AsciiMath sets the reversed prime before x^2 (got {ascii_text!r})")
    # Copy As left the whole selected: the caret goes after the accent template, the prime's base.
    ed.key("End")
    insert(ed, win, ACCENTS, 0, 1)
    latex = copy_as(ed, "LaTeX")
    formula = shown(latex).replace(" ", "")
    ed.check(re.search(r"\\backprime.*\^\{2\}\}*'$", formula) is not None,
             f"Copy As LaTeX keeps the reversed prime and puts the prime after the whole (got {shown(latex)!r})")
    ascii_text = copy_as(ed, "AsciiMath").replace(" ", "").strip("`")
    ed.check(ascii_text.endswith(":}'") and "\u2035" in ascii_text,
             f"Copy As AsciiMath keeps the reversed prime and puts the prime after the group (got {ascii_text!r})")
