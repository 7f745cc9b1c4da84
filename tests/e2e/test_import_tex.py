"""File > Import TeX: the chosen TeX files open, each in a new window, as Open reads a TeX file:
the equation in the default style (function names upright) with the caret at its end."""
import os

from qnharness import Editor, scenario, wait_for


@scenario
def run(ed: Editor):
    first = ed.start()
    folder = ed.documents
    names = ["one.tex", "two.tex"]
    texts = {"one.tex": "$$sin x+y^2$$\n", "two.tex": "$$\\sqrt[3]{a}$$\n"}
    for name in names:
        with open(os.path.join(folder, name), "w", encoding="latin-1") as f:
            f.write(texts[name])

    ed.menu("File", "Import TeX…")
    dlg = ed.wait_window(r"^Open$")
    ed.focus(dlg)
    ed.key("ctrl+a")
    ed.type_text(os.path.join(folder, ""))
    ed.key("Return")
    ed.key("ctrl+a")
    ed.type_text(" ".join('"%s"' % n for n in names))
    ed.key("Return")
    ed.wait_no_window(r"^Open$")
    new = wait_for(lambda: len([w for w in ed.windows("Untitled") if w != first]) >= 2 and
                   [w for w in ed.windows("Untitled") if w != first], "two imported windows", 30)
    ed.check_equal(len(new), 2, "Import TeX opens each chosen file in a window of its own")
    ed.screenshot("imported.png")

    seen = []
    for win in new:
        ed.focus(win)
        ed.main_window = win
        # The caret stands at the end: typed text follows the equation.
        ed.type_text("z")
        shape = ed.equation()
        seen.append(shape)
        ed.check(shape.endswith("z}"), f"the caret is at the end of the imported equation ({shape})")
        tex = ed.plain_tex()
        seen.append(tex)
    joined = " | ".join(seen)
    ed.check("\\sin" in joined, f"the imported sin takes the default style: a function name ({joined})")
    ed.check("T" in joined and "a" in joined, f"the root's file is read too ({joined})")
    ed.stop()
