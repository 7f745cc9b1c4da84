"""Closing or quitting with unsaved changes asks Don't Save / Cancel / Save (Save the default,
Escape cancels); Revert asks too, and a cancelled Revert changes nothing."""
from qnharness import Editor, qnf_shape, scenario, wait_for

ALERT = r"^Quillnote Deskmate$"


def answer(ed, keys, what):
    """Waits for the alert and answers it with keys."""
    alert = ed.wait_window(ALERT, timeout=15)
    ed.focus(alert)
    ed.key(*keys)
    ed.wait_no_window(ALERT, timeout=15)
    print("answered:", what, flush=True)


@scenario
def run(ed: Editor):
    w1 = ed.start()
    ed.type_text("a")

    # Close, then Escape: the window stays and keeps its equation.
    ed.key("ctrl+w")
    answer(ed, ["Escape"], "Escape at close")
    ed.check(w1 in ed.windows(), "Cancel keeps the window")
    ed.focus(w1)
    ed.type_text("b")
    ed.check_equal(ed.equation(), "{ab}", "the window kept its equation")

    # A second window: Don't Save (Alt+D) closes it and writes nothing.
    ed.key("ctrl+n")
    w2 = wait_for(lambda: [w for w in ed.windows("Untitled") if w != w1], "a second window", 30)[0]
    ed.focus(w2)
    ed.type_text("z")
    ed.key("ctrl+w")
    answer(ed, ["alt+d"], "Don't Save at close")
    ed.wait_no_window_id(w2)
    ed.check(not any(f.endswith(".qnf") for f in ed.files()), "Don't Save writes no file")

    # A third window: Return (Save, the default) asks where, writes and closes.
    ed.focus(w1)
    ed.key("ctrl+n")
    w3 = wait_for(lambda: [w for w in ed.windows("Untitled") if w != w1], "a third window", 30)[0]
    ed.focus(w3)
    ed.type_text("y")
    ed.key("ctrl+w")
    answer(ed, ["Return"], "Save at close")
    closed = ed.save_in_dialog("closed.qnf")
    ed.wait_no_window_id(w3)
    ed.check_equal(qnf_shape(ed.wait_file(closed).decode()), "{y}", "Save at close writes the equation")

    # Quit: Escape keeps the editor running; Save saves and quits.
    ed.focus(w1)
    ed.key("ctrl+q")
    answer(ed, ["Escape"], "Escape at quit")
    ed.check(ed.running() and w1 in ed.windows(), "Cancel at quit keeps the editor and the window")
    ed.focus(w1)
    ed.key("ctrl+q")
    answer(ed, ["Return"], "Save at quit")
    quit_file = ed.save_in_dialog("quit.qnf", refocus=False)
    ed.check_equal(ed.wait_exit(), 0, "Save at quit ends the editor")
    ed.check_equal(qnf_shape(ed.wait_file(quit_file).decode()), "{ab}", "Save at quit writes the equation")

    # Revert: Escape changes nothing, Revert reads the file again; Don't Save at quit keeps the file.
    ed.start(quit_file, title=r"quit\.qnf")
    ed.key("End")
    ed.type_text("c")
    ed.menu("File", "Revert")
    answer(ed, ["Escape"], "Escape at revert")
    ed.refocus()
    ed.check_equal(ed.equation(), "{abc}", "a cancelled Revert changes nothing")
    ed.menu("File", "Revert")
    answer(ed, ["Return"], "Revert")
    ed.refocus()
    ed.check_equal(ed.equation(), "{ab}", "Revert reads the file again")
    ed.type_text("d")
    ed.key("ctrl+q")
    answer(ed, ["alt+d"], "Don't Save at quit")
    ed.check_equal(ed.wait_exit(), 0, "Don't Save at quit ends the editor")
    ed.check_equal(qnf_shape(open(quit_file).read()), "{ab}", "Don't Save at quit leaves the file as it was")
