"""The title's modified mark follows the saved state through Undo and Redo: ab typed and saved,
c typed (a mark), Ctrl+Z back to what was saved (no mark), Ctrl+Shift+Z (a mark), Ctrl+Z (none),
and d typed (a mark)."""
from qnharness import Editor, scenario, wait_for

# The keys and the mark the title then shows.
STEPS = [
    (("type", "c"), True),
    (("key", "ctrl+z"), False),
    (("key", "ctrl+shift+z"), True),
    (("key", "ctrl+z"), False),
    (("type", "d"), True),
]


@scenario
def run(ed: Editor):
    win = ed.start()
    ed.type_text("ab")
    ed.save_as("mine.qnf")
    ed.check("*" not in wait_for(lambda: (lambda t: t if "mine.qnf" in t else None)(ed.window_name(win)),
                                 "the saved name in the title"), "no mark after saving")
    done = ["ab saved"]
    for (how, what), marked in STEPS:
        ed.key(what) if how == "key" else ed.type_text(what)
        done.append(what)
        try:
            wait_for(lambda: ("*" in ed.window_name(win)) == marked, "the title's mark", 10)
        except Exception:  # noqa: BLE001 - reported below with the title seen
            pass
        title = ed.window_name(win)
        ed.check_equal("*" in title, marked, f"the title's mark after {', '.join(done)} ({title!r})")
