#pragma once
// CDrawingEnv: saves the pen and colours of the port a drawer draws into,
// sets the foreground from a colour identifier of the equation's colour
// table (in grey when the view draws in grey) and puts everything back.
#include <cstdint>

#include "platform/graphics/GrafPort.h"

class CEqViewDraw;

class CDrawingEnv {
public:
    explicit CDrawingEnv(CEqViewDraw* view);
    ~CDrawingEnv();
    CDrawingEnv(const CDrawingEnv&) = delete;
    CDrawingEnv& operator=(const CDrawingEnv&) = delete;

    // Sets the foreground to colour `uid`; false (colour unchanged) when there
    // is no view, equation or colour table, the table lacks the colour, or the
    // colour's strength is 0.
    bool prepare(uint32_t uid);
    // Restores the pen, the background colour and the foreground colour.
    void finish();

private:
    CEqViewDraw* m_View;
    qn::graphics::PenState m_Pen;
    qn::graphics::RGBColor m_Fore, m_Back;
    bool m_Finished = false;
};
