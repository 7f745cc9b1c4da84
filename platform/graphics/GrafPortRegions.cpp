// The port's regions: gathered from the shapes drawn while one is open,
// rasterised into a mask and read back as rectangles, and drawn.
#include "platform/graphics/GrafPort.h"
#include "platform/graphics/PortPaths.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace qn::graphics {

namespace {

using portpaths::ovalPath;
using portpaths::polyPath;
using portpaths::rectPath;

} // namespace

void GrafPort::openRgn() {
    m_rgnOpen = true;
    m_rgnPaths.clear();
    m_rgnOvals.clear();
}

namespace {

// The mask a region is rasterised into.  Masks up to kKeptMaskPixels are kept
// per thread and reused (cleared over the part used), so that closing many
// regions does not allocate and clear a fresh image each time; larger ones are
// made for the one region.
constexpr int64_t kKeptMaskPixels = 4 * 1024 * 1024;
struct KeptMask {
    cairo_surface_t* surface = nullptr;
    int w = 0, h = 0;
    bool inUse = false;
    ~KeptMask() {
        if (surface) cairo_surface_destroy(surface);
    }
};
thread_local KeptMask tKeptMask;

cairo_surface_t* region_mask(int w, int h) {
    KeptMask& k = tKeptMask;
    if (int64_t(w) * h > kKeptMaskPixels || k.inUse) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) return s;
        cairo_surface_destroy(s);
        return nullptr;
    }
    if (!k.surface || k.w < w || k.h < h) {
        if (k.surface) cairo_surface_destroy(k.surface);
        k.w = std::max(k.w, w);
        k.h = std::max(k.h, h);
        if (int64_t(k.w) * k.h > kKeptMaskPixels) k.w = w, k.h = h;
        k.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, k.w, k.h);
        if (cairo_surface_status(k.surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(k.surface);
            k.surface = nullptr;
            k.w = k.h = 0;
            return nullptr;
        }
    } else {
        // Clear the part this region uses.
        cairo_surface_flush(k.surface);
        unsigned char* d = cairo_image_surface_get_data(k.surface);
        const int stride = cairo_image_surface_get_stride(k.surface);
        for (int y = 0; y < h; ++y) std::memset(d + size_t(y) * size_t(stride), 0, size_t(w));
        cairo_surface_mark_dirty(k.surface);
    }
    k.inUse = true;
    return k.surface;
}

void release_region_mask(cairo_surface_t* s) {
    if (s == tKeptMask.surface)
        tKeptMask.inUse = false;
    else
        cairo_surface_destroy(s);
}

} // namespace

Region GrafPort::closeRgn() {
    m_rgnOpen = false;
    Region out;
    // The region is what the outlines enclose (even-odd), sampled at pixel centres.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    auto grow = [&](int x, int y) {
        x0 = std::min(x0, double(x));
        y0 = std::min(y0, double(y));
        x1 = std::max(x1, double(x));
        y1 = std::max(y1, double(y));
    };
    for (const auto& path : m_rgnPaths)
        for (auto p : path) grow(p.x, p.y);
    for (const auto& r : m_rgnOvals) grow(r.left, r.top), grow(r.right, r.bottom);
    if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) > 64.0 * 1024 * 1024) {
        m_rgnPaths.clear();
        m_rgnOvals.clear();
        return out;
    }
    int ox = int(x0), oy = int(y0), w = int(x1 - x0) + 1, h = int(y1 - y0) + 1;
    cairo_surface_t* s = region_mask(w, h);
    if (!s) {
        m_rgnPaths.clear();
        m_rgnOvals.clear();
        return out;
    }
    cairo_t* c = cairo_create(s);
    cairo_set_antialias(c, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(c, 0, 0, w, h);
    cairo_clip(c);
    cairo_translate(c, -ox, -oy);
    for (const auto& path : m_rgnPaths)
        if (path.size() > 2) polyPath(c, path);
    for (const auto& r : m_rgnOvals) ovalPath(c, r);
    cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(c);
    cairo_destroy(c);
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // The runs of every row, gathered first and made a region at once.
    std::vector<PixelRect> runs;
    // Eight pixels at a time while they are all clear or all set.
    auto word = [](const unsigned char* p) {
        uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = d + size_t(y) * size_t(stride);
        int x = 0;
        while (x < w) {
            while (x + 8 <= w && word(row + x) == 0) x += 8;
            while (x < w && row[x] < 128) ++x;
            int start = x;
            while (x + 8 <= w && word(row + x) == ~uint64_t(0)) x += 8;
            while (x < w && row[x] >= 128) ++x;
            if (x > start) runs.push_back(PixelRect{ox + start, oy + y, ox + x, oy + y + 1});
        }
    }
    release_region_mask(s);
    out.setRects(runs);
    m_rgnPaths.clear();
    m_rgnOvals.clear();
    return out;
}

namespace {
void rgnPath(cairo_t* c, const void* p) {
    for (const PixelRect& r : static_cast<const Region*>(p)->rects()) rectPath(c, r);
}
} // namespace

void GrafPort::frameRgn(const Region& r) {
    PicOp op = makeOp(PicOp::FrameRgn);
    op.rects = r.rects();
    record(std::move(op));
    // The frame is the region minus the region shrunk by the pen on every side.
    Region inner(r);
    for (int dx : {-m_pen.size.x, m_pen.size.x}) {
        Region moved(r);
        moved.offset(dx, 0);
        inner.intersect(moved);
    }
    for (int dy : {-m_pen.size.y, m_pen.size.y}) {
        Region moved(r);
        moved.offset(0, dy);
        inner.intersect(moved);
    }
    Region frame(r);
    frame.subtract(inner);
    drawShape(Fill::Frame, kBlackPat, false, rgnPath, &frame);
}

void GrafPort::paintRgn(const Region& r) {
    PicOp op = makeOp(PicOp::PaintRgn);
    op.rects = r.rects();
    record(std::move(op));
    drawShape(Fill::Paint, kBlackPat, false, rgnPath, &r);
}

void GrafPort::eraseRgn(const Region& r) {
    PicOp op = makeOp(PicOp::EraseRgn);
    op.rects = r.rects();
    record(std::move(op));
    drawShape(Fill::Erase, kBlackPat, false, rgnPath, &r);
}

void GrafPort::invertRgn(const Region& r) {
    PicOp op = makeOp(PicOp::InvertRgn);
    op.rects = r.rects();
    record(std::move(op));
    drawShape(Fill::Invert, kBlackPat, false, rgnPath, &r);
}

void GrafPort::fillRgn(const Region& r, const Pattern& p) {
    PicOp op = makeOp(PicOp::FillRgn);
    op.rects = r.rects();
    op.pattern = p;
    record(std::move(op));
    drawShape(Fill::FillPat, p, false, rgnPath, &r);
}

} // namespace qn::graphics
