"""Typing x^2+y^2=r^2 with the keyboard commands, saving, reopening: the QNF comes back."""
import re

from qnharness import CLIPBOARD_QNF, Editor, scenario


def content(qnf):
    """The equation part of QNF text (between \\CONTENT{ and its last brace), without line ends."""
    at = qnf.find("\\CONTENT")
    return re.sub(r"[\r\n]", "", qnf[qnf.find("{", at) + 1:qnf.rfind("}")]) if at >= 0 else ""


@scenario
def run(ed: Editor):
    ed.start()
    # Ctrl+H: superscript; Right leaves it.
    for base in ("x", "+y", "=r"):
        ed.type_text(base)
        ed.key("ctrl+h")
        ed.type_text("2")
        ed.key("Right")
    shape = ed.equation()
    ed.check_equal(shape, "{xT17{{2}}+yT17{{2}}=rT17{{2}}}", "x^2+y^2=r^2 typed with Ctrl+H")
    typed = ed.copy_and_read(CLIPBOARD_QNF)
    ed.key("End")

    path = ed.save_as("circle.qnf")
    saved = ed.wait_file(path).decode("utf-8", errors="replace")
    ed.check(saved.startswith("\\QNF") or "\\CONTENT" in saved, "the saved file is QNF text")
    ed.check_equal(content(saved), content(typed), "the saved equation is the one typed")
    ed.check(ed.wait_window(r"circle\.qnf", timeout=10), "the window takes the file's name")

    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Quit after saving ends the editor without a question")

    ed.start(path, title=r"circle\.qnf")
    reopened = ed.copy_and_read(CLIPBOARD_QNF)
    ed.check_equal(content(reopened), content(saved), "the reopened equation is the saved one")
