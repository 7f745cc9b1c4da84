"""Under a window manager with title bars: the floating windows and a torn-off palette come back
at the same place at every restart (no drift); Window > Hide Palettes and Close Torn-off Palettes
act on the torn-off palette; Factory Window Places puts the toolbars and the macro window back;
the preferences dialog opens where it was left and its tab bar names the page it shows."""
from palette_geometry import FRACTIONS, top_button
from qnharness import Editor, ScenarioFailure, scenario, wait_for
from window_stacking import FLOATING, check_stacked

PREFS = r"^Preferences$"
TAB_STRIP = (10, 10, 790, 38)  # the preferences dialog's tab bar, in its content


def places(ed):
    """{name: (x, y)} of the floating windows shown, once they have stopped moving."""
    seen = {}

    def settled():
        now = {}
        for name, title in FLOATING.items():
            ids = ed.windows(title)
            if ids:
                now[name] = ed.geometry(ids[-1])[:2]
        done = now == seen.get("last") and len(now) >= len(seen.get("want", ()))
        seen["last"] = now
        return done and now
    return wait_for(settled, "the floating windows to settle", 30)


def toolbar_picture(ed, like=None):
    """The main toolbar's size and picture once it has stopped changing (its button pictures
    arrive after its first paint); with `like`, once it is that picture."""
    seen = {}

    def steady():
        bar = ed.windows(FLOATING["toolbar"])[-1]
        now = (ed.geometry(bar)[2:], ed.window_pixels(bar))
        done = now == like if like else now == seen.get("last")
        seen["last"] = now
        return done and now
    return wait_for(steady, "the main toolbar's picture to settle", 20)


def quit_and_start(ed):
    ed.refocus()
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Quit ends the editor")
    return ed.start()


def tab_strip(ed, dlg):
    _w, _h, rows = ed.window_pixels(dlg)
    left, top, right, bottom = TAB_STRIP
    return [row[3 * left:3 * right] for row in rows[top:bottom]]


