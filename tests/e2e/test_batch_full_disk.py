"""A batch run through the real dialog into a folder whose disk is full (a file system of 64 KiB,
filled up): the note at the end says the disk is full, in the system's words too, for the
outputs and for the log, points at no log, and no empty log or output is left there."""
import os
import subprocess
import sys

import batch_dialog as bd
from qnharness import SKIP, Editor, scenario

QNF = ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
       "\\SETTING\r{\r\\FONT(0,Times)\r}\r\r\\CONTENT\r{\r\\B{\\C(x)\\C(+)\\C(%d)}\r}\r")
COUNT = 6


def fill(folder):
    """Writes a file until the disk takes no more."""
    fd = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        while os.write(fd, b"x" * 4096) > 0:
            pass
    except OSError:
        pass
    finally:
        os.close(fd)


@scenario
def run(ed: Editor):
    src = os.path.join(ed.home, "Equations")
    full = os.path.join(ed.home, "Full")
    os.makedirs(src)
    os.makedirs(full)
    for i in range(COUNT):
        with open(os.path.join(src, "sum%d.qnf" % i), "w", encoding="latin-1", newline="") as f:
            f.write(QNF % i)
    # A small disk of its own needs the right to mount one (root, as the test machines run).
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "qn-full", full]).returncode != 0:
        print("skipped: this user cannot mount the small file system the full disk is made of")
        sys.exit(SKIP)
    try:
        fill(full)
        ed.start()
        dlg = bd.open_dialog(ed)
        bd.options(ed, dlg, folder=full)
        bd.add(ed, dlg, src)
        bd.choose(ed, dlg, bd.SAVE_FORMAT, bd.save_format_items(ed), "QNF Document")
        ed.click(dlg, *bd.CONVERT)
        text = ed.alert_text("the run's note")
        ed.check("0 of %d files converted" % COUNT in text, f"the note counts the files: {text!r}")
        ed.check("Outputs could not be written: the disk is full (No space left on device)" in text,
                 f"the note says the disk is full: {text!r}")
        ed.check("The log could not be written: the disk is full" in text, f"the note says why there is no log: {text!r}")
        ed.check("The log is in" not in text, f"the note points at no log: {text!r}")
        ed.key("Return")
        ed.wait_no_window(r"^Quillnote Deskmate$")
        ed.wait_no_window(bd.DIALOG)
        ed.check_equal(sorted(os.listdir(full)), ["filler"], "nothing but the filler is left on the full disk")
        ed.quit_discarding()
    finally:
        ed.stop(picture=False)
        subprocess.run(["umount", "-l", full], check=False)
