"""Text from other programs pastes whole: LaTeX, AsciiMath and plain text holding characters
beyond ASCII (a plus-minus, a less-or-equal sign, Cyrillic, a subscript letter), offered under
each clipboard target a Linux program uses for text, paste with every character.  Pasted as plain
text (Ctrl+Shift+V) the characters stay themselves; words of a text keep their spaces; bytes that
are not UTF-8 are read as Latin-1 with a word, or, replaced by the toolkit, go in as replacement
characters with one; a text too deep for an equation is refused with one message and nothing goes
in.  A word holding č (its code's second byte a line end) and Њ, pasted and saved, copies as
MathML with its text whole.  A short formula in [math] tags pastes as its LaTeX."""
import html
import re

from qnharness import ALERT_TITLE, CLIPBOARD_QNF, Editor, qnf_content, scenario

# What each text must paste as: pieces of the pasted equation's QNF content.
TEXTS = (
    ("$$a \u00b1 b$$", ("\\C(a)\\S(379)\\C(b)",)),
    ("\\[a \u00b1 b\\]", ("\\C(a)\\S(379)\\C(b)",)),
    ("x \u2264 y", ("\\C(x)\\S(257)\\C(y)",)),
    # Two-byte characters 04 31 and 1D 62: their lead bytes are control bytes, so they are
    # written as their Unicode numbers.
    ("\u0431+1", ("\\u(1073)\\S(378)\\C(1)",)),
    ("x+\u1d62", ("\\C(x)\\S(378)\\u(7522)",)),
)
TARGETS = ("UTF8_STRING", "text/plain;charset=utf-8", "text/plain")

# Symbols of the pasted equations, by their character.
SYMBOL_CHARACTERS = {"379": "\u00b1", "257": "\u2264", "378": "+"}


def characters(ed):
    """The equation's characters in reading order (Ctrl+A, Ctrl+C, the copied QNF read as the
    Mac Roman text it is): \\C runs, \\u numbers, known symbols, a blank for each space; the
    caret ends at the end."""
    before = ed.copy_stamp()
    ed.key("ctrl+a", "ctrl+c")
    ed.wait_copy(before, CLIPBOARD_QNF, "a copy offering QNF")
    content = qnf_content(ed.clipboard(CLIPBOARD_QNF).decode("mac_roman"))
    ed.key("End")
    out = ""
    for m in re.finditer(r"\\C\(((?:\\.|[^\\)])*)\)|\\u\(([\d,]+)\)|\\S\((\d+)\)|\\SP\(\d+\)", content):
        if m.group(1) is not None:
            out += re.sub(r"\\(.)", r"\1", m.group(1))
        elif m.group(2):
            out += "".join(chr(int(n)) for n in m.group(2).split(","))
        elif m.group(3):
            out += SYMBOL_CHARACTERS.get(m.group(3), "?")
        else:
            out += " "
    return out


def answer_alert(ed, what):
    """Waits for one alert, answers it and gives the keyboard back to the document."""
    alert = ed.wait_window(ALERT_TITLE, timeout=15)
    ed.focus(alert)
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE, timeout=15)
    ed.refocus()
    ed.check(ed.running(), f"the editor runs after the message of {what}")


def nested(open_, middle, close, depth):
    return open_ * depth + middle + close * depth


