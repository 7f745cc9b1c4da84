#pragma once
// The messages of the buttons that the preferences dialog and the template
// property dialogs share: Apply puts the shown values into the document at
// once and leaves the dialog open; Set as default makes them the defaults
// for new documents; Factory setting and Use default load those values.
#include "platform/framework/FrameworkTypes.h"

inline constexpr MessageT msg_Apply = 5000;
inline constexpr MessageT msg_SetAsDefault = 5001;
inline constexpr MessageT msg_FactorySetting = 5002;
inline constexpr MessageT msg_UseDefault = 5003;
