"""A long arrow of a stacked pair of arrows and one of a harpoon, pasted as QNF text, keep their arrow in
Copy As Plain TeX (drawn from plain TeX's own arrows) with the text over them, and the copy pastes back as
the same long arrow; a long arrow whose shape is no arrow is drawn as a bar and the copy says so."""
from qnharness import CLIPBOARD_QNF, CLIPBOARD_TEX, Editor, formula_line, scenario

HEAD = ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
        "\\SETTING\r{\r\\FONT(0,Times)\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r\\BKCLR(0)\r\\NOUCVAR(0)\r}\r\r"
        "\\CONTENT\r{\r\\B{")
TAIL = "}\r}\r"


@scenario
def run(ed: Editor):
    ed.start()
    for kind in (47, 53):
        ed.paste_replacing(HEAD + "\\T(42){\\B{\\C(x)\\C(y)}\\V(%d)}" % kind + TAIL, CLIPBOARD_QNF)
        ed.check("T42" in ed.equation(), f"the pasted long arrow {kind} is in the equation")
        tex = ed.copy_as("Plain TeX")
        line = formula_line(tex)
        ed.check("\\longarrowshape %d " % kind in tex and "{xy}" in tex,
                 f"Copy As Plain TeX keeps the arrow {kind} and the text over it (got {line!r})")
        # The copy, pasted back, is the same long arrow.
        ed.paste_replacing(tex, CLIPBOARD_TEX)
        qnf = ed.copy_and_read(CLIPBOARD_QNF)
        ed.check("(42){" in qnf and "\\V(%d)" % kind in qnf, f"the plain TeX of the arrow {kind} pastes back as it")
    ed.paste_replacing(HEAD + "\\T(42){\\B{\\C(x)}\\V(32)}" + TAIL, CLIPBOARD_QNF)
    before = set(ed.windows())
    tex = ed.copy_as("Plain TeX")
    ed.check("\\longarrowshape 32 " in tex, f"a long arrow of another shape keeps its shape's number (got {formula_line(tex)!r})")
    said = ed.alert_text("the note of Copy As Plain TeX")
    ed.check("drawn as a bar" in said, f"the copy says the shape is drawn as a bar (said {said!r})")
