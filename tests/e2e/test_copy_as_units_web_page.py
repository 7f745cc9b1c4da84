"""Copy As of a document whose sizes are set in inches and Q, with the options "MathML for the web"
and the XHTML page on and "Minimize Use of Attr" off: the page's math element is in the MathML
namespace (MathML for the web names none of its own), its sizes are lengths MathML knows (points,
not "inch" or "q"), and Copy As LaTeX gives the document the class size nearest the full size
(18 pt: 12pt), not one read from the number alone (0.25)."""
import os
import re
import xml.etree.ElementTree as ET

from qnharness import Editor, scenario

MATHML_NS = "http://www.w3.org/1998/Math/MathML"
DOMAIN = "com.Nordavale.Quillnote_Deskmate.Defaults.plist"
PLIST = ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
         '\t<key>MathML Export format</key>\n\t<integer>3</integer>\n'
         '\t<key>Include HTML Header in MathML</key>\n\t<true/>\n'
         '\t<key>Minimize Use of Attr</key>\n\t<false/>\n'
         '</dict>\n</plist>\n')
# x squared, the full size a quarter inch (18 pt), first-level scripts 0.15 in (10.8 pt) and
# second-level ones 20 Q.
DOCUMENT = ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Mac v9.33)\r}\r\r\\SETTING\r{\r"
            "\\STYLE(0,Times, 0)\r\\STYLE(1,Times, 0)\r\\STYLE(2,Times Italic, 0)\r"
            "\\STYLE(3,Symbol Italic, 0)\r\\STYLE(4,Symbol, 0)\r\\STYLE(5,Times Bold, 0)\r"
            "\\STYLE(6,Times, 0)\r\\STYLE(7,Times, 0)\r\\STYLE(8,Courier, 0)\r\\STYLE(9,Monaco, 0)\r"
            "\\STYLE(10,Times, 0)\r\\SIZE(0,5,0.25)\r\\SIZE(1,5,0.15)\r\\SIZE(2,3,20)\r}\r\r"
            "\\CONTENT\r{\r\\B{\\C(x)\\T(17){\\B{\\C(2)}}}\r}\r")


@scenario
def run(ed: Editor):
    folder = os.path.join(ed.config, "quillnote")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, DOMAIN), "w", encoding="utf-8") as f:
        f.write(PLIST)
    path = os.path.join(ed.documents, "inches.qnf")
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write(DOCUMENT)
    ed.start(path, title=r"inches")

    page = ed.copy_as_then_end("MathML")
    ed.check(page.startswith("<!DOCTYPE html PUBLIC"), f"Copy As MathML is an XHTML page (got {page[:60]!r})")
    start, end = page.find("<math"), page.rfind("</math>")
    ed.check(start >= 0 and end > start, "the page holds a math element")
    math = ET.fromstring(page[start:end + len("</math>")])
    ed.check_equal(math.tag, "{%s}math" % MATHML_NS, "the page's math element is in the MathML namespace")
    sizes = re.findall(r'mathsize="([^"]*)"', page)
    ed.check(sizes != [] and all(re.fullmatch(r"[0-9.]+(pt|mm|pc|%)", s) for s in sizes),
             f"every MathML size is a length MathML knows (got {sizes})")
    ed.check("18.0pt" in sizes, f"the full size, a quarter inch, is 18 pt (got {sizes})")
    ed.check("10.8pt" in sizes, f"the superscript's size, 0.15 in, is 10.8 pt (got {sizes})")

    latex = ed.copy_as_then_end("LaTeX")
    ed.check(latex.startswith("\\documentclass[12pt]{article}"),
             f"Copy As LaTeX sets the document at 12 pt, nearest the 18 pt full size (got {latex[:40]!r})")
    ed.quit_discarding()
