"""Lists the GoogleTest cases of a test executable and writes the CTest file that registers them.

Every plain case is a CTest test of its own, named Suite.Case as GoogleTest names it.  The
instances of a value-parameterized case (Prefix/Suite.Case/param) run together, a few dozen in
one process, as the test Prefix/Suite.Case/first...last: a process of a sanitizer build costs a
good part of a second before its first check, which hundreds of instances would pay each.

    python3 qn_discover_tests.py EXE CTEST_FILE WORKDIR TIMEOUT [PROPERTY VALUE]...
"""

import os
import subprocess
import sys

GROUP = 20  # instances of one parameterized case per process


def bracket(text):
    """CMake's bracket argument for any text."""
    n = 1
    while "]" + "=" * n + "]" in text:
        n += 1
    return "[" + "=" * n + "[" + text + "]" + "=" * n + "]"


def main():
    exe, ctest_file, workdir, timeout = sys.argv[1:5]
    props = sys.argv[5:]
    p = subprocess.run([exe, "--gtest_list_tests"], cwd=workdir, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=float(timeout))
    out = p.stdout.decode(errors="replace")
    if p.returncode != 0:
        sys.exit(f"Error running test executable {exe} (status {p.returncode}):\n{out}")
    cases = []  # (suite, case)
    suite = None
    for line in out.splitlines():
        if not line.strip() or "gtest_main.cc" in line:
            continue
        if not line.startswith(" "):
            suite = line.split("#")[0].strip().rstrip(".")
        elif suite is not None:
            cases.append((suite, line.split("#")[0].strip()))

    tests = []  # (name, [full names], single)
    groups = {}
    for s, c in cases:
        if "/" in c:
            base = f"{s}.{c.rsplit('/', 1)[0]}"
            if base not in groups:
                groups[base] = []
                tests.append((base, groups[base], False))
            groups[base].append(f"{s}.{c}")
        else:
            tests.append((f"{s}.{c}", [f"{s}.{c}"], True))

    lines = []
    common = ["WORKING_DIRECTORY", bracket(workdir)] + [bracket(v) for v in props]
    for name, members, single in tests:
        chunks = [members] if single else [members[i:i + GROUP] for i in range(0, len(members), GROUP)]
        for chunk in chunks:
            if single:
                test = name
            else:
                test = f"{name}/{chunk[0].rsplit('/', 1)[1]}...{chunk[-1].rsplit('/', 1)[1]}"
            args = [bracket(exe), bracket("--gtest_filter=" + ":".join(chunk)), "--gtest_also_run_disabled_tests"]
            lines.append(f"add_test({bracket(test)} {' '.join(args)})")
            extra = []
            if single:
                # A case that skips itself (a missing outside program) is reported as skipped; a
                # group passes or fails as a whole, so a skip inside it cannot hide a failure.
                extra = ["SKIP_REGULAR_EXPRESSION", bracket("\\[  SKIPPED \\]")]
            if any(part.startswith("DISABLED_") for m in chunk for part in m.replace("/", ".").split(".")):
                extra += ["DISABLED", "TRUE"]
            lines.append(f"set_tests_properties({bracket(test)} PROPERTIES {' '.join(common + extra)})")
    with open(ctest_file + ".tmp", "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(ctest_file + ".tmp", ctest_file)


if __name__ == "__main__":
    main()
