"""A clockwise contour integral with limits, pasted as QNF text, comes out of Copy As Plain TeX as the
contour integral with its limits and integrand, and the copy's alert says that plain TeX has no
clockwise sign; the anticlockwise one alike."""
from qnharness import CLIPBOARD_QNF, Editor, formula_line, scenario

HEAD = ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
        "\\SETTING\r{\r\\FONT(0,Times)\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r\\BKCLR(0)\r\\NOUCVAR(0)\r}\r\r"
        "\\CONTENT\r{\r\\B{")
TAIL = "}\r}\r"


@scenario
def run(ed: Editor):
    ed.start()
    for sign in ("\\I(2,1)", "\\V(44,1)"):
        ed.paste_replacing(HEAD + "\\T(32){\\B{\\C(q)}\\B{\\C(a)}\\B{\\C(b)}" + sign + "}" + TAIL, CLIPBOARD_QNF)
        shape = ed.equation()
        ed.check("T32" in shape and "q" in shape, f"the pasted integral {sign} is in the equation (got {shape!r})")
        tex = ed.copy_as("Plain TeX", warned=True)
        line = formula_line(tex)
        ed.check("\\oint" in tex and "{q}" in tex and "{a}" in tex and "{b}" in tex,
                 f"Copy As Plain TeX keeps the sign {sign} as the contour integral, its limits and integrand (got {line!r})")
