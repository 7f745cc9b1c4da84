"""Save As EPS, GIF, JPEG and TIFF of an equation of bold two-byte text (a bold face its font lacks,
drawn thicker): Ghostscript draws the EPS with only the fonts it carries, as much ink as the
editor's own PNG of it; the GIF, JPEG and TIFF are read by ImageMagick at the PNG's size; the EPS,
GIF and JPEG reopen as the equation."""
import os
import re
import shutil
import struct
import subprocess

from qnharness import CLIPBOARD_QNF, Editor, scenario


def content(qnf):
    """The equation part of QNF text (between \\CONTENT{ and its last brace), without line ends."""
    at = qnf.find("\\CONTENT")
    return re.sub(r"[\r\n]", "", qnf[qnf.find("{", at) + 1:qnf.rfind("}")]) if at >= 0 else ""


def ink(path, out, dpi=None):
    """Dark pixels of a picture on white (an EPS drawn by Ghostscript at dpi first), with its size."""
    if dpi:
        subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray",
                        f"-r{dpi:.4f}", f"-sOutputFile={out}", path], check=True)
        path = out
    text = subprocess.run(["convert", path, "-background", "white", "-flatten", "-colorspace", "gray",
                           "-threshold", "50%", "-format", "%[fx:round((1-mean)*w*h)] %w %h", "info:"],
                          stdout=subprocess.PIPE, check=True).stdout.decode().split()
    return int(text[0]), int(text[1]), int(text[2])


@scenario
def run(ed: Editor):
    # Two ideographs twice over in the text style, set bold in a font that has no bold face.
    settings = ("\\INFORMATION{\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\\VERSION(7, 2, 1)}"
                "\\SETTING{\\STYLE(0,ZUZuvodurEzo, 0)\\STYLE(1,ZUZuvodurEzo, 0)\\STYLE(2,ZUZuvodurEzo Italic, 0)"
                "\\STYLE(3,QNCenturyOldGreek, 2)\\STYLE(4,QNCenturyOldGreek, 0)\\STYLE(5,ZUZuvodurEzo Bold, 0)"
                "\\STYLE(6,ZUZuvodurEzo, 0)\\STYLE(7,Droid Sans Fallback, 1)\\BKCLR(0)}")
    source = os.path.join(ed.home, "bold.qnf")
    with open(source, "wb") as f:
        f.write(settings.encode() + b"\\CONTENT{\\B{\\W(\x8a\\\x8aA\x8a\\\x8aA)}}")
    ed.start(source, title=r"bold\.qnf")
    typed = ed.copy_and_read(CLIPBOARD_QNF)
    ed.check("\\W(" in typed, "the document holds the two-byte text")
    ed.key("End")

    png = ed.wait_file(ed.save_in_format("eq.png", b"\x89PNG"))
    at = png.find(b"pHYs")
    dpi = struct.unpack(">I", png[at + 4:at + 8])[0] * 0.0254 if at > 0 else 144.0
    png_ink, width, height = ink(ed.find_file("eq.png"), None)
    ed.check(png_ink > 0, "the PNG shows the text")

    eps_path = ed.save_in_format("eq.eps", b"%!PS-Adobe-3.0 EPSF-3.0")
    eps_ink, _, _ = ink(eps_path, os.path.join(os.path.dirname(eps_path), "eps.png"), dpi)
    ed.check(abs(eps_ink - png_ink) <= png_ink * 0.15,
             f"Ghostscript draws the EPS bold as the PNG shows it ({eps_ink} ink pixels, PNG {png_ink})")

    paths = {"eps": eps_path}
    for name, magic in (("eq.gif", b"GIF89a"), ("eq.jpg", b"\xff\xd8"), ("eq.tiff", b"II*\x00")):
        path = ed.save_in_format(name, magic)
        ed.wait_file(path)
        size = subprocess.run(["identify", "-format", "%w %h", path], stdout=subprocess.PIPE).stdout.decode()
        ed.check(size == f"{width} {height}", f"ImageMagick reads {name} at the PNG's size ({size})")
        paths[name[3:]] = path

    ed.key("ctrl+q")
    ed.wait_exit()
    for kind in ("eps", "gif", "jpg"):
        copy = os.path.join(ed.home, f"again.{kind}")
        shutil.copy(paths[kind], copy)
        ed.start(copy, title=rf"again\.{kind}")
        ed.check_equal(content(ed.copy_and_read(CLIPBOARD_QNF)), content(typed), f"the {kind} reopens as the equation")
        ed.key("ctrl+q")
        ed.wait_exit()
