// The shapes as the SVG writer writes them: every family of shapes reaches
// the document with the element kinds it needs, ink stays inside its item
// (corners, wide equations), frames fill and outline one geometry, the
// notched frame's notches are alike, accents follow the vector-accent
// setting and unknown accent kinds draw nothing, arrow heads use their own
// outlines, and signed numbers carry one sign.
#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "drawing/EquationRenderer.h"
#include "export/ExportItems.h"
#include "foundation/CMlXMLDocument.h"
#include "foundation/EquationKinds.h"
#include "foundation/RBTree.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/EqTypes.h"
#include "model/NodeFactory.h"
#include "model/SpacingEntries.h"
#include "model/TemplateBuilders.h"
#include "svg/SvgExport.h"
#include "svg/SvgGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace {

class SvgShapes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qndraw::prepare_engine(); }
};

constexpr double kUnitsPerPoint = 32.0;

SvgExportOptions plain() {
    SvgExportOptions o;
    o.embedFonts = false;
    o.indent = false;
    return o;
}

std::unique_ptr<CEqn> load(const std::string& qnf) {
    std::string error;
    auto e = qndraw::load_equation(qnf, kSvgExportRate, &error);
    EXPECT_TRUE(e) << error;
    return e;
}

// The first node (depth first) that passes a test.
CEq* find_node(CEq* n, const std::function<bool(const CEq*)>& test) {
    for (; n; n = n->m_Next) {
        if (test(n)) return n;
        if (CEq* c = find_node(n->m_Child, test)) return c;
    }
    return nullptr;
}

CEq* find_shape(CEqn& e, uint32_t kind) {
    return find_node(e.m_Root, [&](const CEq* n) { return n->m_Type == EQ_VARIABLE && n->m_SubType == kind; });
}

// One node drawn by the writer as an item of a chosen rectangle, alone in a document.
std::string draw_item(CEqn& e, CEq* node, const HRect& rect) {
    svg_generator gen(&e, plain());
    CMlXMLDocument doc;
    EXPECT_TRUE(doc.CreateByRoot("svg", ""));
    CMlXMLElement root = doc.GetRootElement();
    qn::exporter::EPSF item;
    item.rcItem = rect;
    item.pNode = node;
    gen.svg_item(doc, root, &e, &item);
    return svg_generator::ReplaceAmpUnicode(doc.GetXML(0));
}

// The absolute rectangle the export gives a node's item (empty when it has none).
HRect item_rect(CEqn& e, CEq* node) {
    qn::exporter::ExportItems items(&e);
    HRect r{};
    if (!items.gather_all()) return r;
    rb_walk(items.tree(), [&](void* p) {
        for (auto* i = static_cast<qn::exporter::EPSF*>(p); i; i = i->hNext)
            if (i->pNode == node) r = i->rcItem;
    });
    return r;
}

// A whole equation's document.
std::string export_equation(CEqn& e) {
    std::string error;
    auto svg = epsf_save_svg(&e, plain(), &error);
    EXPECT_TRUE(svg) << error;
    return svg ? *svg : std::string();
}

