"""Under a window manager (openbox) the floating windows (toolbars, macros, colours, size, nudge and a
torn-off palette) stay above the document window they overlap when the user clicks into that window,
as palettes do, and above the second document window once the user clicks into it; they are not
kept above another program's window, and are not made always-on-top."""
import re
import subprocess

from palette_geometry import FRACTIONS, top_button
from qnharness import Editor, ScenarioFailure, scenario, wait_for
from window_stacking import FLOATING

LAUNCH_FLOATING = ("toolbar", "user toolbar", "macros", "colours", "nudge", "size")


def client_stacking(ed):
    """The managed windows of the screen from the bottom to the top, as the window manager stacks
    them (its _NET_CLIENT_LIST_STACKING)."""
    out = ed.tool("xprop", "-root", "_NET_CLIENT_LIST_STACKING", check=False).decode(errors="replace")
    return [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", out)]


def below_doc(ed, floating, doc):
    """The floating windows that the window manager stacks below the document window."""
    order = client_stacking(ed)
    if doc not in order:
        return list(floating)
    return [name for name, win in floating.items() if win in order and order.index(win) < order.index(doc)]


def active_window(ed):
    out = ed.tool("xprop", "-root", "_NET_ACTIVE_WINDOW", check=False).decode(errors="replace")
    m = re.search(r"0x[0-9a-f]+", out)
    return int(m.group(0), 16) if m else None


def free_point(ed, doc, view, covers):
    """A point of the document window's equation area `view` (window coordinates) that no frame
    of the windows `covers` covers."""
    dx, dy, _w, _h = ed.geometry(doc)
    left, top, right, bottom = view
    frames = [ed.frame_geometry(w) for w in covers]
    for y in range(bottom - 10, top, -16):
        for x in range(left + 10, right, 16):
            sx, sy = dx + x, dy + y
            if not any(fx <= sx < fx + fw and fy <= sy < fy + fh for fx, fy, fw, fh in frames):
                return x, y
    raise ScenarioFailure("no point of the document window lies clear of the floating windows")


def click_into(ed, doc, view, floating, what, others=()):
    """Clicks into the document window where no floating window (nor the other windows `others`)
    covers it, waits until the window manager made it the active window, and checks that every
    floating window stands above it."""
    x, y = free_point(ed, doc, view, list(floating.values()) + list(others))
    ed.click(doc, x, y)
    wait_for(lambda: active_window(ed) == doc, f"{what}: the document window to become active", 20)
    try:
        wait_for(lambda: not below_doc(ed, floating, doc), f"{what}: the floating windows above it", 10)
    except ScenarioFailure:
        pass
    ed.screenshot(re.sub(r"\W+", "-", what) + ".png")
    ed.check_equal(below_doc(ed, floating, doc), [], f"{what}: no floating window stands below the document window")


@scenario
def run(ed: Editor):
    ed.window_manager = True
    doc = ed.start()
    floating = {name: ed.wait_window(FLOATING[name]) for name in LAUNCH_FLOATING}
    # The Fractions palette torn off (Ctrl-click on its button).
    bx, by = top_button(ed, doc, FRACTIONS)
    ed.tool("xdotool", "mousemove", "--window", str(doc), str(bx), str(by))
    ed.tool("xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl")
    floating["palette"] = ed.wait_window(FLOATING["palette"])

    # The document window spread over the screen: every floating window overlaps it.
    ed.tool("xdotool", "windowmove", "--sync", str(doc), "0", "0", check=False, timeout=10)
    ed.tool("xdotool", "windowsize", "--sync", str(doc), "1200", "940", check=False, timeout=10)
    wait_for(lambda: ed.geometry(doc)[2] >= 1100, "the document window to spread", 20)
    view = ed.view_rect(doc)
    click_into(ed, doc, view, floating, "a click into the document window")

    # A second document window: a click into it keeps the floating windows above it as well.
    ed.refocus()
    ed.key("ctrl+n")
    second = wait_for(lambda: [w for w in ed.windows(r"^Untitled") if w != doc], "a second document window", 60)[-1]
    # It lies over the first one's lower right part, the floating windows over both.
    ed.tool("xdotool", "windowmove", "--sync", str(second), "250", "420", check=False, timeout=10)
    ed.tool("xdotool", "windowsize", "--sync", str(second), "950", "520", check=False, timeout=10)
    wait_for(lambda: ed.geometry(second)[2] >= 900, "the second document window to take its place", 20)
    second_view = ed.view_rect(second)
    click_into(ed, second, second_view, floating, "a click into the second document window")
    click_into(ed, doc, view, floating, "a click back into the first document window", others=[second])

    # A dialog opened from the document window stands above the floating windows.
    ed.focus(doc)
    prefs = ed.open_preferences()
    order = client_stacking(ed)
    ed.check(prefs in order and all(order.index(prefs) > order.index(w) for w in floating.values() if w in order),
             "the preferences dialog stands above every floating window")
    ed.screenshot("preferences.png")
    ed.key("Escape")
    wait_for(lambda: prefs not in ed.windows(), "the preferences to close", 20)

    # Not always-on-top: another program's window clicked stands above the floating windows.
    other = subprocess.Popen(["xmessage", "-title", "qn-other-program", "-geometry", "+900+60",
                              "another program " * 20], env=ed.env(), stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    ed.helpers.append(other)
    xm = ed.wait_window(r"^qn-other-program$")
    ed.click(xm, 5, 5)
    wait_for(lambda: active_window(ed) == xm, "the other program's window to become active", 20)
    order = client_stacking(ed)
    ed.check(xm in order and all(order.index(xm) > order.index(w) for w in floating.values() if w in order),
             "another program's window clicked stands above every floating window")
    for name, win in floating.items():
        state = ed.tool("xprop", "-id", str(win), "_NET_WM_STATE", check=False).decode(errors="replace")
        ed.check("_NET_WM_STATE_ABOVE" not in state, f"the {name} window is not kept above every window")
    ed.screenshot("other-program.png")
    other.kill()
    other.wait()
