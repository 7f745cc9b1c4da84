"""Pasted text with a bracket or a word out of place keeps what was typed: AsciiMath's bracket
words alone (`langle x`, `x rfloor`) go in as their bracket signs, as `(: x` does, not as letters
and a stray relation; LaTeX's \\left with no delimiter after it (`\\left x \\right)`) keeps x
inside the fence's one closing side, with a note; spoken text finds no name inside a word of its
own ("such that" holds no at sign); AsciiMath's `vv` and the LaTeX names it takes (`implies`) are
their signs; and content MathML in bare math tags is MathML, not wiki LaTeX, an argument past its
operator's being named in a note."""
import re

from qnharness import ALERT_TITLE, CLIPBOARD_QNF, Editor, qnf_content, scenario

NOTE_HEAD = "The pasted text was changed on its way in:"


def content(ed):
    got = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
    ed.key("End")
    return got


def symbols(got):
    return re.findall(r"\\S\((\d+)\)", got)


def letters(got):
    return "".join(re.findall(r"\\C\(((?:\\.|[^\\)])*)\)", got))


@scenario
def run(ed: Editor):
    ed.start()

    ed.paste_replacing("`langle x`")
    got = content(ed)
    ed.check(symbols(got) == ["241"] and letters(got) == "x", f"`langle x` is the angle bracket and x: {got!r}")

    ed.paste_replacing("`x rfloor`")
    got = content(ed)
    ed.check(symbols(got) == ["397"] and letters(got) == "x", f"`x rfloor` is x and the floor bracket: {got!r}")
    ed.check(not ed.windows(ALERT_TITLE), "the bracket words paste without an alert")

    ed.paste_replacing("$\\left x \\right)$")
    note = ed.alert_text("the note on \\left without a delimiter")
    ed.check(note.startswith(NOTE_HEAD) and "\\left" in note, f"the note names \\left: {note!r}")
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE, timeout=15)
    ed.refocus()
    got = content(ed)
    ed.check(re.search(r"\\T\(2,\d+\)\{\\B\{\\C\(x\)\}\\V\(4\)\}", got) is not None,
             f"x stands in a fence closed by a parenthesis: {got!r}")

    ed.paste_replacing("x super 2 such that y")
    got = content(ed)
    ed.check("@" not in got and "suchthaty" in letters(got), f"'such that' is its letters: {got!r}")

    ed.paste_replacing("`p vv q implies r`")
    got = content(ed)
    ed.check(symbols(got) == ["519", "37"] and letters(got) == "pqr", f"p or q implies r: {got!r}")

    ed.paste_replacing("<math><apply><divide/><ci>a</ci><ci>b</ci></apply></math>")
    got = content(ed)
    ed.check(re.search(r"\\T\(6\)\{\\B\{\\C\(b\)\}\\B\{\\C\(a\)\}", got) is not None,
             f"content MathML in bare math tags is the fraction a/b: {got!r}")

    ed.paste_replacing("<math><apply><abs/><ci>a</ci><ci>b</ci></apply></math>")
    note = ed.alert_text("the note on an argument left out")
    ed.check(note.startswith(NOTE_HEAD) and "argument 2 of abs" in note, f"the note names the argument: {note!r}")
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE, timeout=15)
    ed.refocus()
    got = content(ed)
    ed.check(letters(got) == "a", f"|a| is kept: {got!r}")
