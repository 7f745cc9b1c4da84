/*
 * Holds the constant tables behind automatic spacing and script kerning, with lookup functions
 * that check the range first. The character classes are worked out at compile time, while the
 * kerning weights are filled during static initialization and read through references. A weight
 * lookup turns the face into a column, moves it to the half for the script's side and reads the
 * character's row; a code or face outside the table gives zero. The Greek name lists at the end
 * are plain data for the automatic style.
 */
#include "layout/LayoutTables.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "layout/TemplateKindLayout.h"
#include "platform/fonts/FontTypes.h"

namespace qnlayout {

namespace {

// Codes named in none of the lists keep 0, which is kClassOrdinary. The lists do not overlap, so
// their order does not matter; a code added to two of them would take the class of the later one.
constexpr std::array<short, 256> makePartRelation() {
    std::array<short, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = kClassLetter;
    for (int c = 'a'; c <= 'z'; ++c) t[c] = kClassLetter;
    for (int c = '0'; c <= '9'; ++c) t[c] = kClassDigit;
    // The int casts give the list a single element type, as the codes above 127 are written as
    // ints.
    for (int c : {int('*'), int('+'), int('-'), int('^'), int('|'), 177, 214}) t[c] = kClassBinary;
    for (int c : {int('<'), int('='), int('>'), 173, 178, 179, 197}) t[c] = kClassRelation;
    for (int c : {'(', '[', '{'}) t[c] = kClassOpening;
    for (int c : {')', ']', '}'}) t[c] = kClassClosing;
    for (int c : {',', ':', ';'}) t[c] = kClassPunct;
    return t;
}
constexpr std::array<short, 256> kPartRelation = makePartRelation();

struct WeightTables {
    float sup[256][8];
    float sub[256][8];
};

// Gives each row the defaults, then replaces whole rows for the letters that differ. By default
// only the italic columns carry weight: 0.5 for a superscript on the left (columns 2 and 3) and
// for a subscript on the right (6 and 7).
WeightTables makeWeights() {
    WeightTables w{};
    const float supDefault[8] = {0, 0, 0.5f, 0.5f, 0, 0, 0, 0};
    const float subDefault[8] = {0, 0, 0, 0, 0, 0, 0.5f, 0.5f};
    for (int c = 0; c < 256; ++c) {
        std::copy(supDefault, supDefault + 8, w.sup[c]);
        std::copy(subDefault, subDefault + 8, w.sub[c]);
    }
    // Each list must hold eight values: a shorter one would leave defaults in the last columns, a
    // longer one would run into the next row.
    auto setRow = [](float(&row)[8], std::initializer_list<float> v) { std::copy(v.begin(), v.end(), row); };
    setRow(w.sup[static_cast<unsigned char>('L')], {0, 0, 0.5f, 0.5f, 1, 1, 0.75f, 0.75f});
    setRow(w.sup[static_cast<unsigned char>('f')], {0, 0, 0.75f, 0.75f, 0, 0, 0, 0});
    setRow(w.sup[static_cast<unsigned char>('j')], {0, 0, 0.75f, 0.75f, 0, 0, 0, 0});
    setRow(w.sub[static_cast<unsigned char>('F')], {0, 0, 0, 0, 1, 1, 1.25f, 1.25f});
    setRow(w.sub[static_cast<unsigned char>('P')], {0, 0, 0, 0, 1, 1, 1.25f, 1.25f});
    setRow(w.sub[static_cast<unsigned char>('T')], {0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 1, 1});
    setRow(w.sub[static_cast<unsigned char>('V')], {0.25f, 0.25f, 0, 0, 0.25f, 0.5f, 1, 1.25f});
    setRow(w.sub[static_cast<unsigned char>('Y')], {0.5f, 0.5f, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f});
    setRow(w.sub[static_cast<unsigned char>('f')], {0, 0, 0, 0, 0.5f, 0.5f, 1, 1});
    setRow(w.sub[static_cast<unsigned char>('r')], {0, 0, 0, 0, 0.5f, 0.5f, 1, 1});
    // These zero rows are needed: they cancel the 0.5 that the defaults put in the italic columns.
    setRow(w.sub[static_cast<unsigned char>('L')], {0, 0, 0, 0, 0, 0, 0, 0});
    setRow(w.sub[static_cast<unsigned char>('Z')], {0, 0, 0, 0, 0, 0, 0, 0});
    setRow(w.sub[255], {0, 0, 0, 0, 0, 0, 0, 0});
    return w;
}
const WeightTables kWeights = makeWeights();

} // namespace

// A plain array cannot be initialized from a std::array, so the macros spell out the 256 elements;
// R64(64) gives entries 64 to 127.
const short m_EqPartRelationTbl[256] = {
#define R(i) kPartRelation[i]
#define R8(i) R(i), R(i + 1), R(i + 2), R(i + 3), R(i + 4), R(i + 5), R(i + 6), R(i + 7)
#define R64(i) R8(i), R8(i + 8), R8(i + 16), R8(i + 24), R8(i + 32), R8(i + 40), R8(i + 48), R8(i + 56)
    R64(0), R64(64), R64(128), R64(192)
#undef R64
#undef R8
#undef R
};

short eqn_get_part_relation_tbl(unsigned long code) { return code < 256 ? m_EqPartRelationTbl[code] : 0; }

short temp_left_class(unsigned kind) { return kind < EQTEMP_COUNT ? kTemplateKindLayout[kind].leftClass : 0; }
short temp_right_class(unsigned kind) { return kind < EQTEMP_COUNT ? kTemplateKindLayout[kind].rightClass : 0; }

const float (&m_SuperScriptWeightTbl)[256][8] = kWeights.sup;
const float (&m_SubScriptWeightTbl)[256][8] = kWeights.sub;

// The whole face value is matched, not single bits, so extra weight without bold gives -1, and
// script_weight then answers 0.
int script_weight_face_column(int face) {
    // Columns: plain, bold, italic, bold italic; the extra-weight faces use the bold columns.
    switch (face) {
    case 0: return 0;
    case qn::fonts::kFaceBold:
    case qn::fonts::kFaceExtraWeight | qn::fonts::kFaceBold: return 1;
    case qn::fonts::kFaceItalic: return 2;
    case qn::fonts::kFaceBold | qn::fonts::kFaceItalic:
    case qn::fonts::kFaceExtraWeight | qn::fonts::kFaceBold | qn::fonts::kFaceItalic: return 3;
    default: return -1;
    }
}

// For a superscript after a plain 'L' the column is 4 + 0, weight 1; after an italic one it is 4 +
// 2, weight 0.75.
float script_weight(bool superscript, unsigned long code, int face, bool right) {
    if (code >= 256) return 0.0f;
    int col = script_weight_face_column(face);
    if (col < 0) return 0.0f;
    const auto& tbl = superscript ? m_SuperScriptWeightTbl : m_SubScriptWeightTbl;
    return tbl[code][(right ? 4 : 0) + col];
}

// The automatic style looks each name up as a symbol row and keeps the rows in a set, so the order
// of the names has no effect there.
const char* const LC_GREEK_NAMES[31] = {
    "\\alpha",  "\\beta",     "\\gamma",    "\\delta",   "\\varepsilon", "\\zeta",    "\\eta",     "\\theta",
    "\\iota",   "\\kappa",    "\\lambda",   "\\mu",      "\\nu",         "\\xi",      "\\omicron", "\\pi",
    "\\rho",    "\\sigma",    "\\tau",      "\\upsilon", "\\phi",        "\\chi",     "\\psi",     "\\omega",
    "\\varphi", "\\varkappa", "\\varsigma", "\\varpi",   "\\vartheta",   "\\epsilon", "\\varpsi",
};
const char* const UC_GREEK_NAMES[25] = {
    "\\Alpha", "\\Beta",    "\\Gamma", "\\Delta", "\\Epsilon", "\\Zeta",    "\\Eta",        "\\Theta", "\\Iota",
    "\\Kappa", "\\Lambda",  "\\Mu",    "\\Nu",    "\\Xi",      "\\Omicron", "\\Pi",         "\\Rho",   "\\Sigma",
    "\\Tau",   "\\Upsilon", "\\Phi",   "\\Chi",   "\\Psi",     "\\Omega",   "\\varUpsilon",
};

} // namespace qnlayout
