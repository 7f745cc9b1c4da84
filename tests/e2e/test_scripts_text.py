"""Paste MathML with Japanese, then with Cyrillic and Japanese text: the characters are drawn in the
window (in a system font that has them: the equation's fonts do not), the PNG and PDF saved from the
window carry their glyphs (pdftotext reads the text back, every font embedded as a subset), and the
saved document reopens with the same characters."""
import re
import subprocess

from qnharness import CLIPBOARD_QNF, CLIPBOARD_TEXT, Editor, scenario, wait_for

JAPANESE = "<math><mtext>漢字かな</mtext></math>"
MIXED = "<math><mi>x</mi><mo>=</mo><mtext>Привет 漢字</mtext></math>"




def text_of(qnf: bytes) -> str:
    """The characters of the two-byte (\\W) and Unicode (\\u) runs of QNF text, in order."""
    out = []
    for m in re.finditer(rb"\\([Wu])(\[[^\]]*\])?\(((?:\\.|[^)\\])*)\)", qnf, re.S):
        body = m.group(3)
        if m.group(1) == b"u":
            out.extend(chr(int(n)) for n in body.split(b",") if n.strip().isdigit())
            continue
        raw = re.sub(rb"\\(.)", rb"\1", body, flags=re.S)
        out.extend(chr(raw[i] << 8 | raw[i + 1]) for i in range(0, len(raw) - 1, 2))
    return "".join(out)


def dark_pixels(path):
    """The dark pixels of a picture file, on white (ImageMagick)."""
    out = subprocess.run(["convert", path, "-background", "white", "-flatten", "-colorspace", "gray",
                          "-threshold", "50%", "-negate", "-format", "%[fx:mean*w*h]", "info:"],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return float(out.stdout.decode() or 0) if out.returncode == 0 else -1


def paste(ed, mathml):
    ed.offer_clipboard(mathml, CLIPBOARD_TEXT)
    ed.key("ctrl+a", "ctrl+v")
    ed.copy_and_read(CLIPBOARD_QNF)
    return ed.clipboard(CLIPBOARD_QNF)


@scenario
def run(ed: Editor):
    win = ed.start()
    qnf = paste(ed, JAPANESE)
    ed.key("End")
    ed.check_equal(text_of(qnf), "漢字かな", "the pasted Japanese is in the equation")
    left, top, right, bottom = ed.view_rect(win)
    box = wait_for(lambda: ed.ink_box(win, left, top, right, bottom), "the Japanese drawn in the window")
    ed.check(box[2] - box[0] > 30 and box[3] - box[1] > 8, f"the Japanese text has ink in the window: {box}")
    ed.screenshot("japanese.png")
    png = ed.save_in_format("kana.png", b"\x89PNG")
    ed.check(dark_pixels(png) > 50, f"the PNG of the Japanese text has ink: {dark_pixels(png)}")

    qnf = paste(ed, MIXED)
    ed.key("End")
    ed.check_equal(text_of(qnf), "Привет漢字", "the pasted Cyrillic and Japanese are in the equation")
    ed.screenshot("mixed.png")
    pdf = ed.save_in_format("mixed.pdf", b"%PDF-")
    ed.wait_file(pdf)
    text = subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], stdout=subprocess.PIPE).stdout.decode()
    squeezed = re.sub(r"\s", "", text)
    ed.check("Привет" in squeezed and "漢字" in squeezed, f"pdftotext reads the text of the PDF: {text!r}")
    fonts = subprocess.run(["pdffonts", pdf], stdout=subprocess.PIPE).stdout.decode(errors="replace")
    rows = fonts.splitlines()[2:]
    ed.check(len(rows) >= 2, f"the PDF embeds the equation's font and the fallback font: {fonts}")
    for row in rows:
        cols = row.split()
        ed.check(len(cols) >= 7 and cols[-5] == "yes" and cols[-4] == "yes", f"embedded as a subset: {row}")

    saved = ed.save_in_format("scripts.qnf")
    ed.check_equal(text_of(ed.wait_file(saved)), "Привет漢字", "the saved document holds the characters")
    ed.key("ctrl+q")
    ed.wait_exit()
    ed.start(saved, title=r"scripts\.qnf")
    ed.copy_and_read(CLIPBOARD_QNF)
    reopened = ed.clipboard(CLIPBOARD_QNF)
    ed.check_equal(text_of(reopened), "Привет漢字", "the reopened document holds the characters")
    ed.key("ctrl+q")
    ed.wait_exit()
