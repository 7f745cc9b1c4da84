"""MathML whose mfenced uses fence characters that no stretchy bracket draws (slashes, a dot), pasted
from another program (Edit > Paste), goes in whole with those characters set plainly around its
items, instead of the whole paste being refused."""
import re

from qnharness import ALERT_TITLE, CLIPBOARD_QNF, Editor, qnf_content, scenario


@scenario
def run(ed: Editor):
    ed.start()
    mathml = ('<math xmlns="http://www.w3.org/1998/Math/MathML"><mfenced open="/" close="/"><mi>a</mi>'
              '<mi>b</mi></mfenced><mfenced open="[" close="."><mi>x</mi></mfenced></math>')
    ed.offer_clipboard(mathml.encode("utf-8"), "UTF8_STRING")
    ed.key("ctrl+v")
    content = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
    ed.key("End")
    ed.check(not ed.windows(ALERT_TITLE), "no alert refuses the paste")
    ed.check("".join(re.findall(r"\\C\(((?:\\.|[^\\)])*)\)", content)) == "/a\\,b/\\[x.",
             f"the items go in between their fence characters: {content!r}")
