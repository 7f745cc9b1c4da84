"""A double click on a template's part selects the template: on the radical sign of √(b²) and on
the bar of n/d, Ctrl+C then copies the whole template, and a Q typed next takes its place."""
from construct_parts import FRACTION, ROOT, build, fraction_bar_point, radical_sign_point
from qnharness import CLIPBOARD_QNF, Editor, ScenarioFailure, qnf_shape, scenario

# What is built, where its part lies, the template copied, the equation after Q.
CASES = [
    ("the radical sign of √(b²)", ROOT, radical_sign_point, "{T11{{bT17{{2}}}}}", "{Q}"),
    ("the bar of n/d", FRACTION, fraction_bar_point, "{T6{{d}{n}}}", "{Q}"),
]


@scenario
def run(ed: Editor):
    win = ed.start()
    view = ed.view_rect(win)
    for what, steps, find, copied, typed in CASES:
        build(ed, steps)
        x, y = find(ed, win, view)
        got = []

        def selected():
            try:
                got.append(qnf_shape(ed.copy_and_read(CLIPBOARD_QNF, keys=("ctrl+c",), timeout=4)))
            except ScenarioFailure:
                got.append("(nothing copied)")
            return got[-1] == copied
        try:
            ed.double_click(win, x, y, selected, f"select the template by {what}")
        except ScenarioFailure:
            pass
        ed.check_equal(got[-1] if got else None, copied, f"Ctrl+C after a double click on {what}")
        ed.type_text("Q")
        ed.check_equal(ed.equation(), typed, f"Q typed after a double click on {what}")
    ed.quit_discarding()