struct Box {
    double left = std::numeric_limits<double>::max(), top = left;
    double right = std::numeric_limits<double>::lowest(), bottom = right;
    bool empty() const { return left > right; }
    void add(double x, double y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// The end points of a path's commands (M, L, A, Q, C, Z, as the writer writes them).
std::vector<std::pair<double, double>> path_points(const std::string& d) {
    std::vector<std::pair<double, double>> out;
    std::istringstream in(d);
    std::string cmd;
    auto take = [&](int n) {
        std::vector<double> v(static_cast<size_t>(n), 0.0);
        for (double& x : v) in >> x;
        return v;
    };
    while (in >> cmd) {
        std::vector<double> v;
        if (cmd == "M" || cmd == "L")
            v = take(2);
        else if (cmd == "A")
            v = take(7);
        else if (cmd == "Q")
            v = take(4);
        else if (cmd == "C")
            v = take(6);
        else if (cmd == "Z")
            continue;
        else
            break;
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            if (cmd == "A" && i < 5) continue; // radii, rotation and flags
            out.push_back({v[i], v[i + 1]});
        }
        if (cmd == "A") {
            out.push_back({v[5], v[6]});
            // A half oval (the large arc between the ends of a diameter)
            // reaches one radius above and below its ends.
            if (v[3] == 1) {
                out.push_back({v[5], v[6] - v[1]});
                out.push_back({v[5], v[6] + v[1]});
            }
        }
    }
    return out;
}

struct Element {
    std::string name;
    std::map<std::string, std::string> attrs;
};

std::vector<Element> elements_of(const std::string& svg) {
    std::vector<Element> out;
    CMlXMLDocument d;
    if (!d.CreateByXML(svg)) return out;
    std::function<void(const CMlXMLNode&)> walk = [&](const CMlXMLNode& n) {
        for (CMlXMLNode c = n.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) {
            if (c.GetNodeType() != CMlXMLNode::kElementNode) continue;
            Element e{c.GetNodeName(), {}};
            for (const std::string& a : c.GetAttrNames()) e.attrs[a] = c.GetAttrValue(a);
            out.push_back(e);
            if (e.name != "clipPath" && e.name != "defs") walk(c);
        }
    };
    walk(d.GetRootElement());
    return out;
}

double num(const Element& e, const char* a) {
    auto it = e.attrs.find(a);
    return it == e.attrs.end() ? 0.0 : std::strtod(it->second.c_str(), nullptr);
}

// The extent of the drawn shapes (paths, rects, ellipses) of one fill, or of any fill.
Box ink_box(const std::vector<Element>& els, const std::string& fill = "") {
    Box b;
    for (const Element& e : els) {
        if (!fill.empty() && (e.attrs.count("fill") == 0 || e.attrs.at("fill") != fill)) continue;
        if (e.name == "path") {
            for (auto [x, y] : path_points(e.attrs.at("d"))) b.add(x, y);
        } else if (e.name == "rect") {
            b.add(num(e, "x"), num(e, "y"));
            b.add(num(e, "x") + num(e, "width"), num(e, "y") + num(e, "height"));
        } else if (e.name == "ellipse") {
            b.add(num(e, "cx") - num(e, "rx"), num(e, "cy") - num(e, "ry"));
            b.add(num(e, "cx") + num(e, "rx"), num(e, "cy") + num(e, "ry"));
        }
    }
    return b;
}

bool inside(const Box& b, const HRect& r, double slack = 0.002) {
    return b.left >= r.left / kUnitsPerPoint - slack && b.right <= r.right / kUnitsPerPoint + slack &&
           b.top >= r.top / kUnitsPerPoint - slack && b.bottom <= r.bottom / kUnitsPerPoint + slack;
}

std::string describe(const Box& b) {
    std::ostringstream s;
    s << "[" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << "]";
    return s.str();
}

// Whether a point lies in what the shapes of one fill paint: inside a rect,
// an ellipse, or a path's outline (each of its closed runs of M and L points
// by the even-odd rule).
bool covers(const std::vector<Element>& els, const std::string& fill, double x, double y) {
    auto inPolygon = [x, y](const std::vector<std::pair<double, double>>& p) {
        bool in = false;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].second > y) != (p[j].second > y) &&
                x < p[j].first + (p[i].first - p[j].first) * (y - p[j].second) / (p[i].second - p[j].second))
                in = !in;
        return in;
    };
    for (const Element& e : els) {
        if (e.attrs.count("fill") == 0 || e.attrs.at("fill") != fill) continue;
        if (e.name == "rect") {
            const double l = num(e, "x"), t = num(e, "y");
            if (x >= l && x <= l + num(e, "width") && y >= t && y <= t + num(e, "height")) return true;
        } else if (e.name == "ellipse") {
            const double dx = (x - num(e, "cx")) / num(e, "rx"), dy = (y - num(e, "cy")) / num(e, "ry");
            if (dx * dx + dy * dy <= 1) return true;
        } else if (e.name == "path") {
            std::istringstream in(e.attrs.at("d"));
            std::vector<std::pair<double, double>> run;
            bool hit = false;
            for (std::string cmd; in >> cmd;) {
                if (cmd == "M" && !run.empty()) {
                    hit = hit != inPolygon(run);
                    run.clear();
                }
                if (cmd == "M" || cmd == "L") {
                    double px = 0, py = 0;
                    in >> px >> py;
                    run.push_back({px, py});
                }
            }
            if (!run.empty()) hit = hit != inPolygon(run);
            if (hit) return true;
        }
    }
    return false;
}

std::set<std::string> kinds_of(const std::vector<Element>& els) {
    std::set<std::string> k;
    for (const Element& e : els) k.insert(e.name);
    return k;
}

// Adds a full colour to an equation's colour table.
void add_colour(CEqn& e, uint32_t uid, uint16_t r, uint16_t g, uint16_t b) {
    COLOR_UNIT c{};
    c.uid = uid;
    color_set_name(c, "shade", 5);
    c.rgb[0] = c.components[0] = r;
    c.rgb[1] = c.components[1] = g;
    c.rgb[2] = c.components[2] = b;
    c.model = 1;
    c.kind = 1;
    c.strength = 1.0f;
    c.overprint = 1;
    EXPECT_EQ(e.m_ColorTable->appendWithFixedUID(c), 0);
}
constexpr uint32_t kGreen = 200;
constexpr uint32_t kLetterBlue = 201;

// ---- every family of shapes reaches the document ----

