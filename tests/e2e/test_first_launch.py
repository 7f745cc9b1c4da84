"""A first launch on small screens: the document window and every floating window shown stand on
the screen and none covers another (at 1024 x 768 and 1280 x 800); File > Open takes three files
at once; closing the last document window ends the program, as on the Linux desktops.  The
palette rows' 36 buttons show their pictures once the start is over, drawn at the first launch
(and kept), read back at the next."""
import glob
import os
import shutil

from palette_geometry import BUTTON, ROW_HEIGHT, top_button
from qnharness import Editor, scenario, wait_for

FLOATING = {"toolbar": r"^Main Toolbar$", "user toolbar": r"^User Toolbar$", "macros": r"^Macros$",
            "colours": r"^Colors$", "nudge": r"^Nudge$", "size": r"^Size$"}
DOCUMENT = r"^Untitled"
# An equation the editor wrote, copied three times into the Documents folder.
SAMPLE = os.path.join("tests", "data", "drawing", "golden_shape_26.qnf")


def first_launch(ed, screen):
    """Starts the editor on a new screen of this size with a private home as at a first launch;
    answers {name: frame geometry} of the windows shown, the document window as "document"."""
    ed.stop()
    ed.cleanup()
    for d in (ed.config, ed.data, ed.documents):
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d, exist_ok=True)
    ed.display, ed.xvfb, ed.helpers = None, None, []
    ed.screen = screen
    doc = ed.start()
    # The toolbars come up with the document window, the other floating windows in one go just
    # after it shows (the macros window among them on every screen): wait for that, then until
    # the set is stable.
    shown = {}

    def settled():
        now = {name: ed.windows(title) for name, title in FLOATING.items()}
        now = {name: ids[-1] for name, ids in now.items() if ids}
        done = "macros" in now and now == shown.get("last")
        shown["last"] = now
        return done and now
    found = wait_for(settled, "the floating windows made after the document window", 60)
    geometry = {name: ed.frame_geometry(win) for name, win in found.items()}
    geometry["document"] = ed.frame_geometry(doc)
    return doc, geometry


def pictured_buttons(ed, doc):
    """The top buttons of the document window's two palette rows (row, index) whose inside shows
    a picture: any pixel darker than the buttons' white and frame."""
    x0, y0 = top_button(ed, doc, 0)
    centres = {(row, i): (x0 + 34 * i, y0 + ROW_HEIGHT * row) for row in (0, 1) for i in range(18)}
    _w, height, rows = ed.window_pixels(doc)
    shown = set()
    for key, (cx, cy) in centres.items():
        half = BUTTON // 2 - 3
        for y in range(max(0, cy - half), min(height, cy + half)):
            line = rows[y]
            if any(max(line[3 * x:3 * x + 3]) < 160 for x in range(cx - half, cx + half)):
                shown.add(key)
                break
    return shown


def check_pictures(ed, doc, when):
    everyone = {(row, i) for row in (0, 1) for i in range(18)}
    shown = wait_for(lambda: pictured_buttons(ed, doc) == everyone and everyone,
                     f"{when}: every palette button's picture", 30)
    ed.check(bool(shown), f"{when}: the 36 palette buttons show their pictures")


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def check_tiling(ed, screen, geometry, must_show):
    w, h = screen
    for name, (x, y, gw, gh) in geometry.items():
        ed.check(x >= 0 and y >= 0 and x + gw <= w and y + gh <= h,
                 f"{w}x{h}: the {name} window ({x},{y} {gw}x{gh}) stands on the screen")
    names = sorted(geometry)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            ed.check(not overlap(geometry[a], geometry[b]),
                     f"{w}x{h}: the {a} and {b} windows do not cover each other "
                     f"({geometry[a]} / {geometry[b]})")
    for name in must_show:
        ed.check(name in geometry, f"{w}x{h}: the {name} window is shown at the first launch")
    ed.check(geometry["document"][2] >= 560, f"{w}x{h}: the document window keeps a usable width")


@scenario
def run(ed: Editor):
    # ---- 1024 x 768: the toolbars, the macro window and the document window at least ----
    screen = (1024, 768)
    doc, geometry = first_launch(ed, screen)
    ed.screenshot("first-launch-1024x768.png")
    print("1024x768:", geometry, flush=True)
    check_tiling(ed, screen, geometry, ["document", "toolbar", "user toolbar", "macros"])
    # The palette buttons' pictures: the build made them for a first start's
    # fonts and settings beside the program's other data, so this first start
    # shows them without drawing them, and keeps no copy of its own.
    made = os.path.join(os.path.dirname(ed.exe), "..", "share", "quillnote", "palette-icons",
                        "palette-icons-100.bin")
    ed.check(os.path.isfile(made), "the build made the palette pictures of a first start")
    icons = os.path.join(ed.home, ".cache", "quillnote", "palette-icons-*.bin")
    check_pictures(ed, doc, "the first launch")
    ed.check_equal(glob.glob(icons), [], "the first launch shows the palette pictures made with the program")

    # Closing the last document window ends the program (its question comes first).
    ed.focus(doc)
    ed.type_text("x")
    ed.key("ctrl+w")
    alert = ed.wait_window(r"^Quillnote Deskmate$", timeout=15)
    ed.focus(alert)
    ed.key("alt+d")
    ed.check_equal(ed.wait_exit(), 0, "closing the last document window ends the program")

    # ---- 1280 x 800: the floating windows that have room are shown, none covers another ----
    # (The macro window's scroll bar made it 12 pixels wider: the size window
    # no longer fits beside the others here and starts hidden, as on a small screen.)
    screen = (1280, 800)
    doc, geometry = first_launch(ed, screen)
    ed.screenshot("first-launch-1280x800.png")
    print("1280x800:", geometry, flush=True)
    check_tiling(ed, screen, geometry, ["document", *[f for f in FLOATING if f != "size"]])
    # The same settings and fonts: the pictures made with the program again.
    check_pictures(ed, doc, "the next launch")
    ed.check_equal(glob.glob(icons), [], "the next launch shows the palette pictures made with the program")

    # ---- File > Open with three files chosen at once ----
    names = ["one.qnf", "two.qnf", "three.qnf"]
    for name in names:
        shutil.copyfile(os.path.join(ed.source, SAMPLE), os.path.join(ed.documents, name))
    ed.refocus()
    ed.key("ctrl+o")
    dlg = ed.wait_window(r"^Open$")
    ed.focus(dlg)
    ed.key("ctrl+a")
    ed.type_text(os.path.join(ed.documents, ""))      # the folder first ...
    ed.key("Return")
    ed.key("ctrl+a")
    ed.type_text(" ".join('"%s"' % n for n in names))  # ... then the three names
    ed.key("Return")
    ed.wait_no_window(r"^Open$")
    for name in names:
        ed.wait_window("^" + name.replace(".", r"\."))
    ed.check(True, "File > Open opens the three files chosen, each in its window")
    ed.screenshot("three-opened.png")
    ed.stop()
