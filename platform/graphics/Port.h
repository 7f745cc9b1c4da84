#pragma once
// The drawing port: where drawing and text measuring take their state from.
// A port draws into a surface (or nowhere, for a port that only carries text
// settings) and holds its text font, its colours and the window services of
// the window it belongs to, if any.
//
// Each thread has a current port; at the start it is a port without a surface.
#include "platform/graphics/Surface.h"

#include <cstdint>

namespace qn::graphics {

// Transfer modes of text and pixel copies.
enum TransferMode : int16_t {
    kSrcCopy = 0,
    kSrcOr = 1,
    kSrcXor = 2,
    kSrcBic = 3,
};

struct RGBColor {
    uint16_t red = 0, green = 0, blue = 0;
    bool operator==(const RGBColor&) const = default;
};
inline constexpr RGBColor kBlack{0, 0, 0};
inline constexpr RGBColor kWhite{65535, 65535, 65535};
// The colour as an opaque 0xFFRRGGBB pixel.
Pixel toPixel(const RGBColor& c);

// The text settings of a port: family number, face bits, size in whole
// points (0: the default size) and transfer mode.
struct TextFont {
    int16_t family = 0;
    int16_t face = 0;
    int16_t size = 0;
    int16_t mode = kSrcOr;
    bool operator==(const TextFont&) const = default;
};

class Port {
public:
    Port() = default;
    explicit Port(Surface* surface) : m_surface(surface) {}
    virtual ~Port() = default;

    Surface* surface() const { return m_surface; }
    void setSurface(Surface* surface) { m_surface = surface; }

    TextFont textFont;
    RGBColor foreColor = kBlack;
    RGBColor backColor = kWhite;

    // Erases a rectangle of the surface to the background colour.
    void eraseRect(const PixelRect& r);
    // Asks for a rectangle to be drawn again (a window redraws it later).  A
    // port that is not a window's has nothing to redraw.
    virtual void invalidate(const PixelRect& r) { (void)r; }

private:
    Surface* m_surface = nullptr;
};

Port* currentPort();
// Makes a port current on this thread; null brings back the thread's default port.
void setCurrentPort(Port* port);

// Saves the current port and makes it current again when it goes out of scope.
class SavedPort {
public:
    SavedPort() : m_saved(currentPort()) {}
    ~SavedPort() { setCurrentPort(m_saved); }
    SavedPort(const SavedPort&) = delete;
    SavedPort& operator=(const SavedPort&) = delete;

private:
    Port* m_saved;
};

} // namespace qn::graphics
