#include "foundation/HOffScreen.h"

#include "platform/graphics/Port.h"
#include "platform/graphics/Surface.h"

namespace graphics = qn::graphics;

namespace {

graphics::PixelRect toPixels(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

} // namespace

struct HOffScreen::World {
    std::unique_ptr<graphics::Surface> surface;
    graphics::Port port;
};

HOffScreen::HOffScreen() = default;

HOffScreen::~HOffScreen() { DisposeWorld(); }

void HOffScreen::DisposeWorld() {
    if (!m_World) return;
    // A port that goes away must not stay current.
    if (graphics::currentPort() == &m_World->port) graphics::setCurrentPort(nullptr);
    m_World.reset();
}

void HOffScreen::SetBound(const Rect& r) { SetBound(r.left, r.top, r.right, r.bottom); }

void HOffScreen::SetBound(short left, short top, short right, short bottom) {
    m_Bounds.left = left;
    m_Bounds.top = top;
    m_Bounds.right = right;
    m_Bounds.bottom = bottom;
}

bool HOffScreen::CreateOffScreen() {
    // Drop the old surface first: if its port was current, the thread's
    // default port is current now, and that is the port to come back to.
    DisposeWorld();
    graphics::Port* remembered = graphics::currentPort();
    m_SavedPort = remembered;
    auto surface = graphics::Surface::create(toPixels(m_Bounds), graphics::screenDepth());
    if (!surface) return false;
    m_World = std::make_unique<World>();
    m_World->surface = std::move(surface);
    m_World->port.setSurface(m_World->surface.get());
    graphics::setCurrentPort(&m_World->port);
    m_World->port.eraseRect(toPixels(m_Bounds));
    graphics::setCurrentPort(remembered);
    return true;
}

void HOffScreen::SetPort() {
    if (m_World) graphics::setCurrentPort(&m_World->port);
}

bool HOffScreen::IsEmpty() const { return !m_World; }

graphics::Port* HOffScreen::GetPort() const { return m_World ? &m_World->port : nullptr; }

graphics::Surface* HOffScreen::GetSurface() const { return m_World ? m_World->surface.get() : nullptr; }
