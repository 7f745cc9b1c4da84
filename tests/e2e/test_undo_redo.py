"""Ctrl+Z / Ctrl+Shift+Z and Edit > Undo / Redo after typing, a template and a paste."""
from qnharness import CLIPBOARD_TEXT, Editor, scenario


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("ab")
    ed.check_equal(ed.equation(), "{ab}", "typing ab")
    ed.key("ctrl+r")  # square root
    ed.type_text("c")
    root = ed.equation()
    ed.check(root.startswith("{abT") and root.endswith("{c}}}"), f"a square root holding c: {root}")
    ed.offer_clipboard("z", CLIPBOARD_TEXT)
    ed.key("ctrl+v")
    pasted = ed.equation()
    ed.check(pasted.endswith("z}") and pasted.startswith(root[:-1]), f"pasting z after the root: {pasted}")

    ed.key("ctrl+z")
    ed.check_equal(ed.equation(), root, "Ctrl+Z undoes the paste")
    ed.key("ctrl+shift+z")
    ed.check_equal(ed.equation(), pasted, "Ctrl+Shift+Z redoes the paste")
    ed.key("ctrl+z", "ctrl+z")
    empty_root = root.replace("{c}", "{}")
    ed.check_equal(ed.equation(), empty_root, "two Ctrl+Z undo the paste and the typed c")
    ed.menu("Edit", "Undo")
    ed.check_equal(ed.equation(), "{ab}", "Edit > Undo takes the root away")
    ed.menu("Edit", "Redo")
    ed.check_equal(ed.equation(), empty_root, "Edit > Redo brings the root back")
    ed.menu("Edit", "Undo")
    ed.menu("Edit", "Undo")
    ed.type_text("q")
    ed.check_equal(ed.equation(), "{q}", "undoing the typing too leaves only what is typed next")
