"""A palette item's hot key across a restart: with a fraction on the user toolbar (its
storage file written before the start, standing for a button the user registered), the
hot-key dialog gives it Ctrl+Shift+Q; after quitting and starting again the key inserts a
fraction."""
import os
import struct
import zlib

from qnharness import Editor, scenario

HOTKEYS = r"^Hot Keys$"
FIRST_ROW = (200, 60)
DONE_BUTTON = (425, 438)
FRACTION_PALETTE, FRACTION_ITEM = 1, 0


def compressed(data):
    """The program's compressed block: 1F 8B, the length plus 10 (little-endian), raw
    deflate, the CRC-32 of the data (little-endian)."""
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    raw = c.compress(data) + c.flush()
    return b"\x1f\x8b" + struct.pack("<I", len(data) + 10) + raw + struct.pack("<I", zlib.crc32(data) & 0xFFFFFFFF)


def resource_file(resources):
    """A resource file of (type, id, data) records."""
    body = b""
    for kind, ident, data in resources:
        body += kind + struct.pack(">hBBI", ident, 0, 0, len(data)) + data
    head = b"QNRSRC\r\n" + struct.pack(">HHI", 1, 0, len(resources))
    return head + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF) + body


def user_toolbar_with_a_fraction():
    keys = struct.pack(">IIIBB", 1, 1, 5, 0, 0) + struct.pack(">IBB", 0, 0, 0)
    pictures = struct.pack(">II", 1, 0)
    items = struct.pack(">IIii", 1, 8, FRACTION_PALETTE, FRACTION_ITEM)
    return resource_file([(b"hkys", 20000, compressed(keys)), (b"hkpt", 20000, pictures),
                          (b"kdta", 20000, compressed(items))])


@scenario
def run(ed: Editor):
    folder = os.path.join(ed.documents, "Quillnote User Data3")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "UserItem Toolbar2.pref")
    with open(path, "wb") as f:
        f.write(user_toolbar_with_a_fraction())

    ed.start()
    ed.menu("Edit", "Hot Keys…")
    dlg = ed.wait_window(HOTKEYS, timeout=15)
    ed.focus(dlg)
    ed.click(dlg, *FIRST_ROW)
    ed.key("ctrl+shift+q")
    ed.click(dlg, *DONE_BUTTON)
    ed.wait_no_window(HOTKEYS, timeout=15)
    ed.refocus()
    ed.type_text("a")
    ed.quit_without_saving()

    with open(path, "rb") as f:
        stored = f.read()
    ed.check(stored.startswith(b"QNRSRC"), "the hot keys are written back at quit")

    ed.start()
    ed.type_text("a")
    ed.key("ctrl+shift+q")
    shape = ed.equation()
    ed.check(shape.startswith("{aT6"), f"the palette item's hot key inserts a fraction after a restart ({shape})")
