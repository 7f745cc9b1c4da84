"""View > Show Base-Line Guide, then Save As EPS: the file draws the guide the window shows, and
with the guide switched off again it draws none."""
from qnharness import Editor, scenario


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("x+1")
    ed.check_equal(ed.equation(), "{x+1}", "x+1 typed")

    for shown, name in ((True, "guide.eps"), (False, "plain.eps")):
        ed.menu("View", "Show Base-Line Guide")
        qnf = ed.copy_and_read()
        setting = "\\SHOWBASE(1)" if shown else "\\SHOWBASE(0)"
        ed.check(setting in qnf, f"the copied equation says {setting} once the guide is "
                                 f"{'shown' if shown else 'hidden'}")
        ed.key("End")
        path = ed.save_in_format(name, magic=b"%!PS-Adobe")
        eps = ed.wait_file(path)
        line = b"/SHOWBSLINE 1 def\r" if shown else b"/SHOWBSLINE 0 def\r"
        ed.check(line in eps, f"{name} says {line.strip().decode()} "
                              f"(it says {eps[eps.find(b'/SHOWBSLINE'):][:18]!r})")
    ed.quit_discarding()
