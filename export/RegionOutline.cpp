/*
 * Turns the bands of a pixel region into polygons. region_outlines walks the rectangles once from
 * top to bottom, joins spans into chains of touching rows, then traces both sides of a chain and
 * thins them with simplify_polyline. Where the shape splits or merges, new chains start, so a
 * chain holds one span per row. The input must be sorted by top, because a band is found by
 * comparing neighbours.
 */
#include "export/RegionOutline.h"

#include <cmath>

namespace qn::exporter {

// Works from an explicit stack instead of recursion, so a long outline cannot exhaust the call
// stack. Points are marked by index, so the output stays in input order however the spans are
// handled.
std::vector<OutlinePoint> simplify_polyline(const std::vector<OutlinePoint>& p, double tolerance) {
    if (p.size() < 3) return p;
    std::vector<char> keep(p.size(), 0);
    keep.front() = keep.back() = 1;
    std::vector<std::pair<size_t, size_t>> stack{{0, p.size() - 1}};
    while (!stack.empty()) {
        auto [a, b] = stack.back();
        stack.pop_back();
        const double dx = p[b].first - p[a].first, dy = p[b].second - p[a].second;
        const double len = std::hypot(dx, dy);
        double worst = 0;
        size_t at = a;
        for (size_t i = a + 1; i < b; ++i) {
            // Distance from the line through the ends: for (0,0), (5,2), (10,0) it is 20 / 10 = 2.
            // When both ends coincide there is no line, so the distance to that point is used.
            const double d = len > 0 ? std::abs(dy * (p[i].first - p[a].first) - dx * (p[i].second - p[a].second)) / len
                                     : std::hypot(p[i].first - p[a].first, p[i].second - p[a].second);
            if (d > worst) worst = d, at = i;
        }
        // With a tolerance of 0 or more, the split point lies strictly between a and b, so both
        // parts are shorter and the loop ends.
        if (worst > tolerance) {
            keep[at] = 1;
            stack.push_back({a, at});
            stack.push_back({at, b});
        }
    }
    std::vector<OutlinePoint> out;
    for (size_t i = 0; i < p.size(); ++i)
        if (keep[i]) out.push_back(p[i]);
    return out;
}

std::vector<std::vector<OutlinePoint>> region_outlines(const std::vector<qn::graphics::PixelRect>& rects,
                                                       double tolerance) {
    using qn::graphics::PixelRect;
    // Chains of rectangles, each the one span of consecutive touching rows.
    struct Chain {
        std::vector<PixelRect> rows;
        bool open = true;
    };
    // Chains are referred to by index, since push_back may move them in memory.
    std::vector<Chain> chains;
    std::vector<size_t> open; // chains that may continue below
    size_t i = 0;
    while (i < rects.size()) {
        // One band: the rectangles that share a top.
        size_t j = i;
        while (j < rects.size() && rects[j].top == rects[i].top) ++j;
        std::vector<size_t> next;
        for (size_t k = i; k < j; ++k) {
            const PixelRect& r = rects[k];
            if (r.isEmpty()) continue;
            // The chain above that this span continues: exactly one chain
            // touches it, and no other span of the band touches that chain.
            size_t match = SIZE_MAX;
            int touching = 0;
            for (size_t c : open) {
                const PixelRect& last = chains[c].rows.back();
                if (last.bottom == r.top && last.left < r.right && r.left < last.right) {
                    match = c;
                    ++touching;
                }
            }
            // A span 0-10 above spans 0-4 and 6-10 touches both, so others is 1 for each and two
            // new chains start. In a merge the lower span touches two chains and starts a third.
            if (touching == 1) {
                const PixelRect& last = chains[match].rows.back();
                int others = 0;
                for (size_t m = i; m < j; ++m)
                    if (m != k && rects[m].left < last.right && last.left < rects[m].right) ++others;
                if (others > 0) match = SIZE_MAX;
            } else {
                match = SIZE_MAX;
            }
            if (match == SIZE_MAX) {
                chains.push_back({{r}, true});
                match = chains.size() - 1;
            } else {
                chains[match].rows.push_back(r);
            }
            next.push_back(match);
        }
        open = std::move(next);
        i = j;
    }
    std::vector<std::vector<OutlinePoint>> out;
    for (const Chain& c : chains) {
        // Left edges 0 and 5 in two one-pixel rows give (0,0), (0,1), (5,1), (5,2); the middle
        // points are 0.93 from the diagonal, so a tolerance of 1 drops them.
        std::vector<OutlinePoint> left, right;
        for (const PixelRect& r : c.rows) {
            left.push_back({double(r.left), double(r.top)});
            left.push_back({double(r.left), double(r.bottom)});
            right.push_back({double(r.right), double(r.top)});
            right.push_back({double(r.right), double(r.bottom)});
        }
        // Clockwise on the page (y down): along the top to the right, down the
        // right edge, back along the bottom, up the left edge.
        std::vector<OutlinePoint> poly;
        // The sides are simplified apart, so their ends, the polygon's top and bottom corners,
        // survive.
        const auto r = simplify_polyline(right, tolerance);
        const auto l = simplify_polyline(left, tolerance);
        poly.insert(poly.end(), r.begin(), r.end());
        poly.insert(poly.end(), l.rbegin(), l.rend());
        out.push_back(std::move(poly));
    }
    return out;
}

} // namespace qn::exporter
