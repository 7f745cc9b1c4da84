"""A click places the caret where it lands, whatever came before it: "abc" typed, a click right
of it and Z give abcZ, and a click left of it and Y give Yabc, at the start, after a menu opened
from the keyboard (Alt+V, Alt+R) and closed with Escape, after a menu opened with the mouse, after
a dialog answered OK, after Escape in the equation, and in a new window."""
from qnharness import Editor, scenario, wait_for

# The Edit menu's title in the menu bar of a document window (window coordinates).
EDIT_TITLE = (56, 9)


def fresh_abc(ed, win):
    """Empties the equation, types abc and answers the box of its ink in the view."""
    ed.key("ctrl+a", "Delete")
    ed.type_text("abc")
    left, top, right, bottom = ed.view_rect(win)

    def drawn():
        box = ed.ink_box(win, left, top, right, bottom)
        # Three letters at 300 %: wider than 30 pixels (a caret alone is a line).
        return box if box and box[2] - box[0] > 30 else None
    return wait_for(drawn, "abc drawn")


def clicks_place_the_caret(ed, win, after):
    """A click right of abc then Z, and a click left of it then Y."""
    box = fresh_abc(ed, win)
    middle = (box[1] + box[3]) // 2
    ed.click(win, box[2] + 25, middle)
    ed.type_text("Z")
    ed.check_equal(ed.equation(), "{abcZ}", f"{after}: a click right of abc, then Z")
    box = fresh_abc(ed, win)
    ed.click(win, box[0] + 2, middle)
    ed.type_text("Y")
    ed.check_equal(ed.equation(), "{Yabc}", f"{after}: a click left of abc, then Y")


def keyboard_menu(ed, keys):
    before = ed.popups()
    ed.key(keys)
    menu = ed.wait_popup(before, f"the menu of {keys}")
    ed.key("Escape")
    ed.wait_popup_gone(menu, f"the menu of {keys} to close")


@scenario
def run(ed: Editor):
    win = ed.start()
    clicks_place_the_caret(ed, win, "at the start")

    keyboard_menu(ed, "alt+v")
    clicks_place_the_caret(ed, win, "after Alt+V, Escape")
    keyboard_menu(ed, "alt+r")
    clicks_place_the_caret(ed, win, "after Alt+R, Escape")

    # A menu opened with the mouse on its title (Edit), closed with Escape.
    before = ed.popups()
    ed.click(win, *EDIT_TITLE)
    menu = ed.wait_popup(before, "the Edit menu opened by a click")
    ed.key("Escape")
    ed.wait_popup_gone(menu, "the Edit menu to close")
    clicks_place_the_caret(ed, win, "after the Edit menu clicked open, Escape")

    # A dialog opened from its key (Ctrl+;, Preferences) and answered OK with Return.
    ed.key("ctrl+semicolon")
    dlg = ed.wait_window("Preferences")
    ed.focus(dlg)
    ed.key("Return")
    ed.wait_no_window_id(dlg)
    ed.refocus()
    clicks_place_the_caret(ed, win, "after Preferences, OK")

    # Escape in the equation.
    ed.key("Escape")
    clicks_place_the_caret(ed, win, "after Escape")

    # A keyboard-opened menu in this window, then a new window.
    keyboard_menu(ed, "alt+v")
    ed.key("ctrl+n")
    second = wait_for(lambda: [w for w in ed.windows("Untitled") if w != win], "a new window", 30)[0]
    ed.focus(second)
    ed.main_window = second
    clicks_place_the_caret(ed, second, "in a new window after Alt+V, Escape")
    ed.main_window = win
    ed.raise_window(win)
    ed.focus(win)
    clicks_place_the_caret(ed, win, "back in the first window")

    ed.quit_discarding()
