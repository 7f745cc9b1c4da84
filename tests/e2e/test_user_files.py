"""The user's own files at launch and quit, planted as someone else could: a clip folder with
two macros (the hot key of one inserts it), the palette-button hot-key
file as a symbolic link to a file outside the user data folder (never written through), both
preference files as named pipes (the editor starts all the same), and a named pipe opened as a
document (refused at once).  A quit that changed no macro rewrites no clip file and leaves no
temporary file."""
import os
import re
import struct

from qnharness import Editor, scenario

USER_DATA = "Quillnote User Data3"
PREF_FILES = ("Quillnote Deskmate 9.3.pref", "com.Nordavale.Quillnote_Deskmate.Defaults.plist")


def clip_file(name, position, qnf, modifiers=0, key_code=0, char=0):
    """A clip file: a 512-byte header (position, name, hot key), then a picture carrying the
    QNF text in the older plain form."""
    header = bytearray(512)
    header[256:258] = struct.pack("<h", position)
    raw = name.encode()[:31]
    header[258:258 + len(raw)] = raw
    header[290:296] = struct.pack("<IBB", modifiers, key_code, char)
    picture = b"\x00\x40\x00\x00\x00\x00\x00\x20\x00\x30\x00\x11\x02\xff" + b"QNCL30##########" + \
        qnf.encode() + b"##########" + b"\x00\xff"
    return bytes(header) + picture


def document(content):
    """A whole QNF document around a content."""
    return ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Mac v9.33)\r}\r"
            "\\SETTING\r{\r\\STYLE(0,Times, 0)\r\\STYLE(2,Times Italic, 0)\r\\STYLE(6,Times, 0)\r"
            "\\SIZE(0,2,12)\r\\SIZE(1,1,58)\r\\SIZE(2,1,42)\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r}\r"
            "\\CONTENT\r{\r\\B{" + content + "}\r}\r")


def snapshot(folder):
    """Each entry of a folder with its inode and modification time."""
    out = {}
    for n in sorted(os.listdir(folder)):
        st = os.lstat(os.path.join(folder, n))
        out[n] = (st.st_ino, st.st_mtime_ns)
    return out


@scenario
def run(ed: Editor):
    data = os.path.join(ed.documents, USER_DATA)
    clips = os.path.join(data, "Clips", "Default")
    os.makedirs(clips)
    # Two macros; the second has Ctrl+Shift+M.
    with open(os.path.join(clips, "Alpha"), "wb") as f:
        f.write(clip_file("Alpha", 0, document(r"\C(p)")))
    with open(os.path.join(clips, "Beta"), "wb") as f:
        f.write(clip_file("Beta", 1, document(r"\C(q)"), 0x0300, 0x2E, ord("M")))
    # The hot-key file is a link to a file of the user's elsewhere (a resource file with no
    # hot keys, so that the editor reads it without a message).
    outside = os.path.join(ed.home, "outside.pref")
    precious = b"QNRSRC\r\n" + struct.pack(">HHII", 1, 0, 0, 0)
    with open(outside, "wb") as f:
        f.write(precious)
    os.symlink(outside, os.path.join(data, "UserItem Toolbar2.pref"))
    # Both preference files are named pipes.
    prefs = os.path.join(ed.config, "quillnote")
    os.makedirs(prefs)
    for name in PREF_FILES:
        os.mkfifo(os.path.join(prefs, name))
    before = snapshot(clips)

    # The editor starts: it says the preference files cannot be used (each alert answered),
    # then opens its window.
    win = ed.start(title=r"Untitled|^Quillnote Deskmate$", timeout=90)
    alerts = 0
    while not re.search("Untitled", ed.window_name(win)) and alerts < 4:
        alerts += 1
        ed.key("Return")
        ed.wait_no_window_id(win)
        win = ed.wait_window(r"Untitled|^Quillnote Deskmate$")
        ed.focus(win)
    ed.check(re.search("Untitled", ed.window_name(win)), "the editor's window opens")
    ed.main_window = win
    ed.type_text("a=")
    ed.key("ctrl+shift+m")
    ed.check_equal(ed.equation(), "{a=q}", "the planted clip's hot key inserts its macro")
    ed.quit_without_saving()

    with open(outside, "rb") as f:
        ed.check_equal(f.read(), precious, "the file the planted link names is untouched")
    ed.check(os.path.islink(os.path.join(data, "UserItem Toolbar2.pref")), "the planted link is still a link")
    after = snapshot(clips)
    ed.check_equal(after, before, "a quit that changed no macro rewrites no clip file")
    left = [n for n in os.listdir(data) + os.listdir(clips) + os.listdir(prefs) if ".qnsave" in n]
    ed.check_equal(left, [], "no temporary file is left")

    # A named pipe opened as a document: the editor refuses it and stays usable.
    pipe = os.path.join(ed.documents, "pipe.qnf")
    os.mkfifo(pipe)
    ed.start(pipe, title=r"Untitled|^Quillnote Deskmate$", timeout=90)
    ed.check(ed.running(), "the editor runs after being asked to open a named pipe")
