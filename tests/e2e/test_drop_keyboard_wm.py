"""The drops of drop_keyboard under a window manager (openbox): the window a drop lands in becomes
the active window and the keys typed after the drop go to it."""
from drop_keyboard_steps import steps
from qnharness import Editor, scenario


@scenario
def run(ed: Editor):
    ed.window_manager = True
    steps(ed)
