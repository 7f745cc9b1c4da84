"""LaTeX scripts on an empty group, pasted without any math delimiters ({}^{14}_{6}C, as a carbon
isotope is often written), go in as the same LaTeX between $$ does: scripts before the C on nothing,
not a pair of braces followed by scripts."""
from qnharness import Editor, scenario


@scenario
def run(ed: Editor):
    ed.start()
    ed.paste_replacing(r"$${}^{14}_{6}C$$")
    delimited = ed.equation()
    ed.check_equal(delimited, "{T18{{6}{14}}C}", "between $$: scripts before C")
    for text in (r"{}^{14}_{6}C", r"{}_{6}^{14}C", r" {} ^{14}_{6}C "):
        ed.paste_replacing(text)
        ed.check_equal(ed.equation(), delimited, f"{text!r} without delimiters")
    ed.quit_discarding()
