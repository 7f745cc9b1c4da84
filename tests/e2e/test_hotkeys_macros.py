"""Macros and their hot keys across a restart: a selection becomes a macro from the Edit
menu, the hot-key dialog gives it Ctrl+Shift+M, and after quitting and starting again the key
inserts it; the macro window inserts it with a double click; renamed to ../x it is still kept
inside the clip folder and nothing is written outside it."""
import os

from qnharness import Editor, scenario, wait_for

HOTKEYS = r"^Hot Keys$"
MACROS = r"^Macros( — Quillnote Deskmate)?$"

# Places inside the windows, from resources/layouts/1100.layout and 2000.layout.
MACROS_TAB = (355, 23)
FIRST_ROW = (200, 70)
DONE_BUTTON = (425, 438)
FIRST_CELL = (55, 40)
NAME_FIELD = (160, 253)
RENAME_BUTTON = (288, 253)


def user_data(ed):
    return os.path.join(ed.documents, "Quillnote User Data3")


def clip_folder(ed):
    return os.path.join(user_data(ed), "Clips", "Default")


def clips(ed):
    folder = clip_folder(ed)
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("x+y")
    ed.key("ctrl+a")
    ed.menu("Edit", "Add to Macros")
    ed.key("End")

    # The hot-key dialog: the macro gets Ctrl+Shift+M.
    ed.menu("Edit", "Hot Keys…")
    dlg = ed.wait_window(HOTKEYS, timeout=15)
    ed.focus(dlg)
    ed.click(dlg, *MACROS_TAB)
    ed.click(dlg, *FIRST_ROW)
    ed.key("ctrl+shift+m")
    ed.click(dlg, *DONE_BUTTON)
    ed.wait_no_window(HOTKEYS, timeout=15)
    ed.quit_without_saving()

    names = clips(ed)
    ed.check_equal(names, ["Untitled-1"], "the macro is kept as a clip file named after the window")
    with open(os.path.join(clip_folder(ed), names[0]), "rb") as f:
        clip = f.read()
    ed.check_equal(clip[290:294], b"\x00\x03\x00\x00", "the clip holds the hot key Ctrl+Shift")

    # Started again: the key inserts the macro.
    ed.start()
    ed.type_text("a=")
    ed.key("ctrl+shift+m")
    ed.check_equal(ed.equation(), "{a=x+y}", "the macro's hot key inserts it after a restart")

    # The macro window, shown at launch: a double click inserts the macro too.
    win = ed.wait_window(MACROS, timeout=15)
    def inserted():
        ed.refocus()
        ed.key("End")
        return ed.equation() != "{a=x+y}"
    ed.double_click(win, *FIRST_CELL, inserted, "insert the macro")
    ed.check_equal(ed.equation(), "{a=x+yx+y}", "a double click in the macro window inserts the macro")

    # Renamed to ../x: the clip stays in the clip folder, with the name inside.  The macro
    # window is raised (the colour window covers its lower part) and has the keyboard first (a
    # click asks for it, and keys pressed at once could reach the window that had it).
    ed.raise_window(win)
    ed.focus(win)
    ed.click(win, *NAME_FIELD, repeat=3)
    ed.key("ctrl+a")
    ed.type_text("../x")
    ed.click(win, *RENAME_BUTTON)
    # The show command hides it.
    ed.refocus()
    ed.menu("Window", "Show Macros")
    ed.wait_no_window(MACROS, timeout=15)
    ed.quit_without_saving()
    names = clips(ed)
    ed.check_equal(len(names), 1, "one clip file")
    with open(os.path.join(clip_folder(ed), names[0]), "rb") as f:
        clip = f.read()
    ed.check_equal(clip[258:263], b"../x\x00", "the clip keeps the name ../x inside")
    for outside in (os.path.join(user_data(ed), "Clips", "x"), os.path.join(user_data(ed), "x"),
                    os.path.join(ed.documents, "x")):
        ed.check(not os.path.exists(outside), f"nothing is written at {outside}")
    ed.check(not os.path.exists(os.path.join(clip_folder(ed), "Untitled-1")), "the old clip file is gone")
