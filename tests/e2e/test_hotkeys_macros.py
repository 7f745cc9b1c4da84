"""Macros and their hot keys across a restart: a selection becomes a macro from the Edit
menu, the hot-key dialog gives it Ctrl+Shift+M and Escape closes the dialog while the row is
selected, and after quitting and starting again the key inserts it; the macro window inserts it
with a double click; its Shortcut field takes menu keys as the hot keys asked for (Ctrl+S and
Ctrl+N are refused as taken: no Save dialog, no new window) and answers F5 with a hint; renamed
to ../x it is still kept inside the clip folder and nothing is written outside it."""
import os

from qnharness import ALERT_TITLE, Editor, scenario, wait_for

HOTKEYS = r"^Hot Keys$"
MACROS = r"^Macros( — Quillnote Deskmate)?$"

# Places inside the windows, from resources/layouts/1100.layout and 2000.layout.
MACROS_TAB = (355, 23)
FIRST_ROW = (200, 70)
FIRST_CELL = (55, 40)
NAME_FIELD = (160, 253)
RENAME_BUTTON = (288, 253)
SHORTCUT_FIELD = (200, 287)
# The line at the macro window's foot (pane 5), where a key that makes no hot key gets a hint.
FOOT = (6, 306, 324, 326)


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
    # Escape closes the dialog while a row is selected (the dialog keeps what was typed).
    ed.key("Escape")
    ed.wait_no_window(HOTKEYS, timeout=15)
    ed.check(True, "Escape closes the hot-key dialog while a row is selected")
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

    # The Shortcut field: a menu's key is the hot key asked for, refused as taken with the
    # message; the menu command does not run.
    ed.raise_window(win)
    ed.focus(win)
    for keys, what in (("ctrl+s", "Save As"), ("ctrl+n", "a new window")):
        ed.click(win, *SHORTCUT_FIELD)
        ed.key(keys)
        alert = ed.wait_window(ALERT_TITLE, timeout=15)
        ed.check(True, f"{keys} in the Shortcut field is refused as taken")
        ed.focus(alert)
        ed.key("Return")
        ed.wait_no_window(ALERT_TITLE, timeout=15)
        ed.check(not ed.windows(r"^Save"), f"{keys} in the Shortcut field opens no {what}")
        ed.check_equal(len(ed.windows(r"^Untitled")), 1, f"{keys} in the Shortcut field opens no {what}")
        ed.focus(win)

    # A key without a modifier makes no hot key: the window's foot says what to hold.
    def foot():
        width, height, rows = ed.window_pixels(win)
        return b"".join(rows[y][FOOT[0] * 3:FOOT[2] * 3] for y in range(FOOT[1], min(height, FOOT[3])))
    before = foot()
    ed.click(win, *SHORTCUT_FIELD)
    ed.key("F5")
    wait_for(lambda: foot() != before, "the hint at the macro window's foot after F5")
    ed.check(True, "F5 in the Shortcut field is answered with a hint")
    ed.screenshot("shortcut-hint.png")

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
