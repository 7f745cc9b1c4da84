"""A logout ends the editor (SIGTERM) while many documents of different formulas are open, one
of them changed: the editor ends with status 0, as Quit does, with no abort on the way out, and
the changed document's work is kept in its recovery file for the next start."""
import os
import signal

from qnharness import Editor, qnf_content, scenario
from recovery_steps import read_file, recovery_files

# How many documents are open when the signal comes (each its own window and fonts).
DOCUMENTS = 12


def variants(ed):
    """Writes the documents: the recovery sample with five kinds of template, each copy with
    other letters, sizes and fonts in its runs, so that the windows draw with many faces."""
    with open(os.path.join(ed.source, "tests", "data", "recovery", "formulas.qnf"), "rb") as f:
        sample = f.read()
    fonts = [b"Times New Roman", b"Courier", b"Monaco", b"Helvetica", b"Geneva", b"Symbol"]
    paths = []
    for n in range(DOCUMENTS):
        text = sample.replace(b"\\C(dt)", b"\\C(d" + bytes([ord("a") + n % 26]) + b")")
        text = text.replace(b"\\C(ac)", b"\\C(" + str(n).encode() + b")")
        # Another face for the text and function styles in every other document.
        text = text.replace(b"\\st(0,ZUZuvodurEzo, 0)", b"\\st(0," + fonts[n % len(fonts)] + b", 0)")
        text = text.replace(b"\\sz(0,2,12)", b"\\sz(0,2," + str(9 + n % 9).encode() + b")")
        path = os.path.join(ed.documents, f"formula{n:02}.qnf")
        with open(path, "wb") as f:
            f.write(text)
        paths.append(path)
    return paths


@scenario
def run(ed: Editor):
    paths = variants(ed)
    ed.start(*paths, title=r"formula%02d" % (DOCUMENTS - 1))
    for n in range(DOCUMENTS):
        ed.wait_window(r"formula%02d" % n, timeout=60)
    # The front document gets a change of its own.
    ed.type_text("z")
    ed.wait_window(r"formula%02d.*\*" % (DOCUMENTS - 1), timeout=30)
    ed.screenshot()
    ed.proc.send_signal(signal.SIGTERM)
    status = ed.wait_exit(timeout=120)
    ed.check_equal(status, 0, "SIGTERM with many documents open ends the editor as Quit does")
    ed.check("FcCacheFini" not in ed.editor_log(), "no fontconfig assertion on the way out")
    # The letter z stands in no document's equation but the changed one's.
    kept = [p for p in recovery_files(ed) if "z" in qnf_content(read_file(p).decode("utf-8", "replace"))]
    ed.check_equal(len(kept), 1, f"the changed document's work is in a recovery file: {recovery_files(ed)}")
