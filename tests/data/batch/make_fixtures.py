#!/usr/bin/env python3
"""Makes the Word fixtures of the batch tests.

A source .docx is put together here by hand: two MathType equation objects
(OLE compound files holding an "Equation Native" stream with a small MTEF
payload, made by the compound-file writer below) with PNG previews, and one
PNG picture that carries QNF data.  LibreOffice (headless, package
libreoffice-writer-nogui, installed by hand: the tests do not need it) then
writes that document again as .docx and as .doc; those two files are the
fixtures that the tests read.

    python3 tests/data/batch/make_fixtures.py        (from the source tree)
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
PNG_WITH_QNF = os.path.join(ROOT, "fuzz", "export", "corpus", "template_06.png")

ENDOFCHAIN, FREESECT, FATSECT, NOSTREAM = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF
EQUATION3_CLSID = bytes.fromhex("03CE020000000000C000000000000046")

# Two MTEF 5 payloads: the header (version 5, Windows, MathType 6, key
# "DSMT6", equation options 0), then a LINE holding one CHAR record (the
# variable typeface, MTCode "x" or "y") and the two ENDs.  The tests check
# that these exact bytes reach the MathType reader and what QNF it makes.
def mtef_variable(letter):
    return (bytes([5, 1, 0, 6, 0]) + b"DSMT6\0" + bytes([0]) +
            bytes([1, 0, 2, 0, 0x80 + 3, ord(letter), 0, 0, 0]))


MTEF = [mtef_variable("x"), mtef_variable("y")]


def equation_native(mtef):
    # The 28-byte equation OLE header: its size, version, clipboard format,
    # the MTEF length and reserved words.
    return struct.pack("<HIHIIIII", 28, 0x00020000, 0xC1C6, len(mtef), 0, 0, 0, 0)[:28] + mtef


def build_cfb(streams, root_clsid):
    """A compound file (512-byte sectors) whose root storage holds the streams
    (name -> bytes).  Streams below 4096 bytes live in the mini stream."""
    names = sorted(streams, key=lambda n: (len(n), n.upper()))
    mini, minifat, big = bytearray(), [], []
    starts = {}
    for n in names:
        data = streams[n]
        if len(data) < 4096:
            first = len(mini) // 64
            count = max(1, (len(data) + 63) // 64)
            starts[n] = first if data else ENDOFCHAIN
            if data:
                for k in range(count):
                    minifat.append(first + k + 1 if k + 1 < count else ENDOFCHAIN)
                mini += data + b"\0" * (count * 64 - len(data))
        else:
            big.append(n)
    # Sector counts: minifat, directory, mini stream, big streams, then the FAT.
    n_minifat = (len(minifat) * 4 + 511) // 512
    n_dir = ((len(names) + 1) * 128 + 511) // 512
    n_mini = (len(mini) + 511) // 512
    n_big = [(len(streams[n]) + 511) // 512 for n in big]
    body = n_minifat + n_dir + n_mini + sum(n_big)
    n_fat = 1
    while n_fat * 128 < body + n_fat:
        n_fat += 1
    fat = [FATSECT] * n_fat
    def chain(count):
        start = len(fat)
        for k in range(count):
            fat.append(start + k + 1 if k + 1 < count else ENDOFCHAIN)
        return start if count else ENDOFCHAIN
    minifat_start = chain(n_minifat)
    dir_start = chain(n_dir)
    mini_start = chain(n_mini)
    for n, c in zip(big, n_big):
        starts[n] = chain(c)
    fat += [FREESECT] * (n_fat * 128 - len(fat))

    def entry(name, kind, start, size, child=NOSTREAM, right=NOSTREAM, clsid=b"\0" * 16):
        raw = name.encode("utf-16-le") + b"\0\0"
        return (raw.ljust(64, b"\0") + struct.pack("<HBBIII", len(raw), kind, 1, NOSTREAM, right, child) + clsid +
                b"\0" * 4 + b"\0" * 16 + struct.pack("<IQ", start, size))
    directory = entry("Root Entry", 5, mini_start if mini else ENDOFCHAIN, len(mini), child=1 if names else NOSTREAM,
                      clsid=root_clsid)
    for i, n in enumerate(names):
        directory += entry(n, 2, starts[n], len(streams[n]), right=i + 2 if i + 1 < len(names) else NOSTREAM)
    directory += b"\0" * (n_dir * 512 - len(directory))
    for k in range(len(names) + 1, n_dir * 4):  # unused slots: empty names, no siblings
        off = k * 128
        directory[off + 0x44:off + 0x50] = struct.pack("<III", NOSTREAM, NOSTREAM, NOSTREAM)

    header = bytearray(512)
    header[0:8] = bytes.fromhex("D0CF11E0A1B11AE1")
    struct.pack_into("<HHHHH", header, 0x18, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into("<IIIIIIII", header, 0x2C, n_fat, dir_start, 0, 4096,
                     minifat_start if n_minifat else ENDOFCHAIN, n_minifat, ENDOFCHAIN, 0)
    for k in range(109):
        struct.pack_into("<I", header, 0x4C + 4 * k, k if k < n_fat else FREESECT)
    out = bytearray(header)
    out += b"".join(struct.pack("<I", v) for v in fat)
    mf = b"".join(struct.pack("<I", v) for v in minifat)
    out += mf + b"\xff" * (n_minifat * 512 - len(mf))
    out += directory
    out += mini + b"\0" * (n_mini * 512 - len(mini))
    for n, c in zip(big, n_big):
        out += streams[n] + b"\0" * (c * 512 - len(streams[n]))
    return bytes(out)


def ole_object(mtef):
    comp_obj = (struct.pack("<HHI", 1, 0xFFFE, 0x0A03) + b"\xff" * 4 + EQUATION3_CLSID +
                struct.pack("<I", 21) + b"MathType 6.0 Equation\0" + struct.pack("<I", 0) +
                struct.pack("<I", 15) + b"Equation.DSMT4\0" + struct.pack("<I", 0x71B239F4) + b"\0" * 12)
    ole = struct.pack("<IIII", 0x02000001, 0, 0, 0)
    return build_cfb({"\x01CompObj": comp_obj, "\x01Ole": ole, "Equation Native": equation_native(mtef)},
                     EQUATION3_CLSID)


NS = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" '
      'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
      'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture"')


def object_run(n):
    return (f'<w:r><w:object w:dxaOrig="400" w:dyaOrig="300">'
            f'<v:shape id="_x0000_i10{n}" type="#_x0000_t75" style="width:20pt;height:15pt" o:ole="">'
            f'<v:imagedata r:id="rIdPrev{n}" o:title=""/></v:shape>'
            f'<o:OLEObject Type="Embed" ProgID="Equation.DSMT4" ShapeID="_x0000_i10{n}" DrawAspect="Content" '
            f'ObjectID="_14000000{n}" r:id="rIdOle{n}"/></w:object></w:r>')


def picture_run():
    return ('<w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="381000" cy="190500"/>'
            '<wp:docPr id="1" name="Picture 1"/><a:graphic><a:graphicData '
            'uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic><pic:nvPicPr>'
            '<pic:cNvPr id="1" name="qnf.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>'
            '<a:blip r:embed="rIdPng"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr>'
            '<a:xfrm><a:off x="0" y="0"/><a:ext cx="381000" cy="190500"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>'
            '</wp:inline></w:drawing></w:r>')


def plain_png(width=12, height=8):
    # A white picture without any QNF, for the objects' previews.
    import zlib
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + b"\xff" * (3 * width) for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def source_docx(path, png):
    body = (f'<w:p><w:r><w:t>First equation </w:t></w:r>{object_run(1)}</w:p>'
            f'<w:p><w:r><w:t>A picture with QNF </w:t></w:r>{picture_run()}</w:p>'
            f'<w:p><w:r><w:t>Second equation </w:t></w:r>{object_run(2)}</w:p>')
    document = f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document {NS}><w:body>{body}</w:body></w:document>'
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rIdOle1" Type="{rel}/oleObject" Target="embeddings/oleObject1.bin"/>'
            f'<Relationship Id="rIdOle2" Type="{rel}/oleObject" Target="embeddings/oleObject2.bin"/>'
            f'<Relationship Id="rIdPrev1" Type="{rel}/image" Target="media/image1.png"/>'
            f'<Relationship Id="rIdPrev2" Type="{rel}/image" Target="media/image2.png"/>'
            f'<Relationship Id="rIdPng" Type="{rel}/image" Target="media/image3.png"/>'
            '</Relationships>')
    types = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
             '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Default Extension="png" ContentType="image/png"/>'
             '<Default Extension="bin" ContentType="application/vnd.openxmlformats-officedocument.oleObject"/>'
             '<Override PartName="/word/document.xml" '
             'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
             '</Types>')
    top = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
           '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
           '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
           'officeDocument" Target="word/document.xml"/></Relationships>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", types)
        z.writestr("_rels/.rels", top)
        z.writestr("word/document.xml", document)
        z.writestr("word/_rels/document.xml.rels", rels)
        z.writestr("word/embeddings/oleObject1.bin", ole_object(MTEF[0]))
        z.writestr("word/embeddings/oleObject2.bin", ole_object(MTEF[1]))
        z.writestr("word/media/image1.png", plain_png(12, 8))
        z.writestr("word/media/image2.png", plain_png(14, 8))
        z.writestr("word/media/image3.png", png)


def main():
    png = open(PNG_WITH_QNF, "rb").read()
    for i, m in enumerate(MTEF, 1):
        open(os.path.join(HERE, f"mtef_{i}.bin"), "wb").write(m)
    work = tempfile.mkdtemp()
    try:
        src = os.path.join(work, "source.docx")
        source_docx(src, png)
        profile = "file://" + os.path.join(work, "profile")
        for fmt, name in (("docx:MS Word 2007 XML", "equations.docx"), ("doc:MS Word 97", "equations.doc")):
            out = os.path.join(work, "out")
            subprocess.run(["soffice", "--headless", f"-env:UserInstallation={profile}", "--convert-to", fmt,
                            "--outdir", out, src], check=True, stdout=subprocess.DEVNULL)
            made = os.path.join(out, "source." + fmt.split(":")[0])
            shutil.copy(made, os.path.join(HERE, name))
            print("wrote", name, os.path.getsize(made), "bytes")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
