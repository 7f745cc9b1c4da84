#!/usr/bin/env python3
# hostile.py OUT: the LaTeX texts, one a line, that the builds before and
# after read in place of our corpus to compare their MathML and QNF: the
# short cases of hostile-cases.tex (folded primes, unbalanced braces,
# unclosed constructs, every kind of command), then long and deeply nested
# texts made here.
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
lines = [l for l in open(os.path.join(here, "hostile-cases.tex")).read().split("\n") if l.strip()]
lines.append("{" * 5000 + "x" + "}" * 5000)
lines.append("{" * 5000 + "x")
lines.append("x" + "}" * 5000)
lines.append(r"\frac{" * 70 + "x" + "}{y}" * 70)
lines.append(r"\frac{" * 64 + "x" + "}{y}" * 64)
lines.append("x'^" * 3000 + "x")
lines.append("x'_1" * 3000)
lines.append("x^" * 20000 + "x")
lines.append("x" * 200000)
lines.append(r"\left(" * 200 + "x" + r"\right)" * 200)
lines.append(r"\sqrt{" * 100 + "x" + "}" * 100)
lines.append(r"\begin{matrix}" + r"a & " * 300 + r"b \\ " * 300 + r"\end{matrix}")
lines.append("a''''''''''''''''''''^{b'''''_c}_d")
lines.append(r"\text{" + "\u00e9" * 1000 + "}")
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
