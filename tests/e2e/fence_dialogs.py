"""The Fence Type and Horizontal Fence dialogs as the scenarios reach them: Format > Fence
Shapes… from the menu, and where their grids' buttons stand."""
from qnharness import ALERT_TITLE, wait_for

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


# Where the dialogs' panes stand, in window coordinates (their layouts, 1119 and 1120): a grid
# button's place (the group box's corner plus the button's place in it, and a point on its round
# mark, which takes the click) and the preview pictures' rectangles.
def button_point(group_left, group_top, left, top):
    return group_left + left + 8, group_top + top + 10


# The grids: the group box's corner and how many buttons stand in its first column.
LEFT_GRID, RIGHT_GRID = (10, 10, 15), (400, 10, 15)
OVER_GRID, UNDER_GRID = (10, 10, 18), (400, 10, 18)
LEFT_PREVIEW = (788, 34, 862, 334)
RIGHT_PREVIEW = (868, 34, 942, 334)
# The horizontal dialog's preview (over and under share the place) and its frame's title.
SIDE_PREVIEW = (788, 34, 942, 202)
SIDE_TITLE = (780, 10, 950, 30)


def grid_point(grid, item):
    """The point of a grid button: the first items in the first column, the rest in the second,
    20 pixels apart from 22 down."""
    column, row = divmod(item, grid[2])
    return button_point(grid[0], grid[1], 8 + 180 * column, 22 + 20 * row)
