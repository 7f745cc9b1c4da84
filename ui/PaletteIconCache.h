#pragma once
// The palette rows' icons kept between starts, with the main toolbar's two
// accent pictures, one file a device pixel ratio in the user's cache folder,
// so that a start after the first shows them without drawing 38 equations.
// The build makes the same file for the settings a first start has, in the
// program's data folder, so that a first start that finds the fonts and
// settings it was made for shows them too.
// The file is read as hostile: a regular file reached without a link, of the
// size its header gives, bounded, with a checksum, and its key (the build,
// the fonts, the ratio, text smoothing and the settings in force) equal to
// the key now.  Any other file is left alone and the icons are drawn and
// kept again.
#include "editor/EditorPalettes.h"
#include "foundation/Hook.h"

#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace qn_palette {

// One icon a palette row (kIconSize square), then the two accent pictures
// (kAccentPictureSize square).
inline constexpr std::size_t kFirstAccentPicture = qn_editor::kPaletteCount;
using PaletteIcons = std::array<QImage, kFirstAccentPicture + 2>;

// The folder the icons are kept in (unset or empty: they are not kept), and
// the folder of those made with the program for the settings of a first
// start (unset or empty: there are none), read when the user's folder
// holds none for the key now.
#define QN_ICON_CACHE_HOOKS(X)                                                                                         \
    X(folder, Required, "the palette rows' icons are kept between starts in the user's cache folder",                  \
      std::filesystem::path())                                                                                         \
    X(made, Required, "a first start shows the palette rows' icons made with the program instead of drawing them",     \
      std::filesystem::path())
struct IconCacheHooks {
    QN_ICON_CACHE_HOOKS(QN_HOOK_MEMBER)
};
IconCacheHooks& iconCacheHooks();
// The user's cache folder ($XDG_CACHE_HOME, else ~/.cache) with the
// editor's own folder in it, and the program's data folder "palette-icons".
void InstallPaletteIconCache();
// The data folder the program's own icons are made in and read from.
inline constexpr const char* kMadeIconsFolder = "palette-icons";

// What the icons drawn now depend on, as one text: the program's and its
// drawing libraries' builds, the installed fonts, the ratio, text smoothing,
// the settings in force and the text an empty equation starts with.
std::string IconCacheKey(double dpr);

// The file of a ratio in `folder`.
std::filesystem::path IconCacheFile(const std::filesystem::path& folder, double dpr);

// The icons kept in `file` under `key` at `dpr`; false (and `icons` left
// as it was) for a missing, unreadable, foreign, damaged or stale file.
bool ReadIconCache(const std::filesystem::path& file, const std::string& key, double dpr, PaletteIcons& icons);
// Keeps the icons in `file` (a new file put in place at once, so that a
// reader never sees half of it); false when it cannot.
bool WriteIconCache(const std::filesystem::path& file, const std::string& key, double dpr, const PaletteIcons& icons);

} // namespace qn_palette
