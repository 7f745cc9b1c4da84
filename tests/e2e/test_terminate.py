"""The editor is told to end (SIGTERM) while an alert waits for an answer: the alert stands over
the document window it asks about, goes without an answer, the editor ends at once with status
0 and keeps the unsaved work in its recovery file; the next start brings the work back."""
import re
import signal

from qnharness import Editor, scenario
from recovery_steps import holding, recovery_files

ALERT = r"^Quillnote Deskmate$"


def over(ed, alert, win, what):
    """The alert stands above the window and its middle lies inside the window."""
    ed.check(ed.above(alert, win), f"{what}: the alert stands above the window it concerns")
    ax, ay, aw, ah = ed.geometry(alert)
    x, y, w, h = ed.geometry(win)
    cx, cy = ax + aw // 2, ay + ah // 2
    ed.check(x <= cx < x + w and y <= cy < y + h, f"{what}: the alert is centred over its window "
             f"({ax},{ay} {aw}x{ah} over {x},{y} {w}x{h})")


@scenario
def run(ed: Editor):
    win = ed.start()
    ed.type_text("abc")
    # Closing the changed window asks whether to save it; the answer never comes.
    ed.key("ctrl+w")
    alert = ed.wait_window(ALERT, timeout=30)
    over(ed, alert, win, "Save changes")
    ed.proc.send_signal(signal.SIGTERM)
    ed.check_equal(ed.wait_exit(timeout=60), 0, "SIGTERM with an alert open ends the editor at once")
    kept = holding(ed, "{abc}")
    ed.check(kept, f"the unsaved work is in a recovery file: {recovery_files(ed)}")

    # The next start offers the work again.
    ed.start(title=r"Recovered|Untitled")
    note = ed.wait_window(ALERT, timeout=30)
    ed.focus(note)
    ed.key("Return")
    ed.wait_no_window(ALERT)
    ed.main_window = ed.wait_window(r"Recovered")
    ed.refocus()
    title = ed.window_name(ed.main_window)
    ed.check(re.search(r"\*( — |$)", title), f"the recovered window is marked modified: {title!r}")
    ed.check_equal(ed.equation(), "{abc}", "the recovered window holds the work")
    ed.quit_discarding()
