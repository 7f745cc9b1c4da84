"""The two alignment marks from the keyboard: Ctrl+Alt+Tab types the plain mark, with Shift the
backslash mark; a backslash mark followed at once by a plain one is saved and opens again as the
two marks typed; a pile aligned at both kinds of mark is copied as LaTeX as two aligned rows,
without an alert.  Aligned left (at its marks) and copied As MathML, each line of that pile is one
cell of a column, opened and closed by an alignment group, its marks alignment-mark elements; that
MathML, without the equation's own data, pasted back gives the same pile, aligned left at the marks
of its lines (MathML has one kind of mark).  Copied As Spoken Text, each line of the pile is a line of the text, the spoken line break
ending the first."""
import re
import xml.etree.ElementTree as ET

from qnharness import ALERT_TITLE, CLIPBOARD_QNF, Editor, qnf_content, scenario


def local(tag):
    return tag.rsplit("}", 1)[-1]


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

    # Aligned at its marks (Format > Alignment > Left).
    ed.key("ctrl+a")
    ed.menu("Format", "Alignment", "Left")
    ed.key("End")
    typed_lines = ed.equation()
    ed.check(typed_lines.startswith("\\M(0,"), f"the pile is aligned left, at its marks: {typed_lines!r}")

    # MathML: a column of two cells, each a line between two alignment groups, with its marks.
    mathml = ed.copy_as("MathML")
    ed.key("End")
    text = mathml[mathml.find("<math"):mathml.rfind("</math>") + len("</math>")]
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        root = None
        ed.check(False, f"the copied MathML reads as XML: {e}: {text[:300]}")
    if root is not None:
        tables = [e for e in root.iter() if local(e.tag) == "mtable"]
        ed.check_equal(len(tables), 1, f"the pile is one table: {text[:600]}")
        rows = [[local(c.tag) for c in row] for row in tables[0]] if tables else []
        ed.check_equal(rows, [["mtd"], ["mtd"]], f"each line is one cell of a column: {text[:600]}")
        cells = [list(row)[0] for row in tables[0]] if tables else []
        shapes = [(local(cell[0].tag), local(cell[-1].tag), sum(local(e.tag) == "malignmark" for e in cell.iter()))
                  for cell in cells if len(cell)]
        ed.check_equal(shapes, [("maligngroup", "maligngroup", 3), ("maligngroup", "maligngroup", 1)],
                       f"each line between two alignment groups, holding its marks: {text[:600]}")
    ed.paste_replacing(re.sub(r"<annotation\b.*?</annotation>", "", mathml, flags=re.S))
    ed.check_equal(ed.windows(ALERT_TITLE), [], "the MathML pastes without a note")
    pasted = ed.equation()
    ed.check_equal(pasted, typed_lines.replace("\\&", "&"),
                   "the pasted MathML gives the pile aligned at the marks of its two lines")

    # Spoken text: the spoken line break ends the first line of the text.
    spoken = ed.copy_as("Spoken Text")
    ed.key("End")
    lines = spoken.split("\n")
    ed.check(len(lines) == 2 and lines[0].endswith("newline ") and "newline" not in lines[1],
             f"each line of the pile is a line of the spoken text: {spoken!r}")
    ed.quit_discarding()
