// The engine's default tables as the preference file stores them (the size
// table, the spacing table, the right and the left arrow head) from arbitrary
// bytes, brought into bounds as the preferences read them; then a document
// that starts from them, with arrows, fractions, roots and scripts, is laid
// out at the smallest, the normal and the largest view rate with the
// deterministic metrics.  No stored value may reach undefined arithmetic
// (the sanitizer stops at a float too large for an integer).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/StoredTableBounds.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

namespace {

// Copies the next bytes of the input over `out` (those past the input's end
// keep what `out` holds).
struct Bytes {
    const uint8_t* at;
    size_t left;
    void take(void* out, size_t n) {
        const size_t k = n < left ? n : left;
        std::memcpy(out, at, k);
        at += k;
        left -= k;
    }
};

// An arrow head as the file stores it: count, divisor, width, height, four
// bytes not read, five points.
void takeArrowHead(Bytes& in, GLYPH& glyph, GLYPH_POINT (&points)[EQ_ARROW_POINTS]) {
    unsigned char unused[4];
    in.take(&glyph.m_PointCount, 2);
    in.take(&glyph.m_Ratio, 2);
    in.take(&glyph.m_Width, 4);
    in.take(&glyph.m_Height, 4);
    in.take(unused, 4);
    in.take(points, sizeof points);
}

// Every template kind, stretchy shape and leaf kind (the layout fuzz
// target's seed), without settings of its own: it takes the defaults.
const char kDocument[] =
    "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r"
    R"qnf(\B{\C(ab)\u(61)\u(43)\C(\,\()\C(x)\C(\)\\\{\}\[\])\C[-32,64,2,5,4,0,13.25,70,128,,2](c)\C(d)\u(187)\)qnf"
    R"qnf(A(4,0){\A(0,5){\A[,,,,,,,,128,](2,3){\C(y)}}}\S(0)\S(57)\S(228,450)&\MS\MSA\MSD\MSH(5)\SP(3)\SP(27,1)qnf"
    R"qnf(40)\SP(35)#\HF\&\VP{\C(ph)}\HP{\C(ph)}\V[,,,,,,,,2,,128](0)\V(1,2)\V(2,2)\V[,,,,,,,,2,](3)\V(4)\V[,,)qnf"
    R"qnf(,,,,,,,,128](5)\V[,,,,,,,,2,](6)\V[7,,,,,,,,,](7)\V(8)\V[,,,,,,,,2,](9)\V[,,,,,,,,,,128](10)\V(11)\V)qnf"
    R"qnf([,,,,,,,,2,](12)\V(13)\V[14,,,,,,,,,](14)\V[,,,,,,,,2,,128](15)\V(16)\V(17)\V[,,,,,,,,2,](18)\V(19)\)qnf"
    R"qnf(V[,,,,,,,,,,128](20)\V[21,,,,,,,,2,](21)\V(22)\V(23)\V[,,,,,,,,2,](24)\V[,,,,,,,,,,128](25)\V(26)\V[)qnf"
    R"qnf(,,,,,,,,2,](27)\V[28,,,,,,,,,](28)\V(29)\V[,,,,,,,,2,,128](30)\V(31)\V(32)\V[,,,,,,,,2,](33)\V(34)\V)qnf"
    R"qnf([35,,,,,,,,,,128](35)\V[,,,,,,,,2,](36)\V(37)\V(38,7)\V[,,,,,,,,2,](39)\V[,,,,,,,,,,128](40)\V(41)\V)qnf"
    R"qnf([42,,,,,,,,2,](42)\V(43,2)\V(44,2)\V[,,,,,,,,2,,128](45)\V(46)\V(47)\V[,,,,,,,,2,](48)\V[49,,,,,,,,,)qnf"
    R"qnf(](49)\V[,,,,,,,,,,128](50)\V[,,,,,,,,2,](51)\V(52)\V(53)\V[,,,,,,,,2,](54)\V[,,,,,,,,,,128](55)\V[56)qnf"
    R"qnf(,,,,,,,,,](56)\V[,,,,,,,,2,](57)\V(58)\V(59)\V[,,,,,,,,2,,128](60)\V(61)\V(62)\V[63,,,,,,,,2,](63)\V)qnf"
    R"qnf((64)\V[,,,,,,,,,,128](65)\V[,,,,,,,,2,](66)\V(67)\V(68)\V[,,,,,,,,2,](69)\V[70,,,,,,,,,,128](70)\V(7)qnf"
    R"qnf(1)\V[,,,,,,,,2,](72)\V(73)\V(74)\V[,,,,,,,,2,,128](75)\V(76)\V[77,,,,,,,,,](77)\V[,,,,,,,,2,](78)\V()qnf"
    R"qnf(79)\V[,,,,,,,,,,128](80)\V[,,,,,,,,2,](81)\V(82)\V(83)\V[84,,,,,,,,2,](84)\V[,,,,,,,,,,128](85)\V(86)qnf"
    R"qnf()\V[,,,,,,,,2,](87)\V(88)\V(89)\V[,,,,,,,,2,,128](90)\V[91,,,,,,,,,](91)\V(92)\V[,,,,,,,,2,](93)\V(9)qnf"
    R"qnf(4)\V[,,,,,,,,,,128](95)\T[,,1,,,,,,,](0,3,-2){\B{\C(s)}\V(3)\V(4)}\T[,,,,,,,,2,,128](1,0){\B{\C(s)}\)qnf"
    R"qnf(V(22)}\T(2,3){\B{\C(s)}\V(6)}\T(3,0,-2){\B{\C(s)}\B{}\V(15)}\T(4){\B{\C(s)}\B{}\V(16)}\T[,,1,,,,,,2,)qnf"
    R"qnf(](5,0){\B{\C(s)}\B{}\V(22)}\T(6){\B{\C(s)}\B{}\V(23)}\T[,,,,,,,,,,128](7){\B{\C(s)}\B{}\V(23)}\T(8){)qnf"
    R"qnf(\B{\C(s)}\B{}\V(21)}\T[,,,,,,,,2,](9){\B{\C(s)}\B{}\V(21)}\T[,,1,,,,,,,](10){\B{\C(s)}\B{}\V(21)}\T()qnf"
    R"qnf(11,0){\B{\C(s)}\V(0)}\T(12,0){\B{\C(s)}\B{}\V(0)}\T[,,,,,,,,2,,128](13){\B{\C(s)}\V(32)}\T(14){\B{\C)qnf"
    R"qnf((s)}\B{}\V(32)}\T[,,1,,,,,,,](15,2){\B{\C(s)}\B{}}\T(16,5,40){\B{\C(s)}}\T[,,,,,,,,2,](17,-1){\B{\C()qnf"
    R"qnf(s)}}\T(18,2){\B{\C(s)}\B{}}\T[,,,,,,,,,,128](19,2){\B{\C(s)}}\T[,,1,,,,,,,](20,2){\B{\C(s)}}\T[,,,,,)qnf"
    R"qnf(,,,2,](21){\B{\C(s)}\B{}\B{}}\T(22){\B{\C(s)}\B{}}\T(23){\B{\C(s)}\B{}}\T(24){\B{\C(s)}\B{}\B{}}\T[,)qnf"
    R"qnf(,1,,,,,,2,,128](25){\B{\C(s)}\B{}}\T(26){\B{\C(s)}\B{}}\T(27){\B{\C(s)}\B{}\B{}}\T(28){\B{\C(s)}\B{})qnf"
    R"qnf(}\T[,,,,,,,,2,](29){\B{\C(s)}\B{}}\T[,,1,,,,,,,](30,0){\B{\C(s)}\I(0,1)}\T[,,,,,,,,,,128](31,0){\B{\)qnf"
    R"qnf(C(s)}\B{}\V(2,2)}\T(32,0){\B{\C(s)}\B{}\B{}\V(1,3)}\T[,,,,,,,,2,](33,0){\B{\C(s)}\B{}\I(2,1)}\T(34,0)qnf"
    R"qnf(){\B{\C(s)}\B{}\B{}\I(3,1)}\T[,,1,,,,,,,](35,0){\B{\C(s)}\L(450,1)}\T(36,0){\B{\C(s)}\B{}\L(389,1)}\)qnf"
    R"qnf(T[,,,,,,,,2,,128](37,0){\B{\C(s)}\B{}\B{}\L(450,2)}\T(38,0){\B{\C(s)}\B{}\L(228,1)}\T(39,0){\B{\C(s))qnf"
    R"qnf(}\B{}\B{}\L(450,1)}\T[,,1,,,,,,,](40){\B{\C(s)}\B{}\V(30)}\T[,,,,,,,,2,](41){\B{\C(s)}\V(29)}\T(42){)qnf"
    R"qnf(\B{\C(s)}\V(31)}\T[,,,,,,,,,,128](43){\B{\C(s)}\V(29)}\T(44){\B{\C(s)}\V(30)}\T[,,1,,,,,,2,](45){\B{)qnf"
    R"qnf(\C(s)}\V(23)}\T(46){\B{\C(s)}\V(23)}\T(47,2,3,0,1,3){\HL(81,0,0,2)\HL(25,1,0,2,2)\VL(24,1,0,1)\R(0,1)qnf"
    R"qnf(){\B{}\B{}}\R(0,1){\B{}\B{}}\R(0,1){\B{}\B{}}}\T(48){\B{\C(s)}\A(0,3)}\T[,,,,,,,,2,,128](49){\B{\C(s)qnf"
    R"qnf()}\A(2,4)}\T[,,1,,,,,,,](50){\B{\C(s)}\A(1,5)}\T(51){\B{\C(ms)}}\T(52){\B{\C(s)}\B{}}\T[,,,,,,,,2,]()qnf"
    R"qnf(53){\B{\C(s)}\VS(676)}\T(54){\B{\C(s)}\V(35)}\T[,,1,,,,,,,,128](55){\B{\C(s)}\B{}\V(35)}\T(56){\B{\C)qnf"
    R"qnf((s)}\V(37)}\T[,,,,,,,,2,](57){\B{\C(s)}\V(38,9)}\T(58){\B{\C(s)}}\T(59){\B{\C(s)}}\T[,,1,,,,,,,](60))qnf"
    R"qnf({\B{\C(s)}\V(56)}\T[,,,,,,,,2,,128](61,0){\B{\C(s)}\V(62)}\T(62,0){\B{\C(s)}\B{}\V(62)}\T(63){\B{\C()qnf"
    R"qnf(s)}\V(31)}\T(58){\M(2,1){\B[,,,,,,,,2,9,]{\LS(1,2,3.5)\LS(2,1,120)\C(l)\C(1)}\B[,,,,,,,,,,128]{\C(l))qnf"
    R"qnf(\C(2)}}}})qnf"
    "\r}\r";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qnlayout::FakeMetrics fake;
    static qnlayout::ScopedMetrics scope(&fake);
    CEqn::ResetDefaultsToFactory();
    Bytes in{data, size};
    in.take(CEqn::m_DefaultEqDefineSizeTbl, sizeof CEqn::m_DefaultEqDefineSizeTbl);
    in.take(CEqn::m_DefaultEqDefineSpaceTbl, sizeof CEqn::m_DefaultEqDefineSpaceTbl);
    takeArrowHead(in, CEqn::m_DefaultRightArrowGlyph, CEqn::m_DefaultRightArrowGlyphTbl);
    takeArrowHead(in, CEqn::m_DefaultLeftArrowGlyph, CEqn::m_DefaultLeftArrowGlyphTbl);
    SettleDefaultSizeTable();
    SettleDefaultSpaceTable();
    SettleArrowHead(CEqn::m_DefaultRightArrowGlyph, CEqn::m_DefaultRightArrowGlyphTbl,
                    CEqn::m_FactoryRightArrowGlyph, CEqn::m_FactoryRightArrowGlyphTbl);
    SettleArrowHead(CEqn::m_DefaultLeftArrowGlyph, CEqn::m_DefaultLeftArrowGlyphTbl, CEqn::m_FactoryLeftArrowGlyph,
                    CEqn::m_FactoryLeftArrowGlyphTbl);
    for (int16_t rate : {int16_t(10), int16_t(100), int16_t(3200)}) {
        CEqn eqn;
        CEq* root = eqn.eq_load(kDocument, 0);
        if (!root) std::abort(); // the document is well formed
        eqn.eq_load_style_copy();
        eqn.SetContent(root, 0);
        eqn.m_ViewRate = eqn.m_DrawnViewRate = rate;
        CEqLayout(eqn).eq_calc_all(eqn.m_Root);
    }
    return 0;
}
