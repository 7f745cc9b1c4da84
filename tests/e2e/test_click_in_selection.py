"""A click inside a selection, away from the double click that made it, places the caret where it
lands: the letter typed next goes there and the selection is gone.  (Only a click that follows the
double click within its time and 4 pixels selects again, as a triple click.)"""
from qnharness import CLIPBOARD_QNF, Editor, qnf_shape, scenario


@scenario
def run(ed: Editor):
    win = ed.start()
    ed.menu("View", "400%")
    ed.type_text("abc+123")
    ed.check_equal(ed.equation(), "{abc+123}", "abc+123 typed")
    x0, y0, x1, y1 = ed.view_ink(win)
    middle = (y0 + y1) // 2

    def copied():
        return qnf_shape(ed.copy_and_read(CLIPBOARD_QNF, keys=("ctrl+c",), timeout=4))

    # A double click on the 2 selects the run of characters, the whole equation.
    ed.double_click(win, x0 + (x1 - x0) * 11 // 14, middle, lambda: copied() == "{abc+123}",
                    "select the run of characters")
    ed.check_equal(copied(), "{abc+123}", "the selection after the double click")
    # Inside the selection, just right of the a's left edge, far more than 4 pixels from the double
    # click (however soon it comes): the caret goes before or after the a.
    ed.click(win, x0 + 2, middle)
    ed.type_text("Q")
    got = ed.equation()
    ed.check(got in ("{Qabc+123}", "{aQbc+123}"),
             f"a later click inside the selection places the caret and Q goes in there: {got}")
    ed.quit_discarding()
