"""Save As PDF, SVG and PNG from the editor's window: each file carries the equation's QNF, the PDF
embeds every font it uses as a subset, and all three reopen as the equation."""
import os
import re
import subprocess

from qnharness import CLIPBOARD_QNF, Editor, scenario, wait_for


def content(qnf):
    """The equation part of QNF text (between \\CONTENT{ and its last brace), without line ends."""
    at = qnf.find("\\CONTENT")
    return re.sub(r"[\r\n]", "", qnf[qnf.find("{", at) + 1:qnf.rfind("}")]) if at >= 0 else ""




@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("x")
    ed.key("ctrl+h")
    ed.type_text("2")
    ed.key("Right")
    ed.type_text("+y")
    typed = ed.copy_and_read(CLIPBOARD_QNF)
    ed.key("End")

    pdf_path = ed.save_in_format("eq.pdf", b"%PDF-")
    pdf = ed.wait_file(pdf_path)
    ed.check(pdf.startswith(b"%PDF-"), "the PDF file is a PDF")
    ed.check(b"%%QNFDataBegin" in pdf and b"%%QNFDataEnd" in pdf, "the PDF carries the QNF block")
    fonts = subprocess.run(["pdffonts", pdf_path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    rows = fonts.stdout.decode(errors="replace").splitlines()[2:]
    ed.check(fonts.returncode == 0 and rows, "pdffonts lists the PDF's fonts")
    for row in rows:
        cols = row.split()
        ed.check(len(cols) >= 7 and cols[-5] == "yes" and cols[-4] == "yes",
                 f"the font is embedded as a subset: {row}")

    svg_path = ed.save_in_format("eq.svg", b"<")
    svg = ed.wait_file(svg_path).decode("utf-8", errors="replace")
    ed.check(svg.lstrip().startswith("<?xml") or "<svg" in svg, "the SVG file is SVG")
    ed.check("QNF." in svg and ".qnf" in svg, "the SVG carries the QNF comment")

    png_path = ed.save_in_format("eq.png", b"\x89PNG")
    png = ed.wait_file(png_path)
    ed.check(png.startswith(b"\x89PNG\r\n\x1a\n"), "the PNG file is a PNG")

    # The SVG as another program saves it again: with the SVG 1.1 document type and a title
    # element before the equation's comment.
    root = svg.find("<svg")
    root_end = svg.find(">", root) + 1
    resaved = (svg[:root] + '<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN"\n'
               '  "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">\n'
               + svg[root:root_end] + "<title>eq</title>" + svg[root_end:])
    resaved_path = os.path.join(os.path.dirname(svg_path), "resaved.svg")
    with open(resaved_path, "w", encoding="utf-8") as f:
        f.write(resaved)

    ed.key("ctrl+q")
    ed.wait_exit()
    for path, title in ((pdf_path, r"eq\.pdf"), (svg_path, r"eq\.svg"), (png_path, r"eq\.png"),
                        (resaved_path, r"resaved\.svg")):
        ed.start(path, title=title)
        reopened = ed.copy_and_read(CLIPBOARD_QNF)
        ed.check_equal(content(reopened), content(typed), f"{os.path.basename(path)} reopens as the equation")
        ed.key("ctrl+q")
        ed.wait_exit()
