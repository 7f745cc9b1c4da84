"""File > Print through Qt's print dialog, printing to a PDF file (the dialog's "Print to File"):
the page carries the equation as the PDF export draws it, text with its fonts embedded, so
pdftotext reads the typed letters and no picture stands in for them."""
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
    ed.quit_without_saving()
