#pragma once
// The main toolbar's four pop-ups: which command each item of the size and
// style pop-ups sends (the same commands as the Size and Style menus), the
// fixed items of the style-set pop-up, and the text of the size pop-up's
// current-size item.  Items are numbered from 1, as the menus number theirs.
#include "platform/framework/FrameworkTypes.h"

#include <string>

namespace qn_palette {

// The pop-ups by their message numbers.
enum MainToolbarPopup : int {
    kMsgFontPopup = 10000,
    kMsgSizePopup = 10001,
    kMsgStylePopup = 10002,
    kMsgStyleSetPopup = 10003,
};
// The pop-ups' fixed widths, in their order on the bar (font, size, style,
// style set: the message numbers' order).
inline constexpr int kPopupWidths[] = {170, 84, 120, 200};

// The two pop-ups whose items map to commands through a table.
inline constexpr int kSizePopupKind = 1;
inline constexpr int kStylePopupKind = 2;

// Size pop-up: items 1-10 the size menu's sizes, then a separator, the
// current size and "Other…".
inline constexpr int kSizeItems = 10;
inline constexpr int kSizeSeparatorItem = 11;
inline constexpr int kSizeCurrentItem = 12;
inline constexpr int kSizeOtherItem = 13;
// Style pop-up: items 1-8 the default style and the styles, a separator,
// then plain, bold, italic and bold italic.
inline constexpr int kStyleItems = 8;
inline constexpr int kStyleSeparatorItem = 9;
inline constexpr int kFirstFaceItem = 10;
inline constexpr int kLastFaceItem = 13;
// Style-set pop-up: the document's own settings, the default and the factory
// style sets, a separator, then the style sets of the style-set folder.
inline constexpr int kStyleSetOwnItem = 1;
inline constexpr int kStyleSetDefaultItem = 2;
inline constexpr int kStyleSetFactoryItem = 3;
inline constexpr int kStyleSetSeparatorItem = 4;
// At most this many style sets are listed.
inline constexpr int kMaxListedStyleSets = 128;

// The command of item `item` of the size (kind 1) or style (kind 2) pop-up;
// 0 for an item without a command and for any other kind.
CommandT ConvertIndex2Command(int item, int kind);

// The current size as the size pop-up shows it, in the size unit: "12 pt",
// "4.23 mm", "1p6" in picas.
std::string CurrentSizeText(float points, int unit);
// The number the current-size item's text stands for: -1 when it begins
// with a letter (no number), else the number it begins with.
float CurrentSizeValue(const std::string& text);

// A menu item's text without its mnemonic marks ("&Math" reads "Math",
// "&&" a single '&').
std::string WithoutMnemonic(const std::string& text);

} // namespace qn_palette
