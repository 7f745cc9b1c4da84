"""A hot key typed into the macro window's Shortcut field is stored on the selected macro and the
keyboard goes back to the document window: the next letter typed goes into the equation (not into
the field as another hot key), and the stored key inserts the macro."""
from qnharness import Editor, scenario, wait_for

MACROS = r"^Macros( — Quillnote Deskmate)?$"
# Places inside the macro window, from resources/layouts/2000.layout.
FIRST_CELL = (55, 45)
SHORTCUT_FIELD = (200, 287)


@scenario
def run(ed: Editor):
    win = ed.start()
    ed.type_text("7")
    ed.key("ctrl+a")
    ed.menu("Edit", "Add to Macros")
    wait_for(lambda: ed.popup_count() == 0, "the menu to close", 10)
    ed.key("ctrl+a", "Delete")
    if not ed.windows(MACROS):
        ed.menu("Window", "Show Macros")
    macros = ed.wait_window(MACROS, timeout=15)
    ed.raise_window(macros)
    ed.focus(macros)
    ed.click(macros, *FIRST_CELL)
    ed.click(macros, *SHORTCUT_FIELD)
    ed.key("ctrl+shift+m")
    ed.type_text("z")
    ed.main_window = win
    # Read without taking the keyboard first: the keys go where the editor put it.
    ed.check_equal(ed.equation(), "{z}", "the letter typed after the hot key goes into the equation")
    ed.refocus()
    ed.key("ctrl+a", "Delete", "ctrl+shift+m")
    ed.check_equal(ed.equation(), "{7}", "the stored hot key inserts the macro")
