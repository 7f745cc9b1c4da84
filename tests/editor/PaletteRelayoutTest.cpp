// A palette item lays out again only the box it inserted into.  Whatever it
// builds, the geometry it leaves must be the geometry a full layout of the
// same equation gives.
#include <gtest/gtest.h>

#include <string>

#include "editor/CEqEdit.h"
#include "editor/EditorPalettes.h"
#include "model/CEq.h"
#include "tests/RelayoutGeometry.h"
#include "tests/editor/EditorTestSupport.h"

#if __has_include("editor/EqEditEntries.cpp")

namespace {

struct Place {
    const char* name;
    const char* content;
    const char* box; // the path of the box worked in
    bool select;     // select its last but one node instead of putting the caret after it
};

const char* kLeftLines = "\\M(3,0){\\B{\\C(a)\\C(=)\\C(c)}\\B{\\C(a)\\C(b)\\C(c)}\\B{\\C(e)}}";
const char* kCentredLines = "\\M(3,1){\\B{\\C(a)}\\B{\\C(a)\\C(b)\\C(c)}\\B{\\C(e)\\C(f)\\C(g)\\C(h)}}";
const char* kRightLines = "\\M(3,2){\\B{\\C(a)\\C(b)}\\B{\\C(a)\\C(b)\\C(c)}\\B{\\C(e)}}";
const char* kFraction =
    "\\M(3,0){\\B{\\C(a)}\\B{\\T(6,2,9){\\B{\\C(p)\\C(r)}\\B{\\C(q)}\\V(23)}\\C(b)\\C(c)}\\B{\\C(e)}}";

// The middle line of three, aligned left, centred and right, beside a fraction and
// inside one.
const Place kPlaces[] = {
    {"left lines, after b", kLeftLines, "1", false},
    {"left lines, b selected", kLeftLines, "1", true},
    {"centred lines, b selected", kCentredLines, "1", true},
    {"right lines, after b", kRightLines, "1", false},
    {"beside a fraction", kFraction, "1", true},
    {"in a numerator", kFraction, "1/0/0", false},
    {"in a numerator, p selected", kFraction, "1/0/0", true},
};

} // namespace

TEST(PaletteRelayout, EveryItemLeavesTheGeometryOfAFullLayout) {
    et::EditorFixture fx;
    for (const Place& place : kPlaces) {
        for (int p = 0; p < qn_editor::kPaletteCount; ++p) {
            for (int i = 0; i < CEqEdit::ed_palette_item_count(p); ++i) {
                SCOPED_TRACE(std::string(CEqEdit::ed_palette_item_name(p, i)) + " " + place.name);
                auto e = et::editor(place.content);
                ASSERT_TRUE(e->m_Root && e->m_Root->m_Child);
                CEq* line = et::at(*e, place.box);
                ASSERT_TRUE(line && line->m_Child);
                int b = 0;
                for (CEq* c = line->m_Child; c && c->m_Next && c->m_Next->m_Next; c = c->m_Next) ++b;
                if (place.select)
                    et::select(*e, line, b, b + 1);
                else
                    et::caret(*e, line, b);
                bool done =
                    p < CEqEdit::kTemplatePalettes ? e->ETemplate(short(p), short(i)) : e->ESymbol(short(p), short(i));
                if (!done) continue;
                qntest::ExpectGeometryOfAFullLayout(*e, e->m_Root);
            }
        }
    }
}

#endif
