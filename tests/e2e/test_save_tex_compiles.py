"""Save As "TeX (*.tex)" of a document whose relation sign is set in script-script size (an older
document's explicit class and size), and of two lines typed with Return: plain TeX sets each file
without an error, and File > Import TeX reads it back as the same characters (and lines)."""
import os
import re
import subprocess

from qnharness import CLIPBOARD_QNF, Editor, scenario, wait_for


def content(qnf):
    """The equation part of QNF text (between \\CONTENT{ and its last brace), without line ends."""
    at = qnf.find("\\CONTENT")
    return re.sub(r"[\r\n]", "", qnf[qnf.find("{", at) + 1:qnf.rfind("}")]) if at >= 0 else ""


def letters(qnf):
    """The characters of an equation's content, in order."""
    return "".join(re.findall(r"\\C(?:\[[^\]]*\])?\(([^)]*)\)", content(qnf)))


def save_tex(ed, name):
    """Save As "TeX (*.tex)" (the third of the .tex items, after AMS LaTeX and LaTeX); checks that
    plain TeX sets the file without an error; answers its path."""
    ed.key("ctrl+shift+s")
    dlg = ed.wait_window(r"^Save")
    ed.focus(dlg)
    ed._choose_file_type("tex")
    ed.key("Tab", "Down", "Down", "shift+Tab")
    ed.key("ctrl+a")
    ed.type_text(name)
    ed.key("Return")
    path = wait_for(lambda: ed.find_file(name), f"the saved file {name}")
    ed.wait_no_window(r"^Save")
    ed.refocus()
    text = ed.wait_file(path)
    ed.check(text.startswith(b"$$") and text.rstrip(b"\0").endswith(b"$$"), f"{name} is the program's TeX")
    folder = os.path.dirname(path)
    with open(os.path.join(folder, "doc.tex"), "wb") as f:
        f.write(text.rstrip(b"\0") + b"\n\\bye\n")
    run_tex = subprocess.run(["tex", "-interaction=nonstopmode", "-output-directory=" + folder,
                              os.path.join(folder, "doc.tex")], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    log = run_tex.stdout.decode(errors="replace")
    ed.check("\n! " not in log and run_tex.returncode == 0,
             f"plain TeX sets {text.decode(errors='replace')[-80:]!r} without an error: {log[-400:]}")
    return path


@scenario
def run(ed: Editor):
    source = os.path.join(ed.home, "relation.qnf")
    with open(source, "w") as f:
        f.write("\\INFORMATION{\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\\VERSION(7, 2, 1)}"
                "\\SETTING{\\BKCLR(0)}\\CONTENT{\\B{\\C(a)\\C[,,2,,4,,,,,](b)\\C(c)}}")
    ed.start(source, title=r"relation\.qnf")
    opened = ed.copy_and_read(CLIPBOARD_QNF)
    ed.check_equal(letters(opened), "abc", "the document holds a, b and c")
    ed.key("End")

    path = save_tex(ed, "eq.tex")
    ed.import_tex(path)
    back = ed.copy_and_read(CLIPBOARD_QNF)
    ed.check_equal(letters(back), "abc", "the TeX file imports as a, b and c")
    ed.quit_discarding()

    # Two lines typed with Return.
    ed.start()
    ed.type_text("x=1")
    ed.key("Return")
    ed.type_text("y=2")
    typed = ed.copy_and_read(CLIPBOARD_QNF)
    ed.check("\\M(" in typed, "Return made two lines")
    ed.key("End")
    path = save_tex(ed, "lines.tex")
    ed.import_tex(path)
    back = ed.copy_and_read(CLIPBOARD_QNF)
    # The dialect names centred and right-aligned lines only: others read back as lines to the left.
    same_lines = lambda q: re.sub(r"\\M\(\d+,", r"\\M(", content(q))
    ed.check_equal(same_lines(back), same_lines(typed), "the TeX file imports as the two lines")
    ed.quit_discarding()
