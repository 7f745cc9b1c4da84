"""Missing fonts made usable while a document that uses them is open: a formula with a
double-struck and a script letter, Greek letters, an integral, a sum and a root is pasted and saved
with the program's fonts at hand. With the fonts hidden from fontconfig, the editor is started with
that document; the missing-fonts question comes up over it. After Use for This Session, and again
after Install, no alert is left standing (the document's note about absent fonts would say the
opposite of what just happened); before any key, the document's character information (the font
and bounds of the letter at the caret) reads as at a start where the fonts are installed; and the
document's window (the formula drawn before the answer), a new window with α pasted and the whole
screen (palettes and toolbar included) are pixel for pixel those of that start."""
from missing_fonts_steps import (answer, check_installed_fonts, compare_pictures, hide_product_fonts,
                                 info_panes_picture, settled_picture)
from qnharness import ALERT_TITLE, CLIPBOARD_QNF, Editor, scenario

FORMULA = r"\mathbb{R}\mathcal{L}\int_0^1 \sum_{k=1}^{n} \alpha_k x^2\,dx \le \sqrt{\beta+\gamma}"
SECOND = r"\alpha^2+\beta_k"
NAME = "greek.qnf"


def pictures(ed, doc, what):
    """The document's window with its formula selected whole (a selection does not blink as the
    caret does), a new window with α pasted and selected, and the whole screen."""
    ed.focus(doc)
    ed.main_window = doc
    shape = ed.equation()  # answered once the keys were handled
    ed.check("T32" in shape and "S57" in shape, f"{what}: the document holds its formula ({shape[:60]})")
    ed.key("ctrl+a")
    first = settled_picture(ed, doc, f"{what}-document")
    ed.key("ctrl+n")
    second_window = ed.wait_window(r"^Untitled")
    ed.focus(second_window)
    ed.main_window = second_window
    ed.offer_clipboard(SECOND.encode("utf-8"), "text/plain")
    ed.key("ctrl+v")
    shape = ed.equation()
    ed.check("S57" in shape, f"{what}: a pasted alpha lands in a new window ({shape})")
    ed.key("ctrl+a")
    second = settled_picture(ed, second_window, f"{what}-new")
    screen = settled_picture(ed, None, f"{what}-screen")
    ed.main_window = doc
    return first, second, screen


def start_with_document(ed, path, keys, what, at_hand_info):
    """Starts the editor with the document on its command line, answers the missing-fonts
    question with keys, and checks that no alert is left standing.  Answers the document's window
    and the picture of its character information taken before any key reached it, once it reads
    as at a start with the fonts at hand (or, when it never does, once it stands still)."""
    ed.start(path, title=r"^greek")
    doc = ed.main_window
    alert = ed.wait_window(ALERT_TITLE, timeout=60)
    answer(ed, alert, keys, what)
    # Whatever else the start had to say came up before or while the question was answered;
    # nothing may stand once the fonts are in (an alert left standing is answered, so that the
    # pictures can still be compared).
    standing = ed.windows(ALERT_TITLE)
    ed.check(not standing, f"{what}: no alert stands after the answer ({len(standing)} left)")
    for win in standing:
        answer(ed, win, "Return", f"{what}: the alert left standing")
    # What the panes say of the letter at the caret once the fonts are in, no key pressed (the
    # window given the keyboard, as the start of the reference gives it).
    ed.focus(doc)
    info = info_panes_picture(ed, doc, f"{what.replace(' ', '-')}-information", like=at_hand_info)
    ed.key("End")
    ed.equation()  # answered once the window takes keys: nothing modal in front
    ed.check(not ed.windows(ALERT_TITLE), f"{what}: no alert comes after the answer")
    return doc, info


@scenario
def run(ed: Editor):
    # The document, written with the program's fonts at hand.
    ed.start()
    ed.offer_clipboard(FORMULA.encode("utf-8"), "text/plain")
    ed.key("ctrl+v")
    qnf = ed.copy_and_read(CLIPBOARD_QNF)
    ed.check("QN" in qnf, "the pasted formula names the program's fonts")
    path = ed.save_as(NAME)
    ed.quit_discarding()
    # What the character information says of the letter at the caret when the document opens
    # with the fonts at hand: what the answers below must come to without a key.
    ed.start(path, title=r"^greek")
    at_hand_info = info_panes_picture(ed, ed.main_window, "at-hand-information")
    ed.quit_discarding()

    hide_product_fonts(ed)
    session_doc, session_info = start_with_document(ed, path, "alt+u", "use for this session",
                                                       at_hand_info)
    for_session = pictures(ed, session_doc, "session")
    ed.quit_discarding()

    install_doc, install_info = start_with_document(ed, path, "alt+i", "install", at_hand_info)
    after_install = pictures(ed, install_doc, "install")
    check_installed_fonts(ed)
    ed.quit_discarding()

    # The installed fonts serve from the start: no alert, and the reference pictures.
    ed.start(path, title=r"^greek")
    ref_doc = ed.main_window
    ref_info = info_panes_picture(ed, ref_doc, "installed-information")
    ed.focus(ref_doc)
    ed.key("End")
    ed.equation()
    ed.check(not ed.windows(ALERT_TITLE), "the start with the fonts installed shows no alert")
    reference = pictures(ed, ref_doc, "installed")
    for got, what in ((session_info, "Use for This Session"), (install_info, "Install")):
        compare_pictures(ed, got, ref_info, f"{what}: the character information, before any key, as at a start "
                                            "with the fonts installed")
    for got, what in ((for_session, "Use for This Session"), (after_install, "Install")):
        for picture, expected, part in zip(got, reference, ("the document's window", "a new window",
                                                            "the screen")):
            compare_pictures(ed, picture, expected, f"{what}: {part} as at a start with the fonts installed")
    ed.quit_discarding()
