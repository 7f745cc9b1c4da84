"""LaTeX shifts pasted into the window are kept in the equation: \\kern, \\raise, \\lower and a
negative \\hspace move what follows or what they carry (a nudge in the saved file, written back by
Copy As LaTeX), and a kern with nothing after it keeps its width as spaces; the saved file reopens
with them."""
import re

from qnharness import CLIPBOARD_QNF, Editor, formula_line, qnf_content, scenario

# Pasted text, the nudge (x, y) each letter carries afterwards (absent: none), and what Copy As
# LaTeX writes for the shift.
CASES = (
    (r"$x\kern 2em y$", {"y": ("768", "")}, r"\kern24.0pt"),
    (r"$x\raise 1ex\hbox{$y$}z$", {"y": ("", "-165")}, r"\raise5.16pt"),
    (r"$x\lower 1ex\hbox{y}$", {"y": ("", "165")}, r"\lower5.16pt"),
    (r"$x\hspace{-1em}y$", {"y": ("-384", "")}, r"\kern-12.0pt"),
    (r"$x\mspace{-18mu}y$", {"y": ("-384", "")}, r"\kern-12.0pt"),
)


def nudges(qnf):
    """Each character of a QNF equation with the nudge its attribute list gives it."""
    out = {}
    for fields, letters in re.findall(r"\\C(?:\[([^\]]*)\])?\(([a-z]+)\)", qnf[qnf.find("\\CONTENT"):]):
        parts = (fields.split(",") + ["", ""])[:2] if fields else ["", ""]
        for letter in letters:
            out[letter] = tuple(parts)
    return out


@scenario
def run(ed: Editor):
    ed.start()
    for text, moved, latex in CASES:
        ed.paste_replacing(text)
        qnf = ed.copy_and_read(CLIPBOARD_QNF)
        ed.key("End")
        got = nudges(qnf)
        for letter, nudge in moved.items():
            ed.check_equal(got.get(letter), nudge, f"{text}: the nudge of {letter}")
        written = formula_line(ed.copy_as("LaTeX"))
        ed.check(latex in written, f"{text}: Copy As LaTeX writes the shift {latex}: {written!r}")

    ed.paste_replacing(r"$x\hspace{-1em}y\kern2em$")
    ed.check_equal(ed.equation(), r"{xy\SP(6)\SP(6)}", "a kern at the end keeps its width as two em spaces")
    path = ed.save_as("shifts.qnf")
    saved = ed.wait_file(path).decode("latin-1")
    ed.check_equal(nudges(saved).get("y"), ("-384", ""), "the saved file holds the nudge of y")
    ed.check(r"\SP(6)\SP(6)" in qnf_content(saved), "the saved file holds the spaces")
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Quit after saving ends the editor")
    ed.start(path, title=r"shifts\.qnf")
    qnf = ed.copy_and_read(CLIPBOARD_QNF)
    ed.check_equal(nudges(qnf).get("y"), ("-384", ""), "the reopened equation holds the nudge of y")
    ed.check(r"\SP(6)\SP(6)" in qnf_content(qnf), "the reopened equation holds the spaces")
    ed.quit_discarding()
