"""Batch conversion through the real dialog over a folder of coloured QNF documents and a Word
document: a style set's fonts reach the QNF outputs, MathML without the HTML header chosen in the
options is ".xml", and every run's log counts every file and every Word equation once."""
import os

import batch_dialog as bd
from qnharness import Editor, scenario

# A style set whose every style is in DejaVu Sans Mono (the settings block of a QNF text with its
# name).
MONO = "DejaVu Sans Mono"
STYLE_SET = ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
             "\\SETTING\r{\r\\SSNAME(Typewriter)\r"
             + "".join(f"\\STYLE({i},{MONO}, 0)\r" for i in range(0, 33)) + "}\r")



@scenario
def run(ed: Editor):
    src, out = bd.plant_sources(ed)
    ed.start()
    styles = os.path.join(ed.documents, "Quillnote User Data3", "StyleSets")
    os.makedirs(styles, exist_ok=True)
    with open(os.path.join(styles, "Typewriter.qns"), "w", encoding="latin-1", newline="") as f:
        f.write(STYLE_SET)

    # 1. QNF documents with the style set "Typewriter"; the batch folder set in the options.
    dlg = bd.open_dialog(ed)
    bd.options(ed, dlg, folder=out, html_header=False)
    bd.add(ed, dlg, src)
    bd.choose(ed, dlg, bd.SAVE_FORMAT, bd.save_format_items(ed), "QNF Document")
    ed.click(dlg, *bd.APPLY_STYLE)
    bd.choose(ed, dlg, bd.STYLE_SET, bd.style_set_items("Typewriter"), "Typewriter")
    log = bd.convert(ed, dlg, out)
    ed.check('StyleSet: "Typewriter" applied.' in log, "the log names the style set applied:\n" + log)
    ed.check_equal(bd.counts(log), (3, 3), "QNF run: the two QNF documents and the Word document converted")
    ed.check_equal(bd.word_counts(log), (3, 3), "QNF run: every Word equation converted")
    for name, path in bd.outputs(out, ".qnf").items():
        try:
            with open(path, encoding="latin-1") as f:
                qnf = f.read()
        except OSError:
            ed.check(False, f"{name}.qnf was written")
            continue
        ed.check(f"\\STYLE(2,{MONO}, 0)" in qnf or f"\\st(2,{MONO}, 0)" in qnf,
                 f"{name}.qnf carries the style set's fonts")

    # 2. MathML without the HTML header: ".xml".
    dlg = bd.open_dialog(ed)
    bd.add(ed, dlg, src)
    bd.choose(ed, dlg, bd.SAVE_FORMAT, bd.save_format_items(ed), "MathML")
    log = bd.convert(ed, dlg, out)
    ed.check_equal(bd.counts(log), (3, 3), "MathML run: all converted")
    ed.check_equal(bd.word_counts(log), (3, 3), "MathML run: every Word equation converted")
    for name, path in bd.outputs(out, ".xml").items():
        ok = os.path.exists(path)
        ed.check(ok, f"{name}.xml was written")
        if ok:
            text = open(path, encoding="utf-8", errors="replace").read()
            ed.check("<math" in text and "<html" not in text, f"{name}.xml is MathML without the HTML page")
    ed.check(not any(f.endswith(".html") for f in os.listdir(out)), "no .html output")