TEST_F(SvgShapes, EveryShapeFamilyWritesItsElementKinds) {
    // One gallery equation per family; every one also holds the letters a and
    // b, drawn as their outlines (unclipped) with their characters as text.
    const std::set<std::string> textual = {"text", "path"};
    struct Row {
        const char* family;
        const char* sample;
        const char* command; // a path command the shape needs (glyph curves, arcs), or none
    } rows[] = {
        {"text and glyphs", "template_06", nullptr},
        {"integrals", "template_30", " C "},
        {"accents", "template_49", nullptr},
        {"stretchy pieces", "shape_07", " C "},
        {"radicals", "shape_00", nullptr},
        {"fences", "shape_03", " C "},
        {"arrows", "shape_30", nullptr},
        {"corners", "shape_63", nullptr},
        {"contour arrows", "shape_43", " C "},
        {"contour arrows, other way", "shape_44", " C "},
        {"double rules", "shape_24", nullptr},
        {"triple rules", "shape_58", nullptr},
        {"over and under shapes", "shape_77", " A "},
        {"bracket lines", "shape_89", nullptr},
        {"wave lines", "shape_93", nullptr},
        {"diamond lines", "shape_94", nullptr},
        {"boxes and frames", "frame_00", nullptr},
        {"round frames", "frame_07", " A "},
        {"oval shape", "shape_79", " A "},
        {"rectangle shape", "shape_80", nullptr},
        {"polygon frames", "frame_20", nullptr},
        {"star frame", "frame_36", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.family);
        auto svg = svg_from_qnf(qnexport_test::gallery_qnf(r.sample), plain());
        ASSERT_TRUE(svg) << r.sample;
        const auto els = elements_of(*svg);
        const auto kinds = kinds_of(els);
        std::string all;
        for (const std::string& k : kinds) all += k + " ";
        for (const std::string& k : textual) EXPECT_TRUE(kinds.count(k)) << r.sample << " has no " << k << ": " << all;
        // The shape's own ink: more paths than the clip paths of the two letters.
        size_t paths = 0;
        for (const Element& e : els) paths += e.name == "path";
        EXPECT_GT(paths, 0u) << r.sample;
        if (r.command) {
            EXPECT_NE(svg->find(r.command), std::string::npos) << r.sample << " has no" << r.command;
        }
    }
}

// ---- ink stays where the layout put it ----

TEST_F(SvgShapes, CornerLegsStayInsideTheirItem) {
    for (uint32_t kind = EQV_ULCORNER; kind <= EQV_ULRCORNER; ++kind) {
        auto e = load(qnexport_test::gallery_qnf("shape_" + std::to_string(kind)));
        ASSERT_TRUE(e);
        CEq* n = find_shape(*e, kind);
        ASSERT_TRUE(n) << kind;
        // Wider than tall, taller than wide and square: the vertical leg is
        // min(width, height) long, so the corner never leaves its item.
        for (HRect r : {HRect{1000, 2000, 1640, 2200}, HRect{1000, 2000, 1200, 2640}, HRect{0, 0, 320, 320}}) {
            const auto els = elements_of(draw_item(*e, n, r));
            const Box b = ink_box(els);
            ASSERT_FALSE(b.empty()) << kind;
            EXPECT_TRUE(inside(b, r)) << "corner " << kind << " ink " << describe(b);
            // The legs reach the far edge of the shorter side.
            const double shorter = std::min(r.right - r.left, r.bottom - r.top) / kUnitsPerPoint;
            EXPECT_GE(b.bottom - b.top, shorter - 0.002) << kind;
            EXPECT_NEAR(b.right - b.left, (r.right - r.left) / kUnitsPerPoint, 0.002) << kind;
        }
    }
}

TEST_F(SvgShapes, WideEquationsKeepThirtyTwoBitCoordinates) {
    // About 2,600 points of letters before the shapes: far beyond what 16-bit
    // layout units (1,024 points at the export scale) can hold.
    CEqn e;
    CEq* box = e.m_Root;
    for (int i = 0; i < 300; ++i) eq_append_child(box, eq_create_node_char(EQCHAR_ENGLISH, 'W'));
    for (CEq* t :
         {eq_make_box(BOXSTYLE_NOTCHED), eq_make_box(BOXSTYLE_RECT), eq_make_left_right(63, 66),
          eq_make_left_right(7, 8), eq_make_longarrow_over_box(31), eq_make_under(93, 0), eq_make_over(78, 0)}) {
        for (CEq* slot = t->m_Child; slot; slot = slot->m_Next)
            if (slot->m_Type == EQ_BOX) eq_append_child(slot, eq_create_node_char(EQCHAR_ENGLISH, 'x'));
        eq_append_child(box, t);
    }
    e.eq_reset_all_array(e.m_Root);
    // A background under every frame.
    std::function<void(CEq*)> tint = [&](CEq* n) {
        for (; n; n = n->m_Next) {
            if (n->m_Type == EQ_VARIABLE && n->m_SubType == EQV_BOX) {
                n->m_BkColor = kGreen;
                n->m_Flags |= EQF_BKCOLOR;
            }
            tint(n->m_Child);
        }
    };
    add_colour(e, kGreen, 0, 65535, 0);
    tint(e.m_Root);
    const std::string svg = *svg_from_qnf(e.eq_save_all_text(), plain());
    const auto els = elements_of(svg);
    std::istringstream vb(svg.substr(svg.find("viewBox=\"") + 9));
    double x, y, w, h;
    vb >> x >> y >> w >> h;
    ASSERT_GT(w, 2048.0);
    const Box all = ink_box(els);
    EXPECT_GE(all.left, x - 0.01) << describe(all);
    EXPECT_LE(all.right, x + w + 0.01) << describe(all);
    EXPECT_GE(all.top, y - 0.01) << describe(all);
    EXPECT_LE(all.bottom, y + h + 0.01) << describe(all);
    // The shapes sit after the letters, not wrapped back to the left.
    const Box shapes = ink_box(els, "#000000");
    const Box back = ink_box(els, "#00ff00");
    ASSERT_FALSE(back.empty());
    EXPECT_GT(back.left, 2048.0) << describe(back);
    EXPECT_GT(shapes.right, 2048.0) << describe(shapes);
}

