#pragma once
// The application's command numbers and the menus it builds.
#include "platform/framework/FrameworkTypes.h"

// Menus.
inline constexpr ResIDT kMenuBarID = 128;
inline constexpr ResIDT kFontMenuID = 132;
inline constexpr ResIDT kColourMenuID = 139;
inline constexpr ResIDT kNudgeMenuID = 141;
inline constexpr ResIDT kWindowMenuID = 142;
inline constexpr ResIDT kFirstFontSubmenuID = 25001;
// The window menu's fixed items; document windows follow from item 16.
inline constexpr int kWindowMenuFixedItems = 15;
inline constexpr CommandT kFirstWindowCommand = 10001;

// Commands the application answers.
inline constexpr CommandT cmd_Redo = 28;
inline constexpr CommandT cmd_PreferencesAlt = 10111;
inline constexpr CommandT cmd_HotKeys = 10110;
inline constexpr CommandT cmd_ShowMainToolbar = 2212;
inline constexpr CommandT cmd_ShowUserToolbar = 2213;
inline constexpr CommandT cmd_ShowMacroWindow = 2214;
inline constexpr CommandT cmd_ShowColourWindow = 2215;
inline constexpr CommandT cmd_ShowNudgeWindow = 2216;
inline constexpr CommandT cmd_ShowTornOffPalettes = 2217;
inline constexpr CommandT cmd_ShowSizeWindow = 2218;
inline constexpr CommandT cmd_FactoryPlaces = 2219;
inline constexpr CommandT cmd_RememberWindowPlace = 2220;
inline constexpr CommandT cmd_RememberWindowSize = 2221;
inline constexpr CommandT cmd_CloseTornOffPalettes = 2222;
inline constexpr CommandT cmd_CheckForUpdate = 2310;
inline constexpr CommandT cmd_FirstWebPage = 2311;
inline constexpr CommandT cmd_LastWebPage = 2319;
inline constexpr CommandT cmd_RedrawFloatingWindows = 12299;
inline constexpr CommandT cmd_MakeMacroWindow = 12302;
inline constexpr CommandT cmd_MakeMainToolbar = 12300;
inline constexpr CommandT cmd_MakeUserToolbar = 12301;
inline constexpr CommandT cmd_MakeColourWindow = 12303;
inline constexpr CommandT cmd_MakeNudgeWindow = 12304;
inline constexpr CommandT cmd_MakeSizeWindow = 12305;
// Ends the process at once: here it goes through the normal quit, which
// writes the preferences, like every other way out.
inline constexpr CommandT cmd_EndProcess = 12350;
inline constexpr CommandT cmd_ImportExportOptions = 32124;
inline constexpr CommandT cmd_BatchConvert = 32125;

// Layouts.
inline constexpr ResIDT kAboutBoxLayout = 2003;
inline constexpr ResIDT kPreferencesLayout = 1901;
inline constexpr PaneIDT kAboutCaptionPane = 1001;
inline constexpr PaneIDT kAboutLicencesPane = 1003;
inline constexpr PaneIDT kPanelSwitchPane = 10000;

// String lists.
inline constexpr short kGeneralMessages = 201;
inline constexpr short kMenuTexts = 221;
inline constexpr short kWebAddresses = 2310;
