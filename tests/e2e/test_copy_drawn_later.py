"""Copy offers its pictures and draws each when another program asks for it: what is drawn is
the equation as it was copied, though the user has typed over it since; and a picture asked for
after the window it was copied from has closed comes whole."""
from qnharness import CLIPBOARD_PNG, Editor, scenario, wait_for

ALERT = r"^Quillnote Deskmate$"


@scenario
def run(ed: Editor):
    w1 = ed.start()
    # The equation is copied from a second window, which is closed later.
    ed.key("ctrl+n")
    w2 = wait_for(lambda: [w for w in ed.windows("Untitled") if w != w1], "a second window", 30)[0]
    ed.focus(w2)
    ed.type_text("a+b")
    before = ed.copy_stamp()
    ed.key("ctrl+a", "ctrl+c")
    ed.wait_copy(before, CLIPBOARD_PNG, "the copy of a+b")

    # The user types over the equation before any program asks for the PNG.
    ed.key("ctrl+a")
    ed.type_text("z")
    png = ed.clipboard(CLIPBOARD_PNG)
    ed.check(png.startswith(b"\x89PNG\r\n\x1a\n"), f"a PNG: {png[:8]!r}")
    # (Read through a copy of its own, which now takes the clipboard.)
    ed.check_equal(ed.equation(), "{z}", "the equation typed over")

    # The window closes (Don't Save); the SVG of the last copy is drawn after that.
    ed.key("ctrl+w")
    alert = ed.wait_window(ALERT, timeout=15)
    ed.focus(alert)
    ed.key("alt+d")
    ed.wait_no_window_id(w2)
    svg = ed.clipboard("image/svg+xml")
    ed.check(b"<svg" in svg[:1000] and svg.rstrip().endswith(b"</svg>"), f"a whole SVG: {len(svg)} bytes")

    # The PNG drawn after the edit is of a+b: pasted back, it gives a+b.
    ed.focus(w1)
    ed.offer_clipboard(png, CLIPBOARD_PNG)
    ed.key("ctrl+v")
    wait_for(lambda: ed.equation() == "{a+b}", "the PNG pasted back as a+b", 15)
    ed.check(ed.running(), "the editor runs on")