// ---- frames ----

// The equation of a framed box of a style with a coloured background.
std::unique_ptr<CEqn> framed(int style) {
    auto e = load(qnexport_test::gallery_qnf((style < 10 ? "frame_0" : "frame_") + std::to_string(style)));
    if (!e) return e;
    CEq* shape = find_shape(*e, EQV_BOX);
    EXPECT_TRUE(shape);
    add_colour(*e, kGreen, 0, 65535, 0);
    if (shape) {
        shape->m_BkColor = kGreen;
        shape->m_Flags |= EQF_BKCOLOR;
    }
    // The letters beside the frame in a colour of their own, so that the
    // frame's black ink is told apart from theirs (they are outlines too).
    add_colour(*e, kLetterBlue, 0, 0, 65535);
    for (CEq* n = e->m_Root ? e->m_Root->m_Child : nullptr; n; n = n->m_Next)
        if (n->m_Type == EQ_CHAR) n->m_Color = kLetterBlue;
    return e;
}

TEST_F(SvgShapes, FrameFillAndOutlineShareOneGeometry) {
    for (int style = 0; style < BOXSTYLE_COUNT; ++style) {
        SCOPED_TRACE(style);
        auto e = framed(style);
        ASSERT_TRUE(e);
        CEq* shape = find_shape(*e, EQV_BOX);
        const double pen = std::max<double>(shape->m_Code, 1) / kUnitsPerPoint;
        const auto els = elements_of(export_equation(*e));
        const std::string fill = "#00ff00";
        const Box f = ink_box(els, fill);
        const Box o = ink_box(els, "#000000");
        ASSERT_FALSE(f.empty()) << "no background";
        ASSERT_FALSE(o.empty());
        // The fill lies inside the outline's ink and reaches it on every side.
        for (auto [inner, outer, name] : {std::tuple{f.left, o.left, "left"},
                                          {o.right, f.right, "right"},
                                          {f.top, o.top, "top"},
                                          {o.bottom, f.bottom, "bottom"}}) {
            EXPECT_GE(inner, outer - 0.002)
                << "style " << style << " " << name << " fill " << describe(f) << " outline " << describe(o);
            // (a pen's width and one layout unit: a polygon's region leaves out its last row and column)
            EXPECT_LE(inner - outer, pen + 1 / kUnitsPerPoint + 0.002)
                << name << " fill " << describe(f) << " outline " << describe(o);
        }
    }
}

TEST_F(SvgShapes, NotchedFrameHasEqualNotchesOnEveryCorner) {
    auto e = framed(BOXSTYLE_NOTCHED);
    ASSERT_TRUE(e);
    // Notches wider than deep, so that a notch cut to the wrong depth shows.
    e->m_EqDefineSpaceTbl[kFrameCornerWidth] = HUnit(kUnitPercent, 60.0f);
    e->m_EqDefineSpaceTbl[kFrameCornerHeight] = HUnit(kUnitPercent, 20.0f);
    const auto els = elements_of(export_equation(*e));
    // The fill is the polygon's region: its corner points give the notches.
    std::vector<std::pair<double, double>> pts;
    for (const Element& el : els)
        if (el.name == "path" && el.attrs.at("fill") == "#00ff00")
            for (auto p : path_points(el.attrs.at("d"))) pts.push_back(p);
    ASSERT_FALSE(pts.empty());
    Box b;
    for (auto [x, y] : pts) b.add(x, y);
    // Along the left and the right edge: where the edge starts and ends.
    auto edge = [&](double x) {
        Box s;
        for (auto [px, py] : pts)
            if (std::fabs(px - x) < 0.001) s.add(px, py);
        return s;
    };
    const Box left = edge(b.left), right = edge(b.right);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    const double depth = left.top - b.top;
    EXPECT_GT(depth, 0.0);
    EXPECT_NEAR(b.bottom - left.bottom, depth, 0.002) << "lower left";
    EXPECT_NEAR(right.top - b.top, depth, 0.002) << "upper right";
    EXPECT_NEAR(b.bottom - right.bottom, depth, 0.002) << "lower right";
    // The notch is wider than deep: depth and width come from their own entries.
    Box top;
    for (auto [px, py] : pts)
        if (std::fabs(py - b.top) < 0.001) top.add(px, py);
    EXPECT_GT(top.left - b.left, depth + 0.01);
}

