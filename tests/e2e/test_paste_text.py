"""Text from other programs pastes whole: LaTeX, AsciiMath and plain text holding characters
beyond ASCII (a plus-minus, a less-or-equal sign, Cyrillic, a subscript letter), offered under
each clipboard target a Linux program uses for text, paste with every character."""
from qnharness import CLIPBOARD_QNF, Editor, qnf_content, scenario

# What each text must paste as: pieces of the pasted equation's QNF content.
TEXTS = (
    ("$$a \u00b1 b$$", ("\\C(a)\\S(379)\\C(b)",)),
    ("\\[a \u00b1 b\\]", ("\\C(a)\\S(379)\\C(b)",)),
    ("x \u2264 y", ("\\C(x)\\S(257)\\C(y)",)),
    # Two-byte characters: 04 31 and 1D 62.
    ("\u0431+1", ("\\W(\x041)\\S(378)\\C(1)",)),
    ("x+\u1d62", ("\\C(x)\\S(378)\\W(\x1db)",)),
)
TARGETS = ("UTF8_STRING", "text/plain;charset=utf-8", "text/plain")


@scenario
def run(ed: Editor):
    ed.start()
    for target in TARGETS:
        for text, pieces in TEXTS:
            ed.key("ctrl+a", "Delete")
            ed.offer_clipboard(text.encode("utf-8"), target)
            ed.key("ctrl+v")
            qnf = ed.copy_and_read(CLIPBOARD_QNF)
            ed.key("End")
            content = qnf_content(qnf)
            ed.check(all(p in content for p in pieces),
                     f"{text!r} offered as {target} pastes whole: {content!r}")
