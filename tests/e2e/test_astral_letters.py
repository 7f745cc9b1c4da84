"""Characters beyond the 16-bit codes through the window.  Typed x, a double-struck A (U+1D538,
on a key of the keyboard) and y: the A lands between x and y as the letter A in the
double-struck alphabet, and Copy As MathML writes it as that character.  An emoji typed is not
dropped in silence: a note names its code and the equation is as before.  The double-struck A
pasted as a bare text with a sign after it comes in as the letter in its alphabet, not as a
question mark."""
import re

from qnharness import ALERT_TITLE, CLIPBOARD_QNF, Editor, keyboard_with_characters, scenario

DOUBLE_STRUCK_A = "\U0001D538"
EMOJI = "\U0001F600"
# The two characters on keys of the numeric keypad, as a keyboard layout would put them.
KEYS = ("KP7", "KP8")


def content(ed):
    """The equation's QNF content with its attribute lists (the style a letter is set in)."""
    ed.copy_and_read(CLIPBOARD_QNF)
    qnf = ed.clipboard(CLIPBOARD_QNF).decode("latin-1")
    ed.key("End")
    at = qnf.find("\\CONTENT")
    return re.sub(r"[\r\n]", "", qnf[qnf.find("{", at) + 1:qnf.rfind("}")]) if at >= 0 else ""


@scenario
def run(ed: Editor):
    ed.start_x()
    keyboard_with_characters(ed, KEYS, (DOUBLE_STRUCK_A, EMOJI))
    ed.start()

    ed.type_text("x")
    ed.key("U1D538")
    ed.type_text("y")
    got = content(ed)
    ed.check("{\\C(x)\\C[,,,33," in got and got.endswith("(A)\\C(y)}"),
             f"the double-struck A lands between x and y as A in its alphabet: {got!r}")
    mathml = ed.copy_as("MathML")
    ed.refocus()
    ed.check("&#x1d538;" in mathml.lower() or DOUBLE_STRUCK_A in mathml or "&Aopf;" in mathml,
             f"Copy As MathML writes the double-struck A: {mathml[:400]!r}")

    # An emoji typed: a note names it, nothing is typed.
    ed.key("End")
    ed.key("U1F600")
    note = ed.alert_text("the emoji typed")
    ed.check("U+1F600" in note, f"the note names the emoji: {note!r}")
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE, timeout=15)
    ed.refocus()
    after = content(ed)
    ed.check_equal(after, got, "the emoji typed leaves the equation as it was")

    # Pasted as a bare text: the letter in its alphabet.
    ed.key("ctrl+a", "Delete")
    ed.offer_clipboard((DOUBLE_STRUCK_A + "+x").encode("utf-8"), "UTF8_STRING")
    ed.key("ctrl+v")
    pasted = content(ed)
    ed.check("33" in pasted and "(A)" in pasted and "?" not in pasted,
             f"the pasted double-struck A is A in its alphabet: {pasted!r}")
    ed.check(not ed.windows(ALERT_TITLE), "the paste has nothing to say")
