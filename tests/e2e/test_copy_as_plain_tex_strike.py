"""A slash or a bar struck through part of an equation (pasted as LaTeX's overlay) comes out of Copy As Plain
TeX and Plain TeX, Minimal as an overlay Plain TeX sets (tex, the plain format, reads it without an
error when it is installed), and each copied text pasted back gives the struck box again."""
import os
import shutil
import subprocess
import tempfile

from qnharness import Editor, scenario


def plain_tex_error(text):
    """What plain TeX says is wrong with a copied text: "" when it sets it, None without tex."""
    if not shutil.which("tex"):
        return None
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "f.tex"), "w") as f:
            f.write("\\batchmode\n" + text + "\n\\bye\n")
        done = subprocess.run(["tex", "-interaction=batchmode", "f.tex"], cwd=folder, capture_output=True, timeout=60)
        with open(os.path.join(folder, "f.log"), errors="replace") as f:
            log = f.read()
    errors = [line for line in log.splitlines() if line.startswith("!")]
    return "" if done.returncode == 0 and not errors else "; ".join(errors) or f"status {done.returncode}"


@scenario
def run(ed: Editor):
    ed.start()
    for stroke in ("{/}", "{--}"):
        ed.paste_replacing(r"$a\rlap%s{xy}b$" % stroke)
        struck = ed.equation()
        ed.check_equal(struck, "{aT56{{xy}}b}", f"a, xy struck through by {stroke}, b")
        for item in ("Plain TeX", "Plain TeX, Minimal"):
            text = ed.copy_as(item)
            ed.check("\\negatebox" not in text and "\\rlap%s{xy}" % stroke in text,
                     f"Copy As {item} writes the stroke {stroke} as an overlay: {text!r}")
            verdict = plain_tex_error(text)
            ed.check(verdict in ("", None), f"plain TeX sets the text of Copy As {item}: {verdict} in {text!r}")
            ed.paste_replacing(text)
            ed.check_equal(ed.equation(), struck, f"the text of Copy As {item} pasted back")
    ed.quit_discarding()
