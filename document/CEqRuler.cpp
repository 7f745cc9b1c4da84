/*
 * Paints a horizontal ruler across the pane, with the tick positions worked out apart from the
 * drawing.
 */
#include "document/CEqRuler.h"

#include <QPainter>

namespace {
constexpr int kTickStep = 10;
constexpr int kLongTickEvery = 100;
constexpr int kShortTick = 4;
constexpr int kLongTick = 8;
} // namespace

CEqRuler::CEqRuler(const SPaneInfo& info, LCommander* super) : LView(info), LCommander(super) {}

std::vector<CEqRuler::Tick> CEqRuler::Ticks(int width) {
    std::vector<Tick> ticks;
    // The right edge is excluded: a width of 101 gives eleven ticks, long at 0 and 100, and a
    // width of 0 gives none.
    for (int x = 0; x < width; x += kTickStep) ticks.push_back({x, x % kLongTickEvery == 0 ? kLongTick : kShortTick});
    return ticks;
}

void CEqRuler::DrawSelf(QPainter& p) {
    const QRect f = GetFrame();
    const int w = f.width(), h = f.height();
    p.drawLine(0, 0, w, 0);
    p.drawLine(0, h, w, h);
    for (const Tick& t : Ticks(w)) p.drawLine(t.x, 0, t.x, t.length);
}

LPane* MakeRuler(const PaneSpec& s, BuildContext& c) { return new CEqRuler(s.Info(), c.superCommander); }
