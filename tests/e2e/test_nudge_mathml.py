"""A letter nudged with Alt+arrows, copied As MathML, stands moved for every reader of the MathML:
an mpadded around that letter alone, its lspace the nudge to the right and its voffset the nudge
up, in em as the saved nudge gives them; the text is well-formed XML (xmllint where installed).
That MathML, without the equation's own data, pasted back keeps the nudge.  Copy As Plain TeX
shifts the letter alone with \kern and \raise."""
import re
import shutil
import subprocess
import xml.etree.ElementTree as ET

from qnharness import Editor, qnf_content, scenario

EM = 384.0  # nudge units per em (32 a point, an em of the 12-point full size)


def nudge_of(qnf, letter):
    """The (x, y) nudge the attribute list of a letter's run gives, 0 for an empty field."""
    m = re.search(r"\\C\[([^\]]*)\]\(" + letter + r"\)", qnf[qnf.find("\\CONTENT"):])
    if not m:
        return (0, 0)
    fields = (m.group(1).split(",") + ["", ""])[:2]
    return tuple(int(f) if f.strip() else 0 for f in fields)


def points(units):
    """A positive nudge as the TeX writer spells it in points (32 units each, the Nudge window's)."""
    whole, rest = divmod(units, 32)
    return f"{whole}.{rest * 3125:05d}".rstrip("0") if rest else f"{whole}"


def em(length):
    """The number of an "em" length, None for anything else; 0 for none."""
    if not length:
        return 0.0
    m = re.fullmatch(r"(-?[0-9.]+)em", length)
    return float(m.group(1)) if m else None


def local(tag):
    return tag.rsplit("}", 1)[-1]


def check_moved(ed, copied, dx, dy, what):
    """The copied MathML moves y alone by (dx, dy); answers the math element's text."""
    start = copied.find("<math")
    text = copied[start:copied.rfind("</math>") + len("</math>")] if start >= 0 else ""
    if shutil.which("xmllint"):
        lint = subprocess.run(["xmllint", "--noout", "-"], input=text.encode(), capture_output=True)
        ed.check_equal(lint.returncode, 0, f"{what}: the MathML is well-formed: {lint.stderr.decode()[:300]}")
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        ed.check(False, f"{what}: the MathML reads as XML: {e}: {text[:300]}")
        return text
    padded = [e for e in root.iter() if local(e.tag) == "mpadded"]
    ed.check_equal(len(padded), 1, f"{what}: one mpadded in {text[:400]}")
    if len(padded) == 1:
        p = padded[0]
        inner = [local(c.tag) + ":" + "".join(c.itertext()) for c in p]
        ed.check_equal(inner, ["mi:y"], f"{what}: the mpadded holds the nudged letter alone")
        lspace, voffset = em(p.get("lspace")), em(p.get("voffset"))
        ed.check(lspace is not None and abs(lspace * EM - dx) < 1, f"{what}: lspace {p.get('lspace')} is {dx}")
        ed.check(voffset is not None and abs(voffset * EM + dy) < 1, f"{what}: voffset {p.get('voffset')} is {-dy}")
    # x and z stand unmoved, outside it.
    letters = [("".join(e.itertext()), any(e in list(q.iter()) for q in padded))
               for e in root.iter() if local(e.tag) == "mi"]
    ed.check_equal(letters, [("x", False), ("y", True), ("z", False)], f"{what}: only y is moved")
    return text


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("xyz")
    ed.key("Left", "shift+Left")  # y selected
    ed.key("alt+Right", "alt+Right", "alt+Up")
    # The equation saved: the nudge the three keys gave y.
    qnf = ed.wait_file(ed.save_as("nudged.qnf")).decode("latin-1")
    dx, dy = nudge_of(qnf, "y")
    ed.check(dx > 0 and dy < 0, f"Alt+Right twice and Alt+Up nudge y right and up: {(dx, dy)}")
    text = check_moved(ed, ed.copy_as("MathML"), dx, dy, "copied")
    # Plain TeX shifts y alone: a kern and the kern back around it, \raise with an \hbox.
    tex = ed.plain_tex()
    shift = rf"\kern{points(dx)}pt \raise{points(-dy)}pt\hbox{{$y$}}\kern-{points(dx)}pt "
    ed.check(shift in tex, f"Copy As Plain TeX shifts y alone: {tex!r}")

    # The MathML alone (without the equation's own data) pasted back: y keeps its nudge, in the
    # equation and in its MathML.
    ed.paste_replacing(re.sub(r"<annotation\b.*?</annotation>", "", text, flags=re.S))
    again = ed.copy_as("MathML")
    ed.check_equal(nudge_of(again, "y"), (dx, dy), "the pasted MathML keeps the nudge in the equation's data")
    check_moved(ed, again, dx, dy, "pasted and copied again")
    ed.quit_discarding()
