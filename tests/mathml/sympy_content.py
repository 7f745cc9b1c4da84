# Prints, one line each, the content MathML that SymPy's content printer
# writes for a list of expressions (given as SymPy source, one per line of
# the file named by the first argument).
import sys
import sympy
from sympy import *  # noqa: F401,F403 - the expressions name SymPy's functions
from sympy.printing.mathml import mathml

x, y, z, n, i, k, a, b, t = symbols('x y z n i k a b t')
f = Function('f')
with open(sys.argv[1]) as source:
    for line in source:
        line = line.strip()
        if not line:
            continue
        try:
            print(mathml(eval(line), printer='content').replace('\n', ' '))
        except Exception as e:  # a printer refusal is reported, not fatal
            print('ERROR ' + str(e).replace('\n', ' '))
