"""The two alignment marks from the keyboard: Ctrl+Alt+Tab types the plain mark, with Shift the
backslash mark; a backslash mark followed at once by a plain one is saved and opens again as the
two marks typed; a pile aligned at both kinds of mark is copied as LaTeX as two aligned rows,
without an alert."""
from qnharness import ALERT_TITLE, CLIPBOARD_QNF, Editor, qnf_content, scenario


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("a")
    ed.key("ctrl+alt+Tab")
    ed.type_text("b")
    ed.key("ctrl+alt+shift+Tab")
    ed.key("ctrl+alt+Tab")
    ed.type_text("c")
    typed = ed.equation()
    ed.check_equal(typed, r"{a&b\&&c}", "a plain mark, then a backslash mark and a plain mark")

    path = ed.save_as("marks.qnf")
    saved = ed.wait_file(path).decode("utf-8", errors="replace")
    ed.check(r"\&&" in qnf_content(saved), "the saved file holds the backslash mark right before the plain one")
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Quit after saving ends the editor without a question")

    ed.start(path, title=r"marks\.qnf")
    ed.check_equal(ed.equation(), typed, "the reopened equation holds the three marks typed")
    reopened = ed.copy_and_read(CLIPBOARD_QNF)
    ed.check_equal(qnf_content(reopened), qnf_content(saved), "the reopened equation writes what was saved")
    ed.key("End")

    # A second line, aligned at the backslash mark: the conversion takes both kinds as marks.
    ed.key("Return")
    ed.type_text("d")
    ed.key("ctrl+alt+shift+Tab")
    ed.type_text("e")
    latex = ed.copy_as("LaTeX")
    # An alert would hold the keys: the next copy lands only when none is open.
    ed.copy_and_read(CLIPBOARD_QNF)
    ed.key("End")
    ed.check_equal(ed.windows(ALERT_TITLE), [], "Copy As LaTeX shows no alert")
    # The table's rows: the lines with columns, outside the equation's own data in comments.
    cells = [line.count("&") for line in latex.splitlines() if "&" in line and not line.startswith("%")]
    ed.check_equal(cells, [3, 1], f"the LaTeX rows hold the marks of their lines as columns: {latex!r}")
