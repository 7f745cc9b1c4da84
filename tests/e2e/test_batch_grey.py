"""Batch conversion through the real dialog over a folder of coloured QNF documents and a Word
document, at the export scale chosen in the options: "PICT (Grey)" sets grey colours only and is
framed as the EPS box at the scale, stating 72 x R dots per inch; "EPS (Grey)" draws grey pixels
only in Ghostscript; every run's log counts every file and every Word equation once."""
import os

import batch_dialog as bd
from qnharness import Editor, scenario

SCALE = 300
# "Image resolution info" at its factory 144 dpi: pictures are drawn at 2 x the scale.
RESOLUTION_FACTOR = 2


@scenario
def run(ed: Editor):
    src, out = bd.plant_sources(ed)
    ed.start()

    # 1. PICT (Grey) at the export scale: grey colours only, 72 x R dots per inch.
    dlg = bd.open_dialog(ed)
    bd.options(ed, dlg, folder=out, scale=SCALE)
    bd.add(ed, dlg, src)
    bd.choose(ed, dlg, bd.SAVE_FORMAT, bd.save_format_items(ed), "PICT (Grey)")
    log = bd.convert(ed, dlg, out)
    ed.check_equal(bd.counts(log), (3, 3), "PICT run: all converted")
    ed.check_equal(bd.word_counts(log), (3, 3), "PICT run: every Word equation converted")
    picts = {}
    for name, path in bd.outputs(out, ".pict").items():
        info = bd.pict_info(open(path, "rb").read()) if os.path.exists(path) else None
        ed.check(info is not None, f"{name}.pict is a PICT that walks to its end")
        if info:
            picts[name] = info
            width, height, dpi, colours = info
            ed.check_equal(dpi, 72.0 * RESOLUTION_FACTOR, f"{name}.pict states 72 x R dots per inch")
            ed.check(colours and all(c[0] == c[1] == c[2] for c in colours),
                     f"{name}.pict sets grey colours only: {sorted(set(colours))}")

    # 2. EPS (Grey): Ghostscript draws grey pixels only; the PICT's frame is the EPS box at the scale.
    dlg = bd.open_dialog(ed)
    bd.add(ed, dlg, src)
    bd.choose(ed, dlg, bd.SAVE_FORMAT, bd.save_format_items(ed), "EPS (Grey)")
    log = bd.convert(ed, dlg, out)
    ed.check_equal(bd.counts(log), (3, 3), "EPS run: all converted")
    ed.check_equal(bd.word_counts(log), (3, 3), "EPS run: every Word equation converted")
    for name, path in bd.outputs(out, ".eps").items():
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

