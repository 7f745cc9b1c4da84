"""Help on a computer without a web browser: xdg-open (on a private PATH) finds none, and each
Help item shows the help page installed with the program in the editor's own help window, at
the part it names; no browser is asked for.  The window's text is the page's (Ctrl+A, Ctrl+C
there reads back), Escape closes it, and the next item opens it again."""
import os
import stat

from qnharness import CLIPBOARD_TEXT, Editor, scenario

HELP = r"^Quillnote Deskmate Help$"

# An xdg-open that finds no program for the address (as xdg-open does where no browser is
# installed): it says so, keeps a note that it was asked, and fails.
NO_BROWSER = """#!/bin/sh
echo "$@" >> "{asked}"
echo "xdg-open: no method available for opening '$1'" >&2
exit 3
"""


@scenario
def run(ed: Editor):
    bin_dir = os.path.join(ed.out, "bin")
    os.makedirs(bin_dir, exist_ok=True)
    asked = os.path.join(ed.out, "xdg-open-asked.txt")
    opener = os.path.join(bin_dir, "xdg-open")
    with open(opener, "w") as f:
        f.write(NO_BROWSER.format(asked=asked))
    os.chmod(opener, os.stat(opener).st_mode | stat.S_IXUSR)
    ed.extra_env = {"PATH": bin_dir + os.pathsep + os.environ.get("PATH", ""), "BROWSER": ""}
    ed.start()

    ed.menu("Help", "User Guide")
    help_win = ed.wait_window(HELP, timeout=20)
    ed.check(True, "User Guide shows the help window")
    ed.focus(help_win)
    text = ed.copy_and_read(CLIPBOARD_TEXT)
    for part in ("User guide", "Your first equation", "Where settings live", "Questions and answers"):
        ed.check(part in text, f"the help window shows the page's part \"{part}\"")
    ed.screenshot("help-guide.png")
    ed.key("Escape")
    ed.wait_no_window(HELP, timeout=15)
    ed.check(True, "Escape closes the help window")

    # The next item opens it again, at its own part.
    ed.refocus()
    ed.menu("Help", "Keyboard Shortcuts")
    ed.wait_window(HELP, timeout=20)
    ed.check(True, "Keyboard Shortcuts shows the help window again")
    ed.check(not os.path.exists(asked), "no browser was asked for the installed help page")
    ed.refocus()
    ed.type_text("x")
    ed.check_equal(ed.equation(), "{x}", "the document still takes keys")
    ed.quit_without_saving()
