"""A LaTeX kern, raise or lower of a length far past any page, pasted, goes in: the editor lays the
equation out in its coordinates without overrunning them, answers the next copy with the letter,
and the equation saves and reopens."""
from qnharness import Editor, scenario

# Pasted text, and the letter it must hold afterwards.
TEXTS = (
    (r"$\kern 100000000em x$", "x"),
    (r"\[\raise 100000000000pt\hbox{y}\]", "y"),
    (r"$\lower 100000000000pt\hbox{z}$", "z"),
)


@scenario
def run(ed: Editor):
    ed.start()
    for text, letter in TEXTS:
        ed.paste_replacing(text)
        ed.check_equal(ed.equation(), "{" + letter + "}", f"pasted {text}")
    path = ed.save_as("far.qnf")
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Quit after saving ends the editor")
    ed.start(path, title=r"far\.qnf")
    ed.check_equal(ed.equation(), "{z}", "the saved equation reopens")
