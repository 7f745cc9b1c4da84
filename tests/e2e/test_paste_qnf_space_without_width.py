"""A QNF text pasted from another program holding a space of a width of its own (kind 27) whose width
is missing: the rest is pasted, and the paste says the space was left out, instead of dropping it
without a word."""
from qnharness import CLIPBOARD_QNF, Editor, scenario

HEAD = ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
        "\\SETTING\r{\r\\FONT(0,Times)\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r\\BKCLR(0)\r\\NOUCVAR(0)\r}\r\r"
        "\\CONTENT\r{\r\\B{")
TAIL = "}\r}\r"


@scenario
def run(ed: Editor):
    ed.start()
    ed.paste_replacing(HEAD + "\\C(a)\\SP(27)\\C(b)" + TAIL, CLIPBOARD_QNF)
    said = ed.alert_text("the note of the paste")
    ed.check("kind 27) is incomplete: its width is missing" in said,
             f"the paste says the space without its width was left out (said {said!r})")
    ed.key("Return")
    ed.refocus()
    shape = ed.equation()
    ed.check("a" in shape and "b" in shape, f"the rest is pasted (got {shape!r})")
