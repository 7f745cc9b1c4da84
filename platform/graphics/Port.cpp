/*
 * Keeps one current port per thread as a plain pointer, where null stands for that thread's own
 * default port, so callers of currentPort() get a non-null result.
 */
#include "platform/graphics/Port.h"

namespace qn::graphics {

namespace {
thread_local Port t_defaultPort;
thread_local Port* t_current = nullptr;
} // namespace

Pixel toPixel(const RGBColor& c) {
    // Each channel keeps only its high byte: 65535 becomes 255, and 255 becomes 0.
    return 0xFF000000u | (Pixel(c.red >> 8) << 16) | (Pixel(c.green >> 8) << 8) | Pixel(c.blue >> 8);
}

void Port::eraseRect(const PixelRect& r) {
    if (m_surface) m_surface->fill(r, toPixel(backColor));
}

Port* currentPort() { return t_current ? t_current : &t_defaultPort; }

void setCurrentPort(Port* port) { t_current = port; }

} // namespace qn::graphics
