"""Thirty files of the editor's recovery names of which nothing can be read, found at a start: one
alert counts them and says where they went, no alert follows it, and the typing goes on."""
import os

from qnharness import Editor, scenario

ALERT = r"^Quillnote Deskmate$"
DATA = "Quillnote User Data3"
COUNT = 30


@scenario
def run(ed: Editor):
    # A first start makes the user data folder; the files are laid in its AutoRecovery folder.
    ed.start()
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "the first start quits")
    folder = os.path.join(ed.documents, DATA, "AutoRecovery")
    os.makedirs(folder, exist_ok=True)
    for i in range(COUNT):
        with open(os.path.join(folder, "0305-0907-%d.qnf" % (100 + i)), "wb") as f:
            f.write(b"\x00\xff\xfe this is no equation of any kind \x01\x02" * 4)

    ed.start(title=ALERT)
    text = ed.alert_text("the unreadable files")
    ed.check("%d Auto Recovery files could not be read" % COUNT in text, f"one alert counts the files: {text!r}")
    ed.check("Trash" in text, f"the alert says where the files went: {text!r}")
    ed.key("Return")
    ed.wait_no_window(ALERT)
    ed.main_window = ed.wait_window(r"^Untitled", timeout=30)
    ed.refocus()
    ed.type_text("q")
    ed.check_equal(ed.equation(), "{q}", "typing goes on in the start's document")
    ed.check_equal(ed.windows(ALERT), [], "one alert, not one for each file")
    ed.check_equal([n for n in os.listdir(folder) if n.endswith(".qnf")], [], "the files left the folder")
    ed.quit_discarding()
