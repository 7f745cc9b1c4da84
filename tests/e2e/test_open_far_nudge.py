"""A QNF file from elsewhere that nudges a character as far as 32 bits reach opens, answers the
keys and copies its equation, with the nudge held within what the window can place; before, the
layout's coordinates overran and the editor stopped answering."""
import os
import re

from qnharness import CLIPBOARD_QNF, Editor, scenario


@scenario
def run(ed: Editor):
    with open(os.path.join(ed.source, "tests", "data", "recovery", "crashwork.qnf"), "rb") as f:
        sample = f.read()
    path = os.path.join(ed.documents, "far.qnf")
    with open(path, "wb") as f:
        f.write(sample.replace(b"\\C(crashwork)", b"\\C[2147483647,-2147483648](x)\\C(y)"))
    ed.start(path, title=r"far")
    ed.check_equal(ed.equation(timeout=30), "{xy}", "the far-nudged file opens and its equation copies")
    qnf = ed.copy_and_read(CLIPBOARD_QNF)
    ed.check(re.search(r"\\C\[14080,-14080[,\]]", qnf) is not None,
             f"the nudge is held within 64 em either way: {qnf[qnf.find('CONTENT'):][:80]!r}")
    ed.key("End")
    ed.type_text("z")
    ed.check_equal(ed.equation(), "{xyz}", "the window answers the keys after it")
    ed.quit_discarding()
