"""Ctrl+F, numerator, Tab, denominator: each goes in its slot (numerator first by default)."""
from qnharness import Editor, scenario


@scenario
def run(ed: Editor):
    ed.start()
    ed.key("ctrl+f")
    ed.type_text("n")
    ed.key("Tab")
    ed.type_text("d")
    # A vertical fraction keeps the denominator as its first slot.
    ed.check_equal(ed.equation(), "{T6{{d}{n}}}", "Ctrl+F n Tab d: n is the numerator, d the denominator")