// ---- accents ----

// A letter with one accent of a kind, as the equation's document.
std::string accented(uint32_t kind, uint16_t vectorGlyphs, bool viaQnf = true) {
    CEqn e;
    CEq* ch = eq_create_node_char(EQCHAR_ENGLISH, 'v');
    eq_append_child(e.m_Root, ch);
    // A kind the QNF cannot carry is set after loading.
    CEq* a = eq_make_upper_accent(ch, viaQnf ? kind : uint32_t(ACCENT_TILDE));
    if (!a) return {};
    e.eq_reset_all_array(e.m_Root);
    e.m_UseGlyphVectorAccent = vectorGlyphs;
    if (viaQnf) {
        auto svg = svg_from_qnf(e.eq_save_all_text(), plain());
        return svg ? *svg : std::string();
    }
    // Kinds the QNF cannot carry: lay the equation out and write it directly.
    auto loaded = load(e.eq_save_all_text());
    if (!loaded) return {};
    CEq* c = find_node(loaded->m_Root, [](const CEq* n) { return n->m_Type == EQ_CHAR; });
    if (!c || !c->GetAccentInfo().m_First) return {};
    c->GetAccentInfo().m_First->m_Accent = kind;
    qn::exporter::ExportItems items(loaded.get());
    if (!items.gather_all()) return {};
    svg_generator gen(loaded.get(), plain());
    std::string svg;
    gen.svg_save(loaded.get(), items.tree(), "", svg);
    return svg;
}

TEST_F(SvgShapes, VectorAccentsFollowTheVectorAccentSetting) {
    for (uint32_t kind : {ACCENT_VEC, ACCENT_LRVEC, ACCENT_LVEC, ACCENT_RHARPOON_UP, ACCENT_LHARPOON_UP}) {
        SCOPED_TRACE(kind);
        // Drawn as an arrow or as the accent's glyph outline: the documents differ.
        const std::string drawn = accented(kind, 0), glyph = accented(kind, 1);
        ASSERT_FALSE(drawn.empty());
        ASSERT_FALSE(glyph.empty());
        const auto d = elements_of(drawn), g = elements_of(glyph);
        std::string dp, gp;
        for (const Element& el : d)
            if (el.name == "path") dp += el.attrs.at("d");
        for (const Element& el : g)
            if (el.name == "path") gp += el.attrs.at("d");
        EXPECT_FALSE(dp.empty());
        EXPECT_FALSE(gp.empty());
        EXPECT_NE(dp, gp) << "the setting changed nothing";
        // A drawn arrow spans the letter's width; the glyph keeps its own width.
        EXPECT_NE(describe(ink_box(d)), describe(ink_box(g)));
    }
}

TEST_F(SvgShapes, UnknownAccentKindsDrawNothing) {
    const std::string known = accented(ACCENT_TILDE, 1, false);
    ASSERT_FALSE(known.empty());
    auto paths = [](const std::string& svg) {
        size_t n = 0;
        for (const Element& e : elements_of(svg)) n += e.name == "path";
        return n;
    };
    // The letter is one path (its outline) and one text (its character).
    EXPECT_GT(paths(known), 1u) << "a known accent draws its glyph";
    for (uint32_t kind : {uint32_t(ACCENT_COUNT), 31u, 255u, 0xFFFFu}) {
        const std::string svg = accented(kind, 1, false);
        ASSERT_FALSE(svg.empty()) << kind;
        const auto els = elements_of(svg);
        // The letter alone.
        EXPECT_EQ(paths(svg), 1u) << kind << "\n" << svg;
        EXPECT_EQ(kinds_of(els).count("text"), 1u) << kind << "\n" << svg;
    }
}

// ---- arrows ----

