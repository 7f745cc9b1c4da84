"""Pasting MathType's text form of an equation (the MTEF bytes after a "MathType!MTEF!" line, six
bits a character): the double-struck R of MathType's extra font stays double-struck, and a
fraction comes in as a fraction, as Copy As LaTeX shows."""
from qnharness import Editor, formula_line, scenario

ALPHABET = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-"


def text_form(data):
    """MathType's text form: three bytes to four characters, low bits first, ended by "!"."""
    chars = []
    for i in range(0, len(data), 3):
        group = bytes(data[i:i + 3]).ljust(3, b"\0")
        n = group[0] | group[1] << 8 | group[2] << 16
        chars += [ALPHABET[(n >> shift) & 63] for shift in (0, 6, 12, 18)]
    return "MathType!MTEF!2!1!+-\r\n" + "".join(chars) + "!\r\n"


def char(typeface, code, position=None):
    """A CHAR record: its MTCode, and the font position when given (option 0x04)."""
    if position is None:
        return [2, 0, typeface + 128, code & 255, code >> 8]
    return [2, 0x04, typeface + 128, code & 255, code >> 8, position]


def line(*records):
    return [1, 0] + sum(records, []) + [0]


VARIABLE, EXTRA = 3, 11
FRACTION = [3, 0, 11, 0, 0] + line(char(VARIABLE, ord("a"))) + line(char(VARIABLE, ord("b"))) + [0]
# MTEF 5 from MathType 6 on Windows: version, platform, product, product version, its
# subversion, the application key and the equation options.
EQUATION = [5, 1, 0, 6, 0] + list(b"DSMT6\0") + [0] + line(
    char(VARIABLE, ord("x")), char(1, ord("\u2208")), char(EXTRA, 0x211D, ord("R")), char(1, ord(",")),
    FRACTION) + [0]


@scenario
def run(ed: Editor):
    ed.start()
    ed.paste_replacing(text_form(EQUATION))
    ed.check_equal(ed.equation(), "{xS226R\\,T6{{b}{a}}}", "the pasted MathType equation")
    latex = formula_line(ed.copy_as("LaTeX without Quillnote Data"))
    ed.check("\\mathbb{R}" in latex, f"the double-struck R stays double-struck ({latex})")
    ed.check("\\frac{a}{b}" in latex, f"the fraction is a fraction ({latex})")
    ed.stop()
