"""Settings reach what they govern: each one changed as a user changes it (menus, factory
values) shows in the window and in a new window; saved QNF names its window, place and style set
and takes the compact form.  (After a restart: test_settings_restart; opening files:
test_settings_files.)"""
import re

from qnharness import Editor, scenario, wait_for
from settings_steps import BASELINES, FUNCTION_NAMES, new_window, red_pixels


@scenario
def run(ed: Editor):
    # ---- first start: factory settings ----
    w1 = ed.start()
    # Keep Selection (factory on): the selection goes into the new template's slot.
    ed.type_text("ab")
    ed.key("ctrl+a", "ctrl+f")
    eq = ed.equation()
    ed.check("T6" in eq and "ab" in eq, f"Ctrl+F over a selection keeps it in the fraction ({eq})")

    # Automatic function names (factory on), then off through the Style menu.
    ed.key("ctrl+a", "Delete")
    ed.type_text("sin")
    ed.check("\\sin" in ed.plain_tex(), "factory: sin is a function name")
    ed.menu(*FUNCTION_NAMES[1])
    ed.refocus()
    tex = ed.plain_tex()
    ed.check("\\sin" not in tex, f"{FUNCTION_NAMES[0]} off: the window's sin is no longer one ({tex})")
    w2 = new_window(ed, [w1])
    ed.type_text("sin")
    tex = ed.plain_tex()
    ed.check("\\sin" not in tex, f"{FUNCTION_NAMES[0]} off: a new window's sin is not one ({tex})")

    # Show Baselines in this window; a new window shows them too.
    ed.type_text("x")
    plain = wait_for(lambda: ed.view_rect(w2) and (red_pixels(ed, w2),), "the window drawn")[0]
    ed.menu(*BASELINES[1])
    ed.refocus()
    shown = wait_for(lambda: red_pixels(ed, w2) > plain + 20 and red_pixels(ed, w2), "the baselines drawn", 20)
    ed.check(True, f"{BASELINES[0]}: the window draws its guides ({plain} -> {shown} red pixels)")
    w3 = new_window(ed, [w1, w2])
    ed.type_text("sinx")
    ed.check(wait_for(lambda: red_pixels(ed, w3) > plain + 20, "the new window's guides", 20),
             f"{BASELINES[0]}: a new window draws them too")

    # Saved QNF: the window's title, its place and the style set; the compact form (factory on).
    path = ed.save_as("reach.qnf")
    text = open(path, encoding="latin-1").read()
    ed.check(re.search(r"\\TITLE\(Untitled", text) is not None, "saved QNF carries the window's title")
    ed.check("Quillnote Document" not in text, "saved QNF does not carry the stand-in title")
    ed.check(re.search(r"\\WINLOC\(-?\d+,-?\d+,-?\d+,-?\d+\)", text) is not None, "saved QNF carries \\WINLOC")
    ed.check(re.search(r"\\SSNAME\([^)]+\)", text) is not None, "saved QNF names the style set")
    ed.check("\\st(" in text and "\\STYLE(" not in text, "Use Compact QNF format (factory on) writes short names")
    ed.quit_discarding()
