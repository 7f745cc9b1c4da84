#pragma once
// Off-screen bitmaps.
//
// HOffScreen: a drawing surface of the screen's depth covering given bounds,
// with a port of its own, which the view draws into and then copies to the
// window.
//
// HCOffScreen: saves a rectangle of the front window's pixels and puts it
// back later (the area under a pop-up).
#include "foundation/PlatformTypes.h"

#include <cstdint>
#include <memory>

namespace qn::graphics {
class Port;
class Surface;
} // namespace qn::graphics

// The exception thrown (as the number of its four-character code) when there
// is no front window to save from or restore to.
inline constexpr uint32_t kNilObjectException = 0x6E696C50; // 'nilP'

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

class HCOffScreen {
public:
    HCOffScreen();
    virtual ~HCOffScreen();
    HCOffScreen(const HCOffScreen&) = delete;
    HCOffScreen& operator=(const HCOffScreen&) = delete;

    // Saves rectangle r of the front window (window coordinates); false when
    // no surface could be made for it.  Throws kNilObjectException without a
    // front window.
    bool GetImage(const Rect& r);
    // Puts the saved pixels back with their top-left corner at (h, v), or asks
    // the window to redraw that area when nothing is saved; true.  Throws
    // kNilObjectException without a front window.
    bool PutImage(short h, short v);

    bool IsEmpty() const { return !m_World; }

private:
    Rect m_Rect{0, 0, 0, 0};
    std::unique_ptr<qn::graphics::Surface> m_World;
};
