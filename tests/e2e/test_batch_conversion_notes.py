"""A batch run to AsciiMath of a QNF file holding a double middle bar, which AsciiMath has no
notation for: the file is converted, and the log says under its line what the conversion could not
write, as Save As and Copy As show it, instead of only "Convert ... to ..."."""
import os

import batch_dialog as bd
from qnharness import Editor, scenario

BARS = ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
        "\\CONTENT\r{\r\\B{\\C(a)\\T(5){\\B{\\C(p)}\\B{\\C(q)}\\V(24)}\\C(b)}\r}\r")


@scenario
def run(ed: Editor):
    src = os.path.join(ed.home, "Bars")
    os.makedirs(src)
    with open(os.path.join(src, "bars.qnf"), "w", encoding="latin-1", newline="") as f:
        f.write(BARS)
    ed.start()
    dlg = bd.open_dialog(ed)
    bd.add(ed, dlg, src)
    bd.choose(ed, dlg, bd.SAVE_FORMAT, bd.save_format_items(ed), "AsciiMath")
    ed.click(dlg, *bd.CONVERT)
    text = ed.alert_text("the run's note")
    ed.key("Return")
    ed.wait_no_window(r"^Quillnote Deskmate$")
    ed.wait_no_window(bd.DIALOG)
    ed.check("1 of 1 file converted." in text, f"the run converts the file: {text!r}")
    log = bd.read_log(ed)
    at = log.find("bars.qnf")
    ed.check(at >= 0, f"the log names the file: {log!r}")
    ed.check("   Note: The Equation was not converted : mid" in log[at:],
             f"the log says under the file what AsciiMath could not write: {log[at:]!r}")
