"""Real-window scenarios: the quillnote executable under a private Xvfb, driven by X input.

A scenario is a script tests/e2e/test_<name>.py:

    from qnharness import Editor, scenario

    @scenario
    def run(ed: Editor):
        win = ed.start()                     # starts Xvfb and the editor, waits for its window
        ed.type_text("x")
        ed.key("ctrl+a", "ctrl+c")
        ed.check("x" in ed.wait_clipboard("text/x-tex"), "the copy holds x")

`scenario` parses the command line CTest gives (--exe, --out, --source), runs the
function, always takes a screenshot of the end state and always ends every process
it started.  Only the Python standard library is used; the outside tools are Xvfb,
xdotool, xclip, xwininfo/xprop (x11-utils) and ImageMagick's import.
"""

import argparse
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

SKIP = 77  # CTest's skip code: a tool the suite needs is missing
EXIT_TIMEOUT = 120.0  # seconds for the editor to end
POLL = 0.05  # seconds between the first looks while waiting for a condition
POLL_MAX = 0.4  # seconds between later looks
DEFAULT_TIMEOUT = 60.0  # seconds; a sanitizer build on a busy machine can be ten times slower
# A start is waited for while the editor or its X server works (the kernel counts their processor
# time and page faults): it fails when both stayed idle this long without the window, or when the
# guard (well under the scenario's own time limit) runs out.
START_IDLE = 60.0
START_GUARD = 480.0

CLIPBOARD_QNF = "application/x-quillnote-qnf"
CLIPBOARD_TEX = "text/x-tex"
CLIPBOARD_MATHML = "application/mathml+xml"
CLIPBOARD_PNG = "image/png"
CLIPBOARD_PDF = "application/pdf"
CLIPBOARD_TEXT = "text/plain"
# The name of the copy a save writes before it takes the file's own name.
SAVE_IN_PROGRESS = re.compile(r"^\..+\.qnsave\d+$")
# The title of the editor's alerts and save questions.
ALERT_TITLE = r"^Quillnote Deskmate$"
CLIPBOARD_URIS = "text/uri-list"

REQUIRED_TOOLS = ("Xvfb", "xdotool", "xclip", "xwininfo", "xprop")
# Points of the preferences dialog (window coordinates): the Options tab, its zoom list of new
# windows, OK.
PREFS_OPTIONS_TAB = (712, 24)
PREFS_NEW_WINDOW_ZOOM = (290, 66)
PREFS_OK = (762, 444)


class ScenarioFailure(Exception):
    pass


# The prefix of the short folders that hold the scenarios' homes and runtime folders.
SHORT_PREFIX = "qn-e2e-"


def short_folder():
    """A new private folder with a short path (under /tmp) for a scenario's home and runtime
    folder: the sockets programs make there (the editor's single-instance socket, the input
    method's) must fit the hundred-odd bytes of a socket address, however deep the build folder."""
    return tempfile.mkdtemp(prefix=SHORT_PREFIX, dir="/tmp" if os.path.isdir("/tmp") else None)


def copy_record(src, dst):
    """Copies a folder tree for the record: files, folders and symbolic links, not the sockets
    and pipes left in it."""
    def ignore(folder, names):
        return [n for n in names if not any(t(os.path.join(folder, n)) for t in
                                            (os.path.islink, os.path.isfile, os.path.isdir))]
    shutil.copytree(src, dst, symlinks=True, ignore=ignore)


def remove_tree(path):
    """Removes a folder tree, folders a scenario made read-only included."""
    def writable(func, target, _exc):
        os.chmod(os.path.dirname(target), 0o700)
        if os.path.isdir(target) and not os.path.islink(target):
            os.chmod(target, 0o700)
        func(target)
    if os.path.lexists(path):
        shutil.rmtree(path, onerror=writable)


def keyboard_with_characters(ed, keys, characters):
    """Loads into the display (started with start_x, before the editor starts, so that it reads
    this map) its keyboard map with each character on one of `keys` (keypad keys: the letters
    stay where they are); the keys then type the characters as any key of the keyboard does."""
    dump = os.path.join(ed.out, "keymap.xkb")
    ed.tool("xkbcomp", "-xkb", ed.display, dump)
    text = open(dump).read()
    for key, ch in zip(keys, characters):
        text, n = re.subn(r"(key\s+<%s>\s*\{)[^}]*\}" % key, r"\1 [ U%04X ] }" % ord(ch), text)
        ed.check(n == 1, f"the key {key} is in the keyboard map")
    with open(dump, "w") as f:
        f.write(text)
    ed.tool("xkbcomp", dump, ed.display)


def qnf_content(qnf):
    """The equation of QNF text: what stands between \\CONTENT{ and its last brace, without
    line ends and without attribute lists ("[...]" after a command)."""
    at = qnf.find("\\CONTENT")
    if at < 0:
        return ""
    body = re.sub(r"[\r\n]", "", qnf[qnf.find("{", at) + 1:qnf.rfind("}")])
    return re.sub(r"(\\[A-Za-z]+)\[[^\]]*\]", r"\1", body)


# Symbol nodes (\\S(n)) that typed keys make, as qnf_shape spells them; others read "S<n>".
SYMBOLS = {"378": "+", "187": "="}


def qnf_shape(qnf):
    """A short spelling of a QNF equation for checks: characters as themselves, a box as {...},
    a template as T<kind>{slots...}, stretchy shapes left out.  x^{2} typed in an empty
    equation reads "{xT17{{2}}}"; a fraction n/d reads "{T6{{d}{n}}}" (denominator first)."""
    c = qnf_content(qnf)
    c = re.sub(r"\\V\(\d+\)", "", c)
    c = re.sub(r"\\S\((\d+)\)", lambda m: SYMBOLS.get(m.group(1), "S" + m.group(1)), c)
    c = re.sub(r"\\C\(([^()]*|\(|\))\)", lambda m: m.group(1), c)
    c = re.sub(r"\\T\((\d+)[^)]*\)", r"T\1", c)
    c = c.replace("\\B{", "{")
    return c


def formula_line(text):
    """The line of a copied text that holds the formula: not a comment, a document's preamble or
    the "$" lines around it (the whole text when there is none)."""
    lines = [line for line in text.splitlines() if line and not line.startswith(("%", "\\documentclass", "\\usepackage",
                                                                                "\\begin", "\\end", "$"))]
    return lines[0] if lines else text


def wait_for(predicate, what, timeout=DEFAULT_TIMEOUT):
    """Polls predicate() until it answers something true and returns that; fails after timeout.
    The looks come quickly at first, then less often (up to POLL_MAX apart): most looks start
    X tools, which take processor time from the editor they wait for on a busy machine."""
    deadline = time.monotonic() + timeout
    pause = POLL
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise ScenarioFailure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(pause)
        pause = min(POLL_MAX, pause * 1.5)


