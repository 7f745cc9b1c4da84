"""Paste of a PDF that holds no equation data: the alert says so; its message copied there (Ctrl+C)
and the alert closed, the paste goes on with the clipboard as it was when Paste was chosen: the
message is not pasted into the equation, which stays as it was."""
from qnharness import CLIPBOARD_TEXT, Editor, scenario, wait_for

PDF = b"%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n"


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("ab")
    ed.check_equal(ed.equation(), "{ab}", "ab typed")
    ed.offer_clipboard(PDF, "application/pdf")
    ed.key("ctrl+v")
    alert = ed.wait_window(r"^Quillnote Deskmate$", timeout=30)
    ed.focus(alert)
    before = ed.copy_stamp()
    ed.key("ctrl+c")
    ed.wait_copy(before, CLIPBOARD_TEXT, "the alert's message copied")
    message = ed.clipboard(CLIPBOARD_TEXT).decode("utf-8", errors="replace")
    ed.check("PDF" in message, f"the alert's message is on the clipboard ({message!r})")
    ed.key("Escape")
    wait_for(lambda: alert not in ed.windows(r"^Quillnote Deskmate$"), "the PDF's alert to close", 30)
    # Nothing else on the clipboard of the paste could be pasted: that is said too, in an alert of
    # its own that comes once the first is closed.
    second = ed.wait_window(r"^Quillnote Deskmate$", timeout=30)
    ed.focus(second)
    ed.key("Escape")
    wait_for(lambda: second not in ed.windows(r"^Quillnote Deskmate$"), "the second alert to close", 30)
    ed.refocus()
    ed.check_equal(ed.equation(), "{ab}", "the equation after the paste")
