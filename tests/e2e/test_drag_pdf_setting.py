"""With "Put PDF format in Clipboard" off, a selection dragged to another program carries no PDF
(and no SVG, which goes with it), as Copy puts none on the clipboard; the equation's own text and
its PNG still go.  Turned on again in the preferences file, the next start's drag carries the PDF."""
import os

from qnharness import Editor, scenario

DOMAIN = "com.Nordavale.Quillnote_Deskmate.Defaults.plist"


def preferences(pdf):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
            f'\t<key>Put PDF format in Clipboard</key>\n\t<{"true" if pdf else "false"}/>\n</dict>\n</plist>\n')


def dragged_types(ed):
    win = ed.start()
    ed.type_text("ab")
    ed.key("ctrl+a")
    left, top, _right, bottom = ed.view_ink(win)
    got = ed.drag_out(win, left + 4, (top + bottom) // 2)
    # The drop target goes (the next start's drag finds a target of its own).
    target = ed.helpers[-1]
    target.kill()
    target.wait()
    ed.wait_no_window("^qn-e2e-drop-target$")
    ed.refocus()
    ed.quit_discarding()
    return set(got)


@scenario
def run(ed: Editor):
    folder = os.path.join(ed.config, "quillnote")
    os.makedirs(folder, exist_ok=True)
    for pdf in (False, True):
        with open(os.path.join(folder, DOMAIN), "w", encoding="utf-8") as f:
            f.write(preferences(pdf))
        types = dragged_types(ed)
        ed.check("application/x-quillnote-qnf" in types and "image/png" in types,
                 f"the drag carries the equation and its PNG (PDF setting {pdf}): {sorted(types)}")
        for mime in ("application/pdf", "image/svg+xml"):
            ed.check((mime in types) == pdf, f"PDF setting {pdf}: the drag offers {mime}: {mime in types}")
