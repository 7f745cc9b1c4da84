/*
 * Brackets a drawer's work on the view's port: the constructor copies pen and colours, prepare()
 * changes only the foreground, and finish() puts all back, called early or else by the destructor,
 * which skips a second restore.
 */
#include "drawing/DrawingEnv.h"

#include "drawing/CEqViewDraw.h"

using namespace qn::graphics;

CDrawingEnv::CDrawingEnv(CEqViewDraw* view) : m_View(view) {
    GrafPort& p = view->port();
    m_Pen = p.penState();
    m_Fore = p.foreColor;
    m_Back = p.backColor;
}

CDrawingEnv::~CDrawingEnv() {
    if (!m_Finished) finish();
}

bool CDrawingEnv::prepare(uint32_t uid) {
    if (!m_View) return false;
    RGBColor c;
    if (!m_View->lookup_colour(uid, c)) return false;
    m_View->port().foreColor = c;
    return true;
}

void CDrawingEnv::finish() {
    if (!m_View) return;
    GrafPort& p = m_View->port();
    p.setPenState(m_Pen);
    p.backColor = m_Back;
    p.foreColor = m_Fore;
    m_Finished = true;
}
