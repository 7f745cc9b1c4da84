"""Check missing fonts: opening a document whose text names fonts this system lacks shows one
alert naming them and the font that stands in for them (factory on); a document whose fonts are
all here opens without a word, also after one that lacked some; with the option turned off in
the Preferences, the lacking document opens without a word."""
import os
import re
import shutil

from missing_fonts_steps import open_file, toggle_option
from qnharness import CLIPBOARD_QNF, Editor, scenario, wait_for

# The Options tab's "Check for missing fonts when opening" box in the preferences dialog.
CHECK_MISSING_FONTS = (60, 205)

ALERT = r"^Quillnote Deskmate$"


def opens_without_alert(ed, path, what):
    """Opens a file and checks that its window takes keys at once (no alert in front)."""
    open_file(ed, path)
    win = ed.wait_window("^" + re.escape(os.path.basename(path)))
    ed.focus(win)
    ed.main_window = win
    ed.key("End")
    ed.type_text("q")
    shape = ed.equation()  # answered only once the typed key was handled
    ed.check("q" in shape, f"{what}: the window takes the keys ({shape})")
    ed.check(not ed.windows(ALERT), f"{what}: no alert")
    return win


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("x")
    base = ed.save_as("base.qnf")
    text = open(base, encoding="latin-1").read()
    folder = os.path.dirname(base)

    # The same document naming an absent font in its text (\FONT) and in a font slot, and
    # "Times", which a metric-compatible font serves.
    # The font records go into the settings block, after its opening brace.
    block = re.search(r"\\SETTING\s*\{\s*", text)
    ed.check(block is not None, "the saved document has its settings block")
    at = block.end() if block else 0
    lacking = text[:at] + "\\FONT(40,Nowhere Font One)\r\\FONT(41,Times)\r" + text[at:]
    lacking, n = re.subn(r"(\\(?:mf|QNFONTS)\(5,)[^)]*\)", r"\1Nowhere Slot Font)", lacking, count=1)
    ed.check(n == 1, "the test file names a font slot")
    paths = {}
    for name in ("lacking.qnf", "lacking-again.qnf"):
        paths[name] = os.path.join(folder, name)
        with open(paths[name], "w", encoding="latin-1") as f:
            f.write(lacking)
    paths["plain.qnf"] = os.path.join(folder, "plain.qnf")
    shutil.copyfile(base, paths["plain.qnf"])

    # Factory on: one alert, shown over the opened document.
    open_file(ed, paths["lacking.qnf"])
    alert = ed.wait_window(ALERT, timeout=30)
    ed.check(True, "Check missing fonts (factory on): opening the document shows an alert")
    ed.screenshot("missing-fonts-alert.png")
    x, y, w, h = ed.geometry(alert)
    ed.check(w > 300 and h > 80, f"the alert is drawn ({w} x {h})")
    # It stands over the document it reports on, not beneath it.
    doc = ed.wait_window(r"^lacking\.qnf")
    ed.check(ed.above(alert, doc), "the alert stands above the opened document's window")
    dx, dy, dw, dh = ed.geometry(doc)
    ed.check(dx <= x + w // 2 < dx + dw and dy <= y + h // 2 < dy + dh,
             "the alert is centred over the opened document's window")
    ed.focus(alert)
    ed.key("Return")
    wait_for(lambda: alert not in ed.windows(), "the alert to go", 15)
    ed.check(not ed.windows(ALERT), "one alert only")
    ed.main_window = ed.wait_window(r"^lacking\.qnf")

    # A pasted equation naming another absent font, then a document whose fonts are all
    # here: it opens without a word (the paste's fonts are not the document's).
    pasted = lacking.replace("Nowhere Font One", "Pasted Only Font")
    ed.offer_clipboard(pasted.encode("latin-1"), CLIPBOARD_QNF)
    ed.refocus()
    ed.key("End", "ctrl+v")
    opens_without_alert(ed, paths["plain.qnf"], "a document with its fonts, after a lacking one and a paste")

    # The option off in the Preferences: the lacking document opens without a word.
    toggle_option(ed, CHECK_MISSING_FONTS)
    opens_without_alert(ed, paths["lacking-again.qnf"], "Check missing fonts off")
    ed.quit_discarding()
