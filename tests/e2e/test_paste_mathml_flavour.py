"""MathML offered on the clipboard only as application/mathml+xml (no text beside it), pasted with the
preferences as they come (MathML not asked to come before the other flavours): it goes in as the
MathML says."""
from qnharness import CLIPBOARD_MATHML, Editor, scenario

MATHML = b"<math xmlns='http://www.w3.org/1998/Math/MathML'><mi>q</mi><mo>+</mo><mn>1</mn></math>"


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("ab")
    ed.offer_clipboard(MATHML, CLIPBOARD_MATHML)
    ed.check_equal(ed.clipboard_targets().count("text/plain"), 0, "no text offered beside the MathML")
    ed.key("ctrl+v")
    ed.check_equal(ed.equation(), "{abq+1}", "the MathML goes in after ab")
    ed.quit_discarding()
