"""The batch conversion dialog as a person works it: File > Batch Conversion, its pop-ups, the
folder chooser, the import/export options it opens, and Convert.  Points are those of the
dialogs' layouts (resources/layouts/1130.layout, 1110.layout and its panels)."""
import os
import re
import shutil
import struct
import subprocess

from qnharness import ScenarioFailure, wait_for

DIALOG = r"^Quillnote Batch Convert$"
OPTIONS = r"^Import/Export Options$"


# The sources of the batch scenarios: two coloured QNF documents (a red b between a and an accented
# character) and a Word document of three equations, and the names of their outputs.
COLOURED = ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
            "\\SETTING\r{\r\\FONT(0,Times)\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r"
            "\\CLR(2,RGB-Red,1,1,65535,0,0,0,1.0,1)\r\\BKCLR(0)\r\\NOUCVAR(0)\r}\r\r"
            "\\CONTENT\r{\r\\B{\\C(a)\\S(378)\\C[,,,,,0,,,2,](b)\\S(187)\\u(233)}\r}\r")
SOURCES = ["alpha.qnf", "beta.qnf", "equations.docx"]
OUTPUT_NAMES = ["alpha", "beta", "equations_1", "equations_2", "equations_3"]


def outputs(folder, ext):
    """The output files of the sources in `folder`, by name, with the extension `ext`."""
    return {n: os.path.join(folder, n + ext) for n in OUTPUT_NAMES}


def plant_sources(ed):
    """Makes the folders Equations (the sources) and Converted in the private home; answers both."""
    src = os.path.join(ed.home, "Equations")
    out = os.path.join(ed.home, "Converted")
    os.makedirs(src)
    os.makedirs(out)
    for name in SOURCES[:2]:
        with open(os.path.join(src, name), "w", encoding="latin-1", newline="") as f:
            f.write(COLOURED)
    shutil.copy(os.path.join(ed.source, "tests", "data", "batch", "equations.docx"), src)
    return src, out

ADD_FILES = (85, 29)
ADD_FOLDER = (225, 29)
SAVE_FORMAT = (270, 98)
OPTIONS_BUTTON = (475, 99)
NAME_FORMAT_RADIO = (40, 163)
DEFAULT_NAME_RADIO = (40, 137)
KEEP_EXISTING = (40, 225)
APPLY_STYLE = (40, 253)
STYLE_SET = (330, 252)
CONVERT = (495, 404)

# The import/export options: the tab bar, and the panels' controls (panel origin 10, 44).
TABS = (60, 24)
BATCH_USE_FOLDER = (40, 135)
BATCH_FOLDER = (200, 162)
EXPORT_SCALE = (290, 66)
MATHML_HTML_HEADER = (40, 195)
OPTIONS_OK = (745, 354)

# The panels in the order of the tabs; the options open on "Folders" from the batch dialog.
PANELS = ["Clipboard", "Pictures", "EPS and PDF", "MathML and SVG", "TeX", "MathType", "Folders",
          "AsciiMath and Speech"]


def open_dialog(ed):
    ed.refocus()
    ed.menu("File", "Batch Conversion…")
    dlg = ed.wait_window(DIALOG)
    ed.focus(dlg)
    return dlg


def save_format_items(ed):
    """The items of the Save Format pop-up, dividers as "-": its own "Same Format", then the
    file-format table's batch choices (export/FileFormats.cpp: the rows offered, in the order of
    their `offered` number, each row's `batch` labels), a divider before each new group."""
    with open(os.path.join(ed.source, "export", "FileFormats.cpp"), encoding="utf-8") as f:
        table = f.read()
    rows = []
    for row in re.split(r"\{\.type = ", table)[1:]:
        offered = re.search(r"\.offered = (\d+)", row)
        batch = re.search(r"\.batch = \{(.*?)\}\}", row, re.S)
        if not offered or not batch:
            continue
        labels = re.findall(r'"([^"]*)"', batch.group(1))
        rows.append((int(offered.group(1)), ".newGroup = true" in row, labels))
    items = ["Same Format"]
    for _, new_group, labels in sorted(rows, key=lambda r: r[0]):
        for i, label in enumerate(labels):
            if new_group and i == 0:
                items.append("-")
            items.append(label)
    return items


