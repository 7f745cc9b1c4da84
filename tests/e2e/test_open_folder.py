"""The Open dialog starts in the folder the last file was opened from, also after a restart: a
person opens a.qnf from a folder of their own, quits, starts again and opens b.qnf from the same
folder by typing its name alone."""
import os
import shutil

from qnharness import Editor, scenario

SAMPLE = os.path.join("tests", "data", "drawing", "golden_shape_26.qnf")


def open_by_name(ed, typed):
    ed.key("ctrl+o")
    dlg = ed.wait_window(r"^Open$")
    ed.focus(dlg)
    ed.key("ctrl+a")
    ed.type_text(typed)
    ed.key("Return")


@scenario
def run(ed: Editor):
    folder = os.path.join(ed.documents, "course", "week 3")
    os.makedirs(folder)
    for name in ("a.qnf", "b.qnf"):
        shutil.copyfile(os.path.join(ed.source, SAMPLE), os.path.join(folder, name))

    ed.start()
    # The whole path at once: a name typed right after Return moved the dialog
    # into a folder can be cleared by the move. Quoted, as a chosen file's name
    # is, so that the name field's completer does not take the Return.
    open_by_name(ed, '"%s"' % os.path.join(folder, "a.qnf"))
    ed.wait_no_window(r"^Open$")
    ed.wait_window(r"^a\.qnf")
    ed.refocus()
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "the editor quits")

    # A new run: the dialog opens in that folder, so the bare name is found there.
    ed.start()
    # Quoted, as a chosen file's name: a bare name would also be offered to the
    # name field's completer, whose pop-up can take the Return.
    open_by_name(ed, '"b.qnf"')
    ed.wait_no_window(r"^Open$")
    ed.wait_window(r"^b\.qnf")
    ed.check(True, "after a restart the Open dialog starts in the folder last opened from")
    ed.screenshot()
