"""Chinese typed through a real input method: IBus with its CangJie table engine, on a private
session bus, the editor using Qt's IBus input context as a desktop session would.  The code
letters compose in place (the view shows the composition at the caret), Space commits, and the
committed 漢, 字 and 一 (whose code holds a zero byte) land in the equation as two-byte characters
that the saved QNF keeps."""
import os
import shutil
import subprocess
import sys

from qnharness import CLIPBOARD_QNF, CLIPBOARD_TEXT, SKIP, Editor, ScenarioFailure, scenario, wait_for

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

    # Programs find the daemon through the address file it writes for the display.
    wait_for(lambda: ibus("address"), "the IBus daemon's address", 30)
    wait_for(lambda: "cangjie5" in ibus("list-engine"), "the CangJie table engine", 30)
    return dict(session, QT_IM_MODULE="ibus"), ibus


@scenario
def run(ed: Editor):
    ed.start_x()
    session, ibus = start_session(ed)
    plain_env = ed.env
    ed.env = lambda: dict(plain_env(), **{k: session[k] for k in
                                           ("DBUS_SESSION_BUS_ADDRESS", "QT_IM_MODULE")})
    win = ed.start()
    left, top, right, bottom = ed.view_rect(win)

    def ink():
        return ed.ink_box(win, left, top, right, bottom)

    def typed(after, what):
        """Waits until a typed letter is drawn: the ink other than `after` (the ink before).
        Every key goes through the input method, and a later key may overtake one still waiting
        for its answer (see committed() below): a Select All ahead of a typed letter would let
        the letter replace the equation."""
        wait_for(lambda: (lambda now: now and now != after)(ink()), what, slow)

    # Every key of the copies below waits for the input method's answer; a loaded machine starves
    # the daemon and its engine (a Python program) of processor time, so their guard is long, and
    # a copy whose keys got no answer is asked for again (Select All and Copy twice do the same).
    slow = 60

    before = ink()
    ed.type_text("a")
    typed(before, "a drawn")
    ed.check_equal(ed.equation(30, attempts=3), "{a}", "plain keys go through the input context unchanged")

    wait_for(lambda: ibus("engine", "table:cangjie5") is not None and ibus("engine") == "table:cangjie5",
             "the CangJie engine switched on", slow)

    def composing(after):
        """Waits until the composition shows at the caret: ink reaching beyond `after` (the ink
        before the code letters were typed); answers the ink box then."""
        return wait_for(lambda: (lambda now: now if now and after and now[2] > after[2] + 5 else None)(ink()),
                        "the composition drawn at the caret", slow)

    def committed(shown, what):
        """Waits, without a key, until the committed character is drawn in the equation: at the
        equation's size it reaches beyond the ink of the composition (`shown`; the candidates of
        one composition are drawn alike wide, the committed character 10 to 20 pixels wider).
        A key sent while the input method still works on the Space may reach the editor first
        (Qt's IBus context hands on at once a key whose answer is already there, ahead of the
        Space still waiting for its answer), so the Select All of a copy would come before the
        commit, and the commit would replace the selected equation."""
        wait_for(lambda: (lambda now: now and now[2] > shown[2] + 5)(ink()), what, slow)

    before = ink()
    ed.type_text("etlo")
    # The composition shows in the view before anything is committed.
    shown = composing(before)
    ed.screenshot("preedit.png")
    han, zi = HAN.encode("utf-16-be"), ZI.encode("utf-16-be")

    def qnf():
        ed.copy_and_read(CLIPBOARD_QNF, timeout=30, attempts=3)
        data = ed.clipboard(CLIPBOARD_QNF)  # the bytes as copied
        ed.key("End")
        return data[data.find(b"\\CONTENT"):]

    # Space commits the first candidate.
    ed.key("space")
    committed(shown, "漢 drawn in the equation")
    content = wait_for(lambda: (lambda c: c if han in c else None)(qnf()), "漢 committed into the equation", slow)
    ed.check(b"\\W" in content and b"etlo" not in content, f"漢 is a two-byte character: {content!r}")
    before = ink()
    ed.type_text("jnd")
    shown = composing(before)
    ed.key("space")
    committed(shown, "字 drawn in the equation")
    # 字 is 5B 57: "[" stands escaped in QNF text.
    content = wait_for(lambda: (lambda c: c if (zi in c or b"\\[W" in c) else None)(qnf()),
                       "字 committed into the equation", slow)
    ed.check(b"jnd" not in content, f"the code letters were not typed into the equation: {content!r}")
    # 一 (CangJie m) is 4E 00: its zero byte does not keep it out of the equation.
    before = ink()
    ed.type_text("m")
    shown = composing(before)
    ed.key("space")
    committed(shown, "一 drawn in the equation")
    content = wait_for(lambda: (lambda c: c if b"19968" in c else None)(qnf()), "一 committed into the equation", slow)
    ed.check(b"\\u" in content, f"一 is carried as its Unicode number: {content!r}")
    wait_for(lambda: ibus("engine", "xkb:us::eng") is not None and ibus("engine") == "xkb:us::eng",
             "the engine switched back to the plain keyboard", slow)
    before = ink()
    ed.type_text("b")
    typed(before, "b drawn")
    content = wait_for(lambda: (lambda c: c if b"b)" in c else None)(qnf()), "b typed after the Chinese", slow)
    ed.check(content.find(b"\\C") < content.find(b"\\W") < content.rfind(b"b)"), f"a, 漢字, b in order: {content!r}")

    # The converted texts carry the typed characters to other programs as UTF-8.
    for item, what in (("LaTeX", "\\mbox{"), ("MathML", "<mi>"), ("AsciiMath", "")):
        before = ed.copy_stamp()
        ed.key("ctrl+a")
        ed.menu("Edit", "Copy As", item)
        ed.wait_copy(before, None, f"Copy As {item}", slow)
        text = wait_for(lambda: CLIPBOARD_TEXT in ed.clipboard_targets() and
                        ed.clipboard(CLIPBOARD_TEXT).decode("utf-8", errors="replace"), f"the text of Copy As {item}")
        if item == "LaTeX":
            # The whole document sets the characters in a CJK environment, so pdflatex takes it
            # as it stands (no note about a missing font).
            ed.check("\\usepackage{CJKutf8}" in text and "\\begin{CJK}{UTF8}" in text,
                     f"Copy As LaTeX loads what the Chinese needs: {text[:300]!r}")
        body = text.split("<annotation")[0]
        ed.check(HAN in body and ZI in body and "\u4e00" in body and "\ufffd" not in body and what in body,
                 f"Copy As {item} carries 漢字: {body[-400:]!r}")
        ed.key("End")
