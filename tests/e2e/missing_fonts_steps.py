"""Steps of the missing-fonts scenarios: opening a file by its path, turning a check box of the
Preferences' Options tab over, answering an alert, hiding the program's own fonts from fontconfig
as a font manager would, what Install copied, and the pictures of windows drawn with the fonts,
compared pixel for pixel."""
import os
import re

from qnharness import ScenarioFailure, wait_for

# The folder Install copies the program's fonts into, inside the user's font folder.
INSTALLED = "Quillnote Deskmate Fonts"

# Rejects the program's own font folders (".../quillnote/fonts/"); the user's font folder
# (where Install copies them) is not touched.
HIDE_PRODUCT_FONTS = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <selectfont><rejectfont><glob>*/quillnote/fonts/*</glob></rejectfont></selectfont>
</fontconfig>
"""


# Points of the preferences dialog: the Options tab and OK.
OPTIONS_TAB = (712, 24)
OPTIONS_OK = (762, 444)


def toggle_option(ed, box):
    """Opens the Preferences (Ctrl+;), clicks the check box at `box` on the Options tab, confirms
    with OK and waits for the dialog to close."""
    ed.key("ctrl+semicolon")
    dlg = ed.wait_window("Preferences")
    ed.focus(dlg)
    ed.click(dlg, *OPTIONS_TAB)
    ed.click(dlg, *box)
    ed.click(dlg, *OPTIONS_OK)
    wait_for(lambda: dlg not in ed.windows(), "the preferences to close", 20)


def open_file(ed, path):
    """File > Open, the file's whole path quoted (a name typed after moving the dialog into a
    folder can be cleared by the move); waits for the dialog to go."""
    ed.refocus()
    ed.key("ctrl+o")
    dlg = ed.wait_window(r"^Open$")
    ed.focus(dlg)
    ed.key("ctrl+a")
    ed.type_text('"%s"' % path)
    ed.key("Return")
    ed.wait_no_window(r"^Open$")


def answer(ed, alert, keys, what):
    """Answers an alert with keys and waits for it to go."""
    ed.focus(alert)
    ed.key(keys)
    wait_for(lambda: alert not in ed.windows(), f"the alert to go ({what})", 20)


def hide_product_fonts(ed):
    """The user's fontconfig configuration (read at the next start) rejects the program's fonts."""
    conf = os.path.join(ed.config, "fontconfig")
    os.makedirs(conf, exist_ok=True)
    with open(os.path.join(conf, "fonts.conf"), "w") as f:
        f.write(HIDE_PRODUCT_FONTS)


def show_product_fonts(ed):
    """Removes the configuration that hides the program's fonts (read at the next start)."""
    path = os.path.join(ed.config, "fontconfig", "fonts.conf")
    if os.path.exists(path):
        os.remove(path)


def installed_fonts(ed):
    """The font files Install put into the user's font folder."""
    folder = os.path.join(ed.data, "fonts", INSTALLED)
    if not os.path.isdir(folder):
        return []
    return sorted(n for n in os.listdir(folder) if n.endswith((".otf", ".ttf")))


def product_fonts(ed):
    """The program's own font files (the file column of resources/fonts/fonts.tsv) and the folder
    the program finds them in beside its executable (share/quillnote/fonts above it), or None."""
    with open(os.path.join(ed.source, "resources", "fonts", "fonts.tsv"), encoding="utf-8") as f:
        names = sorted(line.split("\t")[0] for line in f if line.strip() and not line.startswith("#"))
    folder = os.path.dirname(ed.exe)
    while True:
        candidate = os.path.join(folder, "share", "quillnote", "fonts")
        if os.path.isdir(candidate):
            return names, candidate
        if os.path.dirname(folder) == folder:
            return names, None
        folder = os.path.dirname(folder)


def check_installed_fonts(ed):
    """Install put every font of the program, and nothing else, into the user's font folder, each
    the same bytes as the program's own file."""
    names, folder = product_fonts(ed)
    got = installed_fonts(ed)
    ed.check_equal(got, names, "Install copied the program's fonts into the user's font folder")
    ed.check(folder is not None, "the program's font folder is found beside the executable")
    if folder is None:
        return
    for name in got:
        with open(os.path.join(ed.data, "fonts", INSTALLED, name), "rb") as a, \
                open(os.path.join(folder, name), "rb") as b:
            ed.check(a.read() == b.read(), f"the installed {name} is the program's own")


def types_an_equation(ed, what):
    """The main window takes keys: x+1 typed reads back."""
    ed.refocus()
    ed.type_text("x+1")
    shape = ed.equation()
    ed.check("x+1" in shape, f"{what}: an equation can be typed ({shape})")


def _ppm(picture):
    """(width, height, pixel bytes) of a binary PPM picture."""
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", picture)
    if not m:
        return 0, 0, b""
    width, height = int(m.group(1)), int(m.group(2))
    return width, height, picture[m.end():m.end() + width * height * 3]


def settled_picture(ed, win, name):
    """The picture of a window (None: the whole screen) once two looks in a row see the same,
    that is once the window is drawn; kept as <name>.png in the scenario's folder."""
    target = "root" if win is None else str(win)
    last = [None]

    def settled():
        now = ed.tool("import", "-window", target, "-depth", "8", "ppm:-")
        same = now == last[0]
        last[0] = now
        return now if same else None
    picture = wait_for(settled, f"the picture of {name} to settle", 30)
    ed.tool("convert", "ppm:-", os.path.join(ed.out, name + ".png"), input=picture, check=False)
    return picture


# The character-information panes at a document window's foot: five rows of 16 pixels and a
# margin of 4.
INFO_PANES_HEIGHT = 5 * 16 + 4


def info_panes_picture(ed, win, name, like=None):
    """The character-information panes of a document window (its last rows, which the blinking
    caret never reaches) once two looks in a row see the same; a PPM picture, kept as <name>.png
    in the scenario's folder.  With `like`, the panes are first awaited in that picture: the
    editor writes them again only once it has handled what changed them (fonts made usable are
    read after their question has gone, which takes a while on a busy machine), so the panes
    stand still in their old text meanwhile; when that picture does not come, the settled one is
    answered for the caller's comparison to tell."""
    last = [None]

    def look():
        width, height, rows = ed.window_pixels(win)
        top = max(0, height - INFO_PANES_HEIGHT)
        return b"P6 %d %d 255\n" % (width, height - top) + b"".join(rows[top:])

    def settled():
        now = look()
        same = now == last[0]
        last[0] = now
        return now if same else None
    picture = None
    if like is not None:
        try:
            picture = wait_for(lambda: (lambda now: now if now == like else None)(look()),
                               f"the information panes of {name} to read as expected", 30)
        except ScenarioFailure:
            picture = None
    if picture is None:
        picture = wait_for(settled, f"the information panes of {name} to settle", 30)
    ed.tool("convert", "ppm:-", os.path.join(ed.out, name + ".png"), input=picture, check=False)
    return picture


def compare_pictures(ed, got, expected, what):
    """Checks that two pictures are the same pixel for pixel; tells how many pixels differ and
    where."""
    gw, gh, gp = _ppm(got)
    ew, eh, ep = _ppm(expected)
    if not ed.check((gw, gh) == (ew, eh) and gw > 0, f"{what}: the same size ({gw} x {gh} against {ew} x {eh})"):
        return
    xs, ys = [], []
    row = gw * 3
    for y in range(gh):
        g, e = gp[y * row:(y + 1) * row], ep[y * row:(y + 1) * row]
        if g == e:
            continue
        for x in range(gw):
            if g[3 * x:3 * x + 3] != e[3 * x:3 * x + 3]:
                xs.append(x)
                ys.append(y)
    box = (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None
    ed.check(not xs, f"{what}: pixel for pixel ({len(xs)} pixels differ, within {box})")
