#pragma once
// The palette records that come from outside the program: the drag data of
// a palette button ('qnbt') and the torn-off palette records the preference
// file keeps.  Only Qt's byte array and rectangle are needed.
#include <QByteArray>
#include <QRect>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qn_palette {

// The MIME type of a palette button in a drag ('qnbt'), 16 bytes.
inline constexpr const char* kPaletteButtonMime = "application/x-quillnote-palette-button";
// Sources of a palette button drag.
inline constexpr int kFromTornOffPalette = 0;
inline constexpr int kFromUserToolbar = 1;

struct PaletteButtonDrag {
    int palette = 0; // 0-35, -1 for a user-toolbar item
    int item = 0;    // the cell, or the user toolbar's index
    int source = kFromTornOffPalette;
    int kind = 0;
};
QByteArray EncodePaletteButton(const PaletteButtonDrag& d);
// Reads 16 bytes of drag data; none when the size is wrong or the source unknown.
// Palette and item are read as their low 16 bits, as the format says, and
// are not trusted: callers check them again before use.
std::optional<PaletteButtonDrag> DecodePaletteButton(const QByteArray& bytes);

// The saved records: 18 records of 12 bytes per list (bounds big-endian,
// then row + 1 and kind as stored by the preference file).
inline constexpr int kTearOffRecordSize = 12;
inline constexpr int kTearOffRecordsPerList = 18;
// A saved window larger than this is not a palette.
inline constexpr int kMaxTearOffExtent = 4000;
struct TearOffRecord {
    QRect bounds;
    int palette = 0;
};
// The records of both lists, each palette once; unused records and records
// that name no palette are left out, and a palette whose saved frame is
// damaged keeps the corner it names (bounds of size 1 x 1 there).
std::vector<TearOffRecord> ReadTearOffRecords(const std::array<std::uint8_t, 216>& templates,
                                              const std::array<std::uint8_t, 216>& symbols);

} // namespace qn_palette
