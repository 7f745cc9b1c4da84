"""A paste says what it changed, once, in the window: LaTeX with an emoji pastes as x+? and a note
names the character; spoken text with a letter beyond ASCII pastes with that letter and says
nothing; a text holding the replacement character U+FFFD, offered as text/plain, pastes with the
character and a note on what it means; MathML nested deeper than an equation holds is refused with
its one alert, naming the depth passed, and nothing is inserted.  A text its format's reader
refuses is not read again as another format: spoken text nested too deeply, ill-formed MathML,
tables past the readers' caps (AsciiMath, LaTeX between $$, MathML) and AsciiMath marks around
nothing each give one alert, naming no function of the program and the cap passed, and insert
nothing; LaTeX without dollars holding an emoji has its note as with them; a 2 x 2 matrix copied as
spoken text pastes back as a matrix.  Each alert's text is read through Copy (Ctrl+C) in the
alert."""
import re

from qnharness import ALERT_TITLE, CLIPBOARD_QNF, Editor, qnf_content, scenario

NOTE_HEAD = "The pasted text was changed on its way in:"


def read_alert(ed, what):
    """Waits for one alert, copies its text, answers it and gives the keyboard back to the
    document; answers the text."""
    text = ed.alert_text(what)
    ed.screenshot(what.replace(" ", "_") + ".png")
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE, timeout=15)
    ed.refocus()
    ed.check(ed.running(), f"the editor runs after the alert of {what}")
    return text


def paste(ed, text, target="UTF8_STRING"):
    ed.key("ctrl+a", "Delete")
    ed.type_text("ab")
    ed.offer_clipboard(text.encode("utf-8") if isinstance(text, str) else text, target)
    ed.key("ctrl+v")


def content(ed):
    """The equation's QNF content as the bytes' Latin-1 characters (a two-byte character \\W(..)
    holds its two bytes, which need not be UTF-8)."""
    ed.copy_and_read(CLIPBOARD_QNF)
    got = qnf_content(ed.clipboard(CLIPBOARD_QNF).decode("latin-1"))
    ed.key("End")
    return got


