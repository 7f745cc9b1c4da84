#!/usr/bin/env python3
"""Writes the compressed-block and 6-bit text fixtures of the foundation storage tests.

The containers are made here independently of the C++ code: raw deflate through
Python's zlib (level 6, window bits -15 unless a case says otherwise), the 10-byte
frame (1F 8B, the uncompressed length + 10 little-endian, the deflate stream, the
CRC-32 little-endian), and the web form of the 6-bit text written from its rules.

Run deliberately, from this folder, and review the diff:  python3 make_fixtures.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def container(data, level=6, wbits=-15, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, wbits, 8, strategy)
    stream = c.compress(data) + c.flush()
    return (b"\x1f\x8b" + struct.pack("<I", len(data) + 10) + stream +
            struct.pack("<I", zlib.crc32(data) & 0xFFFFFFFF))


def six_bit(data):
    out = []
    for i in range(0, len(data) - len(data) % 3, 3):
        b0, b1, b2 = data[i], data[i + 1], data[i + 2]
        out += [b0 >> 2, (b0 & 3) << 4 | b1 >> 4, (b1 & 15) << 2 | b2 >> 6, b2 & 63]
    rest = len(data) % 3
    if rest == 1:
        b0 = data[-1]
        out += [b0 >> 2, (b0 & 3) << 4]
    elif rest == 2:
        b0, b1 = data[-2], data[-1]
        out += [b0 >> 2, (b0 & 3) << 4 | b1 >> 4, (b1 & 15) << 2]
    return bytes(v + 48 for v in out)


def web_form(data):
    table = bytes.maketrans(b"<>@\\", b"()*|")
    return b"QNF." + six_bit(data).translate(table) + b".qnf"


def qnf_like_text():
    lines = [b"\\INFORMATION", b"\\VERSION{7.21}", b"\\CREATOR{Quillnote Deskmate}",
             b"\\SETTING", b"\\STYLE{0,\"Times\",0}", b"\\SIZE{12pt,7pt,5pt,18pt,12pt}",
             b"\\CONTENT"]
    for i in range(40):
        lines.append(b"\\T{F,1}{\\S{%d}\\C{x}^{%d}}{\\C{y}_{%d}+\\u{8730}}" % (i, i * 7 % 13, i))
    return b"\r".join(lines) + b"\r"


def pseudo_random(n, seed=12345):
    out = bytearray()
    x = seed
    for _ in range(n):
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        out.append((x >> 16) & 0xFF)
    return bytes(out)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    cases = {
        "empty": (b"", {}),
        "abc": (b"abc", {}),
        "qnf_text": (qnf_like_text(), {}),
        "random3000": (pseudo_random(3000), {}),
        # Another compressor's choices: fastest level, fixed Huffman codes only.
        "qnf_text_fixed": (qnf_like_text(), {"level": 1, "strategy": zlib.Z_FIXED}),
    }
    for name, (data, opts) in cases.items():
        write(name + ".bin", data)
        box = container(data, **opts)
        write(name + ".qnz", box)
        write(name + ".web", web_form(box))


if __name__ == "__main__":
    main()
