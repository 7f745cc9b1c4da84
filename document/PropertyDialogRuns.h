#pragma once
// The document window's property dialogs run: which template each edits,
// what it is shown, what each button does, and how the result reaches the
// equation.  Every change goes through the editor's undoable commands; a
// change of a template together with a value of the equation's spacing
// table is one undoable step; Cancel puts back only what Apply changed, so
// a dialog cancelled without Apply records nothing.
#include "platform/framework/FrameworkTypes.h"

#include <cstdint>

class CEqFrameWnd;
namespace qn::res {
class ResourceFile;
} // namespace qn::res

// The commands that open a dialog.
inline constexpr CommandT cmd_FenceAlignDialog = 10650;
inline constexpr CommandT cmd_FenceAlignDialogAlt = 10651;
inline constexpr CommandT cmd_FenceHeightDialog = 10656;
inline constexpr CommandT cmd_ScriptAlignDialog = 10661;
inline constexpr CommandT cmd_RootAlignDialog = 10663;
inline constexpr CommandT cmd_LargeOpAlignDialog = 10665;
inline constexpr CommandT cmd_BoxHeightDialog = 10670;
inline constexpr CommandT cmd_FontSizeUnitDialog = 10530;
inline constexpr CommandT cmd_PreferencesTab1 = 10620;
inline constexpr CommandT cmd_PreferencesTab2 = 10420;
inline constexpr CommandT cmd_PreferencesTab3 = 10521;
inline constexpr CommandT cmd_ShortcutsDialog = 10421;
inline constexpr CommandT cmd_MatrixDialog = 10686;
inline constexpr CommandT cmd_FenceTypeDialog = 10657;

enum class DialogOutcome {
    NotHandled, // not a dialog command of this file
    Unchanged,  // the document is as before: the plain finish
    Changed,    // the document changed: the full refresh
    Failed,     // the dialog could not be built: the command fails
};

bool IsPropertyDialogCommand(CommandT command);
// Runs the dialog of `command` over the window's equation.  The parameter of
// cmd_PreferencesTab1 is null or points to a spacing entry (an int): the
// spacing panel then opens at the group that holds that entry's field.
DialogOutcome RunPropertyDialog(CEqFrameWnd& window, CommandT command, const void* ioParam = nullptr);

// The alignment defaults that are also kept as one-byte resources of the
// preference file.
enum class AlignmentDefault { Fence, FenceVerticalLine, Root, LargeOperator };
// Writes the default into `file` (ID 5335) unless it holds that byte
// already; true when the file was changed.  The file is saved when it has a path.
bool WriteAlignmentDefault(qn::res::ResourceFile& file, AlignmentDefault which, std::uint8_t value);
// The preference file the dialogs write their defaults into: the
// application's, unless a test gave another (null: none).
qn::res::ResourceFile* AlignmentDefaultsFile();
void SetAlignmentDefaultsFile(qn::res::ResourceFile* file);
