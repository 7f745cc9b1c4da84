"""A user toolbar file that a broken disk cut short: of its two buttons, the second's picture
ends 10 bytes too soon.  The start says so once, in a note that names where the damaged file was
kept; the first button stays: the quit writes it back, the damaged file is kept beside as it
was, and the next start says nothing and still has the first button."""
import os
import struct
import zlib

from qnharness import ALERT_TITLE, Editor, scenario, wait_for

TOOLBAR = "UserItem Toolbar2.pref"
FRACTION, ROOT = (1, 0), (2, 0)


def compressed(data):
    """The program's compressed block: 1F 8B, the length plus 10 (little-endian), raw
    deflate, the CRC-32 of the data (little-endian)."""
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    raw = c.compress(data) + c.flush()
    return b"\x1f\x8b" + struct.pack("<I", len(data) + 10) + raw + struct.pack("<I", zlib.crc32(data) & 0xFFFFFFFF)


def expanded(block):
    return zlib.decompressobj(-15).decompress(block[6:-4])


def resource_file(resources):
    """A resource file of (type, id, data) records."""
    body = b""
    for kind, ident, data in resources:
        body += kind + struct.pack(">hBBI", ident, 0, 0, len(data)) + data
    head = b"QNRSRC\r\n" + struct.pack(">HHI", 1, 0, len(resources))
    return head + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF) + body


def resources(data):
    """The (type, id) -> data of a resource file."""
    count = struct.unpack(">I", data[12:16])[0]
    at, out = 20, {}
    for _ in range(count):
        kind, ident, name, _attrs, size = struct.unpack(">4shBBI", data[at:at + 12])
        at += 12 + name
        out[(kind, ident)] = data[at:at + size]
        at += size
    return out


def damaged_toolbar():
    """Two buttons (a fraction, a root), the second picture cut 10 bytes short."""
    keys = struct.pack(">IIIBB", 2, 2, 5, 0, 0) + struct.pack(">IBB", 0, 0, 0) * 2
    first, second = b"\x00\x0a" + b"F" * 30, b"\x00\x0a" + b"R" * 30
    pictures = struct.pack(">I", 2) + struct.pack(">I", len(first)) + first + struct.pack(">I", len(second)) + second
    items = struct.pack(">I", 2) + struct.pack(">Iii", 8, *FRACTION) + struct.pack(">Iii", 8, *ROOT)
    return resource_file([(b"hkys", 20000, compressed(keys)), (b"hkpt", 20000, pictures[:-10]),
                          (b"kdta", 20000, compressed(items))])


@scenario
def run(ed: Editor):
    folder = os.path.join(ed.documents, "Quillnote User Data3")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, TOOLBAR)
    damaged = damaged_toolbar()
    with open(path, "wb") as f:
        f.write(damaged)

    ed.start()
    note = ed.alert_text("the damaged toolbar's note")
    ed.check(TOOLBAR + ".damaged" in note and "cut short" in note,
             f"the note says why and where the damaged file was kept: {note!r}")
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE)
    ed.check_equal(ed.windows(ALERT_TITLE), [], "one note only")
    with open(path + ".damaged", "rb") as f:
        ed.check(f.read() == damaged, "the damaged file is kept as it was")
    ed.quit_discarding()

    with open(path, "rb") as f:
        stored = resources(f.read())
    keys = expanded(stored[(b"hkys", 20000)])
    items = expanded(stored[(b"kdta", 20000)])
    ed.check_equal(struct.unpack(">I", keys[4:8])[0], 1, "the quit writes the button that was read")
    ed.check_equal(struct.unpack(">Iii", items[4:16]), (8, *FRACTION), "the button kept is the fraction")
    ed.check(stored[(b"hkpt", 20000)][8:] == b"\x00\x0a" + b"F" * 30, "with its picture")

    ed.start()
    ed.type_text("a")
    ed.check_equal(ed.windows(ALERT_TITLE), [], "the next start says nothing")
    ed.quit_discarding()
