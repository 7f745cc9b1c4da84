"""Damaged settings files, as another program or a broken disk could leave them: a preferences
resource file of random bytes and a preferences domain that is not a property list.  Once the
first window is up, each is said in a note that names where it was kept; keys typed while the
notes stand reach the equation; the damaged files are kept beside the new ones, and a setting
changed afterwards (the new window's zoom, in Preferences) is there at the next start."""
import os
import random

from qnharness import ALERT_TITLE, Editor, scenario, wait_for

PREF = "Quillnote Deskmate 9.3.pref"
DOMAIN = "com.Nordavale.Quillnote_Deskmate.Defaults.plist"


def note_texts(ed):
    """The text of every note standing, each answered; in the order they are read."""
    texts = []
    wait_for(lambda: len(ed.windows(ALERT_TITLE)) >= 2, "the two notes", 60)
    while ed.windows(ALERT_TITLE):
        standing = len(ed.windows(ALERT_TITLE))
        texts.append(ed.alert_text("a note"))
        ed.key("Return")
        wait_for(lambda: len(ed.windows(ALERT_TITLE)) < standing, "the note to go", 20)
    return texts


@scenario
def run(ed: Editor):
    folder = ed.config + "/quillnote"
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(7)
    damaged = bytes(rng.randrange(256) for _ in range(3000))
    with open(os.path.join(folder, PREF), "wb") as f:
        f.write(damaged)
    with open(os.path.join(folder, DOMAIN), "w") as f:
        f.write("<?xml version=\"1.0\"?>\n<plist><dict><key>Use Bitmap PICT</key><tru")

    win = ed.start()
    # The notes do not take the keyboard from the work.
    ed.type_text("ab")
    ed.check_equal(ed.equation(), "{ab}", "keys typed as the notes come reach the equation")
    texts = note_texts(ed)
    ed.check_equal(len(texts), 2, f"one note for each damaged file: {texts!r}")
    pref_note = [t for t in texts if PREF in t]
    domain_note = [t for t in texts if DOMAIN in t]
    ed.check(pref_note and "it is damaged" in pref_note[0] and PREF + ".damaged" in pref_note[0],
             f"the resource file's note says where it was kept: {pref_note!r}")
    ed.check(domain_note and DOMAIN + ".damaged" in domain_note[0] and "factory settings" in domain_note[0],
             f"the domain's note says where it was kept: {domain_note!r}")
    with open(os.path.join(folder, PREF + ".damaged"), "rb") as f:
        ed.check(f.read() == damaged, "the damaged resource file is kept as it was")
    ed.check(os.path.exists(os.path.join(folder, DOMAIN + ".damaged")), "the damaged domain is kept")

    # A setting changed now is kept: new windows at 200 % (the factory zoom is 300 %).
    ed.refocus()
    at300 = ed.settled_width(win, "ab drawn at 300 %")
    dlg = ed.open_preferences()
    ed.choose_new_window_zoom(dlg, "Up")
    ed.close_preferences(dlg)
    ed.quit_discarding()

    win = ed.start()
    ed.type_text("ab")
    at200 = ed.settled_width(win, "ab drawn in the next start's window")
    ed.check(0.55 < at200 / at300 < 0.8, f"the next start's window draws at 200 % ({at300} -> {at200} pixels)")
    ed.check_equal(ed.windows(ALERT_TITLE), [], "the next start says nothing")
    ed.quit_discarding()
