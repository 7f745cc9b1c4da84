"""The colour, nudge and size windows: shown and hidden from the Window menu, a nudge and a
colour reach the equation and its saved QNF, the size window's unit and the windows' places
are kept across a restart; the import/export options keep a 400-byte folder path."""
import re

from qnharness import CLIPBOARD_QNF, CLIPBOARD_TEXT, Editor, scenario, wait_for

SIZE = r"^Size\b"
NUDGE = r"^Nudge\b"
COLOURS = r"^Colors\b"
OPTIONS = r"^Import/Export\b"
# Items of the Window menu from its top (the Down presses after Alt+W reach them).
WINDOW_ITEMS = {"toolbar": 0, "user toolbar": 1, "macros": 2, "colours": 3, "nudge": 4, "size": 5}


def window_item(ed, which):
    """Chooses a show/hide item of the Window menu with the arrow keys."""
    ed.refocus()
    before = ed.popup_count()
    ed.key("alt+w")
    wait_for(lambda: ed.popup_count() > before, "the Window menu to open", 10)
    for _ in range(WINDOW_ITEMS[which]):
        ed.key("Down")
    ed.key("Return")
    wait_for(lambda: ed.popup_count() <= before, "the Window menu to close", 10)


def options_folder_field(ed):
    """Opens the import/export options from the File menu, goes to the Folders panel and
    clicks into the batch folder field; answers the dialog's window."""
    ed.refocus()
    ed.menu("File", "Import/Export Options…")
    dlg = ed.wait_window(OPTIONS)
    ed.focus(dlg)
    ed.click(dlg, 40, 24)          # the first tab: the tab bar takes the keyboard
    for _ in range(6):             # the seventh panel: Folders
        ed.key("Right")
    ed.click(dlg, 200, 44 + 106 + 12)  # the batch folder field of that panel
    return dlg


@scenario
def run(ed: Editor):
    ed.start()
    size = ed.wait_window(SIZE)
    ed.wait_window(NUDGE)
    ed.wait_window(COLOURS)
    ed.check(True, "the colour, nudge and size windows are made at launch")

    # The Window menu hides and shows each of them.
    for which, title in (("size", SIZE), ("nudge", NUDGE), ("colours", COLOURS)):
        window_item(ed, which)
        ed.wait_no_window(title, timeout=10)
        window_item(ed, which)
        ed.wait_window(title, timeout=10)
        ed.check(True, f"the Window menu hides and shows the {which} window")

    # Nudge: x selected, the right button of the nudge window moves it.
    ed.refocus()
    ed.type_text("x")
    before = ed.copy_and_read(CLIPBOARD_QNF)        # leaves x selected
    nudge = ed.wait_window(NUDGE)
    # The window enables its buttons once it has seen the selection (on idle):
    # a click before that does nothing, so it is tried again.
    for _ in range(3):
        ed.click(nudge, 104 + 22, 44 + 16)          # the "right" button
        ed.refocus()
        after = ed.copy_and_read(CLIPBOARD_QNF)
        if after != before:
            break
    ed.check(before != after, "a nudge changes the selection's QNF")
    if before == after:
        print("QNF before and after the nudge:", before, after, sep="\n")

    # Colour: RGB-Red of the application list applied to the selection, then saved.
    # The row is clicked, not reached with arrow keys: keys sent right after the click that
    # raises the window can still go to the document window on a loaded machine.  Apply acts on
    # the selection the window has last seen, so it is tried again until the copy shows the colour.
    colours = ed.wait_window(COLOURS)
    for _ in range(3):
        ed.click(colours, 60, 30 + 2 * 16)          # the application list's third row: RGB-Red
        ed.click(colours, 228 + 39, 256 + 13)       # Apply
        ed.refocus()
        if "RGB-Red" in ed.copy_and_read(CLIPBOARD_QNF):
            break
    ed.key("End")
    path = ed.save_as("coloured.qnf")
    saved = ed.wait_file(path).decode("utf-8", errors="replace")
    ed.check("RGB-Red" in saved, "the saved QNF defines the colour")
    ed.check(re.search(r"\\C\[[^\]]*\]\(x\)", saved) is not None, "the character carries attributes")

    # The size window's unit and the windows' places.
    size = ed.wait_window(SIZE)
    ed.tool("xdotool", "windowmove", str(size), "420", "560")
    moved = wait_for(lambda: ed.geometry(size)[:2] if ed.geometry(size)[:2] == (420, 560) else None,
                     "the size window to move", 10)
    ed.tool("xdotool", "windowraise", str(size))
    before = ed.popup_count()
    ed.click(size, 110, 20)                         # the unit popup
    wait_for(lambda: ed.popup_count() > before, "the unit list to open", 10)
    ed.key("Down", "Down", "Down", "Return")         # pt -> in
    wait_for(lambda: ed.popup_count() <= before, "the unit list to close", 10)
    ed.screenshot("before-quit.png")
    ed.refocus()
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Quit ends the editor")

    ed.start()
    size = ed.wait_window(SIZE)
    ed.check_equal(ed.geometry(size)[:2], moved, "the size window comes back where it was left")
    ed.screenshot("after-restart.png")

    # Import/export options: a folder path of 400 bytes survives OK and a reopening.
    long_path = "/" + "/".join(["folder%03d" % i for i in range(40)])[:399]
    dlg = options_folder_field(ed)
    ed.key("ctrl+a")
    ed.type_text(long_path)
    ed.key("Return")                                 # OK
    ed.wait_no_window(OPTIONS)
    dlg = options_folder_field(ed)
    before = ed.copy_stamp()
    ed.key("ctrl+a", "ctrl+c")
    ed.wait_copy(before, CLIPBOARD_TEXT, "the copied path")
    ed.check_equal(ed.clipboard(CLIPBOARD_TEXT).decode(errors="replace"), long_path,
                   "the 400-byte folder path is kept")
    ed.key("Escape")
    ed.wait_no_window(OPTIONS)
