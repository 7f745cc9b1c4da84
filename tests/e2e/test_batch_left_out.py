"""A batch folder holding an RTF document beside a LaTeX file: the run converts the LaTeX file and
its note names the RTF document as left out, and why (RTF is not read), instead of counting it
when chosen and dropping it without a word; Add Files… with the RTF document's path takes it the
same way, and the note says so again."""
import os

import batch_dialog as bd
from qnharness import Editor, scenario

RTF = "{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Times;}}\\f0 The area is {\\i a} squared.\\par}\n"


def run_and_read_note(ed, dlg):
    """Convert: answers the text of the note that ends the run, then closes it."""
    ed.click(dlg, *bd.CONVERT)
    text = ed.alert_text("the run's note")
    ed.key("Return")
    ed.wait_no_window(r"^Quillnote Deskmate$")
    ed.wait_no_window(bd.DIALOG)
    return text


@scenario
def run(ed: Editor):
    src = os.path.join(ed.home, "Papers")
    os.makedirs(src)
    with open(os.path.join(src, "frac.tex"), "w", encoding="utf-8") as f:
        f.write("$$\\frac{a}{b}$$\n")
    paper = os.path.join(src, "Paper.rtf")
    with open(paper, "w", encoding="ascii") as f:
        f.write(RTF)
    ed.start()

    # 1. The folder: the LaTeX file converted, the RTF document named as left out.
    dlg = bd.open_dialog(ed)
    bd.add(ed, dlg, src)
    text = run_and_read_note(ed, dlg)
    ed.check("1 of 1 file converted." in text, f"the folder's run converts the LaTeX file: {text!r}")
    ed.check("Left out: Paper.rtf (RTF documents are not read" in text,
             f"the folder's run names the RTF document left out, and why: {text!r}")
    ed.check(text.rstrip().endswith("BatchConvert.log."), f"the note is whole, up to where the log is: {text!r}")
    ed.check(os.path.exists(os.path.join(src, "frac.qnf")), "frac.tex came out as frac.qnf")
    log = bd.read_log(ed)
    ed.check_equal(bd.counts(log), (1, 1), "the log counts the LaTeX file only")

    # 2. Add Files… with the RTF document's path: taken as the folder's files are, and left out
    # with the same words.
    dlg = bd.open_dialog(ed)
    bd.add(ed, dlg, paper, folder=False)
    text = run_and_read_note(ed, dlg)
    ed.check("none was chosen" not in text, f"the RTF document named in Add Files… is not lost: {text!r}")
    ed.check("Left out: Paper.rtf (RTF documents are not read" in text,
             f"Add Files…: the note names the RTF document left out, and why: {text!r}")
    ed.screenshot("end.png")