def style_set_items(*names):
    """The items of the Style Set pop-up when the style sets named are the only ones: the factory
    setting, a divider, then the names in the style-set manager's order (letters before case)."""
    return ["Factory Setting", "-"] + sorted(names, key=lambda n: (n.casefold(), n))


def choose(ed, dlg, point, items, item):
    """Opens a pop-up of the dialog (its items, dividers as "-", listed in `items`) and takes the
    item `item`: Home, then one Down for each item that can be chosen between the first and it
    (Down steps over the dividers), then Return.  No letters are typed: the list's type-ahead
    starts over when a key comes late, so letters choose by how fast they arrive.  What was
    chosen shows in what the run does (the log, the outputs' names and contents)."""
    choosable = [i for i in items if i != "-"]
    if item not in choosable:
        raise ScenarioFailure(f"the pop-up has no item {item!r}: {items}")
    before = ed.popups()
    # A guard, not a measure: the sanitizer build opens a list slowly on a loaded machine.  On a
    # starved machine a click just after the options dialog closed has gone unanswered once in
    # many loaded runs: while no list is open, the pop-up is clicked again (a click that lands on
    # a list opened meanwhile takes an item and closes it; the next click opens it again and the
    # keys below choose).
    for attempt in range(3):
        ed.click(dlg, *point)
        try:
            wait_for(lambda: ed.popups() - before, "the pop-up list to open", 30)
            break
        except ScenarioFailure:
            if attempt == 2:
                raise
    ed.key("Home", *["Down"] * choosable.index(item), "Return")
    wait_for(lambda: not (ed.popups() - before), "the pop-up list to close", 60)


def options(ed, dlg, folder=None, scale=None, html_header=None):
    """Opens the import/export options from the batch dialog and sets the batch folder, the
    export scale and MathML's HTML header; OK."""
    ed.click(dlg, *OPTIONS_BUTTON)
    opt = ed.wait_window(OPTIONS)
    ed.focus(opt)
    panel = PANELS.index("Folders")

    def go(name):
        nonlocal panel
        want = PANELS.index(name)
        if want != panel:
            # The wheel over the tab bar steps through the tabs.
            ed.click(opt, *TABS, button=4 if want < panel else 5, repeat=abs(want - panel))
            panel = want

    if folder is not None:
        go("Folders")
        ed.click(opt, *BATCH_USE_FOLDER)
        ed.click(opt, *BATCH_FOLDER, repeat=3)
        ed.key("ctrl+a")
        ed.type_text(folder)
    if scale is not None:
        go("Pictures")
        ed.click(opt, *EXPORT_SCALE, repeat=3)
        ed.key("ctrl+a")
        ed.type_text(str(scale))
        ed.key("Tab")
    if html_header is not None:
        go("MathML and SVG")
        ed.click(opt, *MATHML_HTML_HEADER)
    # On a starved machine a click on OK has gone unanswered once in many loaded runs (the dialog
    # stayed open with the options entered and the editor answering): while the dialog is still
    # there, OK is clicked again.
    for attempt in range(4):
        ed.click(opt, *OPTIONS_OK)
        try:
            ed.wait_no_window(OPTIONS, timeout=15)
            break
        except ScenarioFailure:
            if opt not in ed.windows(OPTIONS):
                break  # it went just after the last look
            if attempt == 3:
                raise
    ed.focus(dlg)


def add(ed, dlg, path, folder=True):
    """Adds a folder (Add Folder…) or a file (Add Files…) by typing its path in the chooser."""
    ed.click(dlg, *(ADD_FOLDER if folder else ADD_FILES))
    title = r"^Choose a folder to convert" if folder else r"^Select files/folders to convert"
    chooser = ed.wait_window(title)
    ed.focus(chooser)
    ed.key("ctrl+a")
    ed.type_text(path)
    # The name field's completion list may take the first Return.
    for attempt in range(3):
        ed.key("Return")
        try:
            ed.wait_no_window(title, timeout=5)
            break
        except Exception:  # noqa: BLE001 - still open: Return again
            if attempt == 2:
                raise
    ed.focus(dlg)


