"""File > Print through Qt's print dialog, printing to a PDF file (the dialog's "Print to File"):
the page carries the equation as the PDF export draws it, text with its fonts embedded, so
pdftotext reads the typed letters and no picture stands in for them.  A saved document prints,
with the dialog's file as offered, to a PDF file beside it named after it."""
import glob
import os
import shutil
import subprocess
import sys

from qnharness import SKIP, Editor, scenario, wait_for


def run_tool(*args):
    return subprocess.run(list(args), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60).stdout.decode(
        errors="replace")


@scenario
def run(ed: Editor):
    for tool in ("pdftotext", "pdffonts", "pdfimages"):
        if not shutil.which(tool):
            print("skipped: missing", tool)
            sys.exit(SKIP)
    ed.start()
    ed.type_text("Wxyz=1")
    ed.key("ctrl+p")
    dlg = ed.wait_window(r"^Print", timeout=20)
    ed.focus(dlg)
    # No printer is installed: the dialog prints to a file in the home folder; Return prints.
    ed.key("Return")
    ed.wait_no_window(r"^Print", timeout=20)
    pdf = wait_for(lambda: [p for p in glob.glob(os.path.join(ed.home, "**", "*.pdf"), recursive=True)
                            if os.path.getsize(p) > 0], "the printed PDF file", 30)[0]
    text = run_tool("pdftotext", pdf, "-")
    ed.check("Wxyz" in text, f"pdftotext finds the typed letters: {text!r}")
    fonts = run_tool("pdffonts", pdf).splitlines()[2:]
    ed.check(fonts and all(" yes " in line for line in fonts if line.strip()),
             f"every font is embedded: {fonts!r}")
    images = run_tool("pdfimages", "-list", pdf).splitlines()[2:]
    ed.check(not images, f"no picture stands in for the drawing: {images!r}")
    ed.refocus()

    # Saved (in the folder the Save dialog offers, not the home folder): the file offered is beside
    # the document.
    saved = ed.save_as("beside.qnf")
    ed.key("ctrl+p")
    dlg = ed.wait_window(r"^Print", timeout=20)
    ed.focus(dlg)
    ed.key("Return")
    ed.wait_no_window(r"^Print", timeout=20)
    beside = os.path.join(os.path.dirname(saved), "beside.pdf")
    try:
        wait_for(lambda: os.path.exists(beside) and os.path.getsize(beside) > 0, "the PDF beside the document", 30)
    except Exception:  # noqa: BLE001 - reported below with the PDF files there are
        pass
    ed.check(os.path.exists(beside), f"the saved document prints beside itself, to {beside}: PDF files there are "
                                     f"{glob.glob(os.path.join(ed.home, '**', '*.pdf'), recursive=True)}")
    ed.refocus()
    ed.key("ctrl+q")                                 # saved: Quit asks nothing
    ed.check_equal(ed.wait_exit(), 0, "the editor quits")
