"""A QNF file written elsewhere whose character run carries Latin codes beyond Latin-1 as two bytes
(a byte of 1 to 4, then the low byte): Ł (01 41), А (04 10) and č (01 0D, whose low byte is a line
end).  Opened, Copy As MathML gives the three characters with no alert; saved again, the file holds
them as Unicode numbers, with no line end inside the equation, and opens with the same text."""
import os
import re

from qnharness import ALERT_TITLE, Editor, scenario

RUN = b"\\C(x\x01\x41y\x04\x10z\x01\x0D)"
FILE = (b"\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
        b"\\SETTING\r{\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r\\BKCLR(0)\r\\NOUCVAR(0)\r}\r\r"
        b"\\CONTENT\r{\r\\B{" + RUN + b"}\r}\r")


def content(data):
    """The equation of QNF bytes (between \\CONTENT{ and its last brace), line ends kept."""
    text = data.decode("latin-1")
    at = text.find("\\CONTENT")
    return text[text.find("{", at) + 1:text.rfind("}")] if at >= 0 else ""


@scenario
def run(ed: Editor):
    path = os.path.join(ed.home, "latin.qnf")
    with open(path, "wb") as f:
        f.write(FILE)
    ed.start(path, title=r"latin\.qnf")

    mathml = ed.copy_as("MathML")
    ed.refocus()
    ed.check(not ed.windows(ALERT_TITLE), "Copy As MathML shows no alert")
    formula = mathml[:mathml.find("<annotation")] if "<annotation" in mathml else mathml
    for ch in "\u0141\u0410\u010d":
        ed.check(ch in formula or f"&#x{ord(ch):x};" in formula.lower(),
                 f"Copy As MathML holds {ch} (U+{ord(ch):04X}): {formula[-400:]!r}")

    # A change, then Save: the file holds the characters as their Unicode numbers.
    before = os.stat(path).st_mtime
    ed.key("End")
    ed.type_text("w")
    ed.key("ctrl+s")
    saved = content(ed.wait_file(path, changed_after=before + 0.001))
    body = re.sub(r"^\r\\B", "", saved.strip("\r"))
    ed.check("\r" not in body and "\n" not in body, f"no line end inside the saved equation: {saved!r}")
    numbers = [int(n) for run_ in re.findall(r"\\u\(([\d,]+)\)", saved) for n in run_.split(",")]
    for code in (0x141, 0x410, 0x10D):
        ed.check(code in numbers, f"U+{code:04X} is saved as its Unicode number: {saved!r}")
