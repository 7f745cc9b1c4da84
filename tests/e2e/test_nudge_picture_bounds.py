"""A letter nudged up out of the equation's box (Alt+Up thirty times) is whole in the window's
view and in the PNG, JPEG and GIF pictures saved of the equation: each picture grows to hold it,
and none of its ink is cut off."""
import os
import subprocess

from qnharness import Editor, ScenarioFailure, scenario, wait_for

FORMATS = [("png", b"\x89PNG"), ("jpg", b"\xff\xd8"), ("gif", b"GIF8")]
STEPS = 30


def picture(path):
    """(width, height, dark pixels) of a picture file, read through ImageMagick."""
    out = subprocess.run(["convert", path, "-strip", "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    parts = out.split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    data = parts[4]
    dark = 0
    for i in range(0, width * height * 3, 3):
        if data[i] + data[i + 1] + data[i + 2] < 3 * 128:
            dark += 1
    return width, height, dark


@scenario
def run(ed: Editor):
    win = ed.start()
    ed.type_text("abc")
    plain = {ext: picture(ed.save_in_format(f"plain.{ext}", magic)) for ext, magic in FORMATS}
    # The view (found while it shows only the equation's own box) and its ink.
    view = ed.view_rect(win)
    ed.view_ink(win)
    shown = ed.dark_pixels(win, *view)
    ed.key("Left", "shift+Left")
    ed.key(*["alt+Up"] * STEPS)
    ed.key("End")  # the selection's highlight off: only the letters are dark

    def whole():
        ink = ed.ink_box(win, *view)
        return ink if ink and ink[1] > view[1] and ed.dark_pixels(win, *view) >= shown * 9 // 10 else None
    try:
        wait_for(whole, "the nudged b whole in the view", 20)
        ed.check(True, "the view shows the nudged b whole, away from its top edge")
    except ScenarioFailure as e:
        ed.check(False, f"the view shows the nudged b whole, away from its top edge ({e})")
    for ext, magic in FORMATS:
        width, height, dark = picture(ed.save_in_format(f"nudged.{ext}", magic))
        pw, ph, pdark = plain[ext]
        ed.check(height >= ph + 8, f"the {ext} picture grows to hold the nudged b ({height} against {ph})")
        ed.check(dark >= pdark * 9 // 10, f"the {ext} picture holds all the ink ({dark} against {pdark})")
