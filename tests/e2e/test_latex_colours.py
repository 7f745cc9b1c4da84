"""LaTeX colour commands pasted into the editor are colours: "\\textcolor{red}{x}" colours its
argument and "\\color{blue}" the rest of its group.  Copy As LaTeX writes them back as colours
and pdflatex sets what it writes."""
import os
import subprocess
import tempfile

from qnharness import Editor, scenario

FORMULA = "\\textcolor{red}{x}+{\\color{blue} y}-z"


def sets_with_pdflatex(ed, latex, what):
    """True when pdflatex makes a PDF of the copied LaTeX, in a document of its own if it is bare."""
    if "\\documentclass" not in latex:
        body = latex if "$" in latex or "\\[" in latex else f"\\[{latex}\\]"
        latex = ("\\documentclass{article}\\usepackage{amsmath,amssymb,color}\\begin{document}\n"
                 f"{body}\n\\end{{document}}\n")
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "doc.tex"), "w", encoding="utf-8") as f:
            f.write(latex)
        run = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape",
                              "doc.tex"], cwd=folder, capture_output=True, timeout=120)
        made = os.path.exists(os.path.join(folder, "doc.pdf"))
    ed.check(run.returncode == 0 and made,
             f"{what}: pdflatex sets it ({run.stdout.decode('utf-8', 'replace')[-600:]!r})")


@scenario
def run(ed: Editor):
    ed.start()
    ed.paste_replacing(FORMULA)
    bare = ed.copy_as_then_end("LaTeX without Quillnote Data")
    # The bare formula is read by KaTeX, MathJax and Temml too: colours by
    # the names they and the colour package share, no model in brackets.
    for part in ("\\textcolor{red}{x}", "\\textcolor{blue}{y}"):
        ed.check(part in bare, f"{FORMULA!r} is written back with {part!r} (got {bare!r})")
    for absent in ("[rgb]", "{z}"):
        ed.check(absent not in bare, f"{FORMULA!r} is written back without {absent!r} (got {bare!r})")
    sets_with_pdflatex(ed, bare, "Copy As LaTeX without Quillnote Data")
    ams = ed.copy_as_then_end("AMS LaTeX")
    ed.check("{\\color[rgb]{1,0,0}{x}}" in ams, f"Copy As AMS LaTeX keeps the red x (got {ams!r})")
    sets_with_pdflatex(ed, ams, "Copy As AMS LaTeX")
