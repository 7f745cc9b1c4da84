"""Characters whose 16-bit code holds a zero byte are typed like any other: 가, 一, the
ideographic space, Ѐ, ¤ and ½ from keys of the keyboard, and the Hangul word 한글 whose second
syllable is one of them; the copied and the saved QNF carry each (as its Unicode number)."""
import os
import re

from qnharness import CLIPBOARD_QNF, Editor, keyboard_with_characters, qnf_content, scenario

# The characters, on keys of the numeric keypad (the letters stay where they are, for the file
# name typed later).
TYPED = "\uac00\u4e00\u3000\u0400\u00a4\u00bd\ud55c\uae00"
KEYS = ("KP7", "KP8", "KP9", "KP4", "KP5", "KP6", "KP1", "KP2")


@scenario
def run(ed: Editor):
    ed.start_x()
    keyboard_with_characters(ed, KEYS, TYPED)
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
