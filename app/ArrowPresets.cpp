/*
 * Supplies arrow heads from two sources: a text file of presets, parsed once on first use and then
 * kept in memory, and a big-endian byte form. Both pass the same bounds check before a head is
 * handed out. Callers own the point arrays, and a head that is read successfully points into the
 * caller's array.
 */
#include "app/ArrowPresets.h"
#include "app/StoredTableBounds.h"

#include "platform/files/DataPaths.h"
#include "platform/framework/DataLines.h"

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxPresetFile = 64 * 1024;
constexpr int kMaxPresets = 64;

struct Preset {
    int id = 0;
    GLYPH glyph{};
    GLYPH_POINT points[EQ_ARROW_POINTS]{};
};

const std::vector<Preset>& presets() {
    static std::vector<Preset> list;
    static std::once_flag once;
    // Runs once per process: if the file is missing or unreadable, the list stays empty until the
    // program ends.
    std::call_once(once, [] {
        auto file = qn::findDataFile("arrows/presets.txt");
        std::string text;
        if (!file || !qn::framework::ReadBoundedFile(*file, text, nullptr, kMaxPresetFile)) return;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line) && int(list.size()) < kMaxPresets) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            Preset p;
            long count = 0, ratio = 0;
            if (!(fields >> p.id >> count >> ratio >> p.glyph.m_Width >> p.glyph.m_Height)) continue;
            bool ok = count >= 1 && count <= EQ_ARROW_POINTS && ratio >= 1 && ratio <= kMaxArrowDivisor;
            // After the first bad field, ok stays false and the whole line is dropped, so no
            // half-read preset enters the list.
            for (auto& pt : p.points) ok = ok && bool(fields >> pt.x >> pt.y);
            if (!ok) continue;
            p.glyph.m_PointCount = std::uint16_t(count);
            p.glyph.m_Ratio = std::uint16_t(ratio);
            if (ArrowHeadInBounds(p.glyph, p.points)) list.push_back(p);
        }
    });
    return list;
}

std::int32_t be32(const unsigned char* b) {
    // The bytes are shifted as unsigned values, so a top byte of 0x80 or more gives a negative
    // number without overflowing a signed shift.
    return std::int32_t(std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3]);
}
std::uint16_t be16(const unsigned char* b) { return std::uint16_t(b[0] << 8 | b[1]); }

} // namespace

int CountArrowPresets() { return int(presets().size()); }

void MirrorArrowHead(const GLYPH& left, const GLYPH_POINT* l, GLYPH& right, GLYPH_POINT* r) {
    right = left;
    right.m_Points = nullptr;
    for (int i = 0; i < EQ_ARROW_POINTS; ++i) {
        // Mirroring reverses the outline's direction, so the points are also taken in reverse
        // order to restore it. With width 100, a last point at x 30 becomes the first at x 70. The
        // two arrays must not overlap, as early writes would spoil later reads.
        const GLYPH_POINT& from = l[EQ_ARROW_POINTS - 1 - i];
        r[i] = {left.m_Width - from.x, from.y};
    }
}

bool ReadArrowPreset(int item, bool right, GLYPH& glyph, GLYPH_POINT* points) {
    if (!points || item < kFirstArrowPresetItem) return false;
    // Item 3 looks for id 301.
    const int id = item + kArrowPresetIdOffset;
    for (const Preset& p : presets()) {
        if (p.id != id) continue;
        if (right) {
            MirrorArrowHead(p.glyph, p.points, glyph, points);
        } else {
            glyph = p.glyph;
            for (int i = 0; i < EQ_ARROW_POINTS; ++i) points[i] = p.points[i];
        }
        glyph.m_Points = points;
        return true;
    }
    return false;
}

int GetArrowData(const unsigned char* resource, std::size_t size, GLYPH* glyph, GLYPH_POINT* points) {
    if (!resource || !glyph || !points) return -1;
    if (size == kArrowDataSizeWithFormat) {
        // Skips the leading 4 bytes, so both forms are read at the same offsets below.
        resource += kArrowDataSizeWithFormat - kArrowDataSize;
        size = kArrowDataSize;
    }
    if (size != kArrowDataSize) return -1;
    GLYPH g{};
    GLYPH_POINT p[EQ_ARROW_POINTS]{};
    constexpr std::size_t kPointsAt = 16;
    g.m_PointCount = be16(resource);
    g.m_Ratio = be16(resource + 2);
    g.m_Width = be32(resource + 4);
    g.m_Height = be32(resource + 8);
    for (int i = 0; i < EQ_ARROW_POINTS; ++i) {
        p[i].x = be32(resource + kPointsAt + 8 * i);
        p[i].y = be32(resource + kPointsAt + 8 * i + 4);
    }
    // Decoding went into locals, so a rejected head leaves the caller's glyph and points
    // untouched.
    if (!ArrowHeadInBounds(g, p)) return -1;
    *glyph = g;
    for (int i = 0; i < EQ_ARROW_POINTS; ++i) points[i] = p[i];
    glyph->m_Points = points;
    return 0;
}
