"""A user data folder that cannot be written (made by a first start, then read-only): typing
brings "Can not create the Auto Recovery file." once, keys typed while it stands go into the
equation (none is lost to it), the typing goes on with no alert after it, nothing is left in the
folder, and Quit (answered Don't Save) ends the editor."""
import os
import shutil
import stat
import time

from qnharness import Editor, scenario

ALERT = r"^Quillnote Deskmate$"
DATA = "Quillnote User Data3"
# The recovery save waits about eight seconds after the last one: the typing below goes on for
# well over two of those waits.
QUIET_SECONDS = 25


def read_only(path):
    for folder, dirs, files in os.walk(path):
        os.chmod(folder, stat.S_IRUSR | stat.S_IXUSR | stat.S_IRGRP | stat.S_IXGRP)


@scenario
def run(ed: Editor):
    # A first start makes the user data folder and what it holds; then it is made read-only.
    ed.start()
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "the first start quits")
    data = os.path.join(ed.documents, DATA)
    ed.check(os.path.isdir(data), "the first start made the user data folder")
    # The recovery folder as an earlier run that kept recovery files left it.
    os.makedirs(os.path.join(data, "AutoRecovery"), exist_ok=True)
    read_only(data)
    # Root writes anywhere: the editor is started without that right, as a user would run it.
    if os.geteuid() == 0:
        if not shutil.which("setpriv"):
            raise RuntimeError("setpriv is missing (util-linux)")
        ed.launcher = ["setpriv", "--inh-caps=-all", "--bounding-set=-all", "--"]
    try:
        ed.start()
        ed.type_text("a")
        alert = ed.wait_window(ALERT, timeout=60)
        ed.screenshot("alert.png")
        # Keys typed while the caution stands reach the equation: it keeps no key from the work.
        ed.type_text("bcd")
        ed.check_equal(ed.equation(), "{abcd}", "the keys typed while the caution stands")
        ed.check_equal(ed.windows(ALERT), [alert], "the caution still stands until it is answered")
        text = ed.alert_text("the caution")
        ed.check("Can not create the Auto Recovery file." in text, f"the caution says why: {text!r}")
        ed.key("Return")
        ed.wait_no_window(ALERT)
        ed.refocus()

        # The work goes on: letters typed and copied, again and again, and no alert comes back.
        typed = "abcd"
        start = time.monotonic()
        while time.monotonic() - start < QUIET_SECONDS:
            for letter in "xyz":
                ed.type_text(letter)
                typed += letter
            ed.check_equal(ed.equation(), "{" + typed + "}", "typing goes on after the alert")
            if ed.windows(ALERT):
                ed.check(False, "the alert came back after %.0f s" % (time.monotonic() - start))
                break
        ed.check_equal(os.listdir(os.path.join(data, "AutoRecovery")), [], "nothing is left in the folder")

        ed.screenshot("typing.png")

        # Quit asks about the unsaved work; Don't Save ends the editor.
        ed.key("ctrl+q")
        alert = ed.wait_window(ALERT, timeout=30)
        ed.focus(alert)
        ed.key("alt+d")
        ed.check_equal(ed.wait_exit(), 0, "Quit ends the editor")
    finally:
        for folder, dirs, files in os.walk(data):
            os.chmod(folder, stat.S_IRWXU)
