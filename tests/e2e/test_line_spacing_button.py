"""The main toolbar's line-spacing button (the one that shows the document's line spacing, 150%):
a click opens the preferences at the spacing group that holds the line spacing, its field taking
the keyboard; with Shift the line-spacing dialog of the caret's line opens instead."""
from qnharness import CLIPBOARD_TEXT, Editor, scenario

PREFERENCES = r"^Preferences$"
LINE_SPACING = r"^Line Spacing$"
# The line-spacing button stands in the main toolbar's first row, right of the + button.
LINE_SPACING_BUTTON = (437, 15)


@scenario
def run(ed: Editor):
    ed.start()
    bar = ed.wait_window("Main Toolbar")
    ed.raise_window(bar)
    ed.click(bar, *LINE_SPACING_BUTTON)
    dlg = ed.wait_window(PREFERENCES)
    ed.focus(dlg)
    field = ed.copy_and_read(CLIPBOARD_TEXT, keys=("ctrl+a", "ctrl+c"))
    ed.check_equal(field.strip(), "150", "the field that takes the keyboard is the line spacing's")
    ed.screenshot("preferences.png")
    ed.key("Escape")
    ed.wait_no_window(PREFERENCES)

    ed.raise_window(bar)
    ed.tool("xdotool", "mousemove", "--window", str(bar), *map(str, LINE_SPACING_BUTTON))
    ed.tool("xdotool", "keydown", "shift", "click", "1", "keyup", "shift")
    ed.focus(ed.wait_window(LINE_SPACING))
    ed.key("Escape")
    ed.wait_no_window(LINE_SPACING)