@scenario
def run(ed: Editor):
    ed.start()
    for target in TARGETS:
        for text, pieces in TEXTS:
            ed.key("ctrl+a", "Delete")
            ed.offer_clipboard(text.encode("utf-8"), target)
            ed.key("ctrl+v")
            qnf = ed.copy_and_read(CLIPBOARD_QNF)
            ed.key("End")
            content = qnf_content(qnf)
            ed.check(all(p in content for p in pieces),
                     f"{text!r} offered as {target} pastes whole: {content!r}")

    # Paste as plain text: the characters themselves, not the Mac Roman characters of their bytes.
    for target in ("UTF8_STRING", "text/plain;charset=utf-8"):
        ed.key("ctrl+a", "Delete")
        ed.offer_clipboard("caf\u00e9 x\u2264y".encode("utf-8"), target)
        ed.key("ctrl+shift+v")
        ed.check_equal(characters(ed), "caf\u00e9 x\u2264y", f"Ctrl+Shift+V of UTF-8 text offered as {target}")
    ed.screenshot("plain_text.png")

    # Words of a text keep their space.
    ed.key("ctrl+a", "Delete")
    ed.offer_clipboard("\ud55c\uad6d\uc5b4 \ud14d\uc2a4\ud2b8".encode("utf-8"), "UTF8_STRING")
    ed.key("ctrl+v")
    content = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
    ed.key("End")
    ed.check(re.search(r"\\W\(.*\)\\SP\(5\)\\W\(", content) is not None,
             f"a Korean text keeps the space between its words: {content!r}")
    ed.screenshot("words.png")

    # Latin-1 bytes where the bytes reach the editor: read as Latin-1, with a word.
    ed.key("ctrl+a", "Delete")
    ed.offer_clipboard(b"caf\xe9 \xb1", "text/plain")
    ed.key("ctrl+v")
    answer_alert(ed, "Latin-1 text")
    got = characters(ed)
    ed.check("caf\u00e9" in got and "\u00b1" in got and "?" not in got,
             f"Latin-1 text offered as text/plain pastes its characters: {got!r}")
    # Offered as UTF8_STRING the toolkit has replaced them before the editor sees them: the
    # replacement characters go in, with one note saying what they mean.
    ed.key("ctrl+a", "Delete")
    ed.type_text("ab")
    ed.offer_clipboard(b"caf\xe9 \xb1", "UTF8_STRING")
    ed.key("ctrl+v")
    answer_alert(ed, "Latin-1 bytes offered as UTF8_STRING")
    got = characters(ed)
    ed.check(got.startswith("abcaf") and "\u00e9" not in got,
             f"Latin-1 bytes offered as UTF8_STRING paste as what the toolkit made of them: {got!r}")
    ed.check(not ed.windows(ALERT_TITLE), "one message for Latin-1 bytes offered as UTF8_STRING")

    # A text nested deeper than an equation holds: one message, nothing inserted.
    for what, text in (("AsciiMath", nested("(", "x", ")", 2000)),
                       ("LaTeX", nested("\\frac{1}{", "x", "}", 1000))):
        ed.key("ctrl+a", "Delete")
        ed.type_text("ab")
        ed.offer_clipboard(text.encode("utf-8"), "UTF8_STRING")
        ed.key("ctrl+v")
        answer_alert(ed, f"a {what} text nested too deeply")
        ed.check_equal(ed.equation(), "{ab}", f"a {what} text nested too deeply inserts nothing")
        ed.check(not ed.windows(ALERT_TITLE), f"one message for a {what} text nested too deeply")
    ed.type_text("c")
    ed.check_equal(ed.equation(), "{abc}", "the document takes keys at the end")

    # Characters whose code holds a line-end byte (č is 01 0D, Њ is 04 0A): pasted, saved, copied
    # as MathML, the text is whole.
    ed.key("ctrl+a", "Delete")
    ed.offer_clipboard("$$\\text{U\u010ditel} + \\text{\u040a} + x$$".encode("utf-8"), "UTF8_STRING")
    ed.key("ctrl+v")
    path = ed.save_as("words.qnf")
    with open(path, "rb") as f:
        saved = f.read()
    ed.check(b"(269)" in saved and b"(1034)" in saved and b"\x01\x0d" not in saved and b"\x04\x0a" not in saved,
             f"the saved file holds č and Њ as their numbers: {qnf_content(saved.decode('latin-1'))!r}")
    mathml = ed.copy_as("MathML")
    math = mathml[mathml.find("<math"):]
    math = math[:math.find("<annotation")] if "<annotation" in math else math[:math.find("</math>")]
    text = html.unescape(re.sub(r"<[^>]*>|\s", "", math))
    ed.check_equal(text, "U\u010ditel+\u040a+x", "Copy As MathML of the saved words")
    ed.screenshot("words_with_line_end_bytes.png")

    # A short formula in wiki tags, as Copy As "LaTeX in [math] Tags" writes it, is read as LaTeX.
    for text in ("[math]\nx^{3}[/math]", "[math]x^3[/math]"):
        ed.paste_replacing(text)
        ed.check_equal(ed.equation(), "{xT17{{3}}}", f"{text!r} pastes x cubed")