class Editor:
    """One editor run: its X server, its private home and its processes."""

    def __init__(self, exe, out, source):
        self.exe = os.path.abspath(exe)
        self.out = os.path.abspath(out)
        self.source = os.path.abspath(source) if source else None
        # The home and the runtime folder live in a short folder of their own (prepare()), linked
        # from the output folder while the scenario runs and copied there at its end.
        self.short = None
        self.place(os.path.join(self.out, "home"), os.path.join(self.out, "runtime"))
        self.display = None
        self.xvfb = None
        self.proc = None
        self.main_window = None
        self.log = None
        self.runs = 0
        self.helpers = []  # clipboard owners and other helper processes
        self.dragsource = None
        self.failures = []
        # Set before the first start(): the screen's size, and whether a window manager
        # (openbox, with title bars and borders) runs on it.
        self.screen = (1280, 1024)
        self.window_manager = False
        # Set before start(): a command the editor is started through (its own process, by exec).
        self.launcher = []
        # Set before a start(): variables the editor gets besides (a private PATH, say).
        self.extra_env = {}
        self.wm = None
        self._override_redirect = {}  # window id -> whether it is override-redirect
        self.sessions = []  # other sessions of the same user (other_session)
        self.shots = set()  # the pictures this run has kept, by name

    # ----- environment ------------------------------------------------------------

    def place(self, home, runtime):
        """Sets the private home (and the folders in it) and the runtime folder."""
        self.home = home
        self.documents = os.path.join(home, "Documents")
        self.config = os.path.join(home, ".config")
        self.data = os.path.join(home, ".local", "share")
        self.runtime = runtime

    def prepare(self):
        """Makes the output folder, and the home and runtime folder in a new short folder, linked
        from the output folder as home/ and runtime/ (a short folder an earlier run left behind,
        ended before its cleanup, goes)."""
        link = os.path.join(self.out, "home")
        if os.path.islink(link):
            left = os.path.dirname(os.readlink(link))
            if os.path.basename(left).startswith(SHORT_PREFIX):
                remove_tree(left)
        if os.path.lexists(self.out):
            remove_tree(self.out)
        os.makedirs(self.out)
        self.short = short_folder()
        self.place(os.path.join(self.short, "home"), os.path.join(self.short, "run"))
        for d in (self.documents, self.config, self.data, self.runtime, os.path.join(self.home, ".cache")):
            os.makedirs(d, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        os.symlink(self.home, link)
        os.symlink(self.runtime, os.path.join(self.out, "runtime"))

    def keep_record(self):
        """At the end: the home and runtime folders (their files, not their sockets) are copied
        into the output folder in place of the links, and the short folder goes."""
        if not self.short:
            return
        for name, linked in [("home", self.home), ("runtime", self.runtime)] + [
                (os.path.join(os.path.basename(other.out), "runtime"), other.runtime) for other in self.sessions]:
            link = os.path.join(self.out, name)
            if os.path.islink(link):
                os.unlink(link)
                if os.path.isdir(linked):
                    try:
                        copy_record(linked, link)
                    except (OSError, shutil.Error) as e:
                        print(f"note: {name} not kept whole: {e}", flush=True)
        remove_tree(self.short)
        self.short = None

    def other_session(self):
        """Another session of the same user (a second display, a second login): an Editor with
        an X server and a runtime folder of its own, so that its start is a second editor
        process (the single-instance socket lives in the runtime folder) on this one's home.
        Its checks count with this scenario's; it is ended, and its logs are read, with it."""
        n = len(self.sessions) + 2
        other = Editor(self.exe, os.path.join(self.out, f"session-{n}"), self.source)
        other.place(self.home, os.path.join(self.short, f"run-{n}"))
        other.screen = self.screen
        other.dragsource = self.dragsource
        other.failures = self.failures
        os.makedirs(other.out, exist_ok=True)
        os.makedirs(other.runtime, exist_ok=True)
        os.chmod(other.runtime, 0o700)
        os.symlink(other.runtime, os.path.join(other.out, "runtime"))
        self.sessions.append(other)
        return other

    def start_x(self):
        """Starts a private Xvfb on a free display (the server picks it and tells through a pipe)."""
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            # Without key auto-repeat ("-r"): on a loaded machine xdotool may hold a key down
            # past the repeat delay, and a name typed as "quit.qnf" arrives as "qquit.qnf".
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % self.screen, "-nolisten", "tcp",
             "-noreset", "-r"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.out, "xvfb.log"), "w"))
        os.close(w)
        buf = b""
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while not buf.endswith(b"\n"):
            if time.monotonic() > deadline or self.xvfb.poll() is not None:
                os.close(r)
                raise ScenarioFailure("Xvfb did not start")
            chunk = os.read(r, 32)
            if not chunk:
                break
            buf += chunk
        os.close(r)
        self.display = ":" + buf.decode().strip()
        if self.window_manager:
            self.start_window_manager()

    def start_window_manager(self):
        """Starts openbox on the display and waits until it manages the screen."""
        if not shutil.which("openbox"):
            raise ScenarioFailure("openbox is missing (tools/deps.sh test installs it)")
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(), stdout=subprocess.DEVNULL,
                                   stderr=open(os.path.join(self.out, "openbox.log"), "w"))
        self.helpers.append(self.wm)
        wait_for(lambda: b"window id" in self.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False),
                 "the window manager to start", 20)
        # It runs once it frames a window mapped now: a window manager stopped before then (still
        # starting) would leave the windows mapped later unmanaged.
        # A probe mapped while it was still taking over the screen may be passed over: on a
        # loaded machine another probe is mapped, up to three in all.
        def framed():
            ids = self.tool("xdotool", "search", "--name", "^qn-wm-probe$", check=False).split()
            return any(b"=" in self.tool("xprop", "-id", w, "_NET_FRAME_EXTENTS", check=False) for w in ids)
        for attempt in range(3):
            probe = subprocess.Popen(["xmessage", "-title", "qn-wm-probe", "probe"], env=self.env(),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wait_for(framed, "the window manager to frame a window", 20)
                break
            except ScenarioFailure:
                if attempt == 2:
                    raise
            finally:
                probe.kill()
                probe.wait()
        wait_for(lambda: not self.tool("xdotool", "search", "--name", "^qn-wm-probe$", check=False).split(),
                 "the window manager's test window to go", 20)

    def frame_geometry(self, win):
        """(x, y, width, height) of a window with the window manager's frame around it (the
        window's own geometry without a window manager)."""
        x, y, w, h = self.geometry(win)
        out = self.tool("xprop", "-id", str(win), "_NET_FRAME_EXTENTS", check=False).decode()
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        if not m:
            return x, y, w, h
        left, right, top, bottom = (int(v) for v in m.groups())
        return x - left, y - top, w + left + right, h + top + bottom

    def env(self):
        """The environment of a user session: a private home, no variables a user would not have."""
        e = {k: v for k, v in os.environ.items()
             if not k.startswith(("QN_", "QT_", "XDG_", "DBUS_", "SESSION_MANAGER", "WAYLAND_", "XAUTHORITY"))}
        e.update(HOME=self.home, XDG_CONFIG_HOME=self.config, XDG_DATA_HOME=self.data,
                 XDG_CACHE_HOME=os.path.join(self.home, ".cache"), XDG_RUNTIME_DIR=self.runtime,
                 DISPLAY=self.display, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        # A sanitizer build's leak checker is told about the libraries' lifelong allocations.
        supp = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan-suppressions.txt")
        e["LSAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("LSAN_OPTIONS"), "suppressions=" + supp]))
        e.update(self.extra_env)
        return e

    def tool(self, *args, input=None, check=True, timeout=DEFAULT_TIMEOUT):
        """Runs an X tool against the private display; answers its standard output (bytes)."""
        p = subprocess.run(list(args), env=self.env(), input=input, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=timeout)
        if check and p.returncode != 0:
            raise ScenarioFailure(f"{' '.join(args)} failed: {p.stderr.decode(errors='replace').strip()}")
        return p.stdout

    # ----- the editor ---------------------------------------------------------------

    def start(self, *files, title=r"Untitled", timeout=START_IDLE):
        """Starts the editor (with files to open) and waits for a visible window whose
        title matches `title`; answers its X window id.  The wait goes on while the editor or its
        X server works (a loaded machine may give a start little of the processor); it fails
        when the editor ends, or when both stayed idle `timeout` seconds without the window."""
        self.launch(*files)
        win = self.wait_started(title, timeout)
        self.focus(win)
        self.main_window = win
        return win

    def launch(self, *files):
        """Starts the editor (with files to open) and answers at once, before it shows anything."""
        if self.display is None:
            self.start_x()
        self.runs += 1
        self.log = os.path.join(self.out, f"editor-{self.runs}.log")
        self.proc = subprocess.Popen([*self.launcher, self.exe, *files], env=self.env(), cwd=self.home,
                                     stdout=open(self.log, "w"), stderr=subprocess.STDOUT)

    def refocus(self):
        """Gives the keyboard back to the window start() found (there is no window manager to
        do it when a dialog closes)."""
        self.focus(self.main_window)

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        """Waits for the editor to end (a sanitizer build checks its heap for leaks on the way
        out); answers its exit status."""
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise ScenarioFailure("the editor did not end")

    def quit_without_saving(self):
        """Quits from the main window and answers Don't Save in the alert that asks about the
        unsaved document; the editor must end with status 0."""
        self.refocus()
        self.key("ctrl+q")
        alert = self.wait_window(r"^Quillnote Deskmate$", timeout=15)
        self.focus(alert)
        self.key("alt+d")
        self.check_equal(self.wait_exit(), 0, "the editor quits")

    def crash(self):
        """Ends the editor at once, as a crash would (SIGKILL)."""
        if self.running():
            self.proc.kill()
            self.proc.wait()

    def stop(self, picture=True):
        """Ends the editor (SIGTERM, then SIGKILL); with `picture`, keeps the screen first as
        the scenario's end picture, as Quit does."""
        if self.running():
            if picture:
                self.screenshot()
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def editor_log(self):
        try:
            with open(self.log, errors="replace") as f:
                return f.read()
        except (OSError, TypeError):
            return ""

    # ----- windows ------------------------------------------------------------------

    def windows(self, title=None):
        """Visible top-level windows of the display (ids), optionally those whose title matches."""
        args = ["xdotool", "search", "--onlyvisible", "--name", title or "."]
        out = self.tool(*args, check=False)
        return [int(x) for x in out.split()]

    def window_name(self, win):
        return self.tool("xdotool", "getwindowname", str(win), check=False).decode(errors="replace").strip()

    def wait_window(self, title, timeout=DEFAULT_TIMEOUT):
        def look():
            if self.proc is not None and self.proc.poll() is not None:
                raise ScenarioFailure(f"the editor ended (status {self.proc.returncode}) before a window "
                                      f"'{title}' showed; log:\n{self.editor_log()[-3000:]}")
            found = self.windows(title)
            return found[-1] if found else None
        return wait_for(look, f"a window titled '{title}'", timeout)

    def work_done(self):
        """What the editor and its X server have done so far, as the kernel counts it (processor
        time and page faults of each), and whether either is running or waiting for the disk or
        memory now."""
        done, busy = [], False
        for proc in (self.proc, self.xvfb):
            try:
                with open(f"/proc/{proc.pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except (OSError, AttributeError, IndexError):
                continue
            # state, minflt, majflt, utime, stime (fields 3, 10, 12, 14 and 15 of proc(5))
            busy = busy or fields[0] in ("R", "D")
            done.append(tuple(fields[i] for i in (7, 9, 11, 12)))
        return tuple(done), busy

    def wait_working(self, predicate, what, idle, guard=START_GUARD):
        """Polls predicate() while the editor or its X server works (a loaded machine gives them
        little of the processor) and answers its first true answer; fails when the editor ends,
        when both stayed idle `idle` seconds without it, or at the guard."""
        last = {"done": None, "when": time.monotonic()}

        def look():
            if self.proc is not None and self.proc.poll() is not None:
                raise ScenarioFailure(f"the editor ended (status {self.proc.returncode}) while waiting for "
                                      f"{what}; log:\n{self.editor_log()[-3000:]}")
            value = predicate()
            if value:
                return value
            done, busy = self.work_done()
            if busy or done != last["done"]:
                last.update(done=done, when=time.monotonic())
            elif time.monotonic() - last["when"] > idle:
                raise ScenarioFailure(f"the editor and its X server did nothing for {idle:.0f} s and no "
                                      f"{what}; log:\n{self.editor_log()[-3000:]}")
            return None
        return wait_for(look, what, guard)

    def wait_started(self, title, idle):
        """Waits for a window whose title matches `title` after a launch, while the editor or its
        X server works; fails when the editor ends, when both stayed idle `idle` seconds, or at
        the guard."""
        def look():
            found = self.windows(title)
            return found[-1] if found else None
        return self.wait_working(look, f"window '{title}' showed", idle)

    def wait_no_window(self, title, timeout=DEFAULT_TIMEOUT):
        wait_for(lambda: not self.windows(title), f"the window '{title}' to go", timeout)

    def wait_no_window_id(self, win, timeout=DEFAULT_TIMEOUT):
        wait_for(lambda: win not in self.windows(), f"the window {win} to go", timeout)

    def stacking(self):
        """The top-level windows of the screen from the bottom to the top (xwininfo lists the
        root window's children from the top; without a window manager they are the program's
        windows themselves)."""
        out = self.tool("xwininfo", "-root", "-children", check=False).decode(errors="replace")
        return [int(m.group(1), 16) for m in re.finditer(r"^\s+(0x[0-9a-f]+)", out, re.M)][::-1]

    def above(self, upper, lower):
        """Whether the window `upper` stands above the window `lower`."""
        order = self.stacking()
        return upper in order and lower in order and order.index(upper) > order.index(lower)

    def focused(self):
        """The window that has the keyboard focus (its id), or None."""
        out = self.tool("xdotool", "getwindowfocus", check=False, timeout=10).split()
        return int(out[0]) if out and out[0].isdigit() else None

    def focus(self, win):
        """Gives the window the keyboard focus (there is no window manager) and waits until it has it."""
        def given():
            self.tool("xdotool", "windowfocus", "--sync", str(win), check=False, timeout=10)
            return self.focused() == win
        wait_for(given, f"the window {win} to have the keyboard", 15)

    def view_rect(self, win):
        """The equation area of a document window in the window's coordinates (left, top, right,
        bottom): the tallest run of white rows along the window's left edge (the palette rows
        above it and the status lines below it are grey), as wide as its first row is white."""
        return wait_for(lambda: self._find_view(win), f"the equation area of the window {win} drawn")

    def _find_view(self, win):
        width, height, rows = self.window_pixels(win)
        best = (0, 0)
        top = None
        for y in range(height + 1):
            white = y < height and rows[y][3:6] == b"\xff\xff\xff"
            if white and top is None:
                top = y
            elif not white and top is not None:
                if y - top > best[1] - best[0]:
                    best = (top, y)
                top = None
        if best[1] - best[0] < 40:
            return None  # not drawn yet
        row = rows[best[0]]
        right = 1
        while right < width and row[3 * right:3 * right + 3] == b"\xff\xff\xff":
            right += 1
        return 1, best[0], right, best[1]

    def view_ink(self, win, what="the equation drawn"):
        """The box (left, top, right, bottom) of the dark pixels of a document window's equation
        area, in window coordinates, once there are any."""
        view = self.view_rect(win)
        return wait_for(lambda: self.ink_box(win, *view), what)

    def view_point(self, win, dx=200, dy=40):
        """A point of the equation area, (dx, dy) from its top-left corner, in window coordinates."""
        left, top, right, bottom = self.view_rect(win)
        return left + min(dx, right - left - 1), top + min(dy, bottom - top - 1)

    def raise_window(self, win):
        """Brings a window above the others (the floating windows overlap; there is no window
        manager to raise one on a click of its title bar)."""
        self.tool("xdotool", "windowraise", str(win), check=False, timeout=10)

    def geometry(self, win):
        """(x, y, width, height) of a window on the screen."""
        out = self.tool("xdotool", "getwindowgeometry", "--shell", str(win)).decode()
        v = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])

    # ----- input ----------------------------------------------------------------------

    def key(self, *keys):
        """Presses keys through XTest, in order: names as xdotool knows them ("ctrl+z", "Return").
        Before Quit the screen is kept as the scenario's end picture (the editor's last state,
        not the empty screen it leaves); a later picture replaces it."""
        for k in keys:
            if k == "ctrl+q" and self.running():
                self.screenshot()
            self.tool("xdotool", "key", "--clearmodifiers", "--delay", "20", k)

    def type_text(self, text):
        """Types text as key presses (ASCII; xdotool maps each character to its keys).  A character
        beyond ASCII is refused: xdotool would put it on a spare key just before pressing it, and an
        editor that has not yet read that change of the keyboard map types another character or
        none.  Such characters go on keys before the editor starts (keyboard_with_characters)."""
        wide = [ch for ch in text if ord(ch) > 0x7E]
        if wide:
            raise ScenarioFailure(f"type_text types ASCII; put {''.join(wide)!r} on keys "
                                  "with keyboard_with_characters")
        self.tool("xdotool", "type", "--delay", "20", "--", text)

    def click(self, win, x, y, button=1, repeat=1):
        """Moves the pointer to (x, y) inside the window and clicks."""
        self.tool("xdotool", "mousemove", "--window", str(win), str(x), str(y))
        self.tool("xdotool", "click", "--repeat", str(repeat), str(button))

    def double_click(self, win, x, y, done, what, attempts=3):
        """Double-clicks at a point inside the window until done() (a read-back of what the double
        click does, e.g. through equation()) answers true.  Two clicks make a double click only
        when the editor sees the second within its double-click time of the first, and the X
        server stamps each click when it comes, so a starved xdotool may send two single clicks:
        the double click is then made again (a later one comes after a read-back, far too late to
        pair with a click before it).  Fails after `attempts`."""
        for _attempt in range(attempts):
            self.click(win, x, y, repeat=2)
            if done():
                return
        raise ScenarioFailure(f"{attempts} double clicks did not {what}")

    def popups(self):
        """The override-redirect windows (menus, tool tips, palette pop-ups) that are mapped: a
        set of ids ("0x..." strings).  One look at the mapped top-level windows; whether a window
        is override-redirect is asked once per window (it is fixed when the window is made)."""
        out = self.tool("xdotool", "search", "--onlyvisible", "--maxdepth", "1", "--name", "",
                        check=False).decode(errors="replace")
        found = set()
        for word in out.split():
            if not word.isdigit():
                continue
            wid = int(word)
            override = self._override_redirect.get(wid)
            if override is None:
                attrs = self.tool("xwininfo", "-id", hex(wid), check=False).decode(errors="replace")
                if "Map State: IsViewable" not in attrs:
                    continue  # gone meanwhile
                override = "Override Redirect State: yes" in attrs
                self._override_redirect[wid] = override
            if override:
                found.add(hex(wid))
        return found

    def popup_count(self):
        """How many override-redirect windows (menus, tool tips) are mapped."""
        return len(self.popups())

    def wait_popup(self, before, what="a pop-up", min_size=40, timeout=15):
        """Waits for a pop-up window that `before` (a popups() taken earlier) did not hold and
        that is at least min_size pixels wide and high (a tool tip is lower); answers its id
        (an int)."""
        def look():
            for p in sorted(self.popups() - before):
                try:
                    _x, _y, w, h = self.geometry(int(p, 16))
                except ScenarioFailure:
                    continue  # gone meanwhile
                if w >= min_size and h >= min_size:
                    return int(p, 16)
            return None
        return wait_for(look, what, timeout)

    def wait_popup_gone(self, popup, what="the pop-up to close", timeout=15):
        """Waits until a pop-up window (an id from wait_popup) is no longer mapped."""
        wait_for(lambda: hex(popup) not in self.popups(), what, timeout)

    def menu(self, *path):
        """Chooses a menu item through the keyboard: Alt plus the underlined letter of the menu
        title, then the underlined letters of the items ('&' marks them in resources/menus),
        waiting for each menu to open.  menu("Edit", "Undo")."""
        letters, ends_in_submenu = self.menu_mnemonics(path)
        # New pop-ups, not a count: a tool tip that was shown may go meanwhile.
        before = self.popups()
        self.key("alt+" + letters[0])
        menus = set()
        for depth, letter in enumerate(letters[1:], start=1):
            # A menu opens as soon as the editor has handled the key: waited for while the editor or its
            # X server works, failed when both stayed idle ten seconds without it.
            self.wait_working(lambda: len(self.popups() - before) >= depth, f"menu {path[:depth]} opened", 10,
                              guard=120)
            menus |= {p for p in self.popups() - before if self._menu_sized(p)}
            self.key(letter)
        # The menus hold the keyboard while they are open: keys sent before they close would go to
        # them and be lost, so the next step waits until every menu of this path has gone.  (A
        # pop-up the item itself opens is another window.)  A guard, not a measure.
        # A path that ends on a submenu leaves it open for the keys that follow.  Only windows of a
        # menu's size count (a tool tip shown meanwhile is lower), and the wait does not fail: a menu
        # that stays open fails the steps that follow, with their own words.
        if not ends_in_submenu:
            try:
                wait_for(lambda: not (menus & self.popups()), f"the menu {path} to close", 30)
            except ScenarioFailure:
                pass

    def _menu_sized(self, popup):
        """Whether a pop-up (an id from popups()) is as large as a menu (a tool tip is lower)."""
        try:
            _x, _y, w, h = self.geometry(int(popup, 16))
        except ScenarioFailure:
            return False
        return w >= 40 and h >= 40

    def menu_mnemonics(self, path):
        """The mnemonic letters of a menu path, read from the editor's menu bar file, and whether the
        path ends on a submenu."""
        if not self.source:
            raise ScenarioFailure("menu() needs --source")
        with open(os.path.join(self.source, "resources", "menus", "128.menu"), encoding="utf-8") as f:
            lines = f.read().splitlines()
        letters = []
        menus = {}  # id -> (title, [(text, submenu id or None)])
        order = []
        current = None
        for line in lines:
            m = re.match(r'menu (\d+) "([^"]*)"( hidden)?', line)
            if m:
                current = int(m.group(1))
                menus[current] = (m.group(2), [])
                if not m.group(3):
                    order.append(current)
                continue
            m = re.match(r'\s+item "([^"]*)"', line)
            if m and current is not None:
                menus[current][1].append((m.group(1), None))
            m = re.match(r'\s+submenu (\d+)', line)
            if m and current is not None:
                menus[current][1].append((None, int(m.group(1))))

        def plain(t):
            return t.replace("&&", "\0").replace("&", "").replace("\0", "&")

        def mnemonic(t):
            m = re.search(r"&([^&])", t.replace("&&", ""))
            if not m:
                raise ScenarioFailure(f"the menu text '{t}' has no underlined letter")
            return m.group(1).lower()

        level = [(menus[i][0], i) for i in order]
        ident = None
        for name in path:
            hit = [(t, i) for t, i in level if plain(t) == name]
            if not hit:
                raise ScenarioFailure(f"no menu item '{name}' in {[plain(t) for t, _ in level]}")
            text, ident = hit[0]
            letters.append(mnemonic(text))
            if ident is not None:
                items = []
                for t, sub in menus[ident][1]:
                    items.append((menus[sub][0], sub) if sub else (t, None))
                level = items
        return letters, ident is not None

    def clear_of_floating_windows(self, win):
        """Moves a helper program's window to the screen's lower left, where no window of the
        editor lies (its floating windows stand at the right and the top), and waits there."""
        self.tool("xdotool", "windowmove", "--sync", str(win), "20", "700", check=False, timeout=10)
        self.raise_window(win)
        # Without a window manager the window stands exactly there; under one the move lands
        # its frame near there (openbox adds the frame's extents to the place asked for).
        def moved():
            x, y, _w, _h = self.frame_geometry(win) if self.window_manager else self.geometry(win)
            slack = 64 if self.window_manager else 0
            return abs(x - 20) <= slack and abs(y - 700) <= slack
        wait_for(moved, "the helper window to move", 10)

    def drag_to(self, win, x, y, target, data, uri=False):
        """Drags data from another program (the drag source) to a point of a window, with real
        pointer moves, and answers the action the drop target gave the source ("copy", "move"
        or "none").  `data` is bytes for a MIME type; with uri=True it is a file path offered
        as a text/uri-list."""
        if not self.dragsource:
            raise ScenarioFailure("drag_to() needs --dragsource")
        path = os.path.join(self.out, f"drag-{len(self.helpers)}.data")
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())
        args = [self.dragsource, target, data if uri else path] + (["uri"] if uri else [])
        # One drag source at a time: the one of an earlier drag goes first.
        for old in self.helpers:
            if old.args and old.args[0] == self.dragsource and old.poll() is None:
                old.kill()
                old.wait()
        self.wait_no_window("^qn-e2e-drag-source$")
        p = subprocess.Popen(args, env=self.env(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.helpers.append(p)
        source = self.wait_window("^qn-e2e-drag-source$")
        self.clear_of_floating_windows(source)
        self.tool("xdotool", "mousemove", "--window", str(source), "80", "60")
        self.tool("xdotool", "mousedown", "1")
        # Real moves, a few steps at a time, so that both sides see the drag's way.
        for dx in (5, 20, 40):
            self.tool("xdotool", "mousemove", "--window", str(source), str(80 + dx), "60")
        out = [b""]

        def read_until(pattern, timeout):
            """Reads the source's output until pattern shows; answers the match or None."""
            deadline = time.monotonic() + timeout
            while True:
                m = re.search(pattern, out[0].decode(errors="replace"))
                if m:
                    return m
                ready, _, _ = select.select([p.stdout], [], [], max(0.0, deadline - time.monotonic()))
                if not ready:
                    return None
                chunk = os.read(p.stdout.fileno(), 256)
                if not chunk:
                    return None
                out[0] += chunk
        for step in (0, 1, 2):
            self.tool("xdotool", "mousemove", "--window", str(win), str(x + step * 3), str(y))
            # Let go once the target has answered that it takes the drop; a target that never
            # does gets the release anyway (and the drop action tells).
            if read_until(r"target answers: (copy|move)", 5 if step == 0 else 1):
                break
        self.tool("xdotool", "mouseup", "1")
        m = read_until(r"drop action: (\w+)", DEFAULT_TIMEOUT)
        if m is None and p.poll() is None:
            raise ScenarioFailure("the drag did not end")
        return m.group(1) if m else "none"

    def drag_out(self, win, x, y, save_to=None):
        """Drags from a point of a window (press there, real moves) to a drop target program and
        answers what it received: {MIME type: (size, first bytes as hex)}.  With save_to (a folder)
        the target also writes each format's whole data there, named by the format."""
        if not self.dragsource:
            raise ScenarioFailure("drag_out() needs --dragsource")
        p = subprocess.Popen([self.dragsource, "--target"] + ([str(save_to)] if save_to else []), env=self.env(),
                             stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
        self.helpers.append(p)
        target = self.wait_window("^qn-e2e-drop-target$")
        self.clear_of_floating_windows(target)
        self.tool("xdotool", "mousemove", "--window", str(win), str(x), str(y))
        self.tool("xdotool", "mousedown", "1")
        for dx in (4, 10, 20):
            self.tool("xdotool", "mousemove", "--window", str(win), str(x + dx), str(y))
        out = [b""]

        def read_until(done, timeout):
            deadline = time.monotonic() + timeout
            while not done(out[0]):
                ready, _, _ = select.select([p.stdout], [], [], max(0.0, deadline - time.monotonic()))
                if not ready:
                    return False
                chunk = os.read(p.stdout.fileno(), 4096)
                if not chunk:
                    return False
                out[0] += chunk
            return True
        # Moves over the target until it has answered two positions: the source tells a
        # position only after the answer to the one before, so an answer has then reached it.
        for step in range(8):
            self.tool("xdotool", "mousemove", "--window", str(target), str(100 + step * 3), "80")
            if read_until(lambda b: b.count(b"over\n") >= 2, 5 if step == 0 else 1):
                break
        self.tool("xdotool", "mouseup", "1")
        if not read_until(lambda b: b"dropped\n" in b, DEFAULT_TIMEOUT):
            raise ScenarioFailure("nothing was dropped on the target")
        out = out[0]
        got = {}
        for line in out.decode(errors="replace").splitlines():
            parts = line.split()
            if len(parts) >= 3 and parts[0] == "format":
                got[parts[1]] = (int(parts[2]), parts[3] if len(parts) > 3 else "")
        return got

    # ----- clipboard ------------------------------------------------------------------------

    def clipboard_targets(self):
        out = self.tool("xclip", "-selection", "clipboard", "-o", "-t", "TARGETS", check=False, timeout=10)
        return out.decode(errors="replace").split()

    def clipboard(self, target):
        """The clipboard's data in one target (bytes); empty when it is not offered."""
        return self.tool("xclip", "-selection", "clipboard", "-o", "-t", target, check=False, timeout=20)

    def offer_clipboard(self, data, target=CLIPBOARD_TEXT):
        """Puts data on the clipboard under a MIME type (an xclip process owns it until someone
        else takes the clipboard) and waits until the server knows it."""
        if isinstance(data, str):
            data = data.encode()
        # The owner of an earlier offer goes first (xclip answers any target with its data).
        for old in self.helpers:
            if old.args and old.args[0] == "xclip" and old.poll() is None:
                old.kill()
                old.wait()
        p = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", target, "-i", "-quiet"],
                             env=self.env(), stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        self.helpers.append(p)
        p.stdin.write(data)
        p.stdin.close()
        # The target alone does not tell: the earlier owner may offer it too.  The data does.
        wait_for(lambda: self.clipboard(target) == data, f"the clipboard to offer {target}", 10)

    def clear_clipboard(self):
        """Puts a marker on the clipboard, so that a later copy can be told from an old one."""
        self.offer_clipboard("qn-e2e-marker", "text/x-qn-e2e-marker")

    def alert_text(self, what, title=ALERT_TITLE, timeout=30):
        """Waits for an alert, gives it the keyboard and copies its message (Ctrl+C in an alert
        puts its text on the clipboard); answers the text and leaves the alert standing."""
        alert = self.wait_window(title, timeout=timeout)
        self.focus(alert)
        self.clear_clipboard()
        self.key("ctrl+c")
        text = {}

        def copied():
            text["t"] = self.clipboard("UTF8_STRING").decode("utf-8", errors="replace")
            return text["t"] not in ("", "qn-e2e-marker")

        wait_for(copied, f"the text of the alert ({what})", 15)
        return text["t"]

    def copy_stamp(self):
        """What tells the clipboard's present contents from a later copy: the time the owner took
        the clipboard (the editor answers TIMESTAMP with it; another owner answers something)."""
        return self.clipboard("TIMESTAMP")

    def wait_copy(self, before, target, what, timeout=15):
        """Waits until the editor owns the clipboard through a copy newer than `before` (a
        copy_stamp()) that offers target (None: whatever it offers).  The clipboard is not taken away first: a paste whose
        keys the editor has not handled yet would read whatever took it.  The wait goes on while
        the editor or its X server works (a loaded machine gives them little of the processor):
        it fails when both stayed idle `timeout` seconds without the copy."""
        def copied():
            stamp = self.copy_stamp()
            return stamp.strip().isdigit() and stamp != before and (target is None or target in self.clipboard_targets())
        self.wait_working(copied, what, timeout)

    def paste_replacing(self, text, target="UTF8_STRING"):
        """Replaces the equation with text (str or bytes) pasted from another program."""
        self.key("ctrl+a", "Delete")
        self.offer_clipboard(text.encode("utf-8") if isinstance(text, str) else text, target)
        self.key("ctrl+v")

    def copy_as_then_end(self, item):
        """The text of Edit > Copy As > item; the caret ends at the end of the equation."""
        text = self.copy_as(item)
        self.key("End")
        return text

    def copy_as(self, item, warned=False):
        """Edit > Copy As > item with the whole equation selected; answers the text copied (the
        equation's own data in LaTeX's comments and MathML's annotation spells each byte of 128
        or more as the character of that number).  With `warned` the copy must show its warning
        in a window of its own, which is then closed."""
        before = self.copy_stamp()
        windows = set(self.windows())
        self.key("ctrl+a")
        self.menu("Edit", "Copy As", item)
        self.wait_copy(before, CLIPBOARD_TEXT, f"Copy As {item}")
        text = self.clipboard(CLIPBOARD_TEXT).decode("utf-8", errors="replace")
        if warned:
            alert = wait_for(lambda: (set(self.windows()) - windows) or None, f"the warning of Copy As {item}", 15)
            dialog = sorted(alert)[-1]
            self.focus(dialog)
            self.key("Return")
            self.wait_no_window_id(dialog, 15)
            self.refocus()
        return text

    def plain_tex(self):
        """The whole equation as plain TeX (Edit > Copy As > Plain TeX, Minimal); the caret ends
        at the end of the equation."""
        self.key("ctrl+a")
        before = self.copy_stamp()
        self.menu("Edit", "Copy As", "Plain TeX, Minimal")
        self.wait_copy(before, CLIPBOARD_TEXT, "the TeX copy")
        self.refocus()
        self.key("End")
        return self.clipboard(CLIPBOARD_TEXT).decode("utf-8", errors="replace")

    def import_tex(self, path):
        """File > Import TeX of one file (its path typed in the Open dialog); waits for the new
        window it opens, gives it the keyboard and makes it the main window; answers its id."""
        windows = set(self.windows("Untitled"))
        self.menu("File", "Import TeX\u2026")
        dlg = self.wait_window(r"^Open$")
        self.focus(dlg)
        self.key("ctrl+a")
        self.type_text(path)
        self.key("Return")
        self.wait_no_window(r"^Open$")
        imported = wait_for(lambda: (set(self.windows("Untitled")) - windows) or None, "the imported window", 30)
        self.main_window = sorted(imported)[-1]
        self.refocus()
        return self.main_window

    def save_in_format(self, name, magic=None):
        """Save As (Ctrl+Shift+S) in the format whose file-type item has the extension of `name`
        (".pdf", ".svg", ".png", ".qnf": each names one item); answers the saved file's path.
        The item is chosen with Home and Down in the file-type list, never by typing its letters
        (the list finds an item by the letters typed within a short time of each other, so a
        starved editor that handles a letter late chooses another).  Which item was chosen is
        read back before the name is typed: the dialog gives the name field's extension the
        chosen item's, and the field is copied; a wrong item is corrected.  With `magic` (the
        bytes the format's files start with) the written file is checked to be of that format."""
        wanted = os.path.splitext(name)[1].lstrip(".").lower()
        self.key("ctrl+shift+s")
        dlg = self.wait_window(r"^Save")
        self.focus(dlg)
        self._choose_file_type(wanted)
        # The keyboard is in the name field again, with the chosen item's extension.
        self.key("ctrl+a")
        self.type_text(name)
        self.key("Return")
        path = wait_for(lambda: self.find_file(name), f"the saved file {name}")
        self.wait_no_window(r"^Save")
        self.refocus()
        if magic is not None:
            self.check(self.wait_file(path).startswith(magic), f"{name} is written in the format chosen")
        return path

    def _save_name_extension(self):
        """The extension of the Save dialog's name field (the keyboard is in it), read through a copy."""
        text = self.copy_and_read(CLIPBOARD_TEXT, keys=("ctrl+a", "ctrl+c"))
        return os.path.splitext(text.strip())[1].lstrip(".").lower()

    def _save_type_extensions(self):
        """The first extension of each item of the Save dialog's file-type list, in the order of
        the file-format table (the dialog shows the document's own format first)."""
        with open(os.path.join(self.source, "export", "FileFormats.cpp"), encoding="utf-8") as f:
            table = f.read()
        block = table[table.find("kSaveAsChoices[]"):]
        block = block[:block.find("};")]
        return [m.group(1).lower() for m in re.finditer(r'"[^"]*\(\*\.(\w+)[^"]*\)"', block)]

    def _choose_file_type(self, wanted):
        """Chooses the Save dialog's file-type item of the extension `wanted` (the keyboard starts
        in the name field and ends there).  Home, then as many Down presses as the item stands
        below the first; each step's result is read back, and a wrong one (an item order other
        than the table's) is mended by walking down from the top one item at a time."""
        if not self.source:
            raise ScenarioFailure("save_in_format() needs --source")

        def move(*keys):
            self.key("Tab", *keys, "shift+Tab")
            return self._save_name_extension()

        first = move("Home")
        if not first:
            raise ScenarioFailure("the Save dialog's name has no extension to read the file type from")
        if first == wanted:
            return
        order = self._save_type_extensions()
        if first in order:
            order.remove(first)  # the document's format stands first
        if wanted in order and move(*["Down"] * (1 + order.index(wanted))) == wanted:
            return
        got = move("Home")
        for _ in range(40):
            if got == wanted:
                return
            got = move("Down")
        raise ScenarioFailure(f"the Save dialog's file types have none with the extension .{wanted}")

    def quit_discarding(self):
        """Quits, answering Don't Save for every unsaved window; checks the editor ends well."""
        self.refocus()
        self.key("ctrl+q")
        while True:
            def next_step():
                if not self.running():
                    return "gone"
                alerts = self.windows(ALERT_TITLE)
                return alerts[0] if alerts else None
            step = wait_for(next_step, "a save question or the end", 30)
            if step == "gone":
                break
            self.focus(step)
            self.key("alt+d")
            wait_for(lambda: step not in self.windows(), "the question to go", 15)
        self.check_equal(self.wait_exit(), 0, "the editor quits")

    def copy_and_read(self, target=CLIPBOARD_QNF, keys=("ctrl+a", "ctrl+c"), timeout=15, attempts=1):
        """Presses keys that copy, waits for the copy and answers the data of one target as
        text (bytes for binary targets).  With attempts > 1 the keys (they must do the same when
        pressed twice) are pressed again while no copy came."""
        before = self.copy_stamp()
        for attempt in range(attempts):
            self.key(*keys)
            try:
                self.wait_copy(before, target, f"a copy offering {target}", timeout)
                break
            except ScenarioFailure:
                if attempt + 1 == attempts:
                    raise
        data = self.clipboard(target)
        if target.startswith(("text/", "application/mathml", "application/x-quillnote-qnf")):
            return data.decode("utf-8", errors="replace")
        return data

    # ----- files --------------------------------------------------------------------------------

    def wait_file(self, path, timeout=DEFAULT_TIMEOUT, changed_after=None):
        """Waits until a file exists, is not empty and keeps its size for a moment; answers its bytes."""
        state = {"size": -1}

        def ready():
            try:
                st = os.stat(path)
            except OSError:
                return False
            if st.st_size == 0 or (changed_after is not None and st.st_mtime < changed_after):
                return False
            same = st.st_size == state["size"]
            state["size"] = st.st_size
            return same
        wait_for(ready, f"the file {path}", timeout)
        with open(path, "rb") as f:
            return f.read()

    def equation(self, timeout=15, attempts=1):
        """The whole equation in the short spelling of qnf_shape, through Ctrl+A, Ctrl+C and the
        QNF the copy offers; End then ends the selection.  "" for an empty equation.  With
        attempts > 1 the two keys are pressed again while no copy came (for keys that pass
        through an input method a starved machine may not answer)."""
        before = self.copy_stamp()
        for attempt in range(attempts):
            self.key("ctrl+a", "ctrl+c")
            try:
                self.wait_copy(before, CLIPBOARD_QNF, "a copy offering QNF", timeout)
                break
            except ScenarioFailure:
                if attempt + 1 < attempts:
                    continue
                self.key("End")
                raise
        shape = qnf_shape(self.clipboard(CLIPBOARD_QNF).decode("utf-8", errors="replace"))
        self.key("End")
        return shape

    def save_as(self, name, keys=("ctrl+s",)):
        """Saves through the Save As dialog: presses keys, then as save_in_dialog."""
        self.key(*keys)
        return self.save_in_dialog(name)

    def save_in_dialog(self, name, refocus=True):
        """Waits for the Save dialog, types the name (a plain name: the file goes to the folder the
        dialog shows, under the private home) and confirms; answers the saved file's path once it
        is written, and gives the keyboard back to the main window."""
        dlg = self.wait_window(r"^Save")
        self.focus(dlg)
        self.key("ctrl+a")
        self.type_text(name)
        self.key("Return")
        path = wait_for(lambda: self.find_file(name), f"the saved file {name}")
        self.wait_no_window(r"^Save")
        if refocus and self.running():
            self.refocus()
        return path

    def files(self):
        """Every file under the private home, but the editor's own settings and data and the
        half-written copy a save keeps beside its file until it takes that file's name
        (".NAME.qnsave" and digits: a look during a save may see it for a moment)."""
        out = []
        for root, dirs, files in os.walk(self.home):
            dirs[:] = [d for d in dirs if not d.startswith(".") and "User Data" not in d]
            out += [os.path.join(root, f) for f in files if not SAVE_IN_PROGRESS.match(f)]
        return out

    def find_file(self, name):
        for root, _dirs, files in os.walk(self.home):
            if name in files:
                return os.path.join(root, name)
        return None

    # ----- results --------------------------------------------------------------------------------

    def check(self, condition, message):
        """Records a failed check (the scenario goes on, so that one run shows every fault)."""
        if not condition:
            self.failures.append(message)
            print("FAILED:", message, flush=True)
        else:
            print("ok:", message, flush=True)
        return condition

    def check_equal(self, got, expected, message):
        ok = got == expected
        if not ok:
            message = f"{message}: expected {expected!r}, got {got!r}"
        return self.check(ok, message)

    def window_pixels(self, win):
        """The window's picture as (width, height, rows of (r, g, b) bytes): a PPM through import."""
        data = self.tool("import", "-window", str(win), "-depth", "8", "ppm:-")
        parts = data.split(maxsplit=4)
        if len(parts) < 5 or parts[0] != b"P6":
            raise ScenarioFailure("import gave no PPM picture")
        width, height = int(parts[1]), int(parts[2])
        pixels = parts[4][:width * height * 3]
        return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]

    def dark_pixels(self, win, left, top, right, bottom, dark=96):
        """How many dark pixels a rectangle of the window shows (window coordinates)."""
        width, height, rows = self.window_pixels(win)
        count = 0
        for y in range(max(0, top), min(height, bottom)):
            row = rows[y]
            for x in range(max(0, left), min(width, right)):
                if row[3 * x] < dark and row[3 * x + 1] < dark and row[3 * x + 2] < dark:
                    count += 1
        return count

    def ink_box(self, win, left, top, right, bottom, dark=96):
        """The bounding box (left, top, right, bottom) of dark pixels inside a rectangle of the
        window (window coordinates); None when there are none."""
        width, height, rows = self.window_pixels(win)
        xs, ys = [], []
        for y in range(max(0, top), min(height, bottom)):
            row = rows[y]
            for x in range(max(0, left), min(width, right)):
                if row[3 * x] < dark and row[3 * x + 1] < dark and row[3 * x + 2] < dark:
                    xs.append(x)
                    ys.append(y)
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None

    def open_preferences(self):
        """Ctrl+; in the window with the keyboard; answers the preferences dialog, focused."""
        self.key("ctrl+semicolon")
        dlg = self.wait_window("Preferences")
        self.focus(dlg)
        return dlg

    def close_preferences(self, dlg):
        """OK in the preferences dialog; waits for it to close and gives the keyboard back."""
        self.click(dlg, *PREFS_OK)
        wait_for(lambda: dlg not in self.windows(), "the preferences to close", 20)
        self.refocus()

    def choose_new_window_zoom(self, dlg, key):
        """The preferences' Options panel: the zoom of new windows moved by one key in its list."""
        self.click(dlg, *PREFS_OPTIONS_TAB)
        self.click(dlg, *PREFS_NEW_WINDOW_ZOOM)
        wait_for(lambda: self.popup_count() > 0, "the zoom list of new windows to open", 10)
        self.key(key, "Return")
        wait_for(lambda: self.popup_count() == 0, "the zoom list to close", 10)

    def ink_width(self, win):
        """The width of the equation's ink in a document window (0 when nothing is drawn)."""
        box = self.ink_box(win, *self.view_rect(win))
        return box[2] - box[0] if box else 0

    def settled_width(self, win, what):
        """The equation's ink width once the typed keys are handled (the copy of the whole equation
        comes after them) and two looks in a row agree (the picture follows the edit)."""
        self.equation()
        self.key("Home")
        last = [None]

        def look():
            width = self.ink_width(win)
            agreed = width and width == last[0]
            last[0] = width
            return agreed and width
        return wait_for(look, what)

    def screenshot(self, name="end.png"):
        if self.display is None:
            return
        path = os.path.join(self.out, name)
        self.shots.add(name)
        if shutil.which("import"):
            self.tool("import", "-window", "root", path, check=False)
        else:
            xwd = self.tool("xwd", "-root", "-silent", check=False)
            self.tool("convert", "xwd:-", path, input=xwd, check=False)

    def cleanup(self):
        self.stop(picture=False)
        for p in self.helpers:
            if p.poll() is None:
                p.kill()
                p.wait()
        if self.xvfb is not None and self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()


SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer")


def scenario(fn):
    """Runs a scenario function from the command line CTest gives; exits with its result."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True, help="the quillnote executable")
    ap.add_argument("--out", required=True, help="the scenario's output folder")
    ap.add_argument("--source", help="the source tree (for the menu file)")
    ap.add_argument("--dragsource", help="the drag source program of the drop scenarios")
    args = ap.parse_args()
    missing = [t for t in REQUIRED_TOOLS if not shutil.which(t)]
    if missing:
        print("skipped: missing", ", ".join(missing))
        sys.exit(SKIP)
    ed = Editor(args.exe, args.out, args.source)
    ed.dragsource = args.dragsource
    ed.prepare()
    status = 0
    try:
        fn(ed)
    except ScenarioFailure as e:
        ed.failures.append(str(e))
        print("FAILED:", e, flush=True)
    except Exception:  # noqa: BLE001 - report any fault of the scenario itself
        ed.failures.append(traceback.format_exc())
        traceback.print_exc()
    finally:
        try:
            # The end picture: the screen now while an editor runs, else the one kept before
            # it quit.
            for session in [ed] + ed.sessions:
                if session.running() or "end.png" not in session.shots:
                    session.screenshot()
        finally:
            for other in ed.sessions:
                other.cleanup()
            ed.cleanup()
            ed.keep_record()
    log = ed.editor_log()
    for session in [ed] + ed.sessions:
        for n in range(1, session.runs + 1):
            path = os.path.join(session.out, f"editor-{n}.log")
            try:
                with open(path, errors="replace") as f:
                    text = f.read()
            except OSError:
                continue
            for mark in SANITIZER_MARKS:
                if mark in text:
                    ed.failures.append(f"{os.path.relpath(path, ed.out)} reports: {mark}")
                    log = text
    if ed.failures:
        print(f"\n{len(ed.failures)} check(s) failed; screenshot and logs in {ed.out}")
        if log:
            print("editor log (end):\n" + log[-4000:])
        status = 1
    sys.exit(status)
