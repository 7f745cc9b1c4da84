"""A matrix with a double rule under its first row and a coloured dashed rule after its first
column, pasted as QNF: Format > Matrix… with the caret in a cell and OK at once gives the matrix
back as it was, its rules keeping their shapes and colour; a row added there keeps them too."""
import re

from matrix_dialog import MATRIX_DIALOG
from qnharness import CLIPBOARD_QNF, Editor, qnf_content, scenario

MATRIX = (r"\B{\T(47,2,2,0,1){\HL(25,0,0,1)\VL(81,0,0,1,1)\R(0,1){\B{\C(a)}\B{\C(b)}}"
          r"\R(0,1){\B{\C(c)}\B{\C(d)}}}}")
RULES = [r"\HL(25,0,0,1)", r"\VL(81,0,0,1,1)"]


def rules(content):
    return re.findall(r"\\[HV]L\([^)]*\)", content)


def confirm_matrix_dialog(ed, rows=None):
    """Format > Matrix… with the caret in the first cell; the rows typed when asked; OK."""
    ed.key("Home", "Right")
    ed.menu("Format", "Matrix…")
    dlg = ed.wait_window(MATRIX_DIALOG)
    ed.focus(dlg)
    if rows is not None:
        ed.key("Tab")                                # the Rows field, its text selected
        ed.type_text(str(rows))
    ed.key("Return")
    ed.wait_no_window(MATRIX_DIALOG)
    ed.refocus()
    return qnf_content(ed.copy_and_read(CLIPBOARD_QNF))


@scenario
def run(ed: Editor):
    ed.start()
    # A whole QNF text of the editor's own, its content replaced by the matrix.
    ed.type_text("q")
    whole = ed.copy_and_read(CLIPBOARD_QNF)
    whole = whole[:whole.index("\\CONTENT")] + "\\CONTENT\r{\r" + MATRIX + "\r}\r"
    ed.key("ctrl+a", "Delete")
    ed.offer_clipboard(whole, CLIPBOARD_QNF)
    ed.key("ctrl+v")
    pasted = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
    ed.check_equal(rules(pasted), RULES, f"the pasted matrix's rules: {pasted}")

    unchanged = confirm_matrix_dialog(ed)
    ed.check_equal(rules(unchanged), RULES, f"Format > Matrix…, OK: the rules as they were: {unchanged}")
    ed.check("\\C(a)" in unchanged and "\\C(d)" in unchanged, f"the cells stay: {unchanged}")

    grown = confirm_matrix_dialog(ed, rows=3)
    ed.check(re.search(r"\\T\(47,3,2,", grown) is not None, f"three rows: {grown}")
    ed.check_equal(rules(grown), RULES, f"a row added: the rules keep their shapes and colour: {grown}")
