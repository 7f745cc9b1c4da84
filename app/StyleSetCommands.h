#pragma once
// The document's style-set commands (Style > Define Style Sets…, the toolbar's style-set pop-up).
#include "platform/framework/FrameworkTypes.h"

inline constexpr CommandT cmd_StyleSetDialog = 10112;
inline constexpr CommandT cmd_DefaultStyleSet = 10113;
inline constexpr CommandT cmd_FactoryStyleSet = 10114;
inline constexpr CommandT cmd_StyleSetByName = 10115; // ioParam: the name, zero-terminated UTF-8
