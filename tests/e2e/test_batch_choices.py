"""Batch conversion through the real dialog over a folder of coloured QNF documents and a Word
document: a style set's fonts reach the QNF outputs, "PICT (Grey)" and "EPS (Grey)" draw in grey
only, the PICT at the export scale chosen in the options, MathML without the HTML header is ".xml", and
every run's log counts every equation."""
import os
import shutil

import batch_dialog as bd
from qnharness import Editor, scenario

# A coloured equation: a red b between a and an accented character.
COLOURED = ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
            "\\SETTING\r{\r\\FONT(0,Times)\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r"
            "\\CLR(2,RGB-Red,1,1,65535,0,0,0,1.0,1)\r\\BKCLR(0)\r\\NOUCVAR(0)\r}\r\r"
            "\\CONTENT\r{\r\\B{\\C(a)\\S(378)\\C[,,,,,0,,,2,](b)\\S(187)\\u(233)}\r}\r")

# A style set whose every style is in DejaVu Sans Mono (the settings block of a QNF text with its
# name).
MONO = "DejaVu Sans Mono"
STYLE_SET = ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
             "\\SETTING\r{\r\\SSNAME(Typewriter)\r"
             + "".join(f"\\STYLE({i},{MONO}, 0)\r" for i in range(0, 33)) + "}\r")

SOURCES = ["alpha.qnf", "beta.qnf", "equations.docx"]
OUTPUT_NAMES = ["alpha", "beta", "equations_1", "equations_2", "equations_3"]
SCALE = 300
# "Image resolution info" at its factory 144 dpi: pictures are drawn at 2 x the scale.
RESOLUTION_FACTOR = 2


def outputs(folder, ext):
    return {n: os.path.join(folder, n + ext) for n in OUTPUT_NAMES}


@scenario
def run(ed: Editor):
    src = os.path.join(ed.home, "Equations")
    out = os.path.join(ed.home, "Converted")
    os.makedirs(src)
    os.makedirs(out)
    for name in SOURCES[:2]:
        with open(os.path.join(src, name), "w", encoding="latin-1", newline="") as f:
            f.write(COLOURED)
    shutil.copy(os.path.join(ed.source, "tests", "data", "batch", "equations.docx"), src)
    ed.start()
    styles = os.path.join(ed.documents, "Quillnote User Data3", "StyleSets")
    os.makedirs(styles, exist_ok=True)
    with open(os.path.join(styles, "Typewriter.qns"), "w", encoding="latin-1", newline="") as f:
        f.write(STYLE_SET)

    # 1. QNF documents with the style set "Typewriter"; the batch folder set in the options.
    dlg = bd.open_dialog(ed)
    bd.options(ed, dlg, folder=out, scale=SCALE, html_header=False)
    bd.add(ed, dlg, src)
    bd.choose(ed, dlg, bd.SAVE_FORMAT, "QNF D")
    ed.click(dlg, *bd.APPLY_STYLE)
    bd.choose(ed, dlg, bd.STYLE_SET, "Typew")
    log = bd.convert(ed, dlg, out)
    ed.check('StyleSet: "Typewriter" applied.' in log, "the log names the style set applied:\n" + log)
    ed.check_equal(bd.counts(log), (5, 5), "QNF run: every QNF document and Word equation converted")
    for name, path in outputs(out, ".qnf").items():
        try:
            with open(path, encoding="latin-1") as f:
                qnf = f.read()
        except OSError:
            ed.check(False, f"{name}.qnf was written")
            continue
        ed.check(f"\\STYLE(2,{MONO}, 0)" in qnf, f"{name}.qnf carries the style set's fonts")

    # 2. PICT (Grey) at the export scale: grey colours only, 72 x R dots per inch.
    dlg = bd.open_dialog(ed)
    bd.add(ed, dlg, src)
    bd.choose(ed, dlg, bd.SAVE_FORMAT, "PICT (G")
    log = bd.convert(ed, dlg, out)
    ed.check_equal(bd.counts(log), (5, 5), "PICT run: all converted")
    picts = {}
    for name, path in outputs(out, ".pict").items():
        info = bd.pict_info(open(path, "rb").read()) if os.path.exists(path) else None
        ed.check(info is not None, f"{name}.pict is a PICT that walks to its end")
        if info:
            picts[name] = info
            width, height, dpi, colours = info
            ed.check_equal(dpi, 72.0 * RESOLUTION_FACTOR, f"{name}.pict states 72 x R dots per inch")
            ed.check(colours and all(c[0] == c[1] == c[2] for c in colours),
                     f"{name}.pict sets grey colours only: {sorted(set(colours))}")

    # 3. EPS (Grey): Ghostscript draws grey pixels only; the PICT's frame is the EPS box at the scale.
    dlg = bd.open_dialog(ed)
    bd.add(ed, dlg, src)
    bd.choose(ed, dlg, bd.SAVE_FORMAT, "EPS (G")
    log = bd.convert(ed, dlg, out)
    ed.check_equal(bd.counts(log), (5, 5), "EPS run: all converted")
    for name, path in outputs(out, ".eps").items():
        if not os.path.exists(path):
            ed.check(False, f"{name}.eps was written")
            continue
        with open(path, encoding="latin-1") as f:
            box = bd.eps_bounding_box(f.read())
        pixels = bd.eps_pixels(path, os.path.join(ed.out, name + ".ppm"))
        ed.check(any(p != (255, 255, 255) for p in pixels), f"{name}.eps draws something")
        ed.check(all(p[0] == p[1] == p[2] for p in pixels), f"{name}.eps draws grey pixels only")
        if box and name in picts:
            width, height = picts[name][0], picts[name][1]
            ratio = width / ((box[2] - box[0]) * RESOLUTION_FACTOR * SCALE / 100)
            ed.check(0.9 < ratio < 1.1, f"{name}.pict is its EPS box at R x {SCALE} % ({width} px, box {box})")

    # 4. MathML without the HTML header: ".xml".
    dlg = bd.open_dialog(ed)
    bd.add(ed, dlg, src)
    bd.choose(ed, dlg, bd.SAVE_FORMAT, "MathML")
    log = bd.convert(ed, dlg, out)
    ed.check_equal(bd.counts(log), (5, 5), "MathML run: all converted")
    for name, path in outputs(out, ".xml").items():
        ok = os.path.exists(path)
        ed.check(ok, f"{name}.xml was written")
        if ok:
            text = open(path, encoding="utf-8", errors="replace").read()
            ed.check("<math" in text and "<html" not in text, f"{name}.xml is MathML without the HTML page")
    ed.check(not any(f.endswith(".html") for f in os.listdir(out)), "no .html output")
