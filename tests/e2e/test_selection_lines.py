"""A selection across lines is highlighted whole: Shift+Down twice from after the a of abc / def /
ghi shows bc, all of def and g inverted, not only the part on the last line."""
from qnharness import Editor, ScenarioFailure, qnf_shape, scenario, wait_for


@scenario
def run(ed: Editor):
    win = ed.start()
    ed.menu("View", "200%")
    ed.type_text("abc")
    ed.key("Return")
    ed.type_text("def")
    ed.key("Return")
    ed.type_text("ghi")
    ed.check_equal(ed.equation(), r"\M(3,0){{abc}{def}{ghi}}", "three lines typed")
    x0, y0, x1, y1 = ed.view_ink(win, "the lines drawn")
    line = (y1 - y0) // 3

    def band(i):
        """The middle of line i (0-based) across the lines' width, clear of the lines beside it."""
        return x0, y0 + i * line + line // 4, x1, y0 + (i + 1) * line - line // 4

    # The caret stands at the end of the last line: the first two lines show their letters only.
    plain = [ed.dark_pixels(win, *band(i)) for i in (0, 1)]
    ed.key("ctrl+Up", "Right", "shift+Down", "shift+Down")
    # The selection is made (its copy holds the three pieces) before the picture is read.
    ed.check_equal(qnf_shape(ed.copy_and_read(keys=("ctrl+c",))), r"\M(3,0){{bc}{def}{g}}", "the selection's copy")
    try:
        wait_for(lambda: ed.dark_pixels(win, *band(1)) > 2 * plain[1], "the middle line inverted", 15)
    except ScenarioFailure:
        pass  # the check below says what was seen
    middle = ed.dark_pixels(win, *band(1))
    ed.check(middle > 2 * plain[1], f"the whole middle line is inverted: {middle} dark pixels, {plain[1]} plain")
    first = ed.dark_pixels(win, *band(0))
    ed.check(first > plain[0] + plain[1], f"the tail bc of the first line is inverted: {first} dark pixels, "
             f"{plain[0]} plain")
    ed.quit_discarding()
