"""Formulas pasted as LaTeX come out of Copy As AsciiMath as other programs read them: a subscript
"in" is two letters, not the element sign; a norm keeps its square; a cube root of 2 is not the
32nd root; a binomial with a number is a binomial; a script on nothing stands on an empty group;
phi is phi; a dash in a text is a dash, in LaTeX too.  The same after saving and reopening.  A pasted
integral comes out of Copy As WolframAlpha Text with its limits after the whole integrand, and
AsciiMath's "lt" pastes as the less-than sign.  WolframAlpha text keeps an empty square root and a
number after a sum apart from what follows; a wide triangle copied as AsciiMath pastes back as a triangle."""
from qnharness import CLIPBOARD_QNF, Editor, qnf_content, scenario


def formula(text):
    """A copied text for a check's message: its lines but for the "$" lines around a formula and
    the comments that carry the equation's own data."""
    return " ".join(line for line in text.splitlines() if line.strip("$ ") and not line.startswith("%"))


NAMES = "V_{in}+\\|v\\|^2+\\sqrt[3]{2}"
NAMES_ASCII = ("V _( i n )", "norm( v )^2", "root3 2")


@scenario
def run(ed: Editor):
    ed.start()
    ed.paste_replacing(NAMES)
    ascii_text = ed.copy_as_then_end("AsciiMath")
    for part in NAMES_ASCII:
        ed.check(part in ascii_text, f"Copy As AsciiMath of {NAMES} writes {part!r} (got {ascii_text!r})")

    # Saved and reopened, the equation writes the same.
    path = ed.save_as("names.qnf")
    ed.wait_file(path)
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Quit after saving ends the editor without a question")
    ed.start(path, title=r"names\.qnf")
    ed.check_equal(ed.copy_as_then_end("AsciiMath"), ascii_text, "Copy As AsciiMath of the reopened equation")

    for latex, part, absent in (("\\binom{n}{2}", "((n),(2))", "(( n ),2)"),
                                ("\\[{}_nC_k\\]", "{::}_( n ) C", None),
                                ("\\phi(x)", "phi", "varphi")):
        ed.paste_replacing(latex)
        text = ed.copy_as_then_end("AsciiMath")
        ed.check(part in text and (absent is None or absent not in text),
                 f"Copy As AsciiMath of {latex} writes {part!r} (got {text!r})")

    # A dash in a text is a dash in every text format, not two or three minus signs.
    dashed = "\\text{a \u2014 b}"
    ed.paste_replacing(dashed)
    for item in ("AsciiMath", "WolframAlpha Text", "LaTeX"):
        text = ed.copy_as_then_end(item)
        body = formula(text)[:200]
        ed.check("\u2014" in text and "---" not in text,
                 f"Copy As {item} of {dashed} keeps the em dash (got {body!r})")

    laplace = "\\int_0^\\infty f(t) e^{-st}\\,dt"
    ed.paste_replacing(laplace)
    wolfram = ed.copy_as_then_end("WolframAlpha Text")
    ed.check("Integrate[f ( t ) e ^( - st ), {t, 0, \\[Infinity]}]" in wolfram,
             f"Copy As WolframAlpha Text of {laplace} puts the limits after the integrand (got {wolfram!r})")

    ed.paste_replacing("x lt y")
    content = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
    ed.key("End")
    ed.check("\\S(574)" in content, f"AsciiMath's x lt y pastes as x < y (got {content!r})")

    # An empty square root and a number after a bare sum stay apart from what follows.
    bare = "\\sqrt{}x+\\sum 2"
    ed.paste_replacing(bare)
    wolfram = ed.copy_as_then_end("WolframAlpha Text")
    ed.check("sqrt() x" in wolfram and "sum 2" in wolfram,
             f"Copy As WolframAlpha Text of {bare} writes sqrt() and sum 2 (got {wolfram!r})")

    # A wide triangle copied as AsciiMath pastes back as a triangle over its body.
    ed.paste_replacing("<math><mover><mi>x</mi><mo>&#x25B3;</mo></mover></math>")
    triangle = ed.copy_as_then_end("AsciiMath")
    ed.paste_replacing(triangle)
    content = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
    ed.key("End")
    ed.check("\\S(93)" in content and "triang" not in content,
             f"AsciiMath {triangle!r} pastes back as a triangle (got {content!r})")