@scenario
def run(ed: Editor):
    ed.start()

    # LaTeX with a character beyond the Basic Multilingual Plane: x+? lands, and one note says why.
    paste(ed, "$$x+\U0001F600$$")
    note = read_alert(ed, "an emoji in LaTeX")
    ed.check(note.startswith(NOTE_HEAD) and "U+1F600" in note and "was put in as '?'" in note,
             f"the note names the emoji that became a question mark: {note!r}")
    got = content(ed)
    ed.check("\\C(abx)\\S(378)\\C(?)" in got, f"x+? lands after ab: {got!r}")
    ed.check(not ed.windows(ALERT_TITLE), "one note for the emoji")

    # Spoken text with a letter beyond ASCII: the letter lands as itself, with nothing to say.
    paste(ed, "x plus \u0436")
    got = content(ed)
    ed.check("\\C(abx)\\S(378)\\u(1078)" in got, f"x plus zhe pastes as x + zhe: {got!r}")
    ed.check(not ed.windows(ALERT_TITLE), "spoken text read whole says nothing")

    # A real U+FFFD offered as text/plain: it lands, and the note says what it means.
    paste(ed, "p\ufffdq", "text/plain")
    note = read_alert(ed, "a replacement character")
    ed.check(note.startswith(NOTE_HEAD) and "replacement character U+FFFD" in note and "UTF-8" not in note,
             f"the note tells what the replacement character means: {note!r}")
    got = content(ed)
    ed.check("\\C(abp)\\W(\xff\xfd)\\C(q)" in got, f"p, the replacement character and q land: {got!r}")
    ed.check(not ed.windows(ALERT_TITLE), "one note for the replacement character")

    # MathML nested deeper than an equation holds: its alert, and nothing is inserted.
    deep = "<math>" + "<mrow>" * 5000 + "<mi>x</mi>" + "</mrow>" * 5000 + "</math>"
    paste(ed, deep)
    message = read_alert(ed, "MathML nested too deeply")
    ed.check("MathML" in message, f"the alert is the MathML import's: {message!r}")
    ed.check("nested more than 1000 deep" in message and "1000000 parts" not in message,
             f"the alert names the depth passed: {message!r}")
    ed.check_equal(ed.equation(), "{ab}", "MathML nested too deeply inserts nothing")
    ed.check(not ed.windows(ALERT_TITLE), "one alert for MathML nested too deeply")

    # Refused by the reader of its format: one alert in words, nothing inserted, no second reading.
    for what, text, said in (("spoken text nested too deeply", "x plus y squared over z plus " * 70, "deep"),
                             ("ill-formed MathML", "<math><mi>&#xD800;</mi></math>", "Error while importing MathML"),
                             ("an AsciiMath table of 1001 rows", "[" + "(a,b)," * 1000 + "(a,b)]",
                              "more than 1000 rows"),
                             ("an AsciiMath table of 201 columns", "[(" + "a," * 200 + "a),(" + "a," * 200 + "a)]",
                              "more than 200 columns"),
                             ("a LaTeX matrix of 1025 rows between $$",
                              "$$\\begin{matrix}" + "a\\\\" * 1024 + "a\\end{matrix}$$", "more than 1000 rows"),
                             ("a MathML table of 1001 rows",
                              "<math><mtable>" + "<mtr><mtd><mi>a</mi></mtd></mtr>" * 1001 + "</mtable></math>",
                              "more than 1000 rows"),
                             ("AsciiMath marks around nothing", "x^2 amath", "AsciiMath marks")):
        paste(ed, text)
        message = read_alert(ed, what)
        ed.check(said in message, f"{what}: the alert says why: {message!r}")
        ed.check(not re.search(r"\w::\w|CMl", message), f"{what}: the alert names no function: {message!r}")
        ed.check_equal(ed.equation(), "{ab}", f"{what}: nothing is inserted")
        ed.check(not ed.windows(ALERT_TITLE), f"{what}: one alert")

    # A 2 x 2 matrix copied as spoken text ("table 2 by 2 row 1 column 1 a ...") pastes back as a
    # matrix, not as the letters of its words.
    ed.key("ctrl+a", "Delete")
    ed.offer_clipboard(b"\\begin{matrix}a&b\\\\c&d\\end{matrix}", "UTF8_STRING")
    ed.key("ctrl+v")
    matrix = ed.equation()
    ed.check(matrix.startswith("{T"), f"the LaTeX matrix lands as a template: {matrix!r}")
    spoken = ed.copy_as("Spoken Text")
    ed.check(spoken.startswith("table 2 by 2 row 1"), f"the matrix is copied as a spoken table: {spoken!r}")
    ed.refocus()
    ed.key("ctrl+a", "Delete")
    ed.offer_clipboard(spoken.encode("utf-8"), "UTF8_STRING")
    ed.key("ctrl+v")
    ed.check_equal(ed.equation(), matrix, "the spoken table pastes back as the matrix")
    ed.check(not ed.windows(ALERT_TITLE), "the spoken table pastes without an alert")

    # LaTeX without dollars holding an emoji: the note is said as with them.
    paste(ed, "x^{2} + \U0001F600 + y")
    note = read_alert(ed, "an emoji in LaTeX without dollars")
    ed.check(note.startswith(NOTE_HEAD) and "U+1F600" in note, f"the note names the emoji: {note!r}")
    ed.check(not ed.windows(ALERT_TITLE), "one note for the emoji without dollars")
    ed.key("ctrl+a", "Delete")
    ed.type_text("ab")
    ed.type_text("c")
    ed.check_equal(ed.equation(), "{abc}", "the document takes keys at the end")
    ed.screenshot("end.png")
