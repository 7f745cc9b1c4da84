"""The shortcuts that give another item with Caps Lock on: Ctrl+K then "," types the less-than
over two lines (\\leqq) with Caps Lock on and the less-than sign without it; Ctrl+F gives another
fraction with Caps Lock on.  Before, Caps Lock never reached the shortcuts."""
from qnharness import Editor, formula_line, scenario


def latex_of(ed, *keys, caps=False):
    """Empties the equation, presses the keys (with Caps Lock on when asked), types n; the
    formula line of Copy As LaTeX, Caps Lock off again."""
    ed.key("ctrl+a", "Delete")
    if caps:
        # Pressed without xdotool's --clearmodifiers, which would take Caps Lock off for each key.
        for k in ("Caps_Lock", *keys, "Caps_Lock"):
            ed.tool("xdotool", "key", "--delay", "20", k)
    else:
        ed.key(*keys)
    ed.type_text("n")
    return formula_line(ed.copy_as("LaTeX"))


@scenario
def run(ed: Editor):
    ed.start()
    plain = latex_of(ed, "ctrl+k", "comma")
    locked = latex_of(ed, "ctrl+k", "comma", caps=True)
    ed.check_equal(plain, "<n", "Ctrl+K then , without Caps Lock")
    ed.check_equal(locked, "\\leqq n", "Ctrl+K then , with Caps Lock on")
    fraction = latex_of(ed, "ctrl+f")
    locked_fraction = latex_of(ed, "ctrl+f", caps=True)
    ed.check("\\frac" in fraction, f"Ctrl+F gives a fraction: {fraction!r}")
    ed.check(locked_fraction != fraction, f"Ctrl+F with Caps Lock on gives another template: {locked_fraction!r}")
    ed.check_equal(latex_of(ed, "a"), "an", "Caps Lock is off again: a types a")
    ed.screenshot("caps-fraction.png")
    ed.quit_discarding()
