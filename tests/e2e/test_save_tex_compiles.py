"""Save As "TeX (*.tex)" of a document whose relation sign is set in script-script size (an older
document's explicit class and size): plain TeX sets the file without an error, and File > Import
TeX reads it back as the same characters."""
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

    # The TeX item is the third of the .tex items (after AMS LaTeX and LaTeX).
    ed.key("ctrl+shift+s")
    dlg = ed.wait_window(r"^Save")
    ed.focus(dlg)
    ed._choose_file_type("tex")
    ed.key("Tab", "Down", "Down", "shift+Tab")
    ed.key("ctrl+a")
    ed.type_text("eq.tex")
    ed.key("Return")
    path = wait_for(lambda: ed.find_file("eq.tex"), "the saved file eq.tex")
    ed.wait_no_window(r"^Save")
    ed.refocus()
    text = ed.wait_file(path)
    ed.check(text.startswith(b"$$") and text.rstrip(b"\0").endswith(b"$$"), "eq.tex is the program's TeX")

    folder = os.path.dirname(path)
    with open(os.path.join(folder, "doc.tex"), "wb") as f:
        f.write(text.rstrip(b"\0").replace(b"\r", b"\n") + b"\n\\bye\n")
    run_tex = subprocess.run(["tex", "-interaction=nonstopmode", "-output-directory=" + folder,
                              os.path.join(folder, "doc.tex")], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    log = run_tex.stdout.decode(errors="replace")
    ed.check("\n! " not in log and run_tex.returncode == 0,
             f"plain TeX sets {text.decode(errors='replace')[-60:]!r} without an error: {log[-400:]}")

    ed.import_tex(path)
    back = ed.copy_and_read(CLIPBOARD_QNF)
    ed.check_equal(letters(back), "abc", "the TeX file imports as a, b and c")
    ed.quit_discarding()
