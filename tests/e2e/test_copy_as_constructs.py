"""Palette constructs keep their content in Copy As: a clockwise integral and a harpoon pair with
text over it, built from their pop-ups, come out of Copy As Spoken Text, AsciiMath, WolframAlpha
Text and LaTeX with the typed content and a sign for the construct; E=mc^2 typed with Ctrl+H comes
out of Copy As MathML and LaTeX with c, not mc, as the base of the square; a reversed prime set
before a typed x^2 and a prime after it, from the accent pop-up, come out of Copy As LaTeX and
AsciiMath as marks before and after the power; a pasted under-brace with its label comes out of
Copy As WolframAlpha Text as the brace and the label, without an alert saying it was left out; an
under-bracket with its label comes out of Copy As LaTeX as a brace, its alert saying so once."""
import re

from palette_geometry import open_popup, popup_cell
from qnharness import ALERT_TITLE, CLIPBOARD_QNF, Editor, formula_line, scenario

INTEGRALS = 6   # the integral palette: five shapes of each kind, a kind a row
SLOTS = 12      # the slot palette: nine columns, arrows, arrow pairs and harpoon pairs a row each
ACCENTS = 3     # the accent palette: six columns; the prime after a box first in the second row,
                # the reversed prime before it first in the fourth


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
    spoken = ed.copy_as("Spoken Text")
    ed.check("clockwise" in spoken and "qz" in spoken.replace(" ", ""),
             f"Copy As Spoken Text says the clockwise integral and its integrand (got {formula_line(spoken)!r})")
    # AsciiMath has no name for the sign: its character, and a warning that names it.
    ascii_text = ed.copy_as("AsciiMath", warned=True)
    ed.check("\u2232" in ascii_text and "qz" in ascii_text.replace(" ", ""),
             f"Copy As AsciiMath writes the clockwise integral's sign and integrand (got {formula_line(ascii_text)!r})")
    # Without txfonts and its kin the contour sign stands for it, with a warning.
    latex = ed.copy_as("LaTeX", warned=True)
    ed.check("\\oint" in latex and "qz" in latex,
             f"Copy As LaTeX under factory settings keeps the integrand (got {formula_line(latex)!r})")

    # A harpoon pair with text over it: the first cell of the third row of the slot palette.
    ed.key("ctrl+a", "BackSpace")
    insert(ed, win, SLOTS, 0, 2)
    ed.type_text("kv")
    for item, sign in (("AsciiMath", "\u21cc"), ("WolframAlpha Text", "\\[Equilibrium]"),
                       ("Spoken Text", "harpoon"), ("LaTeX", "\\rightleftharpoons")):
        text = ed.copy_as(item, warned=item == "AsciiMath")
        ed.check(sign in text and "kv" in text.replace(" ", ""),
                 f"Copy As {item} keeps the harpoon pair and the text over it (got {formula_line(text)!r})")

    # E=mc^2 typed: the editor keeps m and c as one run, and draws the square on c alone.
    ed.key("ctrl+a", "BackSpace")
    ed.type_text("E=mc")
    ed.key("ctrl+h")
    ed.type_text("2")
    ed.key("Right")
    mathml = ed.copy_as("MathML")
    square = mathml[mathml.find("<msup"):][:120] if "<msup" in mathml else formula_line(mathml)
    ed.check(re.search(r"<mi>m</mi>\s*<msup>\s*<mi>c</mi>\s*<mn>2</mn>\s*</msup>", mathml) is not None,
             f"Copy As MathML puts the square on c alone (got {square!r})")
    latex = ed.copy_as("LaTeX")
    formula = formula_line(latex).replace(" ", "")
    ed.check("E=m{c}^{2}" in formula or "E=mc^{2}" in formula or "E=mc^2" in formula,
             f"Copy As LaTeX puts the square on c alone (got {formula_line(latex)!r})")

    # Accents on a template: x^2 typed, then the reversed prime before it and, on that, a prime after it.
    ed.key("ctrl+a", "BackSpace")
    ed.type_text("x")
    ed.key("ctrl+h")
    ed.type_text("2")
    ed.key("Right")
    insert(ed, win, ACCENTS, 0, 3)
    latex = ed.copy_as("LaTeX")
    formula = formula_line(latex).replace(" ", "")
    ed.check(re.search(r"\{\}\^\{\\backprime\}\{+x\}\^\{2\}\}*", formula) is not None,
             f"Copy As LaTeX sets the reversed prime before x^2 on nothing (got {formula_line(latex)!r})")
    ascii_text = ed.copy_as("AsciiMath").replace(" ", "")
    ed.check("{::}^(\u2035)" in ascii_text and ascii_text.index("\u2035") < ascii_text.index("x"),
             f"Copy As AsciiMath sets the reversed prime before x^2 (got {ascii_text!r})")
    # Copy As left the whole selected: the caret goes after the accent template, the prime's base.
    ed.key("End")
    insert(ed, win, ACCENTS, 0, 1)
    latex = ed.copy_as("LaTeX")
    formula = formula_line(latex).replace(" ", "")
    ed.check(re.search(r"\\backprime.*\^\{2\}\}*'$", formula) is not None,
             f"Copy As LaTeX keeps the reversed prime and puts the prime after the whole (got {formula_line(latex)!r})")
    ascii_text = ed.copy_as("AsciiMath").replace(" ", "").strip("`")
    ed.check(ascii_text.endswith(":}'") and "\u2035" in ascii_text,
             f"Copy As AsciiMath keeps the reversed prime and puts the prime after the group (got {ascii_text!r})")

    # An under-brace with a label: WolframAlpha has both, so the copy warns of nothing.
    ed.paste_replacing("\\underbrace{c+d}_{k}")
    text = ed.copy_as("WolframAlpha Text")
    # An alert would hold the keys: the next copy lands only when none is open.
    ed.copy_and_read(CLIPBOARD_QNF)
    ed.check_equal(ed.windows(ALERT_TITLE), [], "Copy As WolframAlpha Text of a labelled under-brace shows no alert")
    ed.check("UnderBrace[" in text and "k" in text,
             f"Copy As WolframAlpha Text writes the under-brace and its label (got {formula_line(text)!r})")

    # An under-bracket with a label: LaTeX has braces only, and its alert says so once.
    ed.paste_replacing("\\underbracket{c}_{k}")
    before = ed.copy_stamp()
    ed.key("ctrl+a")
    ed.menu("Edit", "Copy As", "LaTeX")
    ed.wait_copy(before, "text/plain", "Copy As LaTeX of a labelled under-bracket")
    message = ed.alert_text("the warning of Copy As LaTeX")
    ed.check_equal(message.count("Written as a brace"), 1,
                   f"the alert of Copy As LaTeX names the bracket written as a brace once (got {message!r})")
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE)
    ed.refocus()
