// The palette records that come from outside the program: the drag data of a
// palette button and the torn-off palette records of the preferences.  Both
// are read with every field checked; nothing here needs more of Qt than its
// byte array and rectangle, so the growth bench and the fuzz targets build
// this file alone.
#include "ui/PaletteDragRecords.h"

#include "ui/PaletteGeometry.h"

#include <algorithm>
#include <cstring>

namespace qn_palette {

namespace {

int get16be(const std::uint8_t* p) { return std::int16_t(std::uint16_t(p[0] << 8 | p[1])); }
// The row and kind words are stored in the machine's little-endian order.
int get16le(const std::uint8_t* p) { return std::int16_t(std::uint16_t(p[1] << 8 | p[0])); }

} // namespace

QByteArray EncodePaletteButton(const PaletteButtonDrag& d) {
    QByteArray b(16, '\0');
    auto put32 = [&b](int at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    put32(0, d.palette);
    put32(4, d.item);
    const std::int16_t source = std::int16_t(d.source);
    std::memcpy(b.data() + 8, &source, 2);
    put32(12, d.kind);
    return b;
}

std::optional<PaletteButtonDrag> DecodePaletteButton(const QByteArray& bytes) {
    if (bytes.size() != 16) return std::nullopt;
    std::int32_t palette, item;
    std::int16_t source;
    std::memcpy(&palette, bytes.constData(), 4);
    std::memcpy(&item, bytes.constData() + 4, 4);
    std::memcpy(&source, bytes.constData() + 8, 2);
    if (source != kFromTornOffPalette && source != kFromUserToolbar) return std::nullopt;
    PaletteButtonDrag d;
    d.palette = std::int16_t(palette & 0xFFFF);
    d.item = std::int16_t(item & 0xFFFF);
    d.source = source;
    return d;
}

std::vector<TearOffRecord> ReadTearOffRecords(const std::array<std::uint8_t, 216>& templates,
                                              const std::array<std::uint8_t, 216>& symbols) {
    std::vector<TearOffRecord> out;
    for (int list = 0; list < 2; ++list) {
        const auto& bytes = list == 0 ? templates : symbols;
        for (int r = 0; r < kTearOffRecordsPerList; ++r) {
            const std::uint8_t* p = bytes.data() + r * kTearOffRecordSize;
            const int top = get16be(p), left = get16be(p + 2), bottom = get16be(p + 4), right = get16be(p + 6);
            const int rowPlusOne = get16le(p + 8);
            const int kind = get16le(p + 10);
            // Every field is checked: an unused record, or one that names no
            // palette, makes no window.
            if (rowPlusOne < 1 || rowPlusOne > kPalettesPerRow) continue;
            if (kind != (list == 0 ? kTemplateKind : kSymbolKind)) continue;
            const int palette = (rowPlusOne - 1) + (list == 0 ? 0 : kFirstSymbolPalette);
            if (std::any_of(out.begin(), out.end(), [&](const TearOffRecord& t) { return t.palette == palette; }))
                continue;
            // A palette whose saved frame is damaged still comes back, at the
            // corner it names (the palette's own size; one no screen shows is
            // moved onto the screen).
            const bool sane =
                right > left && bottom > top && right - left <= kMaxTearOffExtent && bottom - top <= kMaxTearOffExtent;
            const QRect bounds =
                sane ? QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) : QRect(QPoint(left, top), QSize(1, 1));
            out.push_back(TearOffRecord{bounds, palette});
        }
    }
    return out;
}

} // namespace qn_palette
