"""Installing missing fonts at launch: with the program's own fonts hidden from fontconfig, the
start shows the missing-fonts alert; Install copies the fonts into the user's font folder, no
other alert follows and an equation can be typed; the next start finds the installed fonts and
says nothing."""
from missing_fonts_steps import answer, check_installed_fonts, hide_product_fonts, types_an_equation
from qnharness import ALERT_TITLE, Editor, scenario


@scenario
def run(ed: Editor):
    hide_product_fonts(ed)
    ed.start()
    alert = ed.wait_window(ALERT_TITLE, timeout=60)
    ed.check(True, "the missing-fonts alert shows at launch")
    answer(ed, alert, "alt+i", "install")
    types_an_equation(ed, "install")  # the copy is done once the keys are handled
    check_installed_fonts(ed)
    ed.check(not ed.windows(ALERT_TITLE), "no caution alert after Install")
    ed.quit_discarding()

    # The installed fonts serve from now on: a start without a word.
    ed.start()
    types_an_equation(ed, "the start after Install")
    ed.check(not ed.windows(ALERT_TITLE), "the start after Install shows no alert")
    ed.quit_discarding()
