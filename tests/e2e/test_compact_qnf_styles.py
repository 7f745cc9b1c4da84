"""A QNF file in the compact form (the form of the QNF data in pictures and copies made with the
compact option: no style, size or spacing lines) opens with the document's styles where the user's
defaults have them: saved again as QNF, every style row is the one a typed document has (the
operator style of `<` above all)."""
import os
import re

from qnharness import Editor, scenario

COMPACT = ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
           "\\SETTING\r{\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r\\BKCLR(0)\r\\NOUCVAR(0)\r}\r\r"
           "\\CONTENT\r{\r\\B{\\C(a)\\C[,,,,,,,,,](<)\\C(b)}\r}\r")


def style_rows(qnf):
    """The style lines of a QNF text, by row: {row: (font, face)}."""
    return {int(m.group(1)): (m.group(2), m.group(3))
            for m in re.finditer(r"\\(?:STYLE|st)\((\d+),([^,\r\n]*), ?(\d+)\)", qnf)}


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("a<b")
    typed = style_rows(ed.wait_file(ed.save_in_format("typed.qnf")).decode("latin-1"))
    ed.check_equal(len(typed), 36, "the typed document's QNF holds its 36 style rows")

    compact = os.path.join(ed.documents, "compact.qnf")
    with open(compact, "w", encoding="latin-1", newline="") as f:
        f.write(COMPACT)
    ed.key("ctrl+o")
    dialog = ed.wait_window(r"^Open")
    ed.focus(dialog)
    ed.key("ctrl+a")
    ed.type_text(compact)
    ed.key("Return")
    ed.main_window = ed.wait_window(r"compact\.qnf")
    ed.focus(ed.main_window)
    ed.check_equal(ed.equation(), "{a<b}", "the compact file opens as its equation")

    reopened = style_rows(ed.wait_file(ed.save_in_format("reopened.qnf")).decode("latin-1"))
    moved = [f"row {r}: {typed[r]} became {reopened.get(r)}" for r in sorted(typed) if reopened.get(r) != typed[r]]
    ed.check_equal(moved, [], "every style row of the opened compact file is the typed document's")