def log_path(ed):
    return os.path.join(ed.documents, "Quillnote User Data3", "BatchConvert.log")


def read_log(ed, folder=None):
    path = os.path.join(folder, "BatchConvert.log") if folder else log_path(ed)
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def convert(ed, dlg, folder):
    """Convert: waits for the run's end in the log of the batch folder, for the note that tells
    what the run did (closed with Return) and for the dialog to go; answers the run's part of
    the log."""
    before = read_log(ed, folder)
    runs = before.count("Conversion Ended:")
    ed.click(dlg, *CONVERT)
    wait_for(lambda: read_log(ed, folder).count("Conversion Ended:") > runs, "the run's end in the log", 45)
    note = ed.wait_window(r"^Quillnote Deskmate$", timeout=30)
    ed.focus(note)
    ed.key("Return")
    ed.wait_no_window_id(note)
    ed.wait_no_window(DIALOG)
    return read_log(ed, folder)[len(before):]


def counts(log_text):
    """The (converted, processed) files of a run's counts line."""
    m = re.search(r"\n(\d+) of (\d+) files converted\.\n", log_text)
    return (int(m.group(1)), int(m.group(2))) if m else None


def word_counts(log_text):
    """The (found, converted) Word equations of a run's last lines."""
    m = re.search(r"\nMS Word equations: (\d+) found \([^)]*\), (\d+) converted,", log_text)
    return (int(m.group(1)), int(m.group(2))) if m else None


# ---- what the files say ----

def pict_info(data):
    """A PICT file's frame (width, height), its resolution and the RGB colours it sets; None when
    its opcodes do not walk to the end."""
    def word(at):
        return struct.unpack(">H", data[at:at + 2])[0]

    def sword(at):
        return struct.unpack(">h", data[at:at + 2])[0]

    if len(data) < 526 or word(522) != 0x0011 or word(524) != 0x02FF:
        return None
    height, width = sword(518) - sword(514), sword(520) - sword(516)
    dpi, colours, p = None, [], 526
    while p + 2 <= len(data):
        op = word(p)
        p += 2
        if op == 0x00FF:
            return (width, height, dpi, colours) if p == len(data) else None
        if op == 0x0C00:
            dpi = struct.unpack(">I", data[p + 4:p + 8])[0] / 65536.0
            n = 24
        elif op == 0x001E:
            n = 0
        elif op == 0x0001:
            n = word(p)
        elif op in (0x0003, 0x0004, 0x0005, 0x0008, 0x000D):
            n = 2
        elif op in (0x0007, 0x000B):
            n = 4
        elif op in (0x0009, 0x000A, 0x0020):
            n = 8
        elif op in (0x001A, 0x001B):
            colours.append((word(p), word(p + 2), word(p + 4)))
            n = 6
        elif op == 0x0028:
            n = 5 + data[p + 4]
        elif op == 0x002C:
            n = 2 + word(p)
        elif op == 0x00A1:
            n = 4 + word(p + 2)
        elif 0x0030 <= op <= 0x0054:
            n = 8
        elif 0x0060 <= op <= 0x0062:
            n = 12
        elif 0x0070 <= op <= 0x0074:
            n = word(p)
        else:
            return None
        p += n + (n % 2)
    return None


def eps_bounding_box(text):
    m = re.search(r"%%BoundingBox:\s*(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)", text)
    return tuple(float(v) for v in m.groups()) if m else None


def eps_pixels(path, out_ppm):
    """Ghostscript draws the EPS (safely, cropped to its box): the pixels as (r, g, b) tuples."""
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=ppmraw", "-r144",
                    "-sOutputFile=" + out_ppm, path], check=True, stdout=subprocess.PIPE,
                   stderr=subprocess.PIPE, timeout=60)
    with open(out_ppm, "rb") as f:
        data = f.read()
    # "P6", width, height, maximum, one blank, then the samples; comments may stand between.
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    raw = data[at + 1:at + 1 + width * height * 3]
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
