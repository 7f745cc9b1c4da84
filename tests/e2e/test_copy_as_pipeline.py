"""Copy As and Save As of the text formats with the framing the user chooses: under the factory
options Copy As MathML is an XHTML page with the creator's comment and the equation's QNF as the
math element's annotation, Copy As LaTeX and AMS LaTeX a whole document with the comment lines,
MediaWiki the formula between <math> lines, LaTeX without Quillnote Data the formula alone, and
AsciiMath the formula between backquotes.  The AsciiMath delimiters, the LaTeX math mode and the
LaTeX line ends chosen in File > Import/Export Options are what Copy As and Save As then write, and
the options' Defaults button gives the backquotes back.  The vertical and horizontal phantoms of an
imported TeX file come out of Copy As LaTeX and MathML as such, and AsciiMath leaves them out."""
import os
import re
import xml.etree.ElementTree as ET

from batch_dialog import OPTIONS, OPTIONS_OK, PANELS, TABS, choose
from qnharness import Editor, scenario

MATHML_NS = "http://www.w3.org/1998/Math/MathML"
M = "{" + MATHML_NS + "}"
# The pop-ups of the options' TeX and AsciiMath panels (the panels stand at (10, 44) in the dialog).
TEX_NEW_LINE = (10 + 130 + 100, 44 + 110 + 12)
TEX_MATH_MODE = (10 + 130 + 100, 44 + 140 + 12)
ASCIIMATH_DELIMITERS = (10 + 170 + 100, 44 + 10 + 12)
NEW_LINE_ITEMS = ["LF (Linux, macOS)", "CR (classic Mac OS)", "CR LF (Windows)"]
MATH_MODE_ITEMS = ["In-line: $ \u2026 $", "Display: \\[ \u2026 \\]"]
OPTIONS_DEFAULTS = (60, 354)
DELIMITER_ITEMS = ["None", "` \u2026 `", "amath \u2026 endamath", "amath \u2026"]


def math_element(text):
    """The math element of a copied MathML page, parsed."""
    start, end = text.find("<math"), text.rfind("</math>")
    return ET.fromstring(text[start:end + len("</math>")])


def find(root, tag):
    return root.find(f".//{M}{tag}")


def options(ed, settings, defaults=False):
    """File > Import/Export Options; with `defaults` its Defaults button, then for each (panel,
    pop-up point, items, item) the item is chosen; OK."""
    ed.refocus()
    ed.menu("File", "Import/Export Options\u2026")
    dlg = ed.wait_window(OPTIONS)
    ed.focus(dlg)
    if defaults:
        ed.click(dlg, *OPTIONS_DEFAULTS)
    panel = 0   # opened from the File menu, the dialog shows its first panel
    for name, point, items, item in settings:
        want = PANELS.index(name)
        if want != panel:
            # The wheel over the tab bar steps through the tabs.
            ed.click(dlg, *TABS, button=4 if want < panel else 5, repeat=abs(want - panel))
            panel = want
        choose(ed, dlg, point, items, item)
    ed.click(dlg, *OPTIONS_OK)
    ed.wait_no_window(OPTIONS, timeout=30)
    ed.refocus()


