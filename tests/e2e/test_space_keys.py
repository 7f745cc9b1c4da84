"""The space bar's three kinds from the keyboard: Space, Shift+Space and Ctrl+Space each type the
kind of space Preferences set for them, and Super+Space, which the desktop keeps, types the
space bar's."""
from qnharness import Editor, scenario


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("a")
    ed.key("space")
    ed.type_text("b")
    ed.key("shift+space")
    ed.type_text("c")
    ed.key("ctrl+space")
    ed.type_text("d")
    ed.key("super+space")
    ed.type_text("e")
    ed.check_equal(ed.equation(), r"{a\SP(5)b\SP(6)c\SP(0)d\SP(5)e}", "Space, Shift+Space, Ctrl+Space, Super+Space")
    ed.quit_without_saving()
