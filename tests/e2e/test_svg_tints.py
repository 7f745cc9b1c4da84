"""Save As SVG of an equation whose parts use a full colour and a tint of the same colour: a framed
box with a blue outline on a background of blue at three tenths, and brackets in blue whose node
names the tint as its background (brackets paint none).  The SVG writes a tint as the colour with
its fill-opacity: only the framed box's background is written at 0.3, the outline and the brackets
at full strength, as the editor shows them."""
import os
import re

from qnharness import Editor, scenario

QNF = ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
       "\\SETTING\r{\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r"
       "\\CLR(5,Blue,1,1,0,0,65535,0,1.0,1)\r\\CLR(6,Light Blue,1,1,0,0,65535,0,0.3,1)\r"
       "\\BKCLR(0)\r\\NOUCVAR(0)\r}\r\r"
       "\\CONTENT\r{\r\\B{\\T(57){\\B{\\C(x)}\\V[,,,,,,,,5,,6](38,0)}\\C(+)"
       "\\T(0,3){\\B{\\C(y)}\\V[,,,,,,,,5,,6](3)\\V[,,,,,,,,5,,6](4)}}\r}\r")


@scenario
def run(ed: Editor):
    path = os.path.join(ed.documents, "tints.qnf")
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write(QNF)
    ed.start(path, title="tints")
    svg_path = ed.save_in_format("tints.svg", b"<")
    svg = ed.wait_file(svg_path).decode("utf-8", errors="replace")
    # The blue elements that paint (text elements paint nothing), in document order: the framed
    # box's background first (backgrounds lie under everything), then the outline and the brackets.
    blue = [m.group(0) for m in re.finditer(r"<(?!text)\w+[^>]*fill=\"#0000ff\"[^>]*>", svg)]
    ed.check(len(blue) >= 3, f"the background, the outline and the brackets are blue: {blue}")
    if blue:
        ed.check('fill-opacity="0.3"' in blue[0], f"the background is written at the tint's 0.3: {blue[0]}")
    full = [e for e in blue[1:] if "fill-opacity" in e]
    ed.check(not full, f"the outline and the brackets are written at full strength: {full}")
