"""Copy: every MIME type the editor offers, read back with xclip and checked (QNF, PNG and
JPEG with the QNF inside the PNG, MathML, LaTeX, AsciiMath, PDF with the QNF block); paste:
LaTeX, MathML and AsciiMath that xclip puts on the clipboard become equations."""
import re
import xml.etree.ElementTree as ET

from qnharness import (CLIPBOARD_PDF, CLIPBOARD_PNG, CLIPBOARD_QNF, CLIPBOARD_TEXT, Editor, qnf_shape, scenario,
                       wait_for)

def copy_as(ed, item):
    """Edit > Copy As > item with the whole equation selected; answers the clipboard's targets."""
    before = ed.copy_stamp()
    ed.key("ctrl+a")
    ed.menu("Edit", "Copy As", item)
    ed.wait_copy(before, None, f"Copy As {item}")
    return ed.clipboard_targets()


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("x+1")

    # The plain copy: QNF, and pictures that carry the QNF.
    before = ed.copy_stamp()
    ed.key("ctrl+a", "ctrl+c")
    ed.wait_copy(before, CLIPBOARD_PNG, "a copy")
    targets = wait_for(lambda: CLIPBOARD_PNG in ed.clipboard_targets() and ed.clipboard_targets(), "a copy")
    print("copy offers:", targets, flush=True)
    ed.check_equal(qnf_shape(ed.clipboard(CLIPBOARD_QNF).decode()), "{x+1}", "the copy's QNF")
    png = ed.clipboard(CLIPBOARD_PNG)
    ed.check(png.startswith(b"\x89PNG\r\n\x1a\n") and b"tEXtQuillnote\x00" in png, "the copy's PNG carries QNF data")
    jpeg = ed.clipboard("image/jpeg")
    ed.check(jpeg.startswith(b"\xff\xd8"), "the copy's JPEG is a JPEG")

    # Copy As: the QNF with the text form named by the item.
    targets = copy_as(ed, "MathML")
    ed.check(CLIPBOARD_QNF in targets and CLIPBOARD_TEXT in targets, f"Copy As MathML offers QNF and text: {targets}")
    mathml = ed.clipboard(CLIPBOARD_TEXT).decode()
    try:
        root = ET.fromstring(mathml[mathml.index("<html"):])
        tokens = [(el.tag.split("}")[-1], (el.text or "").strip()) for el in root.iter()]
        leaves = [t for t in tokens if t[0] in ("mi", "mo", "mn")]
        ed.check_equal(leaves, [("mi", "x"), ("mo", "+"), ("mn", "1")], "Copy As MathML gives x + 1 as MathML")
    except (ValueError, ET.ParseError) as e:
        ed.check(False, f"Copy As MathML gives well-formed MathML ({e})")
    copy_as(ed, "LaTeX")
    latex = ed.clipboard(CLIPBOARD_TEXT).decode()
    ed.check("\\documentclass" in latex and "\nx+1\n" in latex, "Copy As LaTeX gives a LaTeX document with x+1")
    copy_as(ed, "LaTeX without Quillnote Data")
    bare = ed.clipboard(CLIPBOARD_TEXT).decode()
    ed.check("x+1" in bare and "Quillnote" not in bare, "Copy As LaTeX without Quillnote Data carries none")
    copy_as(ed, "LaTeX in [math] Tags")
    wiki = ed.clipboard(CLIPBOARD_TEXT).decode().strip()
    ed.check(wiki.startswith("[math]") and wiki.endswith("[/math]") and "x+1" in wiki,
             "Copy As LaTeX in [math] Tags wraps it in [math] tags")
    targets = copy_as(ed, "Plain TeX")
    ed.check("text/x-tex" in targets and "x+1" in ed.clipboard("text/x-tex").decode(),
             f"Copy As Plain TeX offers TeX text: {targets}")
    copy_as(ed, "AsciiMath")
    ascii_text = ed.clipboard(CLIPBOARD_TEXT).decode()
    ed.check_equal(ascii_text.strip("` ").replace(" ", ""), "x+1", "Copy As AsciiMath")

    # Paste what other programs put on the clipboard.
    ed.key("End")
    ed.offer_clipboard(r"\frac{a}{b}", CLIPBOARD_TEXT)
    ed.key("ctrl+v")
    ed.check_equal(ed.equation(), "{x+1T6{{b}{a}}}", "pasting LaTeX \\frac{a}{b}")
    ed.offer_clipboard("<math><msqrt><mi>y</mi></msqrt></math>", CLIPBOARD_TEXT)
    ed.key("ctrl+v")
    ed.check_equal(ed.equation(), "{x+1T6{{b}{a}}T11{{y}}}", "pasting MathML msqrt")
    ed.offer_clipboard("sqrt(z)", CLIPBOARD_TEXT)
    ed.key("ctrl+v")
    ed.check_equal(ed.equation(), "{x+1T6{{b}{a}}T11{{y}}T11{{z}}}", "pasting AsciiMath sqrt(z)")

    # A Greek letter pasted in a superscript is sized by its place, not an explicit 12 pt.
    ed.key("ctrl+a", "Delete")
    ed.offer_clipboard("<math><msup><mi>e</mi><mrow><mi>i</mi><mi>\u03c0</mi></mrow></msup></math>", CLIPBOARD_TEXT)
    ed.key("ctrl+v")
    qnf = ed.copy_and_read(CLIPBOARD_QNF)
    ed.key("End")
    # The pi comes in as the Greek symbol typing gives (or as its code).
    pi = re.search(r"\\(?:u(\[[^\]]*\])?\(960\)|S(\[[^\]]*\])?\(376\))", qnf)
    ed.check(pi is not None, "pasting MathML e^{i pi} gives a pi")
    if pi:
        fields = (pi.group(1) or pi.group(2) or "[]").strip("[]").split(",")
        ed.check(len(fields) < 7 or fields[6] == "", f"the pasted pi has no explicit size: {pi.group(0)}")

    # Copy As PDF Picture: the PDF is on the clipboard at once, while the editor keeps the keyboard.
    copy_as(ed, "PDF Picture")
    wait_for(lambda: CLIPBOARD_PDF in ed.clipboard_targets(), "the PDF on the clipboard", 30)
    pdf = ed.clipboard(CLIPBOARD_PDF)
    ed.check(pdf.startswith(b"%PDF-"), "the clipboard PDF is a PDF")
    ed.check(b"%%QNFDataBegin" in pdf and b"%%QNFDataEnd" in pdf, "the clipboard PDF carries the QNF data")
    ed.refocus()
