"""Steps of the missing-fonts scenarios: opening a file by its path, answering an alert, hiding
the program's own fonts from fontconfig as a font manager would, and what Install copied."""
import os

from qnharness import wait_for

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


def types_an_equation(ed, what):
    """The main window takes keys: x+1 typed reads back."""
    ed.refocus()
    ed.type_text("x+1")
    shape = ed.equation()
    ed.check("x+1" in shape, f"{what}: an equation can be typed ({shape})")
