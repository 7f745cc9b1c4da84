"""A start where no session bus can be found or started: no bus address named, no bus in the
runtime folder, and D-Bus's launcher (dbus-launch) nowhere on the PATH.  D-Bus would still fork
the editor to run the launcher, only for the child to find none and end; the editor tells D-Bus
there is no bus for that moment, so nothing is forked.  Where a launcher is installed, D-Bus
still runs it.

The editor runs under strace, which notes every program the editor (or a child of it) runs."""
import os
import stat

from qnharness import CLIPBOARD_QNF, Editor, qnf_content, scenario

# A launcher that notes how it was asked and finds no bus (as dbus-launch does where it cannot
# start one).
LAUNCHER = """#!/bin/sh
echo "$@" >> "{asked}"
exit 1
"""


def programs_run(log):
    """The programs named in the traced execve calls, in order."""
    with open(log, errors="replace") as f:
        return [line.split('execve("', 1)[1].split('"', 1)[0] for line in f if 'execve("' in line]


def start_traced(ed, name, path):
    """Starts the editor under strace with `path` as PATH; answers the trace's file."""
    log = os.path.join(ed.out, f"{name}-programs.txt")
    ed.launcher = ["strace", "-f", "-qq", "--seccomp-bpf", "-e", "trace=execve", "-o", log]
    # A checked build's leak checker cannot work under a tracer: it is left to the other scenarios.
    asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    ed.extra_env = {"PATH": path, "ASAN_OPTIONS": asan}
    ed.start()
    return log


def typing_goes_on(ed, what):
    ed.type_text("x")
    content = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
    ed.check("x" in content, f"{what}: the document window takes typing (copied {content!r})")


@scenario
def run(ed: Editor):
    bin_dir = os.path.join(ed.out, "bin")
    os.makedirs(bin_dir, exist_ok=True)
    # The folders D-Bus would search, without any launcher the machine may have.
    system_path = os.pathsep.join(d for d in os.environ.get("PATH", "/usr/bin:/bin").split(os.pathsep)
                                  if d and not os.access(os.path.join(d, "dbus-launch"), os.X_OK))
    if os.access("/usr/bin/dbus-launch", os.X_OK):
        ed.check(False, "this machine has /usr/bin/dbus-launch, which D-Bus runs whatever the PATH; "
                        "the scenario needs a machine without it")
        return

    # No launcher: nothing is forked to look for one.
    log = start_traced(ed, "no-launcher", bin_dir + os.pathsep + system_path)
    typing_goes_on(ed, "without a launcher")
    ed.screenshot("no-launcher.png")
    programs = programs_run(log)
    ed.check(bool(programs) and os.path.realpath(programs[0]) == os.path.realpath(ed.exe),
             f"the trace sees the editor start (programs run: {programs})")
    ed.check(not [p for p in programs if p.endswith("/dbus-launch")],
             f"no launcher is looked for where none is installed (programs run: {programs})")
    ed.quit_without_saving()

    # A launcher on the PATH: D-Bus runs it, as before.
    asked = os.path.join(ed.out, "launcher-asked.txt")
    launcher = os.path.join(bin_dir, "dbus-launch")
    with open(launcher, "w") as f:
        f.write(LAUNCHER.format(asked=asked))
    os.chmod(launcher, os.stat(launcher).st_mode | stat.S_IXUSR)
    start_traced(ed, "launcher", bin_dir + os.pathsep + system_path)
    typing_goes_on(ed, "with a launcher")
    ed.screenshot()
    ed.check(os.path.exists(asked), "D-Bus runs the launcher installed on the PATH")
    if os.path.exists(asked):
        with open(asked) as f:
            ed.check("--autolaunch" in f.read(), "the launcher is asked to start a session bus")
    ed.quit_without_saving()
