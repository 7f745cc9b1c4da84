"""Chinese typed through a real input method: IBus with its CangJie table engine, on a private
session bus, the editor using Qt's IBus input context as a desktop session would.  The code
letters compose in place (the view shows the composition at the caret), Space commits, and the
committed 漢 and 字 land in the equation as two-byte characters that the saved QNF keeps."""
import os
import shutil
import subprocess
import sys

from qnharness import SKIP, Editor, ScenarioFailure, scenario, wait_for

HAN = "\u6f22"  # 漢: CangJie e t l o
ZI = "\u5b57"   # 字: CangJie j n d


def start_session(ed):
    """A session bus and an IBus daemon for the private display and home; answers the variables
    the editor needs (what a desktop session gives its programs)."""
    if not shutil.which("ibus-daemon") or not shutil.which("dbus-daemon"):
        print("skipped: ibus-daemon or dbus-daemon missing")
        sys.exit(SKIP)
    base = ed.env()
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=base,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    ed.helpers.append(bus)
    address = bus.stdout.readline().decode().strip()
    if not address:
        raise ScenarioFailure("the session bus did not start")
    session = dict(base, DBUS_SESSION_BUS_ADDRESS=address)
    daemon = subprocess.Popen(["ibus-daemon", "--panel=disable", "--xim", "--replace"], env=session,
                              stdout=subprocess.DEVNULL, stderr=open(os.path.join(ed.out, "ibus.log"), "w"))
    ed.helpers.append(daemon)

    def ibus(*args):
        p = subprocess.run(["ibus", *args], env=session, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           timeout=20)
        return p.stdout.decode().strip() if p.returncode == 0 else ""

    ibus_address = wait_for(lambda: ibus("address"), "the IBus daemon's address", 30)
    wait_for(lambda: "cangjie5" in ibus("list-engine"), "the CangJie table engine", 30)
    session.update(IBUS_ADDRESS=ibus_address, QT_IM_MODULE="ibus")
    return session, ibus


@scenario
def run(ed: Editor):
    ed.start_x()
    session, ibus = start_session(ed)
    plain_env = ed.env
    ed.env = lambda: dict(plain_env(), **{k: session[k] for k in
                                           ("DBUS_SESSION_BUS_ADDRESS", "IBUS_ADDRESS", "QT_IM_MODULE")})
    win = ed.start()
    ed.type_text("a")
    ed.check_equal(ed.equation(), "{a}", "plain keys go through the input context unchanged")

    wait_for(lambda: ibus("engine", "table:cangjie5") is not None and ibus("engine") == "table:cangjie5",
             "the CangJie engine switched on", 20)
    left, top, right, bottom = ed.view_rect(win)
    before = ed.ink_box(win, left, top, right, bottom)
    ed.type_text("etlo")
    # The composition shows in the view before anything is committed.
    wait_for(lambda: ed.ink_box(win, left, top, right, bottom) != before, "the composition drawn at the caret", 15)
    ed.screenshot("preedit.png")
    ed.key("space")
    ed.type_text("jnd")
    ed.key("space")
    wait_for(lambda: ibus("engine", "xkb:us::eng") is not None and ibus("engine") == "xkb:us::eng",
             "the engine switched back to the plain keyboard", 20)
    ed.type_text("b")

    path = ed.save_as("han.qnf")
    data = ed.wait_file(path)
    content = data[data.find(b"\\CONTENT"):]
    han, zi = HAN.encode("utf-16-be"), ZI.encode("utf-16-be")
    # 字 is 5B 57: "[" is escaped in QNF text.
    ed.check(b"\\W" in content and han in content, f"漢 is a two-byte character in the file: {content!r}")
    ed.check(b"\\[W" in content or zi in content, f"字 is a two-byte character in the file: {content!r}")
    ed.check(b"etlo" not in content and b"jnd" not in content, "the code letters were not typed into the equation")
    ed.check(content.find(b"\\C") < content.find(b"\\W") < content.rfind(b"b)"), "a, 漢字, b in order")
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "the editor quits")
