"""Keys after a menu: a menu opened with Alt and its letter and closed with Escape gives the
keyboard back to the equation at once: Alt+V, Escape, then "ys" types y and s (no menu opens,
Sans Serif is not applied), for each menu of the bar; Escape in a submenu goes back to its menu."""
from qnharness import Editor, scenario, wait_for


def open_menu(ed, keys):
    before = ed.popups()
    ed.key(*keys)
    return ed.wait_popup(before, f"the menu of {keys}")


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("a")
    typed = "a"
    # The menus of the bar whose letters are not the letters typed after them.
    for alt, letters in (("alt+v", "ys"), ("alt+e", "fx"), ("alt+f", "ev"), ("alt+y", "sb")):
        menu = open_menu(ed, [alt])
        ed.key("Escape")
        ed.wait_popup_gone(menu, f"the menu of {alt} to close")
        ed.type_text(letters)
        typed += letters
        ed.check(not ed.popups(), f"no menu opens from {letters!r} typed after {alt}, Escape")
        ed.check_equal(ed.equation(), "{" + typed + "}", f"{alt}, Escape, then {letters!r} types into the equation")

    # Escape in a submenu closes the submenu only; a second Escape closes the menu and the keys
    # go to the equation again.
    menu = open_menu(ed, ["alt+e"])
    before = ed.popups()
    ed.key("o")  # Copy As, a submenu
    sub = ed.wait_popup(before, "the Copy As submenu")
    ed.key("Escape")
    ed.wait_popup_gone(sub, "the submenu to close")
    ed.check(hex(menu) in ed.popups(), "Escape in the submenu leaves its menu open")
    ed.key("Escape")
    ed.wait_popup_gone(menu, "the Edit menu to close")
    ed.type_text("z")
    ed.check_equal(ed.equation(), "{" + typed + "z}", "after the menu, typing goes to the equation")
    ed.quit_without_saving()
