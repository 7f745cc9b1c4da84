"""Keys after a quick click on a template's part act where the click points, as typed letters do:
√(b²) typed, a quick click just inside the root's right end (which selects the radical sign), then
Ctrl+V pastes after the root, Ctrl+H Q makes a superscript of the root, and Backspace takes the
root (so Q replaces it): each key lands, none is lost to a refusal."""
from construct_parts import ROOT, build, radical_sign_point
from qnharness import Editor, scenario

ROOT_SHAPE = "{T11{{bT17{{2}}}}}"
# The keys after the click, and the equation they leave.
CASES = [
    ("Ctrl+V (z on the clipboard)", (("ctrl+v",),), "{T11{{bT17{{2}}}}z}"),
    ("Ctrl+H, Q", (("ctrl+h",), "Q"), "{T11{{bT17{{2}}}}T17{{Q}}}"),
    ("Backspace, Q", (("BackSpace",), "Q"), "{Q}"),
]


@scenario
def run(ed: Editor):
    win = ed.start()
    view = ed.view_rect(win)
    for what, steps, expected in CASES:
        build(ed, ROOT)
        x, y = radical_sign_point(ed, win, view)
        ed.check_equal(ed.equation(), ROOT_SHAPE, f"√(b²) typed, before {what}")
        if "ctrl+v" in str(steps):
            ed.offer_clipboard("z")   # after the read above, which copied
        ed.click(win, x, y)
        for step in steps:
            if isinstance(step, tuple):
                ed.key(*step)
            else:
                ed.type_text(step)
        ed.check_equal(ed.equation(), expected, f"a quick click on the radical sign, then {what}")
    ed.quit_discarding()
