"""Drops from another program: a LaTeX text becomes part of the equation, a .qnf file opens
in a window of its own, and each drop answers Copy to the source (which keeps what it
dragged).  A selection dragged out to another program carries QNF, TeX text, its LaTeX as plain
text (as Copy gives it, not the QNF text), and a PNG, a PDF
and an SVG made as a copy makes them (the copy scale, 200 %, and resolution, 144 dpi), each with
the equation inside: the dragged PNG, dropped back as a file, opens as the equation."""
import os
import re
import struct

from qnharness import Editor, qnf_shape, scenario, wait_for


def png_facts(data):
    """(width, height, pixels a metre or 0, carries our QNF) of a PNG."""
    width, height = struct.unpack(">II", data[16:24])
    ppm = 0
    at = data.find(b"pHYs")
    if at > 0:
        ppm = struct.unpack(">I", data[at + 4:at + 8])[0]
    return width, height, ppm, b"tEXtQuillnote" in data or b"tEXtquillnote" in data.lower()

@scenario
def run(ed: Editor):
    win = ed.start()
    ed.type_text("a")
    ed.key("ctrl+a", "ctrl+c")
    qnf = wait_for(lambda: ed.clipboard("application/x-quillnote-qnf"), "a copy of a")
    ed.key("End")

    # A LaTeX text.
    action = ed.drag_to(win, *ed.view_point(win), "text/plain", r"\sqrt{b}")
    ed.check_equal(action, "copy", "a dropped text answers Copy")
    ed.refocus()
    shape = ed.equation()
    ed.check("T11{{b}}" in shape, f"the dropped LaTeX becomes a square root of b: {shape}")

    # A .qnf file, as a file manager drags it.
    path = f"{ed.documents}/dropped.qnf"
    with open(path, "wb") as f:
        f.write(qnf.replace(b"\\C(a)", b"\\C(z)"))
    action = ed.drag_to(win, *ed.view_point(win), "text/uri-list", path, uri=True)
    ed.check_equal(action, "copy", "a dropped file answers Copy")
    ed.check(open(path, "rb").read().startswith(b"\\"), "the dropped file stays where it was")
    opened = ed.wait_window(r"dropped\.qnf")
    ed.focus(opened)
    ed.main_window = opened
    ed.check_equal(ed.equation(), "{z}", "the dropped file opens with its equation")

    # Drag the whole equation out to another program.
    ed.key("ctrl+a")
    dropped = os.path.join(ed.out, "dropped-data")
    os.makedirs(dropped, exist_ok=True)
    got = ed.drag_out(opened, *ed.view_point(opened, 15, 20), save_to=dropped)
    print("the drag carries:", sorted(got), flush=True)
    ed.check(got.get("application/x-quillnote-qnf", (0,))[0] > 0, "the drag carries the QNF")
    ed.check(got.get("text/x-tex", (0,))[0] > 0, "the drag carries TeX text")
    ed.check(got.get("image/png", (0, ""))[1].startswith("89504e47"), "the drag carries a PNG picture")
    ed.check(got.get("application/pdf", (0, ""))[1].startswith("255044462d"), "the drag carries a PDF")
    ed.check(got.get("image/svg+xml", (0,))[0] > 0, "the drag carries an SVG")

    # The pictures follow the copy settings: 200 % at 144 dpi, so the PNG's pixels and the PDF's
    # points agree; each carries the equation.
    png = open(os.path.join(dropped, "image_png"), "rb").read()
    width, height, ppm, has_qnf = png_facts(png)
    print(f"dragged PNG: {width} x {height} px, {ppm} px/m", flush=True)
    ed.check(abs(ppm - 5669) <= 1, f"the dragged PNG states 144 dpi: {ppm} px/m")
    pdf = open(os.path.join(dropped, "application_pdf"), "rb").read()
    ed.check(b"%%QNFDataBegin" in pdf, "the dragged PDF carries the QNF data")
    box = re.search(rb"/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)", pdf)
    ed.check(box is not None, "the dragged PDF has a page size")
    if box:
        pdf_width = float(box.group(3)) - float(box.group(1))
        print(f"dragged PDF: {pdf_width:.1f} pt wide", flush=True)
        ed.check(abs(pdf_width - width) <= 8, f"the PDF ({pdf_width:.1f} pt) is at the PNG's scale ({width} px)")
    svg = open(os.path.join(dropped, "image_svg+xml"), "rb").read()
    ed.check(b"<svg" in svg and b"QNF" in svg, "the dragged SVG carries the equation")

    # Plain text for other programs: the equation as Copy's text gives it (AMS LaTeX with the
    # factory settings), not the QNF file's text.
    plain = open(os.path.join(dropped, "text_plain"), "rb").read().decode("utf-8", errors="replace")
    body = [line for line in plain.splitlines() if line.strip() and not line.lstrip().startswith("%")]
    print("dragged plain text:", body, flush=True)
    ed.check(body and all("\\CONTENT" not in line and "\\C(" not in line for line in body),
             f"the dragged plain text is no QNF text: {plain[:80]!r}")
    ed.check(any("z" in line for line in body), f"the dragged plain text holds the equation: {body}")

    # The dragged PNG, dropped back as a file, opens as the equation.
    ed.check(has_qnf, "the dragged PNG carries the QNF data")
    back = f"{ed.documents}/dragged.png"
    with open(back, "wb") as f:
        f.write(png)
    action = ed.drag_to(opened, *ed.view_point(opened), "text/uri-list", back, uri=True)
    ed.check_equal(action, "copy", "the dragged PNG dropped back answers Copy")
    again = ed.wait_window(r"dragged\.png")
    ed.focus(again)
    ed.main_window = again
    ed.check_equal(ed.equation(), "{z}", "the dragged PNG opens as the equation")