@scenario
def run(ed: Editor):
    ed.window_manager = True
    win = ed.start()
    check_stacked(ed, "at the first launch", win)
    bx, by = top_button(ed, win, FRACTIONS)
    ed.tool("xdotool", "mousemove", "--window", str(win), str(bx), str(by))
    ed.tool("xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl")
    ed.wait_window(FLOATING["palette"])
    # The toolbar's palettes switch (the last button of its first row) is greyed until a palette
    # is torn off; then it is drawn in the ink of the other buttons.
    bar = ed.windows(FLOATING["toolbar"])[-1]
    width = ed.geometry(bar)[2]
    wait_for(lambda: ed.ink_box(bar, width - 34, 2, width - 2, 32), "the palettes switch in dark ink", 15)
    ed.check(True, "a torn-off palette turns the toolbar's palettes switch on")
    first = places(ed)
    print("first places:", first, flush=True)
    ed.check(len(first) == len(FLOATING), "every floating window and the torn-off palette are shown")
    ed.screenshot("first.png")
    # The first launch shows the main toolbar at a size worked out without its texts, the next ones
    # at the size kept with its place, each making its buttons after: the same window, to the pixel,
    # in the same frame (the window manager saw it of fixed size throughout: no resize handle).
    first_bar = toolbar_picture(ed)
    first_frame = ed.frame_geometry(ed.windows(FLOATING["toolbar"])[-1])

    # Two restarts: every window comes back where it was, to the pixel.
    for n in range(1, 3):
        doc = quit_and_start(ed)
        check_stacked(ed, f"restart {n}:", doc)
        ed.wait_window(FLOATING["palette"])
        again = places(ed)
        for name, at in first.items():
            ed.check_equal(again.get(name), at, f"restart {n}: the {name} window stays where it was")
    # The toolbar shown at its kept size, its buttons made after: the first launch's picture.
    try:
        toolbar_picture(ed, like=first_bar)
        ed.check(True, "after the restarts the main toolbar has the first launch's size and picture")
    except ScenarioFailure:
        size, (_w, _h, rows) = toolbar_picture(ed)
        differ = sum(a != b for r1, r2 in zip(rows, first_bar[1][2]) for a, b in zip(r1, r2))
        ed.check(False, f"after the restarts the main toolbar is {size} against {first_bar[0]} at the first "
                        f"launch, {differ} bytes of its picture differ")
    ed.check_equal(ed.frame_geometry(ed.windows(FLOATING["toolbar"])[-1]), first_frame,
                   "after the restarts the main toolbar has the first launch's frame")
    ed.screenshot("after-restarts.png")

    # Window > Hide Palettes hides the torn-off palette, Show Palettes shows it, Close closes it.
    ed.refocus()
    ed.menu("Window", "Show Palettes")
    ed.wait_no_window(FLOATING["palette"], timeout=15)
    ed.refocus()
    ed.menu("Window", "Show Palettes")
    ed.wait_window(FLOATING["palette"], timeout=15)
    ed.refocus()
    ed.menu("Window", "Close Torn-off Palettes")
    ed.wait_no_window(FLOATING["palette"], timeout=15)
    ed.check(True, "the Window menu hides, shows and closes the torn-off palette")

    # Factory Window Places: the toolbars and the macro window moved away come back.
    ed.refocus()
    ed.menu("Window", "Factory Window Places")
    factory = places(ed)
    for name in ("toolbar", "macros"):
        w = ed.windows(FLOATING[name])[-1]
        ed.tool("xdotool", "windowmove", str(w), "300", "400")
    wait_for(lambda: places(ed)["macros"] != factory["macros"], "the macro window to move", 10)
    ed.refocus()
    ed.menu("Window", "Factory Window Places")
    back = wait_for(lambda: (lambda p: p if p["macros"] == factory["macros"] and p["toolbar"] == factory["toolbar"]
                             else None)(places(ed)), "the factory places", 15)
    ed.check_equal(back["toolbar"], factory["toolbar"], "Factory Window Places puts the toolbar back")
    check_stacked(ed, "after Factory Window Places")
    ed.check_equal(back["macros"], factory["macros"], "Factory Window Places puts the macro window back")

    # Preferences: the Sizes tab chosen with the mouse, OK; opened again it shows that tab.
    ed.refocus()
    ed.key("ctrl+semicolon")
    dlg = ed.wait_window(PREFS)
    x, y, _w, _h = ed.geometry(dlg)
    ed.check(True, f"the preferences open at {x},{y}")
    before = tab_strip(ed, dlg)
    ed.click(dlg, 180, 24)                     # the third of five tabs: Sizes
    chosen = wait_for(lambda: (lambda s: s if s != before else None)(tab_strip(ed, dlg)),
                      "the Sizes tab to be chosen", 10)
    ed.tool("xdotool", "windowmove", str(dlg), "150", "120")
    moved = wait_for(lambda: (lambda g: g[:2] if g[:2] != (x, y) else None)(ed.geometry(dlg)),
                     "the dialog to move", 10)
    ed.focus(dlg)
    ed.key("Return")
    ed.wait_no_window(PREFS)
    ed.refocus()
    ed.key("ctrl+semicolon")
    dlg = ed.wait_window(PREFS)
    ed.check_equal(ed.geometry(dlg)[:2], moved, "the preferences open where they were left")
    # The tab bar is read once the dialog has drawn it: a window just mapped may show its first
    # picture a moment later on a busy machine (a wrong page never turns into the right one).
    wait_for(lambda: tab_strip(ed, dlg) == chosen, "the tab bar to name the Sizes page it opens at", 20)
    ed.screenshot("preferences-again.png")
    ed.focus(dlg)
    ed.key("Escape")
    ed.wait_no_window(PREFS)
    quit_and_start(ed)
    ed.refocus()
    ed.key("ctrl+semicolon")
    dlg = ed.wait_window(PREFS)
    ed.check_equal(ed.geometry(dlg)[:2], moved, "after a restart the preferences open where they were left")
    ed.focus(dlg)
    ed.key("Escape")
    ed.wait_no_window(PREFS)
    ed.refocus()
    ed.key("ctrl+q")
    ed.wait_exit()
