"""Drops from another program: a LaTeX text becomes part of the equation, a .qnf file opens
in a window of its own, and each drop answers Copy to the source (which keeps what it
dragged).  A selection dragged out to another program carries QNF, TeX text and a PNG."""
from qnharness import Editor, qnf_shape, scenario, wait_for

@scenario
def run(ed: Editor):
    win = ed.start()
    ed.type_text("a")
    ed.key("ctrl+a", "ctrl+c")
    qnf = wait_for(lambda: ed.clipboard("application/x-quillnote-qnf"), "a copy of a")
    ed.key("End")

    # A LaTeX text.
    action = ed.drag_to(win, *ed.view_point(win), "text/plain", r"\sqrt{b}")
    ed.check_equal(action, "copy", "a dropped text answers Copy")
    ed.refocus()
    shape = ed.equation()
    ed.check("T11{{b}}" in shape, f"the dropped LaTeX becomes a square root of b: {shape}")

    # A .qnf file, as a file manager drags it.
    path = f"{ed.documents}/dropped.qnf"
    with open(path, "wb") as f:
        f.write(qnf.replace(b"\\C(a)", b"\\C(z)"))
    action = ed.drag_to(win, *ed.view_point(win), "text/uri-list", path, uri=True)
    ed.check_equal(action, "copy", "a dropped file answers Copy")
    ed.check(open(path, "rb").read().startswith(b"\\"), "the dropped file stays where it was")
    opened = ed.wait_window(r"dropped\.qnf")
    ed.focus(opened)
    ed.main_window = opened
    ed.check_equal(ed.equation(), "{z}", "the dropped file opens with its equation")

    # Drag the whole equation out to another program.
    ed.key("ctrl+a")
    got = ed.drag_out(opened, *ed.view_point(opened, 15, 20))
    print("the drag carries:", sorted(got), flush=True)
    ed.check(got.get("application/x-quillnote-qnf", (0,))[0] > 0, "the drag carries the QNF")
    ed.check(got.get("text/x-tex", (0,))[0] > 0, "the drag carries TeX text")
    ed.check(got.get("image/png", (0, ""))[1].startswith("89504e47"), "the drag carries a PNG picture")
