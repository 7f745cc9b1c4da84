"""A user colour file whose RGB-Red has a strength that is no number (its float's bits damaged):
the colour copied from the colour window's application list into a document is saved with a
strength of 1, and the saved file opens again without a note that it is damaged."""
import os
import re
import struct

from qnharness import ALERT_TITLE, Editor, scenario, wait_for

# Points of the colour window (its layout): rows of the application list, the arrow to the document.
APPLICATION_ROW_X, FIRST_ROW_Y, ROW_HEIGHT = 70, 28, 16
TO_DOCUMENT = (155, 72)
RECORD = 92


def record(uid, name, rgb, strength_bits):
    """A stored colour: identifier, length-prefixed name in 64 bytes, RGB, RGB format, process
    colour, components, strength (big-endian float bits) and overprint."""
    named = bytes([len(name)]) + name + bytes(63 - len(name))
    shorts = struct.pack(">9H", *rgb, 1, 1, *rgb, 0)
    return struct.pack(">I", uid) + named + shorts + struct.pack(">I", strength_bits) + b"\x01\x00"


def colours(path):
    with open(path, "rb") as f:
        return re.findall(r"\\CLR\(([^)]*)\)", f.read().decode("utf-8", errors="replace"))


@scenario
def run(ed: Editor):
    folder = os.path.join(ed.documents, "Quillnote User Data3", "Color")
    os.makedirs(folder)
    with open(os.path.join(folder, "UserDefaultColor3"), "wb") as f:
        f.write(record(0, b"Normal Text", (0, 0, 0), 0x3F800000))
        f.write(record(2, b"RGB-Red", (65535, 0, 0), 0x7FC00000))    # not a number
    ed.start()
    window = ed.wait_window(r"^Colors$")
    ed.refocus()
    ed.type_text("ab")
    ed.raise_window(window)
    ed.click(window, APPLICATION_ROW_X, FIRST_ROW_Y + ROW_HEIGHT)     # RGB-Red
    ed.click(window, *TO_DOCUMENT)
    ed.refocus()
    path = ed.save_as("red.qnf")
    red = wait_for(lambda: [c for c in colours(path) if ",RGB-Red," in c] or None, "RGB-Red in the saved file", 20)
    ed.check_equal(red[0].split(",")[8], "1.0", f"the copied RGB-Red's strength ({red[0]})")
    ed.key("ctrl+w")
    ed.wait_exit()
    ed.launch(path)
    wait_for(lambda: ed.windows(ALERT_TITLE) or ed.windows(r"^red"), "the saved file's window or a note", 60)
    ed.check(not ed.windows(ALERT_TITLE), "the saved file opens without a note")
