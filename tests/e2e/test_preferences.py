"""Preferences: the dialog opens with the keyboard in its first field; a spacing changed and
applied changes the equation at once; the zoom chosen for new windows is the zoom they get; a
click in the window's zoom box leaves the keyboard with the equation; Ctrl+wheel zooms."""
from qnharness import Editor, scenario, wait_for

# Points of the preferences dialog (its layout): the Fences spacing group's "Fence gap" field,
# Apply.
FENCE_GAP_FIELD = (191, 168)
APPLY = (625, 444)
# The document window's zoom box.
ZOOM_BOX = (55, 33)


@scenario
def run(ed: Editor):
    w1 = ed.start()
    ed.type_text("xx")
    xx300 = ed.settled_width(w1, "xx drawn")

    # The zoom box: 400 %, then typing goes on in the equation.
    ed.click(w1, *ZOOM_BOX)
    wait_for(lambda: ed.popup_count() > 0, "the zoom list to open", 10)
    ed.key("Down", "Return")
    wait_for(lambda: ed.popup_count() == 0, "the zoom list to close", 10)
    ed.key("End")
    ed.type_text("q")
    ed.check_equal(ed.equation(), "{xxq}", "after a zoom is chosen, typed keys go to the equation")
    xx400 = wait_for(lambda: ed.ink_width(w1) > xx300 * 1.3 and ed.ink_width(w1), "the equation at 400 %")
    ed.check(True, f"the zoom box's 400 % draws larger ({xx300} -> {xx400} pixels)")

    # Ctrl+wheel: towards the user zooms out by 100 %, away zooms back in.
    def ctrl_wheel(button):
        ed.tool("xdotool", "mousemove", "--window", str(w1), *map(str, ed.view_point(w1)))
        ed.tool("xdotool", "keydown", "ctrl", "click", str(button), "keyup", "ctrl")

    ctrl_wheel(5)
    try:
        out = wait_for(lambda: 0 < ed.ink_width(w1) < xx400 * 0.9 and ed.ink_width(w1), "Ctrl+wheel to zoom out", 20)
        ctrl_wheel(4)
        back = wait_for(lambda: ed.ink_width(w1) > out * 1.1 and ed.ink_width(w1), "Ctrl+wheel to zoom in", 20)
        ed.check(True, f"Ctrl+wheel zooms out and in ({xx400} -> {out} -> {back} pixels)")
    except Exception as e:  # noqa: BLE001 - a failed check; the scenario goes on
        ed.check(False, f"Ctrl+wheel zooms: {e}")

    # A fence, then its gap from the Fences spacing group.
    ed.key("ctrl+a", "Delete", "ctrl+9")
    ed.type_text("y")
    ed.key("Home")
    fenced = wait_for(lambda: ed.ink_width(w1), "the fence drawn")
    dlg = ed.open_preferences()
    # It opens with the keyboard in the first field of its panel (the Fences group's first
    # length), the field's whole text selected: typing replaces it.
    ed.clear_clipboard()
    ed.type_text("12")
    ed.key("ctrl+a", "ctrl+c")
    try:
        wait_for(lambda: ed.clipboard("UTF8_STRING") not in (b"", b"qn-e2e-marker"), "the field's text copied", 15)
    except Exception:  # noqa: BLE001 - nothing copied: the check below says so
        pass
    ed.check_equal(ed.clipboard("UTF8_STRING"), b"12",
                   "keys typed as the preferences open replace the first field's text")
    ed.key("ctrl+a")
    ed.type_text("0")
    ed.click(dlg, *FENCE_GAP_FIELD, repeat=3)
    ed.key("ctrl+a")
    ed.type_text("300")
    ed.click(dlg, *APPLY)
    try:
        wider = wait_for(lambda: ed.ink_width(w1) > fenced + 20 and ed.ink_width(w1), "the wider fence", 20)
        ed.check(True, f"Apply widens the fence gap at once ({fenced} -> {wider} pixels)")
    except Exception as e:  # noqa: BLE001 - a failed check; the scenario goes on
        ed.check(False, f"Apply changes the equation: {e}")

    # New windows at 200 %.
    ed.choose_new_window_zoom(dlg, "Up")
    ed.close_preferences(dlg)
    ed.key("ctrl+n")
    w2 = wait_for(lambda: [w for w in ed.windows("Untitled") if w != w1], "a new window", 30)[0]
    ed.focus(w2)
    ed.type_text("xx")
    xx200 = ed.settled_width(w2, "xx drawn in the new window")
    ratio = xx200 / xx300
    ed.check(0.55 < ratio < 0.8, f"the new window draws at 200 % ({xx300} pixels at 300 %, {xx200} now)")

    # Quit without saving either window.
    ed.key("ctrl+q")
    for _ in range(2):
        alert = ed.wait_window(r"^Quillnote Deskmate$", timeout=15)
        ed.focus(alert)
        ed.key("alt+d")
        wait_for(lambda: alert not in ed.windows(), "the question to go", 15)
    ed.check_equal(ed.wait_exit(), 0, "Quit, Don't Save for both windows")
