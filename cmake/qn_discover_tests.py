"""Lists the GoogleTest cases of a test executable and writes the CTest file that registers them.

A sanitizer process costs a good part of a second before its first check; a whole executable
runs its hundreds of cases in a few seconds.  So the cases are registered twice over:

- each plain case as the test Suite.Case (label qn_case), in a process of its own, for a
  developer who runs one case or a few (ctest -R);
- each suite as the test Suite.* (label qn_suite), all its plain cases in one process, for the
  full run (tools/test.sh leaves the qn_case tests out when it is given no test selection, and
  the qn_suite tests when it is);
- the instances of a value-parameterized case (Prefix/Suite.Case/param) in groups of a few
  dozen, as the test Prefix/Suite.Case/first...last (no label: both kinds of run take them);
- the cases and instances of a suite named with --alone=Suite (or Prefix/Suite), each in a
  process of its own and nothing else (no label): suites whose cases each hand a long piece
  of work to other programs, so that CTest can run those pieces side by side.

    python3 qn_discover_tests.py EXE CTEST_FILE WORKDIR TIMEOUT [--alone=SUITE]... [PROPERTY VALUE]...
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
    alone = {a[len("--alone="):] for a in sys.argv[5:] if a.startswith("--alone=")}
    props = [a for a in sys.argv[5:] if not a.startswith("--alone=")]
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
    suites = {}
    for s, c in cases:
        if s in alone or s.rsplit("/", 1)[-1] in alone:
            tests.append((f"{s}.{c}", [f"{s}.{c}"], "alone"))
        elif "/" in c:
            base = f"{s}.{c.rsplit('/', 1)[0]}"
            if base not in groups:
                groups[base] = []
                tests.append((base, groups[base], False))
            groups[base].append(f"{s}.{c}")
        else:
            tests.append((f"{s}.{c}", [f"{s}.{c}"], True))
            if s.startswith("DISABLED_") or c.startswith("DISABLED_"):
                continue  # registered above, disabled; never run with its suite
            if s not in suites:
                suites[s] = []
                tests.append((f"{s}.*", suites[s], None))
            suites[s].append(f"{s}.{c}")

    lines = []
    common = ["WORKING_DIRECTORY", bracket(workdir)] + [bracket(v) for v in props]
    for name, members, single in tests:
        whole = single is None  # a suite's plain cases
        if single == "alone":
            single = False
            whole = True  # one process, no label
        chunks = [members] if single or whole else [members[i:i + GROUP] for i in range(0, len(members), GROUP)]
        for chunk in chunks:
            if single or whole:
                test = name
            else:
                test = f"{name}/{chunk[0].rsplit('/', 1)[1]}...{chunk[-1].rsplit('/', 1)[1]}"
            args = [bracket(exe), bracket("--gtest_filter=" + ":".join(chunk)), "--gtest_also_run_disabled_tests"]
            lines.append(f"add_test({bracket(test)} {' '.join(args)})")
            extra = []
            if single:
                # A case that skips itself (a missing outside program) is reported as skipped; a
                # group passes or fails as a whole, so a skip inside it cannot hide a failure.
                extra = ["SKIP_REGULAR_EXPRESSION", bracket("\\[  SKIPPED \\]"), "LABELS", "qn_case"]
            elif whole and name.endswith(".*"):
                extra = ["LABELS", "qn_suite"]
            if any(part.startswith("DISABLED_") for m in chunk for part in m.replace("/", ".").split(".")):
                extra += ["DISABLED", "TRUE"]
            lines.append(f"set_tests_properties({bracket(test)} PROPERTIES {' '.join(common + extra)})")
    with open(ctest_file + ".tmp", "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(ctest_file + ".tmp", ctest_file)


if __name__ == "__main__":
    main()
