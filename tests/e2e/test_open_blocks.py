"""A MathML file with two math elements and a TeX file with three blocks open every block in a
window of its own ("Open all math tags / TeX blocks in each window", both on from the factory):
the first block in the file's window, the others in windows titled with the file's name and
" #2", " #3", each holding its own equation."""
import os

from qnharness import Editor, scenario

MATH = '<math xmlns="http://www.w3.org/1998/Math/MathML"><mi>{}</mi></math>\n'


@scenario
def run(ed: Editor):
    xml = os.path.join(ed.documents, "two.xml")
    with open(xml, "w") as f:
        f.write("<html><body>\n" + MATH.format("a") + MATH.format("b") + "</body></html>\n")
    tex = os.path.join(ed.documents, "three.tex")
    with open(tex, "w") as f:
        f.write("First $p$, then $q$, last $r$.\n")
    ed.start(xml, tex, title=r"^three\.tex[^#]*$")
    # Titles: the name, then the program's own suffix.
    expected = {
        r"^two\.xml[^#]*$": "{a}",
        r"^two\.xml #2": "{b}",
        r"^three\.tex[^#]*$": "{p}",
        r"^three\.tex #2": "{q}",
        r"^three\.tex #3": "{r}",
    }
    for title, equation in expected.items():
        win = ed.wait_window(title)
        ed.check_equal(len(ed.windows(title)), 1, f"one window {title}")
        ed.raise_window(win)
        ed.focus(win)
        ed.check_equal(ed.equation(), equation, f"the window {title} shows its own block")
    ed.check_equal(len(ed.windows(r" #[0-9]")), 3, "no window for a block the files do not have")
