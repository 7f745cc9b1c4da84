"""`quillnote missing.qnf`, handed to the running editor or at the first start: one alert says
the file does not exist, and no window opens for it."""
import subprocess

from qnharness import Editor, scenario, wait_for

ALERT = r"^Quillnote Deskmate$"


def answer_alert_once(ed, what):
    """Answers the one alert, then makes sure the editor has handled everything queued (typing
    and a copy round trip) and shows no second alert."""
    alert = ed.wait_window(ALERT, timeout=30)
    ed.focus(alert)
    ed.key("Return")
    ed.wait_no_window(ALERT)
    ed.refocus()
    ed.type_text("q")
    ed.check_equal(ed.equation(), "{q}", f"{what}: typing goes on in the document")
    ed.check_equal(ed.windows(ALERT), [], f"{what}: one alert, not two")


@scenario
def run(ed: Editor):
    ed.start()
    before = ed.windows(r"Untitled")
    # A second start hands the file to the running editor and ends.
    second = subprocess.run([ed.exe, "missing.qnf"], env=ed.env(), cwd=ed.home, timeout=60,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ed.check_equal(second.returncode, 0, "the second start handed the file over")
    answer_alert_once(ed, "handed to the running editor")
    ed.check_equal(ed.windows(r"Untitled|missing"), before, "no window opened for the missing file")
    ed.quit_discarding()

    # The first start with only a missing file: the alert, then the start's own empty window
    # (the menus live in the document windows).
    ed.start("missing.qnf", title=ALERT)
    ed.main_window = None
    alert = ed.wait_window(ALERT)
    ed.focus(alert)
    ed.key("Return")
    ed.main_window = ed.wait_window(r"^Untitled", timeout=30)
    ed.refocus()
    ed.type_text("q")
    ed.check_equal(ed.equation(), "{q}", "at the first start: typing goes on in the start's document")
    ed.check_equal(ed.windows(ALERT), [], "at the first start: one alert, not two")
    ed.check_equal(len(ed.windows(r"Untitled|missing")), 1, "one untitled window, none for the missing file")
    ed.quit_discarding()
