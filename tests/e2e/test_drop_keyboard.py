"""A drop gives the keyboard to the window it lands in: a run selected in a second window and
dragged onto the first window's equation is copied there, and the letter typed next goes after
it in the first window (the second keeps its equation); a cell of a torn-off palette dragged into
the equation inserts its template, and the keys typed next, and Undo, act on that equation; a
text dragged from another program onto the window behind takes the keys typed after it."""
from drop_keyboard_steps import steps
from qnharness import Editor, scenario


@scenario
def run(ed: Editor):
    steps(ed)
