"""A window manager slow to frame the editor's windows (held still while the editor starts, until
the editor has either placed its document window or asked the window manager for the frames it
will draw): once it frames them, the first launch's toolbars and document window stand one below
the other, as on a quick desktop, and the editor quits cleanly."""
import os
import signal
import subprocess

from qnharness import Editor, scenario, wait_for
from window_stacking import check_stacked

ASKED = b"_NET_REQUEST_FRAME_EXTENTS"


@scenario
def run(ed: Editor):
    ed.window_manager = True
    ed.start_x()
    # A watcher of the root window's substructure sees what the editor asks the window manager.
    seen = os.path.join(ed.out, "root-events.txt")
    watcher = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure", "-event", "property"],
                               env=ed.env(), stdout=open(seen, "w"), stderr=subprocess.DEVNULL)
    ed.helpers.append(watcher)

    def watching():
        ed.tool("xprop", "-root", "-f", "_QN_WATCHED", "8s", "-set", "_QN_WATCHED", "yes")
        with open(seen, "rb") as f:
            return b"_QN_WATCHED" in f.read()
    wait_for(watching, "the root window's watcher to start", 20)
    ed.wm.send_signal(signal.SIGSTOP)
    ed.launch()

    def held_long_enough():
        with open(seen, "rb") as f:
            if ASKED in f.read():
                return "has asked for the frames of its windows"
        made = ed.tool("xdotool", "search", "--name", r"^Untitled", check=False).split()
        return "has placed its document window" if made else None
    how = wait_for(held_long_enough, "the editor to place its document window or ask for frames", 60)
    ed.check(True, f"with the window manager held, the editor {how}")
    ed.wm.send_signal(signal.SIGCONT)
    win = ed.wait_window(r"^Untitled", timeout=60)
    ed.main_window = win
    check_stacked(ed, "after a late framing", win)
    ed.refocus()
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Quit ends the editor")