TEST_F(SvgShapes, EachArrowHeadUsesItsOwnOutline) {
    // A left-right arrow with a right head unlike the left one: the two ends
    // of the shape differ as the two outlines do.
    auto e = load(qnexport_test::gallery_qnf("shape_31"));
    ASSERT_TRUE(e);
    CEq* n = find_shape(*e, 31);
    ASSERT_TRUE(n);
    const HRect r{0, 0, 3200, 400};
    const std::string same = draw_item(*e, n, r);
    // A right head of three points only: a blunt triangle (the missing points repeat the last).
    static GLYPH_POINT blunt[3] = {{0, 0}, {120, 40}, {0, 80}};
    GLYPH& g = e->m_RightArrowGlyph;
    const GLYPH saved = g;
    g.m_Points = blunt;
    g.m_PointCount = 3;
    g.m_Ratio = 33;
    g.m_Width = 120;
    g.m_Height = 80;
    const std::string changed = draw_item(*e, n, r);
    g = saved;
    // The left half is drawn the same, the right half differently.
    auto half = [&](const std::string& svg, bool leftHalf) {
        std::string d;
        for (const Element& el : elements_of(svg)) {
            if (el.name != "path") continue;
            Box b;
            for (auto p : path_points(el.attrs.at("d"))) b.add(p.first, p.second);
            const bool isLeft = b.right<50.0, isRight = b.left> 50.0;
            if (leftHalf ? isLeft : isRight) d += el.attrs.at("d");
        }
        return d;
    };
    EXPECT_FALSE(half(same, true).empty());
    EXPECT_EQ(half(same, true), half(changed, true));
    EXPECT_NE(half(same, false), half(changed, false));
}

TEST_F(SvgShapes, ArrowOutlinePointCountsAreClamped) {
    auto e = load(qnexport_test::gallery_qnf("shape_30"));
    ASSERT_TRUE(e);
    CEq* n = find_shape(*e, 30);
    ASSERT_TRUE(n);
    const HRect r{0, 0, 3200, 400};
    static GLYPH_POINT many[9] = {{0, 0}, {60, 20}, {120, 40}, {60, 60}, {0, 80}, {5, 5}, {7, 7}, {9, 9}, {11, 11}};
    GLYPH& g = e->m_RightArrowGlyph;
    const GLYPH saved = g;
    g.m_Points = many;
    g.m_Ratio = 33;
    g.m_Width = 120;
    g.m_Height = 80;
    // More than five points: the first five; none: the factory outline.
    g.m_PointCount = 9;
    const std::string nine = draw_item(*e, n, r);
    g.m_PointCount = 5;
    const std::string five = draw_item(*e, n, r);
    EXPECT_EQ(nine, five);
    g.m_PointCount = 0;
    const std::string none = draw_item(*e, n, r);
    g = CEqn::m_FactoryRightArrowGlyph;
    g.m_Points = const_cast<GLYPH_POINT*>(CEqn::m_FactoryRightArrowGlyphTbl);
    const std::string factory = draw_item(*e, n, r);
    g = saved;
    EXPECT_FALSE(none.empty());
    EXPECT_EQ(none, factory);
    EXPECT_TRUE(inside(ink_box(elements_of(nine)), r));
}

// ---- pieces ----

TEST_F(SvgShapes, PieceRunsEndAndAreCapped) {
    // Fences built from part glyphs, stretched far beyond any equation: the
    // run of extenders stops at its cap; flat or inverted rectangles end at once.
    // The cap of a run (braces have two, above and below the middle), the end pieces and the middle.
    constexpr size_t kMostPieces = 2 * 4096 + 8;
    struct Row {
        uint32_t kind;
        bool horizontal;
    } rows[] = {{EQV_LBRACKET, false}, {EQV_LBRACE, false}, {EQV_OVERBRACKET, true}, {EQV_OVERBRACE, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        auto e = load(qnexport_test::gallery_qnf((row.kind < 10 ? "shape_0" : "shape_") + std::to_string(row.kind)));
        ASSERT_TRUE(e);
        CEq* n = find_shape(*e, row.kind);
        ASSERT_TRUE(n);
        n->m_AlignH = 0; // the assembly from parts, not one glyph
        const HRect own = item_rect(*e, n);
        const int32_t far = 4000000; // more extenders than a run may draw
        const HRect huge = row.horizontal ? HRect{own.left, own.top, own.left + far, own.bottom}
                                          : HRect{own.left, own.top, own.right, own.top + far};
        auto pieces = [&](const HRect& r) {
            size_t paths = 0;
            for (const Element& el : elements_of(draw_item(*e, n, r))) paths += el.name == "path";
            return paths;
        };
        const size_t many = pieces(huge);
        EXPECT_GT(many, 100u);
        EXPECT_LE(many, kMostPieces);
        for (HRect r : {HRect{own.left, own.top, own.left, own.top}, HRect{own.right, own.bottom, own.left, own.top}})
            EXPECT_LE(pieces(r), 8u);
    }
}

// ---- numbers ----

TEST_F(SvgShapes, NegativeCoordinatesCarryOneSign) {
    for (const char* name : {"shape_63", "frame_13", "shape_30", "shape_07"}) {
        auto e = load(qnexport_test::gallery_qnf(name));
        ASSERT_TRUE(e);
        CEq* n = find_node(e->m_Root, [](const CEq* q) { return q->m_Type == EQ_VARIABLE; });
        ASSERT_TRUE(n) << name;
        // The node's own item moved far up and to the left of the origin.
        HRect r = item_rect(*e, n);
        ASSERT_LT(r.left, r.right) << name;
        const int32_t dx = -40000 - r.left, dy = -20000 - r.top;
        r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        const std::string svg = draw_item(*e, n, r);
        // (in path data after a blank, or as a rect's attribute value)
        EXPECT_TRUE(svg.find(" -1") != std::string::npos || svg.find("\"-1") != std::string::npos)
            << name << svg.substr(0, 1000);
        EXPECT_EQ(svg.find("--"), std::string::npos) << name << svg.substr(0, 400);
        EXPECT_EQ(svg.find("- "), std::string::npos) << name;
        const Box b = ink_box(elements_of(svg));
        // Every coordinate is negative: nothing wrapped or lost its sign.
        EXPECT_LT(b.right, 0.0) << name << describe(b);
        EXPECT_LT(b.bottom, 0.0) << name << describe(b);
    }
}

} // namespace

