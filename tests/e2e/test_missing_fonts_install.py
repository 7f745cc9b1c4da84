"""Missing fonts made usable while the editor runs: with the program's own fonts hidden from
fontconfig, the start shows the missing-fonts alert. Use for This Session makes them usable at
once: an integral typed in the first window, the palettes and a new window with xyz+1 are drawn
pixel for pixel as at a start where the fonts are installed. Install copies the fonts into the
user's font folder (an older copy there goes to the Trash), no other alert follows and the windows
are drawn the same; the next start finds the installed fonts, says nothing and draws the reference
pictures."""
import os
from urllib.parse import quote

from missing_fonts_steps import (INSTALLED, answer, check_installed_fonts, compare_pictures, hide_product_fonts,
                                 installed_fonts, settled_picture)
from qnharness import ALERT_TITLE, Editor, scenario


def draw_equations(ed, what):
    """Ctrl+I then x in the first window, xyz+1 in a new one, each selected whole (a selection
    does not blink as the caret does); answers the two windows' pictures and the whole screen's."""
    ed.refocus()
    ed.key("ctrl+i")
    ed.type_text("x")
    shape = ed.equation()  # answered once the keys were handled
    ed.check(shape.startswith("{T") and "x" in shape, f"{what}: an integral with x is typed ({shape})")
    ed.key("ctrl+a")
    first = settled_picture(ed, ed.main_window, f"{what}-integral")
    ed.key("ctrl+n")
    second_window = ed.wait_window(r"^Untitled 2")
    ed.focus(second_window)
    ed.type_text("xyz+1")
    shape = ed.equation()
    ed.check_equal(shape, "{xyz+1}", f"{what}: xyz+1 is typed in a new window")
    ed.key("ctrl+a")
    second = settled_picture(ed, second_window, f"{what}-xyz")
    return first, second, settled_picture(ed, None, f"{what}-screen")


@scenario
def run(ed: Editor):
    hide_product_fonts(ed)

    # Use for This Session: the windows and palettes already drawn are drawn again with the fonts.
    ed.start()
    answer(ed, ed.wait_window(ALERT_TITLE, timeout=60), "alt+u", "use for this session")
    for_session = draw_equations(ed, "session")
    ed.check_equal(installed_fonts(ed), [], "use for this session: nothing copied into the font folder")
    ed.quit_discarding()

    # Install: the same, and the fonts are in the user's font folder; an older copy there goes
    # to the Trash.
    older = os.path.join(ed.data, "fonts", INSTALLED)
    os.makedirs(older)
    with open(os.path.join(older, "older-copy.txt"), "w") as f:
        f.write("an older copy of the fonts\n")
    ed.start()
    alert = ed.wait_window(ALERT_TITLE, timeout=60)
    ed.check(True, "the missing-fonts alert shows at launch")
    answer(ed, alert, "alt+i", "install")
    after_install = draw_equations(ed, "install")  # the copy is done once the keys are handled
    check_installed_fonts(ed)
    ed.check(not ed.windows(ALERT_TITLE), "no caution alert after Install")
    trash = os.path.join(ed.data, "Trash")
    ed.check(not os.path.exists(os.path.join(older, "older-copy.txt")), "install: the older copy is replaced")
    ed.check(os.path.isfile(os.path.join(trash, "files", INSTALLED, "older-copy.txt")),
             "install: the older copy is in the Trash")
    info = os.path.join(trash, "info", INSTALLED + ".trashinfo")
    ed.check(os.path.isfile(info) and ("Path=" + quote(older, safe="/-_.~")) in open(info).read(),
             "install: the Trash knows where the older copy came from")
    ed.quit_discarding()

    # The installed fonts serve from now on: a start without a word, and the reference pictures.
    ed.start()
    ed.check(not ed.windows(ALERT_TITLE), "the start after Install shows no alert")
    reference = draw_equations(ed, "installed")
    for pictures, what in ((for_session, "Use for This Session"), (after_install, "Install")):
        for picture, expected, part in zip(pictures, reference, ("the integral's window", "the new window",
                                                                 "the screen")):
            compare_pictures(ed, picture, expected, f"{what}: {part} as at a start with the fonts installed")
    ed.quit_discarding()
