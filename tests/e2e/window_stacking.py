"""The floating windows' titles, and the check that the toolbars and the document window stand one
below the other under a window manager (shared by the window-place scenarios)."""
from qnharness import ScenarioFailure, wait_for

FLOATING = {"toolbar": r"^Main Toolbar$", "user toolbar": r"^User Toolbar$", "macros": r"^Macros$",
            "colours": r"^Colors$", "nudge": r"^Nudge$", "size": r"^Size$", "palette": r"^Fractions$"}


def stacked(ed, doc=None):
    """[(lower, frame, upper, frame)] of the windows that should stand one below the other: the
    user toolbar's frame, title bar included, below the main toolbar's, and the document
    window's below the user toolbar's."""
    frames = [("main toolbar", ed.frame_geometry(ed.windows(FLOATING["toolbar"])[-1])),
              ("user toolbar", ed.frame_geometry(ed.windows(FLOATING["user toolbar"])[-1]))]
    if doc is not None:
        frames.append(("document window", ed.frame_geometry(doc)))
    return [(lower, b, upper, a) for (upper, a), (lower, b) in zip(frames, frames[1:])]


def check_stacked(ed, when, doc=None):
    """Waits a while for the windows to stand one below the other (a window manager frames them
    once they are shown, and the editor then moves them apart), then checks that they do."""
    try:
        wait_for(lambda: all(b[1] >= a[1] + a[3] for _l, b, _u, a in stacked(ed, doc)),
                 "the toolbars and the document window to stand one below the other", 15)
    except ScenarioFailure:
        pass
    for lower, b, upper, a in stacked(ed, doc):
        ed.check(b[1] >= a[1] + a[3], f"{when} the {lower}'s frame {b} stands below the {upper}'s {a}")