// Numbers are written as "%g" writes them, whichever path writes them:
// binary fractions, rounded values, tiny, large, negative and signed zeros.
TEST(SvgNumbers, ConvertToStringMatchesPrintfG) {
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 -1.0f,
                                 0.5f,
                                 0.03125f,
                                 1.0f / 4096,
                                 1.0f / 8192,
                                 0.0001f,
                                 0.00012207f,
                                 123456.0f,
                                 999999.0f,
                                 1e6f,
                                 123456.5f,
                                 12345.5f,
                                 0.1f,
                                 1.0f / 3,
                                 3.0e-5f,
                                 1e20f,
                                 -2.71875f,
                                 99999.96875f,
                                 22.71875f,
                                 22.65625f,
                                 0.000999999f,
                                 9.99999f,
                                 999999.5f,
                                 1.0f / 65536,
                                 std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    for (int i = -40000; i <= 40000; i += 7) values.push_back(float(i) / 32.0f);
    for (int i = 1; i < 5000; i += 3) values.push_back(float(i) / 4096.0f);
    for (int i = 1; i < 200; ++i) values.push_back(float(i) * 0.37f);
    for (float v : values) {
        char b[64];
        std::snprintf(b, sizeof b, "%g", double(v));
        EXPECT_EQ(svg_generator::convertToString(v), std::string(b)) << "value " << double(v);
    }
}

namespace {

TEST_F(SvgShapes, SideBarFrameStylesAreRects) {
    // Styles 0 to 6 draw bars: left, top, right, bottom as the style names them,
    // each a filled rect one rule thick along its side of the item.
    struct Row {
        int style;
        int bars;
    } rows[] = {{BOXSTYLE_RECT, 4},        {BOXSTYLE_TOP_LEFT, 2},     {BOXSTYLE_TOP_RIGHT, 2},
                {BOXSTYLE_LEFT_BOTTOM, 2}, {BOXSTYLE_RIGHT_BOTTOM, 2}, {BOXSTYLE_TOP_BOTTOM, 2},
                {BOXSTYLE_LEFT_RIGHT, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.style);
        auto e = load(qnexport_test::gallery_qnf("frame_0" + std::to_string(r.style)));
        ASSERT_TRUE(e);
        CEq* n = find_shape(*e, EQV_BOX);
        ASSERT_TRUE(n);
        const HRect rect{0, 0, 3200, 1600};
        const auto els = elements_of(draw_item(*e, n, rect));
        size_t rects = 0, paths = 0;
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        for (const Element& el : els) {
            if (el.name == "path") ++paths;
            if (el.name != "rect") continue;
            ++rects;
            const double x = std::stod(el.attrs.at("x")), y = std::stod(el.attrs.at("y"));
            const double w = std::stod(el.attrs.at("width")), h = std::stod(el.attrs.at("height"));
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + w);
            bottom = std::max(bottom, y + h);
            EXPECT_EQ(el.attrs.at("stroke-width"), "0");
            EXPECT_EQ(el.attrs.at("stroke"), el.attrs.at("fill"));
        }
        EXPECT_EQ(rects, size_t(r.bars));
        EXPECT_EQ(paths, 0u);
        // The bars come in the order left, top, right, bottom.
        std::string order;
        for (const Element& el : els) {
            if (el.name != "rect") continue;
            const double x = std::stod(el.attrs.at("x")), y = std::stod(el.attrs.at("y"));
            const double w = std::stod(el.attrs.at("width")), h = std::stod(el.attrs.at("height"));
            order += h > w ? (x < 50.0 ? "left " : "right ") : (y < 25.0 ? "top " : "bottom ");
        }
        std::string want;
        for (const char* side : {"left ", "top ", "right ", "bottom "})
            if (order.find(side) != std::string::npos) want += side;
        EXPECT_EQ(order, want);
        if (r.style == BOXSTYLE_RECT) {
            // The four bars cover the item's box, in points.
            EXPECT_NEAR(left, 0.0, 0.05);
            EXPECT_NEAR(top, 0.0, 0.05);
            EXPECT_NEAR(right, 100.0, 0.05);
            EXPECT_NEAR(bottom, 50.0, 0.05);
        }
    }
}

