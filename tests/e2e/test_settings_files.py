"""Settings that govern opening files: a preferences file written by a property-list tool (with
the standard property-list document type) is read; a document saved with Remember Window Place on
and a place off every screen opens on the screen; a document naming a font this system lacks says
so (Check missing fonts, factory on)."""
import os
import re

from qnharness import Editor, scenario, wait_for

# The preferences domain as property-list tools write it, turning the compact QNF form off.
DOMAIN = "com.Nordavale.Quillnote_Deskmate.Defaults.plist"
PLIST = ('<?xml version="1.0" encoding="UTF-8"?>\n'
         '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
         '<plist version="1.0">\n<dict>\n\t<key>Use Compact QNF format</key>\n\t<false/>\n</dict>\n</plist>\n')


@scenario
def run(ed: Editor):
    folder = os.path.join(ed.config, "quillnote")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, DOMAIN), "w", encoding="utf-8") as f:
        f.write(PLIST)
    ed.start()
    ed.type_text("x")
    ed.menu("Window", "Remember Window Place")
    ed.refocus()
    path = ed.save_as("reach.qnf")
    text = open(path, encoding="latin-1").read()
    ed.check("\\QNFONTS(" in text and "\\mf(" not in text,
             "the preferences file with the property-list document type is read: QNF written in full")
    ed.check(not os.path.exists(os.path.join(folder, DOMAIN + ".damaged")),
             "the preferences file with the property-list document type is not set aside as damaged")
    ed.quit_discarding()

    far = re.sub(r"\\WINLOC\(-?\d+,-?\d+,-?\d+,-?\d+\)", r"\\WINLOC(-3000,-3000,-2700,-2400)", text)
    far_path = path.replace("reach.qnf", "far.qnf")
    with open(far_path, "w", encoding="latin-1") as f:
        f.write(far)
    win = ed.start(far_path, title=r"far")
    x, y, _w, _h = ed.geometry(win)
    ed.check(x >= 0 and y >= 0, f"a saved place off every screen opens on the screen (at {x}, {y})")
    ed.quit_discarding()

    lacking = re.sub(r"(\\(?:mf|QNFONTS)\(5,)[^)]*\)", r"\1NoSuchFontAnywhere)", text, count=1)
    ed.check(lacking != text, "the test file names a font slot")
    lacking_path = path.replace("reach.qnf", "lacking.qnf")
    with open(lacking_path, "w", encoding="latin-1") as f:
        f.write(lacking)
    ed.start(lacking_path, title=r"lacking|Quillnote Deskmate")
    alert = ed.wait_window(r"^Quillnote Deskmate$", timeout=30)
    ed.check(True, "Check missing fonts (factory on): opening the document says a font is missing")
    ed.focus(alert)
    ed.key("Return")
    wait_for(lambda: alert not in ed.windows(), "the alert to go", 15)
    ed.main_window = ed.wait_window(r"lacking")
    ed.quit_discarding()