@scenario
def run(ed: Editor):
    ed.start()
    ed.paste_replacing("\\frac{a}{b}")

    # MathML: the page, the creator, the namespace, the QNF annotation.
    page = ed.copy_as_then_end("MathML")
    ed.check(page.startswith('<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN"'),
             f"Copy As MathML starts an XHTML plus MathML page (got {page[:80]!r})")
    ed.check(page.endswith("</body>\n</html>\n"), f"the page ends with its body and html (got {page[-40:]!r})")
    ed.check(re.search(r"<body>\n\n<!-- Quillnote Deskmate [^\n]* -->\n<math", page) is not None,
             "the creator's comment stands right after <body>, on the line before the math element")
    math = math_element(page)
    ed.check_equal(math.tag, M + "math", "the math element is in the MathML namespace")
    annotation = find(math, "annotation")
    ed.check(annotation is not None and annotation.get("encoding") == "Quillnote"
             and "\\CONTENT" in (annotation.text or ""),
             "the equation's QNF text is the math element's Quillnote annotation")

    # LaTeX: a whole document with its comment lines; AMS LaTeX loads amsmath; MediaWiki and the
    # bare form carry no comment lines.
    formula = "\\frac{a}{b}"
    for item, packages in (("LaTeX", []), ("AMS LaTeX", ["\\usepackage{amsmath}", "\\usepackage{amssymb}"])):
        lines = ed.copy_as_then_end(item).split("\n")
        ed.check(lines[0] == "\\documentclass[12pt]{article}" and lines[-2:] == ["\\end{document}", ""],
                 f"Copy As {item} writes a whole document (got {lines[:2]!r} ... {lines[-3:]!r})")
        body = lines.index("\\begin{document}") if "\\begin{document}" in lines else -1
        ed.check(all(p in lines[1:body] for p in packages), f"Copy As {item} loads {packages}")
        ed.check(lines[body + 1] == "$" and lines[body + 2].startswith("%Translator Quillnote Deskmate"),
                 f"Copy As {item}: the dollar line, then the creator's comment line (got {lines[body + 1:body + 3]!r})")
        formula_lines = [line for line in lines[body + 3:] if not line.startswith("%")]
        ed.check(formula_lines[0].startswith(formula) and formula_lines[1] == "$",
                 f"Copy As {item}: the formula, then the closing dollar (got {formula_lines[:2]!r})")
        ed.check(any(line.startswith("%Quillnote \\CONTENT") for line in lines),
                 f"Copy As {item} carries the equation's QNF in %Quillnote lines")
    wiki = ed.copy_as_then_end("MediaWiki (texvc)").split("\n")
    ed.check(wiki[0] == "<math>" and wiki[1].startswith(formula) and wiki[2:] == ["</math>", ""],
             f"Copy As MediaWiki writes the formula alone between <math> lines (got {wiki[:4]!r})")
    bare = ed.copy_as_then_end("LaTeX without Quillnote Data")
    ed.check(bare.startswith(formula) and bare.count("\n") == 1 and bare.endswith("\n"),
             f"Copy As LaTeX without Quillnote Data writes the formula's line alone (got {bare[:60]!r})")

    ed.paste_replacing("x^2")
    ascii_text = ed.copy_as_then_end("AsciiMath")
    ed.check(re.fullmatch(r"` ?x ?\^ ?2 ?`", ascii_text) is not None,
             f"Copy As AsciiMath writes x^2 between backquotes (got {ascii_text!r})")
    wolfram = ed.copy_as_then_end("WolframAlpha Text")
    ed.check(re.fullmatch(r" ?x ?\^ ?2 ?", wolfram) is not None, f"Copy As WolframAlpha Text is bare (got {wolfram!r})")
    spoken = ed.copy_as_then_end("Spoken Text")
    ed.check(spoken == "x squared", f"Copy As Spoken Text is bare (got {spoken!r})")

    # The framing chosen in the options.
    options(ed, [("AsciiMath and Speech", ASCIIMATH_DELIMITERS, DELIMITER_ITEMS, "None")])
    ascii_text = ed.copy_as_then_end("AsciiMath")
    ed.check(re.fullmatch(r" ?x ?\^ ?2 ?", ascii_text) is not None,
             f"with the delimiters None, Copy As AsciiMath writes x^2 alone (got {ascii_text!r})")
    options(ed, [("AsciiMath and Speech", ASCIIMATH_DELIMITERS, DELIMITER_ITEMS, "amath \u2026 endamath"),
                 ("TeX", TEX_MATH_MODE, MATH_MODE_ITEMS, "Display: \\[ \u2026 \\]"),
                 ("TeX", TEX_NEW_LINE, NEW_LINE_ITEMS, "CR LF (Windows)")])
    ascii_text = ed.copy_as_then_end("AsciiMath")
    ed.check(re.fullmatch(r"amath x ?\^ ?2 ?endamath", ascii_text) is not None,
             f"with the delimiters amath ... endamath, Copy As AsciiMath writes them (got {ascii_text!r})")
    latex = ed.copy_as_then_end("LaTeX")
    ed.check("\r\n\\begin{document}\r\n\\[\r\n" in latex and "\r\n\\]\r\n\\end{document}\r\n" in latex
             and "\n" not in latex.replace("\r\n", ""),
             f"with display math and CR LF, Copy As LaTeX writes \\[ and \\] and ends every line in CR LF "
             f"(got {latex[:120]!r})")
    saved = ed.save_in_format("x2.txt")
    text = ed.wait_file(saved).decode("utf-8")
    ed.check(re.fullmatch(r"amath x ?\^ ?2 ?endamath\s*", text) is not None,
             f"Save As AsciiMath writes the delimiters chosen (got {text!r})")

    # Defaults: the backquotes and line feeds again (the math mode stays as chosen).
    options(ed, [], defaults=True)
    ascii_text = ed.copy_as_then_end("AsciiMath")
    ed.check(re.fullmatch(r"` ?x ?\^ ?2 ?`", ascii_text) is not None,
             f"after Defaults, Copy As AsciiMath writes x^2 between backquotes (got {ascii_text!r})")
    latex = ed.copy_as_then_end("LaTeX")
    ed.check("\n\\[\n" in latex and "\r" not in latex,
             f"after Defaults, Copy As LaTeX ends its lines in line feeds (got {latex[:120]!r})")

    # Import TeX: a vertical and a horizontal phantom keep their kind in LaTeX and MathML, and
    # AsciiMath leaves them out with a warning.
    path = os.path.join(ed.documents, "phantoms.tex")
    with open(path, "w", encoding="latin-1") as f:
        f.write("$$a\\vphantom{x}b\\hphantom{y}c$$\n")
    ed.import_tex(path)
    bare = ed.copy_as_then_end("LaTeX without Quillnote Data")
    ed.check("\\vphantom{x}" in bare and "\\hphantom{y}" in bare,
             f"Copy As LaTeX of imported phantoms writes \\vphantom and \\hphantom (got {bare!r})")
    math = math_element(ed.copy_as_then_end("MathML"))
    padded = [(e.get("width"), e.get("height"), e.get("depth"), "".join(e.itertext()).strip())
              for e in math.iter(M + "mpadded") if e.find(M + "mphantom") is not None]
    ed.check_equal(padded, [("0", None, None, "x"), (None, "0", "0", "y")],
                   "Copy As MathML keeps the phantoms' height (no width) and width (no height)")
    ascii_text = ed.copy_as("AsciiMath", warned=True)
    ed.key("End")
    ed.check("x" not in ascii_text and "y" not in ascii_text and "c" in ascii_text,
             f"Copy As AsciiMath leaves the phantoms out (got {ascii_text!r})")
