"""Characters whose 16-bit code holds a zero byte are typed like any other: 가, 一, the
ideographic space, Ѐ, ¤ and ½ from keys of the keyboard, and the Hangul word 한글 whose second
syllable is one of them; the copied and the saved QNF carry each (as its Unicode number)."""
import os
import re

from qnharness import CLIPBOARD_QNF, Editor, qnf_content, scenario

# The characters, on keys of the numeric keypad (a keyboard map of the display's own; the
# letters stay where they are, for the file name typed later).
TYPED = "\uac00\u4e00\u3000\u0400\u00a4\u00bd\ud55c\uae00"
KEYS = ("KP7", "KP8", "KP9", "KP4", "KP5", "KP6", "KP1", "KP2")


def keyboard_with_characters(ed):
    """The display's keyboard map with the characters on the keypad, loaded before the
    editor starts (so that it reads this map)."""
    dump = os.path.join(ed.out, "keymap.xkb")
    ed.tool("xkbcomp", "-xkb", ed.display, dump)
    text = open(dump).read()
    for key, ch in zip(KEYS, TYPED):
        text, n = re.subn(r"(key\s+<%s>\s*\{)[^}]*\}" % key, r"\1 [ U%04X ] }" % ord(ch), text)
        ed.check(n == 1, f"the key {key} is in the keyboard map")
    with open(dump, "w") as f:
        f.write(text)
    ed.tool("xkbcomp", dump, ed.display)


@scenario
def run(ed: Editor):
    ed.start_x()
    keyboard_with_characters(ed)
    ed.start()
    ed.type_text("a")
    ed.key(*("U%04X" % ord(ch) for ch in TYPED))
    ed.key("b")
    qnf = ed.copy_and_read(CLIPBOARD_QNF)
    ed.key("End")
    content = qnf_content(qnf)
    numbers = [int(n) for run in re.findall(r"\\u\(([\d,]+)\)", content) for n in run.split(",")]
    for ch in "\uac00\u4e00\u3000\u0400\u00a4\u00bd\uae00":
        ed.check(ord(ch) in numbers, f"{ch} (U+{ord(ch):04X}) typed: {content!r}")
    ed.check(content.startswith("\\B{\\C(a)") and content.endswith("\\C(b)}"),
             f"the characters stand between a and b: {content!r}")
    path = ed.save_as("wide.qnf")
    saved = open(path, "rb").read().decode("utf-8", errors="replace")
    ed.check(qnf_content(saved) == content, "the saved file holds what was typed")
