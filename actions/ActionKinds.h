#pragma once
// The 65 kinds of editing action: their numbers (fixed, the manager and the
// editor's entry points compare them), class names and whether the editor
// records them for undo.
#include <cstdint>

typedef uint32_t ACTION_TYPE;
enum : uint32_t {
    ACTION_ALIGNMENT = 1,
    ACTION_BACKDELETE = 2,
    ACTION_BLOCKDELETE = 3,
    ACTION_BOTTOM = 4,
    ACTION_BACKTAB = 5,
    ACTION_CHAR = 6,
    ACTION_COPY = 7,
    ACTION_CUT = 8,
    ACTION_DEFINE_SIZE = 9,
    ACTION_DEFINE_SPACING = 10,
    ACTION_DEFINE_STYLE = 11,
    ACTION_DELETE = 12,
    ACTION_DOWN = 13,
    ACTION_END = 14,
    ACTION_EQ_SIZE = 15,
    ACTION_EQ_STYLE = 16,
    ACTION_FONT_FACE = 17,
    ACTION_FONT_NAME = 18,
    ACTION_HOME = 19,
    ACTION_LEFT = 20,
    ACTION_MACRO = 21,
    ACTION_NUDGE_DOWN = 22,
    ACTION_NUDGE_LEFT = 23,
    ACTION_NUDGE_RIGHT = 24,
    ACTION_NUDGE_UP = 25,
    ACTION_PASTE = 26,
    ACTION_RETURN = 27,
    ACTION_RIGHT = 28,
    ACTION_SELECT_ALL = 29,
    ACTION_FONT_SIZE = 30,
    ACTION_SYMBOL = 31,
    ACTION_TAB = 32,
    ACTION_TEMPLATE = 33,
    ACTION_TOP = 34,
    ACTION_UP = 35,
    ACTION_USER = 36,
    ACTION_VIEWRATE = 37,
    ACTION_FENCE_ALIGNMENT = 38,
    ACTION_ROOT_ALIGNMENT = 39,
    ACTION_DEFAULT_STYLE = 40,
    ACTION_COLOR = 41,
    ACTION_COPY_AS_TEX = 42,
    ACTION_MATRIX_ADD = 43,
    ACTION_MATRIX_DEL = 44,
    ACTION_MATRIX_CHANGE = 45,
    ACTION_BOX_HEIGHT = 46,
    ACTION_BOX_UNDERLINE = 47,
    ACTION_SCRIPTBOX_ALIGNMENT = 48,
    ACTION_FENCE_HEIGHT = 49,
    ACTION_LARGEOP_ALIGNMENT = 50,
    ACTION_LINE_SPACING = 51,
    ACTION_NUDGE_SET = 52,
    ACTION_DEFINE_STYLESET = 53,
    ACTION_COPY_AS_MATHML = 54,
    ACTION_COPY_AS_LATEX = 55,
    ACTION_COPY_AS_ASCIIMATH = 56,
    ACTION_COPY_AS_SPEECHTEXT = 57,
    ACTION_BACKCOLOR = 58,
    ACTION_COPY_AS_WOLFRAMALPHA = 59,
    ACTION_CHANGE_LIMIT_POSITION = 60,
    ACTION_CHANGE_VARIABLE_INTEGRAL = 61,
    ACTION_CHANGE_FRAME_TYPE = 62,
    ACTION_CHANGE_FENCE_TYPE = 63,
    ACTION_CHANGE_HORIZONTAL_FENCE = 64,
    ACTION_CHANGE_LARGEOP = 65,
    ACTION_KIND_COUNT = 65
};

// The life of an action: new after construction, done after a successful
// Do or ReDo, undone after a successful UnDo.
enum : uint32_t { ACTION_STATE_NEW = 0, ACTION_STATE_DONE = 1, ACTION_STATE_UNDONE = 2 };

struct ActionKindInfo {
    ACTION_TYPE type;
    const char* className;
    unsigned char undoable; // recorded by the editor for undo
};

// The kind's row, or null for a number outside 1..65.
const ActionKindInfo* ActionKind(ACTION_TYPE type);
