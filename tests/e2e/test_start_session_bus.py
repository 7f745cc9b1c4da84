"""A start without a session bus: the editor asks for the session bus (for its accessibility
bridge) before it makes any window, and then starts as always when no bus answers.  Where no session bus runs, D-Bus tries to start one by forking the
program that asks.  While the forked child lives, a large page of memory that the editor
writes is split into small pages, each of which faults again: asked for at the first window,
most starts split one; asked for before the windows' work begins, none do.

The scenario stands in for the session bus: DBUS_SESSION_BUS_ADDRESS names a socket it listens
on, and when the editor connects it notes which windows the editor has made by then, then closes
the connection as a missing bus would."""
import os
import socket
import subprocess
import threading

from qnharness import CLIPBOARD_QNF, DEFAULT_TIMEOUT, Editor, qnf_content, scenario


def editor_windows(ed, pid):
    """The titles of the windows the editor has made (mapped or not), by their _NET_WM_PID."""
    found = subprocess.run(["xdotool", "search", "--pid", str(pid)], env=ed.env(), stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, timeout=DEFAULT_TIMEOUT).stdout.decode().split()
    titles = []
    for win in found:
        name = subprocess.run(["xdotool", "getwindowname", win], env=ed.env(), stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=DEFAULT_TIMEOUT).stdout.decode().strip()
        titles.append(name)
    return titles


def stand_in_bus(ed, listener, seen):
    """Takes the editor's first connection, notes the editor's state then, and closes it."""
    try:
        conn, _ = listener.accept()
    except OSError:
        return
    pid = ed.proc.pid if ed.proc else None
    if pid:
        seen["windows"] = editor_windows(ed, pid)
    conn.close()


@scenario
def run(ed: Editor):
    bus = os.path.join(ed.runtime, "stand-in-bus")
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(bus)
    listener.listen(4)
    listener.settimeout(DEFAULT_TIMEOUT)
    seen = {}
    taker = threading.Thread(target=stand_in_bus, args=(ed, listener, seen), daemon=True)
    taker.start()
    ed.extra_env = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + bus}
    try:
        win = ed.start()
    finally:
        taker.join(DEFAULT_TIMEOUT)
        listener.close()

    ed.check("windows" in seen, "the editor asks for the session bus during its start")
    ed.check(seen.get("windows") == [], f"no window is made before the session bus is asked for "
                                        f"(found {seen.get('windows')})")

    # The start goes on without a bus: the windows come and take typing.
    ed.type_text("x")
    content = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
    ed.check("x" in content, f"the document window takes typing after a start without a bus (copied {content!r})")
    ed.screenshot()
    ed.check(win in ed.windows(r"^Untitled"), "the document window stays")