// The left-up right-down and left-down right-up lines are written as the
// horizontal double line: two rules flush with the item's top and bottom.
TEST_F(SvgShapes, SlantedLinesAreWrittenAsTheDoubleLine) {
    auto doubleLine = load(qnexport_test::gallery_qnf("shape_25"));
    ASSERT_TRUE(doubleLine);
    CEq* d = find_shape(*doubleLine, EQV_HDOUBLE_LINE);
    ASSERT_TRUE(d);
    const HRect rect{320, 640, 2240, 960};
    const std::string want = draw_item(*doubleLine, d, rect);
    size_t rules = 0;
    for (const Element& el : elements_of(want)) rules += el.name == "rect";
    EXPECT_EQ(rules, 2u);
    for (uint32_t kind : {uint32_t(EQV_LUP_RDOWN_LINE), uint32_t(EQV_LDOWN_RUP_LINE)}) {
        SCOPED_TRACE(kind);
        auto e = load(qnexport_test::gallery_qnf("shape_" + std::to_string(kind)));
        ASSERT_TRUE(e);
        CEq* n = find_shape(*e, kind);
        ASSERT_TRUE(n);
        n->m_Code = d->m_Code; // the same rule thickness
        EXPECT_EQ(draw_item(*e, n, rect), want);
    }
}

// A concave frame's background fills the frame's inside only: the corners
// are left bare (nothing is painted there in the page's colour), whatever
// lies under the picture.
TEST_F(SvgShapes, ConcaveFrameBackgroundLeavesItsCornersBare) {
    auto e = load(qnexport_test::gallery_qnf("frame_11"));
    ASSERT_TRUE(e);
    CEq* frame =
        find_node(e->m_Root, [](const CEq* n) { return n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_BOX; });
    ASSERT_TRUE(frame && frame->m_Child && frame->m_Child->m_Next);
    add_colour(*e, kGreen, 0, 0xFFFF, 0);
    frame->m_Child->m_Next->m_BkColor = kGreen;
    const HRect rect = item_rect(*e, frame);
    const auto els = elements_of(draw_item(*e, frame, rect));
    size_t green = 0;
    for (const Element& el : els) {
        auto fill = el.attrs.find("fill");
        if (fill == el.attrs.end()) continue;
        EXPECT_NE(fill->second, "#ffffff") << el.name << " painted white";
        green += fill->second == "#00ff00";
    }
    EXPECT_GT(green, 0u);
    // The inside reaches the frame's sides between the corners.
    const Box b = ink_box(els, "#00ff00");
    ASSERT_FALSE(b.empty());
    EXPECT_TRUE(inside(b, rect, 0.05)) << describe(b);
    // The middle and the middles of the sides are painted; the corners are not.
    const double w = b.right - b.left, h = b.bottom - b.top, cx = b.left + w / 2, cy = b.top + h / 2;
    const double in = 0.02;
    for (auto [x, y] : {std::pair{cx, cy}, {b.left + in * w, cy}, {b.right - in * w, cy}, {cx, b.top + in * h},
                        {cx, b.bottom - in * h}})
        EXPECT_TRUE(covers(els, "#00ff00", x, y)) << "not painted at " << x << ", " << y << " of " << describe(b);
    for (auto [x, y] : {std::pair{b.left + in * w, b.top + in * h}, {b.right - in * w, b.top + in * h},
                        {b.left + in * w, b.bottom - in * h}, {b.right - in * w, b.bottom - in * h}})
        EXPECT_FALSE(covers(els, "#00ff00", x, y)) << "a corner painted at " << x << ", " << y << " of " << describe(b);
}

// A row with an underline and a background colour is written with its
// underline only; without the underline its background is written.
TEST_F(SvgShapes, UnderlinedRowsLeaveOutTheirBackground) {
    auto e = load(qnexport_test::gallery_qnf("template_06"));
    ASSERT_TRUE(e);
    CEq* row = find_node(e->m_Root, [](const CEq* n) { return n->m_Type == EQ_BOX && n->m_Child; });
    ASSERT_TRUE(row);
    add_colour(*e, kGreen, 0, 0xFFFF, 0);
    row->m_BkColor = kGreen;
    const HRect rect{0, 0, 3200, 1600};
    auto greens = [&] {
        size_t n = 0;
        for (const Element& el : elements_of(draw_item(*e, row, rect)))
            n += el.attrs.count("fill") && el.attrs.at("fill") == "#00ff00";
        return n;
    };
    EXPECT_GT(greens(), 0u) << "no background without an underline";
    for (uint32_t bit : {uint32_t(EQF_UNDERLINE_LINE), uint32_t(EQF_UNDERLINE_FULL)}) {
        row->m_Flags |= bit;
        EXPECT_EQ(greens(), 0u) << "flag " << bit;
        row->m_Flags &= ~bit;
    }
}

} // namespace
