#pragma once
// Off-screen bitmaps.
//
// HOffScreen: a drawing surface of the screen's depth covering given bounds,
// with a port of its own, which the view draws into and then copies to the
// window.
#include "foundation/PlatformTypes.h"

#include <cstdint>
#include <memory>

namespace qn::graphics {
class Port;
class Surface;
} // namespace qn::graphics

class HOffScreen {
public:
    HOffScreen();
    virtual ~HOffScreen();
    HOffScreen(const HOffScreen&) = delete;
    HOffScreen& operator=(const HOffScreen&) = delete;

    virtual void SetBound(const Rect& r);
    virtual void SetBound(short left, short top, short right, short bottom);

    // Makes a new surface for the bounds (dropping any earlier one), erased
    // to the background colour; the current port stays current.  False, and
    // no surface, when it cannot be made.
    bool CreateOffScreen();
    // Makes the surface's port the current port (nothing without a surface).
    void SetPort();
    bool IsEmpty() const;

    const Rect& GetBound() const { return m_Bounds; }
    qn::graphics::Port* GetPort() const;
    qn::graphics::Surface* GetSurface() const;

private:
    struct World;
    void DisposeWorld();

    std::unique_ptr<World> m_World;
    qn::graphics::Port* m_SavedPort = nullptr; // the port current when the surface was made
    Rect m_Bounds{0, 0, 0, 0};
};
