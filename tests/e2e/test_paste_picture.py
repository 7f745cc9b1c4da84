"""A picture of an equation copied or dragged by another program (an image viewer, a browser) comes
as PNG or JPEG alone: Ctrl+V and Edit > Paste put the equation inside it back, over the selection,
as one undoable step, and so does a drop of it on the window; a PNG that holds no equation ends the
paste and the drop with the editor's one alert."""
import struct
import zlib

from qnharness import CLIPBOARD_PNG, Editor, scenario

CLIPBOARD_JPEG = "image/jpeg"


def plain_png():
    """A 1 x 1 white PNG, as any drawing program writes one: no equation inside."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\x00\xff\xff\xff"))
            + chunk(b"IEND", b""))


@scenario
def run(ed: Editor):
    win = ed.start()
    # The pictures the editor's own copy offers carry the equation.
    ed.type_text("x")
    ed.key("ctrl+h")
    ed.type_text("2")
    squared = ed.equation()
    png = ed.copy_and_read(CLIPBOARD_PNG)
    jpeg = ed.copy_and_read(CLIPBOARD_JPEG)
    ed.check(png.startswith(b"\x89PNG") and jpeg.startswith(b"\xff\xd8"), "the copy offers a PNG and a JPEG")

    for label, data, target, paste in (("PNG", png, CLIPBOARD_PNG, ("ctrl+v",)),
                                       ("JPEG", jpeg, CLIPBOARD_JPEG, ("Edit", "Paste"))):
        ed.key("ctrl+a", "Delete")
        ed.type_text("ab")
        ed.key("shift+Left")
        # Another program's copy: the picture alone, under its one type.
        ed.offer_clipboard(data, target)
        if paste[0] == "Edit":
            ed.menu(*paste)
        else:
            ed.key(*paste)
        pasted = "{a" + squared[1:]
        ed.check_equal(ed.equation(), pasted, f"the {label} picture pastes its equation over the selected b")
        ed.key("ctrl+z")
        ed.check_equal(ed.equation(), "{ab}", f"Ctrl+Z takes the pasted {label} equation back")
        ed.key("ctrl+shift+z")
        ed.check_equal(ed.equation(), pasted, f"Ctrl+Shift+Z pastes the {label} equation again")

    # A picture with no equation inside: the paste says so, and nothing goes in.
    ed.key("ctrl+a", "Delete")
    ed.type_text("q")
    ed.offer_clipboard(plain_png(), CLIPBOARD_PNG)
    ed.key("ctrl+v")
    message = ed.alert_text("the paste of a picture without an equation")
    ed.check("pasted" in message, f"the alert says nothing could be pasted: {message!r}")
    ed.key("Return")
    ed.refocus()
    ed.check_equal(ed.equation(), "{q}", "a picture without an equation leaves the equation as it was")

    # The same pictures dragged from another program and dropped on the window.
    for label, data, target in (("PNG", png, CLIPBOARD_PNG), ("JPEG", jpeg, CLIPBOARD_JPEG)):
        ed.key("ctrl+a", "Delete")
        ed.type_text("ab")
        ed.key("shift+Left")
        ed.check_equal(ed.drag_to(win, *ed.view_point(win), target, data), "copy",
                       f"the window takes the dropped {label} picture")
        ed.refocus()
        ed.check_equal(ed.equation(), "{a" + squared[1:], f"the dropped {label} picture's equation goes in")
    ed.key("ctrl+a", "Delete")
    ed.type_text("q")
    ed.drag_to(win, *ed.view_point(win), CLIPBOARD_PNG, plain_png())
    message = ed.alert_text("the drop of a picture without an equation")
    ed.check("dropped" in message, f"the alert says the drop could not be read: {message!r}")
    ed.key("Return")
    ed.refocus()
    ed.check_equal(ed.equation(), "{q}", "a dropped picture without an equation leaves the equation as it was")
