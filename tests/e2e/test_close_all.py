"""File > Close All from the second of three changed documents asks about the others from the one
opened last to the first, then about its own; a document whose prompt is cancelled stays open, the
others are still asked, and the toolbars and floating windows stay where they were."""
from qnharness import Editor, scenario, wait_for

ALERT = r"^Quillnote Deskmate$"
FLOATING = ["Colors", "Macros", "Main Toolbar", "Nudge", "Size", "User Toolbar"]


def new_document(ed, title, text):
    ed.key("ctrl+n")
    win = wait_for(lambda: ed.windows(f"^{title}"), f"the window {title}")[0]
    ed.focus(win)
    ed.type_text(text)
    return win


def shown(ed):
    return {ed.window_name(w) for w in ed.windows()}


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("a")
    new_document(ed, r"Untitled 2\b", "b")
    new_document(ed, r"Untitled 3\b", "c")
    second = ed.windows(r"^Untitled 2\b")[0]
    ed.check(all(name in shown(ed) for name in FLOATING), f"the floating windows are shown: {sorted(shown(ed))}")

    ed.focus(second)
    ed.menu("File", "Close All")
    asked = []
    # The first prompt is cancelled, the others answered Don't Save.
    for answer in ("Escape", "alt+d", "alt+d"):
        alert = ed.wait_window(ALERT, timeout=15)
        asked.append(ed.alert_text("the save prompt of Close All"))
        ed.key(answer)
        ed.wait_no_window_id(alert)
    ed.check_equal([text.split('"')[1] for text in asked], ["Untitled 3", "Untitled", "Untitled 2"],
                   "Close All asks about the document opened last first and about its own window last")
    wait_for(lambda: not ed.windows(r"^Untitled 2\b") and not ed.windows(r"^Untitled\*"),
             "the two documents not saved to close")
    left = shown(ed)
    ed.check(any(name.startswith("Untitled 3") for name in left), f"the cancelled document stays open: {sorted(left)}")
    ed.check(all(name in left for name in FLOATING),
             f"the toolbars and floating windows stay after Close All: {sorted(left)}")
    # The editor goes on with the document that stayed.
    ed.focus(ed.windows(r"^Untitled 3\b")[0])
    ed.type_text("d")
    ed.check_equal(ed.equation(), "{cd}", "the document that stayed takes typing")
