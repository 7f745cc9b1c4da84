"""Missing fonts at launch: with a default font that does not exist (set from a document with
Preferences > Set as Default) and the program's own fonts hidden from fontconfig, each start
shows the missing-fonts alert for the program's fonts, then the Missing Fonts question for the
default font, which the program cannot install, and the editor stays alive. Use for This
Session makes the fonts usable in this run only (a document naming them opens without a word)
and copies nothing; at the next start Go On Without Them ends in the caution alert, and the
question is told not to ask about the default font again: with the program's fonts visible the
next start asks nothing. After each answer an equation can be typed."""
import os
import re

from missing_fonts_steps import (answer, hide_product_fonts, installed_fonts, open_file, show_product_fonts,
                                 types_an_equation)
from qnharness import ALERT_TITLE, Editor, ScenarioFailure, scenario, wait_for

# Points of the preferences dialog: Set as Default and OK.
SET_AS_DEFAULT = (165, 444)
OK = (762, 444)
# The question about missing fonts that are not the program's own.
OTHER_FONTS = r"^Missing Fonts$"


def launch_alert(ed, what):
    """Starts the editor and waits for the missing-fonts alert."""
    ed.start()
    alert = ed.wait_window(ALERT_TITLE, timeout=60)
    ed.check(True, f"{what}: the missing-fonts alert shows at launch")
    return alert


def tick_box(ed, dialog):
    """Ticks the dialog's check box with its Alt key and waits until it is drawn ticked: a key
    pressed before the dialog takes keys is lost, so it is pressed again only when nothing changed."""
    def settled():
        first = ed.window_pixels(dialog)
        return first if first == ed.window_pixels(dialog) else None
    before = wait_for(settled, "the dialog drawn", 20)
    for attempt in range(3):
        ed.focus(dialog)
        ed.key("alt+d")
        try:
            wait_for(lambda: ed.window_pixels(dialog) != before, "the check box drawn ticked", 10)
            return
        except ScenarioFailure:
            if attempt == 2:
                raise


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
    # The default font is not the program's own: it is not offered for installing but told
    # about apart, with what to do instead.
    other = ed.wait_window(OTHER_FONTS, timeout=30)
    ed.check(True, "use for this session: the font the program cannot install is told about apart")
    ed.screenshot("missing-fonts-other-fonts.png")
    answer(ed, other, "Return", "the other fonts")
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
    # Not to be asked about the default font again.
    other = ed.wait_window(OTHER_FONTS, timeout=30)
    tick_box(ed, other)
    answer(ed, other, "Return", "the other fonts, not to be asked again")
    caution = ed.wait_window(ALERT_TITLE, timeout=30)
    ed.check(True, "go on without them: the caution alert follows")
    answer(ed, caution, "Return", "the caution alert")
    types_an_equation(ed, "go on without them")
    ed.quit_discarding()

    # The program's fonts visible again: the default font is still missing, but the user asked
    # not to hear of it, so the start asks nothing.
    show_product_fonts(ed)
    ed.start()
    types_an_equation(ed, "the font not asked about")
    ed.check(not ed.windows(ALERT_TITLE) and not ed.windows(OTHER_FONTS),
             "a font the user asked not to hear of again is not asked about")
    ed.quit_discarding()
