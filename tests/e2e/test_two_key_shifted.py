"""Ctrl+T then a key the keyboard types with Shift (">", "_") does what the shortcut list gives
it: two dots over the letter, a line under it.  Before, the Shift that types the key swapped it to
its other choice (one dot, a line over)."""
from qnharness import CLIPBOARD_QNF, Editor, qnf_content, scenario


def made(ed, second):
    """Empties the equation, types x, then Ctrl+T and `second`; the QNF content copied."""
    ed.key("ctrl+a", "Delete")
    ed.type_text("x")
    ed.key("ctrl+t", second)
    before = ed.copy_stamp()
    ed.key("ctrl+a", "ctrl+c")
    ed.wait_copy(before, CLIPBOARD_QNF, f"a copy after Ctrl+T {second}")
    return qnf_content(ed.clipboard(CLIPBOARD_QNF).decode())


@scenario
def run(ed: Editor):
    ed.start()
    for typed, named, plain in (("greater", "shift+period", "period"), ("underscore", "shift+minus", "minus")):
        got = made(ed, typed)
        ed.check(got.replace("\\B{", "").replace("}", "") != "\\C(x)", f"Ctrl+T {typed} adds to x: {got!r}")
        ed.check_equal(got, made(ed, named), f"Ctrl+T {typed} does what Ctrl+T {named} does")
        ed.check(got != made(ed, plain), f"Ctrl+T {typed} differs from Ctrl+T {plain}")
    made(ed, "greater")
    ed.screenshot("two-dots.png")
    ed.quit_discarding()
