"""Missing fonts at launch: with a default font that does not exist (set from a document with
Preferences > Set as Default) and the program's own fonts hidden from fontconfig, each start
shows the missing-fonts alert and the editor stays alive. Use for This Session makes the fonts
usable in this run only (a document naming them opens without a word) and copies nothing; at
the next start Go On Without Them ends in the caution alert. After each answer an equation can
be typed."""
import os
import re

from missing_fonts_steps import answer, hide_product_fonts, installed_fonts, open_file, types_an_equation
from qnharness import ALERT_TITLE, Editor, scenario

# Points of the preferences dialog: Set as Default and OK.
SET_AS_DEFAULT = (165, 444)
OK = (762, 444)


def launch_alert(ed, what):
    """Starts the editor and waits for the missing-fonts alert."""
    ed.start()
    alert = ed.wait_window(ALERT_TITLE, timeout=60)
    ed.check(True, f"{what}: the missing-fonts alert shows at launch")
    return alert


@scenario
def run(ed: Editor):
    # A first run makes the default font table name a font that does not exist.
    ed.start()
    ed.type_text("x")
    plain = ed.save_as("plain.qnf")
    text = open(plain, encoding="latin-1").read()
    lacking, n = re.subn(r"(\\(?:mf|QNFONTS)\(5,)[^)]*\)", r"\1Nowhere Default Font)", text, count=1)
    ed.check(n == 1, "the test file names a font slot")
    lacking_path = os.path.join(os.path.dirname(plain), "lacking.qnf")
    with open(lacking_path, "w", encoding="latin-1") as f:
        f.write(lacking)
    open_file(ed, lacking_path)
    answer(ed, ed.wait_window(ALERT_TITLE, timeout=30), "Return", "the document's absent font")
    ed.main_window = ed.wait_window(r"^lacking\.qnf")
    ed.refocus()
    ed.key("ctrl+semicolon")
    dlg = ed.wait_window("Preferences")
    ed.focus(dlg)
    ed.click(dlg, *SET_AS_DEFAULT)
    ed.click(dlg, *OK)
    ed.wait_no_window("Preferences", timeout=20)
    ed.quit_discarding()

    hide_product_fonts(ed)

    # Use for This Session: the fonts serve this run, nothing is copied, no second alert.
    alert = launch_alert(ed, "use for this session")
    ed.screenshot("missing-fonts-launch-alert.png")
    answer(ed, alert, "alt+u", "use for this session")
    types_an_equation(ed, "use for this session")
    ed.check(not ed.windows(ALERT_TITLE), "use for this session: no caution alert after it")
    ed.check_equal(installed_fonts(ed), [], "use for this session: nothing copied into the font folder")
    # A document naming only the program's fonts opens without a word: they are usable.
    open_file(ed, plain)
    ed.main_window = ed.wait_window(r"^plain\.qnf")
    ed.refocus()
    ed.key("End")
    ed.type_text("q")
    shape = ed.equation()  # answered only once the typed key was handled
    ed.check("q" in shape and not ed.windows(ALERT_TITLE),
             f"use for this session: a document naming the program's fonts opens without an alert ({shape})")
    ed.quit_discarding()

    # Go On Without Them (the fonts were for one session only): the caution alert, then the
    # editor goes on.
    alert = launch_alert(ed, "go on without them")
    answer(ed, alert, "alt+g", "go on without them")
    caution = ed.wait_window(ALERT_TITLE, timeout=30)
    ed.check(True, "go on without them: the caution alert follows")
    answer(ed, caution, "Return", "the caution alert")
    types_an_equation(ed, "go on without them")
    ed.quit_discarding()
