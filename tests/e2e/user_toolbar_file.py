"""A user toolbar written before the start, standing for buttons the user registered: the
storage file the editor reads its palette-button hot keys and user-toolbar items from."""
import os
import struct
import zlib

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


def write_user_toolbar_with_a_fraction(ed):
    """Writes the file into the private home's user data folder; answers its path."""
    folder = os.path.join(ed.documents, "Quillnote User Data3")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "UserItem Toolbar2.pref")
    with open(path, "wb") as f:
        f.write(user_toolbar_with_a_fraction())
    return path
