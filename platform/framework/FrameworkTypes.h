#pragma once
// The small types and numbers the framework and the shell share: command
// numbers, messages, pane and class identifiers, and the framework's error.
#include "foundation/PlatformTypes.h"

#include <cstdint>
#include <stdexcept>
#include <string>

using CommandT = std::int32_t; // a menu or application command number
using MessageT = std::int32_t; // what a broadcaster tells its listeners
using PaneIDT = std::int32_t;  // a pane's identifier inside its window (often a four-character code)
using ClassIDT = FourCharCode; // the class identifier a layout names
using ResIDT = std::int16_t;   // a numbered resource (layout, menu, string list)

// Standard commands.
inline constexpr CommandT cmd_Nothing = 0;
inline constexpr CommandT cmd_About = 1;
inline constexpr CommandT cmd_New = 2;
inline constexpr CommandT cmd_Open = 3;
inline constexpr CommandT cmd_Close = 4;
inline constexpr CommandT cmd_Save = 5;
inline constexpr CommandT cmd_SaveAs = 6;
inline constexpr CommandT cmd_Revert = 7;
inline constexpr CommandT cmd_PageSetup = 8;
inline constexpr CommandT cmd_Print = 9;
inline constexpr CommandT cmd_Quit = 10;
inline constexpr CommandT cmd_Undo = 11;
inline constexpr CommandT cmd_Cut = 12;
inline constexpr CommandT cmd_Copy = 13;
inline constexpr CommandT cmd_Paste = 14;
inline constexpr CommandT cmd_Clear = 15;
inline constexpr CommandT cmd_SelectAll = 16;
inline constexpr CommandT cmd_Preferences = 27;

// Messages of dialog buttons.
inline constexpr MessageT msg_Nothing = 0;
inline constexpr MessageT msg_OK = 900;
inline constexpr MessageT msg_Cancel = 901;

// The mark character of a checked menu item.
inline constexpr std::uint16_t kCheckMark = 18;
inline constexpr std::uint16_t kNoMark = 0;

// A menu item without a command number stands for the synthetic command
// -(menu ID * 65536 + item number).
constexpr CommandT SyntheticCommand(ResIDT menuID, int item) { return -(CommandT(menuID) * 65536 + item); }
constexpr bool IsSyntheticCommand(CommandT command) { return command < 0; }
constexpr ResIDT SyntheticMenuID(CommandT command) { return ResIDT((-command) >> 16); }
constexpr int SyntheticItem(CommandT command) { return (-command) & 0xFFFF; }

// The framework's error: a code (a four-character code such as 'nilP' for a
// missing pane) and a text for the log.
class FrameworkError : public std::runtime_error {
public:
    FrameworkError(FourCharCode code, const std::string& what) : std::runtime_error(what), mCode(code) {}
    FourCharCode code() const { return mCode; }

private:
    FourCharCode mCode;
};

inline constexpr FourCharCode err_NilPointer = qn_fourcc("nilP");
inline constexpr FourCharCode err_BadLayout = qn_fourcc("layt");
inline constexpr FourCharCode err_BadMenu = qn_fourcc("menu");

// Throws 'nilP' when p is null: a layout without the pane the code needs.
template <typename T>
T* ThrowIfNil(T* p, const char* what = "missing object") {
    if (!p) throw FrameworkError(err_NilPointer, what);
    return p;
}

// "abcd" for a four-character code (for messages and logs).
std::string FourCCText(FourCharCode code);
// The four-character code of a 4-byte text, or of a decimal number; 0 when neither.
bool ParseFourCC(const std::string& text, FourCharCode& out);
