"""Typing outside ASCII through real X keyboard layouts: α from a Greek layout, Ж from a Russian
one, é through a dead key (the input method's compose path), and a key with no character (Menu)
inserting nothing.  The saved QNF holds each as the editor's own character: α as the symbol
\\alpha, Ж as a two-byte character, é as the Mac Roman character (\\u(233))."""
import re

from qnharness import Editor, scenario, wait_for


def view_ink(ed, win):
    return ed.ink_box(win, *ed.view_rect(win))


def press(ed, win, *keys):
    """Presses keys and waits until the view shows their result: the layout must not change
    before the editor has read the key (X reads a key code through the layout of the moment)."""
    before = view_ink(ed, win)
    ed.key(*keys)
    wait_for(lambda: (lambda now: now is not None and (before is None or now[2] > before[2] + 4))(view_ink(ed, win)),
             f"the view to show {keys}", 15)


def layout(ed, *args):
    """Switches the X keyboard layout (setxkbmap against the private display)."""
    ed.tool("setxkbmap", *args)


@scenario
def run(ed: Editor):
    win = ed.start()
    ed.type_text("a")
    ed.check_equal(ed.equation(), "{a}", "ASCII types as before")

    # Each layout's own key: xdotool presses the key that carries the keysym in the layout.
    layout(ed, "gr")
    press(ed, win, "Greek_alpha")
    # The checks copy with Ctrl+A, Ctrl+C: typed on the US layout.
    layout(ed, "us")
    ed.check_equal(ed.equation(), "{aS57}", "α from the Greek layout is the symbol \\alpha")

    layout(ed, "ru")
    press(ed, win, "Cyrillic_ZHE")
    layout(ed, "us")
    shape = ed.equation()
    # A two-byte character whose lead byte (04) is a control byte: written as its Unicode number.
    ed.check(re.fullmatch(r"\{aS57\\u(\[[^\]]*\])?\(1046\)\}", shape), f"Ж is a two-byte character: {shape!r}")

    # A dead key then a letter: the composed character comes through the input method.
    layout(ed, "us", "-variant", "intl")
    press(ed, win, "dead_acute", "e")
    # A key without a character types nothing (no code 0).
    ed.key("Menu")
    layout(ed, "us")
    ed.type_text("b")

    path = ed.save_as("typed.qnf")
    data = ed.wait_file(path)
    content = data[data.find(b"\\CONTENT"):]
    ed.check(re.search(rb"\\S(\[[^\]]*\])?\(57\)", content), "the file holds \\alpha as symbol 57")
    ed.check(re.search(rb"\\u(\[[^\]]*\])?\(1046\)", content) and b"\x04\x16" not in content,
             "the file holds Ж as its number, not as the two bytes 04 16")
    ed.check(re.search(rb"\\u(\[[^\]]*\])?\(233\)", content), "the file holds é as \\u(233)")
    ed.check(b"\\u(0)" not in content and b"\x00" not in content, "no character of code 0 was inserted")
    ed.check(re.search(rb"\\C(\[[^\]]*\])?\(b\)", content), f"typing goes on after the Menu key: {content!r}")
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "the editor quits")
