"""Changes given up stay given up after a crash: a saved file is changed, the change reaches the
recovery file, File > Revert reads the file again and removes the recovery file, and after
kill -9 the restart recovers nothing.  Closing a changed window with Don't Save removes its
recovery file as well."""

from qnharness import Editor, scenario, wait_for
from recovery_steps import holding

ALERT = r"^Quillnote Deskmate$"


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("a")
    ed.save_as("kept.qnf")
    win = ed.wait_window(r"kept")
    ed.main_window = win
    ed.refocus()
    ed.type_text("x")
    wait_for(lambda: holding(ed, "{ax}"), "the change in a recovery file", 60)

    ed.menu("File", "Revert")
    alert = ed.wait_window(ALERT, timeout=15)
    ed.focus(alert)
    ed.key("Return")
    ed.wait_no_window(ALERT)
    ed.refocus()
    ed.check_equal(ed.equation(), "{a}", "Revert reads the saved file again")
    wait_for(lambda: not holding(ed, "{ax}"), "the recovery file of the given-up change to go", 15)

    # A second window: changed, then closed with Don't Save.
    ed.key("ctrl+n")
    second = ed.wait_window(r"Untitled")
    ed.focus(second)
    ed.type_text("y")
    wait_for(lambda: holding(ed, "{y}"), "the second window's change in a recovery file", 60)
    ed.key("ctrl+w")
    alert = ed.wait_window(ALERT, timeout=15)
    ed.focus(alert)
    ed.key("alt+d")
    ed.wait_no_window_id(second)
    ed.check(not holding(ed, "{y}"), "Don't Save removes the window's recovery file")

    ed.crash()
    win = ed.start(title=r"kept|Untitled")
    ed.main_window = win
    # The start is over once the window answers a copy.
    ed.type_text("k")
    ed.check_equal(ed.equation(), "{k}", "the restart opens a new, empty document")
    ed.check(not ed.windows(r"Recovered"), "no recovered window after the crash")
    ed.check(not ed.windows(ALERT), "no recovery note after the crash")
    ed.check(not holding(ed, "{ax}") and not holding(ed, "{y}"), "no recovery file holds given-up changes")
