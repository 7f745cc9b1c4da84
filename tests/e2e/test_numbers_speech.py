"""A typed decimal number is one number in the MathML and the spoken text copied from the editor;
numbers said in words paste as numbers, and 1+x copied as spoken text pastes back as 1+x; and Speak on an equation that has no spoken text says why in an alert instead of staying silent."""
from qnharness import CLIPBOARD_TEXT, Editor, scenario

ALERT = r"^Quillnote Deskmate$"


def copy_as(ed, item, what):
    """The whole equation through Edit > Copy As > item, as text; the caret ends at the end."""
    ed.key("ctrl+a")
    before = ed.copy_stamp()
    ed.menu("Edit", "Copy As", item)
    ed.wait_copy(before, CLIPBOARD_TEXT, what)
    ed.refocus()
    ed.key("End")
    return ed.clipboard(CLIPBOARD_TEXT).decode("utf-8", errors="replace")


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("x=12.5")
    mathml = copy_as(ed, "MathML", "the MathML copy")
    ed.check("<mn>12.5</mn>" in mathml, f"x=12.5 copied as MathML holds one <mn>12.5</mn>: {mathml}")
    spoken = copy_as(ed, "Spoken Text", "the spoken text copy")
    ed.check("12.5" in spoken and "period" not in spoken, f"12.5 is spoken as a number: {spoken!r}")

    # Numbers said in words paste as the numbers, not as their letters.
    for said, number in (("x plus one", "1"), ("x plus twenty one point five", "21.5")):
        ed.paste_replacing(said)
        mathml = copy_as(ed, "MathML", f"the MathML copy of {said!r}")
        ed.check(f"<mn>{number}</mn>" in mathml and "<mi>o</mi>" not in mathml,
                 f"{said!r} pastes as x+{number}: {mathml}")
        spoken = copy_as(ed, "Spoken Text", f"the spoken text of {said!r}")
        ed.check(spoken.strip() == f"x plus {number}", f"{said!r} is spoken back as x plus {number}: {spoken!r}")

    # 1+x copied as spoken text pastes back as 1+x.
    ed.key("ctrl+a", "Delete")
    ed.type_text("1+x")
    spoken = copy_as(ed, "Spoken Text", "the spoken text of 1+x")
    ed.paste_replacing(spoken)
    mathml = copy_as(ed, "MathML", "the MathML copy of the spoken 1+x pasted back")
    ed.check("<mn>1</mn>" in mathml and "<mi>x</mi>" in mathml and "<mi>o</mi>" not in mathml,
             f"{spoken!r} pastes back as 1+x: {mathml}")

    # A space alone has no spoken text: Speak says so.
    ed.key("ctrl+a", "Delete", "space")
    ed.menu("Edit", "Speak")
    alert = ed.wait_window(ALERT, timeout=30)
    ed.focus(alert)
    ed.key("Return")
    ed.wait_no_window(ALERT)
    ed.refocus()
    ed.type_text("y")
    ed.check_equal(ed.windows(ALERT), [], "one alert, and typing goes on")
