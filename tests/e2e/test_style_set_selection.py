"""Edit > Style Sets…: the dialog opens with no style set chosen, so Return straight away changes
nothing in the document, although the list has the keyboard (OK waits for a choice); a style set
clicked and applied with OK gives the document its sizes."""
import os
import re

from qnharness import CLIPBOARD_QNF, Editor, scenario, wait_for

# Points of the preferences dialog: the Sizes tab and its Full size field.
SIZES_TAB = (330, 24)
FULL_SIZE_FIELD = (180, 62)
# Points of the Style Sets dialog: its Save Current… button and its list's first row.
SAVE_CURRENT = (359, 117)
FIRST_ROW = (60, 30)


def full_size(ed):
    """The full size of the document in front, from its copied QNF (\\sz(0,unit,value))."""
    ed.refocus()
    m = re.search(r"\\sz\(0,([^)]*)\)", ed.copy_and_read(CLIPBOARD_QNF))
    return m.group(1) if m else None


def style_sets(ed):
    """Edit > Style Sets…, focused; answers the dialog."""
    ed.refocus()
    ed.menu("Edit", "Style Sets…")
    dialog = ed.wait_window("^Style Sets$")
    ed.focus(dialog)
    return dialog


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("x")
    dlg = ed.open_preferences()
    ed.click(dlg, *SIZES_TAB)
    ed.click(dlg, *FULL_SIZE_FIELD)
    ed.key("ctrl+a")
    ed.type_text("24")
    ed.key("Return")
    wait_for(lambda: dlg not in ed.windows(), "the preferences to close", 20)
    ed.check_equal(full_size(ed), "2,24", "the document's full size is 24 pt")

    dialog = style_sets(ed)
    ed.click(dialog, *SAVE_CURRENT)
    named = ed.wait_window("Save Style Set")
    ed.focus(named)
    ed.type_text("Big")
    ed.key("Return")
    wait_for(lambda: named not in ed.windows(), "the name dialog to close", 20)
    folder = os.path.join(ed.documents, "Quillnote User Data3", "StyleSets")
    ed.check_equal(sorted(os.listdir(folder)), ["Big.qns"], "the style set is kept")
    ed.focus(dialog)
    ed.key("Escape")
    wait_for(lambda: dialog not in ed.windows(), "the Style Sets dialog to close", 20)

    # A new document has the default 12 pt; OK with nothing chosen leaves it so.
    ed.refocus()
    ed.key("ctrl+n")
    ed.main_window = ed.wait_window("^Untitled 2")
    ed.refocus()
    ed.type_text("y")
    ed.check_equal(full_size(ed), "2,12", "a new document has the default full size")
    # (OK stands for the chosen style set: with none chosen Return does nothing.)
    dialog = style_sets(ed)
    ed.key("Return")
    ed.screenshot("nothing-chosen.png")
    ed.key("Escape")
    wait_for(lambda: dialog not in ed.windows(), "the Style Sets dialog to close", 20)
    ed.check_equal(full_size(ed), "2,12", "Return with no style set chosen changes nothing")

    # The style set clicked and OK: the document takes it.
    dialog = style_sets(ed)
    ed.click(dialog, *FIRST_ROW)
    ed.key("Return")
    wait_for(lambda: dialog not in ed.windows(), "the Style Sets dialog to close", 20)
    ed.check_equal(full_size(ed), "2,24", "the style set chosen and OK gives its full size")
    ed.screenshot()
    ed.quit_discarding()
