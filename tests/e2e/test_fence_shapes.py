"""Format > Fence Shapes… chosen from the menu with the caret in a fence typed with Ctrl+9 opens
the Fence Type dialog at once, and with the caret in a pasted \\overbrace{x} the Horizontal Fence
dialog, each without a message before it (the first time in the run, when every button's picture
is drawn); each dialog shows its shape pictures and Escape closes it, the equation as it was."""
from qnharness import ALERT_TITLE, Editor, scenario, wait_for

FENCE_TYPE = r"^Fence Type$"
HORIZONTAL_FENCE = r"^Horizontal Fence$"
# The most alerts answered while waiting for a dialog before the scenario gives up on it.
MOST_ALERTS = 100


def open_fence_shapes(ed, dialog, what):
    """Chooses Format > Fence Shapes… and waits for the dialog or an alert; alerts that come
    first are counted and answered, so that the scenario goes on to the dialog.  Answers the
    dialog's window and the number of alerts shown before it."""
    ed.refocus()
    ed.menu("Format", "Fence Shapes…")
    alerts = 0
    while True:
        found = wait_for(lambda: ed.windows(dialog) or ed.windows(ALERT_TITLE),
                         f"the dialog or a message after Fence Shapes… ({what})", 30)
        if ed.windows(dialog) and not ed.windows(ALERT_TITLE):
            break
        alerts += 1
        if alerts > MOST_ALERTS:
            break
        alert = ed.windows(ALERT_TITLE)[-1]
        ed.focus(alert)
        ed.key("Return")
        wait_for(lambda: alert not in ed.windows(ALERT_TITLE), "the message to close", 15)
    ed.check(alerts == 0, f"no message before the {what} dialog (there were {alerts})")
    return ed.windows(dialog)[-1], found


def pictures_drawn(ed, dlg, what):
    """The dialog's buttons show their shapes: the left part of the first grid (where each
    button's picture stands before its title) holds ink of several pictures."""
    ed.focus(dlg)
    width, height, _ = ed.window_pixels(dlg)
    ink = ed.dark_pixels(dlg, 0, 0, width // 2, height)
    ed.check(ink > 300, f"the {what} dialog shows its buttons ({ink} dark pixels)")


@scenario
def run(ed: Editor):
    ed.start()

    # A fence typed: Ctrl+9 and a letter, the caret inside it.
    ed.key("ctrl+9")
    ed.type_text("x")
    start = ed.equation(attempts=3)
    ed.check_equal(start[:2], "{T", "a fence template")
    ed.key("Left")  # from the end of the line back into the fence
    dlg, _ = open_fence_shapes(ed, FENCE_TYPE, "Fence Type")
    pictures_drawn(ed, dlg, "Fence Type")
    ed.screenshot("fence_type.png")
    ed.focus(dlg)
    ed.key("Escape")
    ed.wait_no_window(FENCE_TYPE)
    ed.refocus()
    ed.check_equal(ed.equation(), start, "Cancel leaves the fence as it was")

    # A pasted \overbrace{x}, the caret in its content.
    ed.key("ctrl+a", "Delete")
    ed.offer_clipboard("\\overbrace{x}")
    ed.key("ctrl+v")
    over = ed.equation(attempts=3)
    ed.check(over.startswith("{T"), f"the pasted brace is a template: {over!r}")
    ed.key("Left")
    dlg, _ = open_fence_shapes(ed, HORIZONTAL_FENCE, "Horizontal Fence")
    pictures_drawn(ed, dlg, "Horizontal Fence")
    ed.focus(dlg)
    ed.key("Escape")
    ed.wait_no_window(HORIZONTAL_FENCE)
    ed.refocus()
    ed.check_equal(ed.equation(), over, "Cancel leaves the brace as it was")
