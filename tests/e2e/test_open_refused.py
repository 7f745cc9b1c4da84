"""Files that are there but do not open as an equation, handed to the running editor by a second
start: a TIFF picture without the editor's data, a MathML file its reader refuses and a MathType 3
picture each give one alert, naming no function of the program, and no window opens for them (no
empty "Untitled 2").  A QNF file written by another program, holding a matrix larger than a document holds and a character
beyond the Basic Multilingual Plane, opens with the rest after one note that says what was left out
and what was put in as "?"."""
import os
import re
import subprocess

from qnharness import ALERT_TITLE, Editor, scenario


def alert_text(ed, what):
    """Waits for the one alert, copies its text, answers it; answers the text."""
    text = ed.alert_text(what)
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE)
    return text


@scenario
def run(ed: Editor):
    ed.start()
    tiff = os.path.join(ed.home, "picture.tif")
    with open(tiff, "wb") as f:
        f.write(b"II*\x00\x08\x00\x00\x00" + bytes(range(1, 201)))
    mathml = os.path.join(ed.home, "broken.mml")
    with open(mathml, "w") as f:
        f.write("<math><mi>&#xD800;</mi></math>")
    # A picture holding only MathType 3's mark: its data cannot be read.
    with open(os.path.join(ed.home, "old.pict"), "wb") as f:
        f.write(bytes(512) + b"\x00\x10\xb7\x78\x70\x72" + bytes(60))
    before = ed.windows(r"Untitled|picture|broken|old")

    for name, said in (("picture.tif", "could not be opened"), ("broken.mml", "Error while Importing"),
                       ("old.pict", "MathType 3")):
        second = subprocess.run([ed.exe, name], env=ed.env(), cwd=ed.home, timeout=60,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ed.check_equal(second.returncode, 0, f"{name}: the second start handed the file over")
        text = alert_text(ed, name)
        ed.check(said in text, f"{name}: the alert says why: {text!r}")
        ed.check(not re.search(r"\w::\w|CMl", text), f"{name}: the alert names no function: {text!r}")
        ed.refocus()
        # Everything queued is handled: typing and a copy round trip, and no second alert.
        ed.key("ctrl+a", "Delete")
        ed.type_text("q")
        ed.check_equal(ed.equation(), "{q}", f"{name}: typing goes on in the document")
        ed.check_equal(ed.windows(ALERT_TITLE), [], f"{name}: one alert, not two")
        ed.check_equal(ed.windows(r"Untitled|picture|broken|old"), before, f"{name}: no window opened for it")

    # A damaged QNF file from elsewhere: one note naming both losses, then its window.
    column = "\\R(0,1){" + "\\B{\\C(m)}" * 1025 + "}"
    foreign = os.path.join(ed.home, "foreign.qnf")
    with open(foreign, "w") as f:
        f.write("\\INFORMATION\r{\r\\VER(9.33)\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{\\C(a)\\u(128512)"
                "\\T(47,1025,1,0,1){\\HL(23,0,0,0)" + column + "}\\C(b)}\r}\r")
    second = subprocess.run([ed.exe, "foreign.qnf"], env=ed.env(), cwd=ed.home, timeout=60,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ed.check_equal(second.returncode, 0, "foreign.qnf: the second start handed the file over")
    text = alert_text(ed, "foreign.qnf")
    ed.check("U+1F600" in text and "'?'" in text, f"foreign.qnf: the note names the character: {text!r}")
    ed.check("more than a matrix holds" in text, f"foreign.qnf: the note names the matrix: {text!r}")
    win = ed.wait_window(r"^foreign")
    ed.check_equal(ed.windows(ALERT_TITLE), [], "foreign.qnf: one note, not two")
    ed.raise_window(win)
    ed.focus(win)
    shown = ed.equation()
    ed.check(shown.startswith("{a") and shown.endswith("b}"), f"foreign.qnf: the rest is open: {shown!r}")
    ed.quit_discarding()
