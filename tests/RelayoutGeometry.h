#pragma once
// The geometry of every node of an equation, and the check that what an
// incremental layout left is what a full layout of the same tree gives.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "layout/CEqLayout.h"
#include "model/CEq.h"
#include "model/CEqn.h"

namespace qntest {

// Rectangles, frames, baselines and size levels of every node, in tree
// order, each under the path of the node (child positions from the root;
// "'" marks an accent, "~" a phantom's content).
using NodeGeometry = std::vector<std::pair<std::string, std::vector<long>>>;

inline std::vector<long> GeometryValues(const CEq* n) {
    std::vector<long> g;
    for (const HRect* r : {&n->m_Rect, &n->m_Frame}) {
        g.push_back(r->left);
        g.push_back(r->top);
        g.push_back(r->right);
        g.push_back(r->bottom);
    }
    g.push_back(n->m_Baseline);
    g.push_back(long(n->m_Size));
    return g;
}

inline void GeometryOfRun(CEq* n, const std::string& path, NodeGeometry& out);

inline void GeometryOfNode(CEq* n, const std::string& here, NodeGeometry& out) {
    out.emplace_back(here, GeometryValues(n));
    for (CEq* a = n->m_Type == EQ_CHAR ? n->GetAccentInfo().m_First : nullptr; a; a = a->m_NextAccent)
        GeometryOfNode(a, here + "'", out);
    if ((n->m_Type == EQ_VPHANTOM || n->m_Type == EQ_HPHANTOM) && n->m_Phantom && n->m_Phantom != n->m_Child)
        GeometryOfNode(n->m_Phantom, here + "~", out);
    GeometryOfRun(n->m_Child, here, out);
}

inline void GeometryOfRun(CEq* n, const std::string& path, NodeGeometry& out) {
    for (int i = 0; n; n = n->m_Next, ++i)
        GeometryOfNode(n, path + (path.empty() ? "" : "/") + std::to_string(i), out);
}

inline NodeGeometry Geometry(CEq* root) {
    NodeGeometry out;
    if (root) GeometryOfNode(root, "", out);
    return out;
}

// Marks the whole tree for layout, lays it out in full and gives its geometry.
inline NodeGeometry FullLayoutGeometry(CEqn& eqn, CEq* root) {
    CEqLayout::eq_set_all_flag(root, EQF_RECALC, 1);
    CEqLayout::eq_set_all_flag(root, EQF_CALCED | EQF_DRAWN, 0);
    CEqLayout(eqn).eq_calc_all(root);
    return Geometry(root);
}

inline std::string GeometryText(const std::vector<long>& v) {
    std::string s;
    for (long x : v) s += (s.empty() ? "" : " ") + std::to_string(x);
    return s;
}

// Fails for each node (the first few named) whose geometry differs.
inline void ExpectSameGeometry(const NodeGeometry& now, const NodeGeometry& full) {
    ASSERT_EQ(now.size(), full.size());
    int reported = 0;
    for (size_t i = 0; i < now.size() && reported < 4; ++i)
        if (now[i] != full[i]) {
            ADD_FAILURE() << "node \"" << now[i].first << "\" differs from a full layout: "
                          << GeometryText(now[i].second) << " against " << GeometryText(full[i].second);
            ++reported;
        }
}

// The geometry the tree has now must be the geometry a full layout gives it.
inline void ExpectGeometryOfAFullLayout(CEqn& eqn, CEq* root) {
    const NodeGeometry now = Geometry(root);
    ExpectSameGeometry(now, FullLayoutGeometry(eqn, root));
}

} // namespace qntest
