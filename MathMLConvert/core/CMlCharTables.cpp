// The character, stretchy-shape, accent, letter-form and package tables and
// the look-ups with which the element writers write characters, shapes and
// accents.
#include "MathMLConvert/core/CMlEntities.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

// Builds a table row from the five values that the shape, accent and other-symbol tables differ
// in. Being constexpr, it can fill those const tables at compile time. The remaining columns get
// fixed fillers, so code that reads a whole row finds a defined value in them.
constexpr stsymbolrow shapeRow(int32_t number, uint32_t code, int32_t preferred, int32_t flag, const char* entity) {
    // The zero fill matters beyond the numbers: it supplies the terminators of the text fields,
    // which below get single characters and no closing zero.
    stsymbolrow row{};
    row.iSymbolId = number;
    row.ulCode = code;
    row.bPreferred = preferred;
    row.iEntityFlag = flag;
    // Stops one short of the field's size, so the last byte stays zero and the name is terminated;
    // a name too long for the field is cut, not written past its end.
    for (size_t i = 0; entity[i] && i + 1 < sizeof row.szEntity; ++i) row.szEntity[i] = entity[i];
    // A lone question mark stands for "no text" in these columns, the same mark the look-ups below
    // return when they find nothing.
    row.szName[0] = '?';
    row.szLatex[0] = '?';
    // The typeface columns take -1 and the character column 0xFF as fillers, since shapeRow is
    // given no values for them.
    row.cMtef5Typeface = -1;
    row.ucMtef5Char = 0xFF;
    row.cMtef3Typeface = -1;
    row.szAsciiMath[0] = '?';
    row.szSpeech[0] = '?';
    row.szWolframAlpha[0] = '?';
    return row;
}

// Integral and arrow codes that no symbol row writes.
const stsymbolrow astOtherSymbolEntity[] = {
    shapeRow(0, 0x222B, 1, 1, "int"),      shapeRow(0, 0x222C, 1, 2, "Int"),      shapeRow(0, 0x222D, 1, 2, "iiint"),
    shapeRow(0, 0x222E, 1, 2, "oint"),     shapeRow(0, 0x222F, 1, 2, "Conint"),   shapeRow(0, 0x2230, 1, 2, "Cconint"),
    shapeRow(0, 0x2232, 1, 2, "cwconint"), shapeRow(0, 0x2233, 1, 2, "awconint"), shapeRow(0, 0x2192, 1, 1, "rarr"),
    shapeRow(0, 0x2190, 1, 1, "larr"),     shapeRow(0, 0x21C0, 1, 1, "rharu"),    shapeRow(0, 0x21BD, 1, 1, "lhard"),
};

// Entities of the stretchy shapes, by shape number; a later row of the same
// shape wins.
const stsymbolrow astVariableEntity[] = {
    shapeRow(0, 0x0000, 1, 1, "?"),
    shapeRow(1, 0x222B, 1, 1, "int"),
    shapeRow(2, 0x222E, 1, 2, "conint"),
    shapeRow(3, 0x0028, 1, 1, "lpar"),
    shapeRow(4, 0x0029, 1, 2, "rpar"),
    shapeRow(5, 0x005B, 1, 1, "lbrack"),
    shapeRow(6, 0x005D, 1, 2, "rbrack"),
    shapeRow(7, 0x007B, 1, 1, "lcub"),
    shapeRow(8, 0x007D, 1, 2, "rbrace"),
    shapeRow(9, 0x2329, 1, 1, "lang"),
    shapeRow(10, 0x232A, 1, 1, "rang"),
    shapeRow(11, 0x230A, 1, 1, "lfloor"),
    shapeRow(12, 0x230B, 1, 1, "rfloor"),
    shapeRow(13, 0x2308, 1, 1, "lceil"),
    shapeRow(14, 0x2309, 1, 1, "rceil"),
    shapeRow(15, 0x23DE, 1, 2, "OverBrace"),
    shapeRow(16, 0x23DF, 1, 2, "UnderBrace"),
    shapeRow(17, 0x23B4, 1, 1, "tbrk"),
    shapeRow(18, 0x23B5, 1, 1, "bbrk"),
    shapeRow(19, 0x23DC, 1, 2, "OverParenthesis"),
    shapeRow(20, 0x23DD, 1, 2, "UnderParenthesis"),
    shapeRow(21, 0x0000, 1, 1, "?"),
    shapeRow(22, 0x007C, 1, 2, "VerticalLine"),
    shapeRow(23, 0x00AF, 1, 1, "macr"),
    shapeRow(24, 0x2016, 1, 2, "Vert"),
    shapeRow(25, 0x003D, 1, 1, "equals"),
    shapeRow(26, 0x2191, 1, 1, "uarr"),
    shapeRow(27, 0x2193, 1, 1, "darr"),
    shapeRow(28, 0x2195, 1, 1, "varr"),
    shapeRow(29, 0x2190, 1, 1, "larr"),
    shapeRow(30, 0x2192, 1, 1, "rarr"),
    shapeRow(31, 0x2194, 1, 1, "harr"),
    shapeRow(32, 0x00F7, 1, 1, "divide"),
    shapeRow(33, 0x301A, 1, 2, "lbbrk"),
    shapeRow(34, 0x301B, 1, 2, "rbbrk"),
    shapeRow(33, 0x27E6, 1, 2, "lbbrk"),
    shapeRow(34, 0x27E7, 1, 2, "rbbrk"),
    shapeRow(9, 0x27E8, 1, 2, "lang"),
    shapeRow(10, 0x27E9, 1, 2, "rang"),
    shapeRow(35, 0x0000, 1, 1, "?"),
    shapeRow(36, 0x2216, 1, 1, "setmn"),
    shapeRow(37, 0x2A2F, 1, 1, "Cross"),
    shapeRow(38, 0x0000, 1, 1, "?"),
    shapeRow(39, 0x3014, 1, 2, "lobrk"),
    shapeRow(40, 0x3015, 1, 2, "robrk"),
    shapeRow(41, 0x02DC, 1, 1, "tilde"),
    shapeRow(42, 0x0302, 1, 2, "Hat"),
    shapeRow(43, 0x2232, 1, 2, "cwconint"),
    shapeRow(44, 0x2233, 1, 2, "awconint"),
    shapeRow(45, 0x21C4, 0, 1, "rlarr"),
    shapeRow(46, 0x21C4, 0, 1, "rlarr"),
    shapeRow(47, 0x21C4, 1, 1, "rlarr"),
    shapeRow(48, 0x21CC, 0, 1, "rlhar"),
    shapeRow(49, 0x21CC, 0, 1, "rlhar"),
    shapeRow(50, 0x21CC, 1, 1, "rlhar"),
    shapeRow(51, 0x21BC, 1, 1, "lharu"),
    shapeRow(52, 0x21BD, 1, 1, "lhard"),
    shapeRow(53, 0x21C0, 1, 1, "rharu"),
    shapeRow(54, 0x21C1, 1, 1, "rhard"),
    shapeRow(55, 0x2016, 0, 2, "angle"),
    shapeRow(56, 0x2016, 0, 2, "angle"),
    shapeRow(57, 0x2980, 1, 2, "VERT"),
    shapeRow(58, 0x0000, 1, 1, "?"),
    shapeRow(59, 0x0000, 1, 1, "?"),
    shapeRow(60, 0x0000, 1, 1, "?"),
    shapeRow(61, 0x0000, 1, 1, "?"),
    shapeRow(62, 0x0000, 1, 1, "?"),
    shapeRow(63, 0x231C, 0, 1, "ulcorner"),
    shapeRow(64, 0x231D, 0, 1, "urcorner"),
    shapeRow(65, 0x231E, 0, 1, "llcorner"),
    shapeRow(66, 0x231F, 0, 1, "lrcorner"),
    shapeRow(67, 0x0000, 0, 1, "?"),
    shapeRow(68, 0x0000, 0, 1, "?"),
};

// Entities of the accents, by accent kind; a later row of the same kind wins.
const stsymbolrow astAccentEntity[] = {
    shapeRow(0, 0x0000, 1, 1, "?"),     shapeRow(1, 0x0000, 1, 1, "?"),       shapeRow(2, 0x00AF, 1, 1, "macr"),
    shapeRow(3, 0x2192, 1, 1, "rarr"),  shapeRow(4, 0x02DC, 1, 1, "tilde"),   shapeRow(5, 0x2032, 1, 1, "prime"),
    shapeRow(6, 0x2033, 1, 1, "Prime"), shapeRow(7, 0x2034, 1, 1, "tprime"),  shapeRow(8, 0x02D9, 1, 1, "dot"),
    shapeRow(9, 0x00A8, 1, 1, "die"),   shapeRow(10, 0x20DB, 1, 2, "tdot"),   shapeRow(11, 0x2713, 1, 2, "check"),
    shapeRow(12, 0x0302, 1, 2, "Hat"),  shapeRow(13, 0x02D8, 1, 1, "breve"),  shapeRow(14, 0x00B4, 1, 1, "acute"),
    shapeRow(15, 0x0000, 1, 1, "?"),    shapeRow(16, 0x2035, 1, 1, "bprime"), shapeRow(17, 0x0000, 1, 1, "?"),
    shapeRow(18, 0x0000, 1, 1, "?"),    shapeRow(19, 0x02DD, 1, 1, "dblac"),  shapeRow(20, 0x00B0, 1, 1, "deg"),
    shapeRow(21, 0x00B0, 1, 1, "deg"),  shapeRow(22, 0x0000, 1, 1, "?"),      shapeRow(23, 0x0000, 1, 1, "?"),
    shapeRow(24, 0x0000, 1, 1, "?"),
};

// Characters of the upper halves of Windows-1252 (first 123 rows, in byte
// order) and Mac OS Roman (the last 25 rows).
const stcharrow astCharTable[] = {
    {0x20AC, 1, "euro", "\\text{\\texteuro}", 0x400, 0x80, 0xDB, "?"},
    {0x201A, 1, "sbquo", "\\quotesinglbase", 0x800, 0x82, 0xE2, "?"},
    {0x0192, 1, "fnof", "\\textit{f}", 0x0, 0x83, 0xC4, "?"},
    {0x201E, 2, "bdquo", "\\quotedblbase", 0x800, 0x84, 0xE3, "?"},
    {0x2026, 1, "hellip", "\\ldots", 0x0, 0x85, 0xC9, "ldots"},
    {0x2020, 1, "dagger", "\\dag", 0x0, 0x86, 0xA0, "?"},
    {0x2021, 1, "Dagger", "\\ddag", 0x0, 0x87, 0xE0, "?"},
    {0x02C6, 1, "circ", "\\text{\\textasciicircum}", 0x0, 0x88, 0xF6, "?"},
    {0x2030, 1, "permil", "\\text{\\textperthousand}", 0x400, 0x89, 0xE4, "?"},
    {0x0160, 1, "Scaron", "\\text{\\v{S}}", 0x0, 0x8A, 0x00, "?"},
    {0x2039, 1, "lsaquo", "\\guilsinglleft", 0x800, 0x8B, 0xDC, "?"},
    {0x0152, 1, "OElig", "\\text{\\OE}", 0x0, 0x8C, 0xCE, "?"},
    {0x017D, 1, "Zcaron", "\\text{\\v{Z}}", 0x0, 0x8E, 0x00, "?"},
    {0x2018, 1, "lsquo", "`", 0x0, 0x91, 0xD4, "?"},
    {0x2019, 1, "rsquo", "'", 0x0, 0x92, 0xD5, "?"},
    {0x201C, 1, "ldquo", "``", 0x0, 0x93, 0xD2, "?"},
    {0x201D, 1, "rdquo", "''", 0x0, 0x94, 0xD3, "?"},
    {0x2022, 1, "bull", "\\text{\\textbullet}", 0x0, 0x95, 0xA5, "*"},
    {0x2013, 1, "ndash", "\\text{\\textendash}", 0x400, 0x96, 0xD0, "?"},
    {0x2014, 1, "mdash", "\\text{\\textemdash}", 0x400, 0x97, 0xD1, "?"},
    {0x02DC, 1, "tilde", "\\text{\\textasciitilde}", 0x0, 0x98, 0xF7, "?"},
    {0x2122, 1, "trade", "\\text{\\texttrademark}", 0x0, 0x99, 0xAA, "?"},
    {0x0161, 1, "scaron", "\\text{\\v{s}}", 0x0, 0x9A, 0x00, "?"},
    {0x203A, 1, "rsaquo", "\\guilsinglright", 0x800, 0x9B, 0xDD, "?"},
    {0x0153, 1, "oelig", "\\text{\\oe}", 0x0, 0x9C, 0xCF, "?"},
    {0x017E, 1, "zcaron", "\\text{\\v{z}}", 0x0, 0x9E, 0x00, "?"},
    {0x0178, 1, "Yuml", "\\text{\\\"{Y}}", 0x0, 0x9F, 0xD9, "?"},
    {0x00A0, 1, "nbsp", "?", 0x0, 0xA0, 0xCA, "?"},
    {0x00A1, 1, "iexcl", "!`", 0x0, 0xA1, 0xC1, "?"},
    {0x00A2, 1, "cent", "\\text{\\textcent}", 0x400, 0xA2, 0xA2, "?"},
    {0x00A3, 1, "pound", "\\pounds", 0x0, 0xA3, 0xA3, "?"},
    {0x00A4, 1, "curren", "\\text{\\textcurrency}", 0x400, 0xA4, 0x00, "?"},
    {0x00A5, 1, "yen", "\\text{\\textyen}", 0x400, 0xA5, 0xB4, "?"},
    {0x00A6, 1, "brvbar", "\\text{\\textbrokenbar}", 0x400, 0xA6, 0x00, "?"},
    {0x00A7, 1, "sect", "\\S", 0x0, 0xA7, 0xA4, "?"},
    {0x00A8, 1, "uml", "\\text{\\textasciidieresis}", 0x400, 0xA8, 0xAC, "?"},
    {0x00A9, 1, "copy", "\\text{\\textcopyright}", 0x0, 0xA9, 0xA9, "?"},
    {0x00AA, 1, "ordf", "\\text{\\textordfeminine}", 0x0, 0xAA, 0xBB, "?"},
    {0x00AB, 1, "laquo", "\\guillemotleft", 0x800, 0xAB, 0xC7, "?"},
    {0x00AC, 1, "not", "\\text{\\textlnot}", 0x400, 0xAC, 0xC2, "not"},
    {0x00AD, 1, "shy", "\\-", 0x0, 0xAD, 0x00, "-"},
    {0x00AE, 1, "reg", "\\text{\\textregistered}", 0x0, 0xAE, 0xA8, "?"},
    {0x00AF, 1, "macr", "\\text{\\textasciimacron}", 0x400, 0xAF, 0xF8, "?"},
    {0x00B0, 1, "deg", "\\text{\\textdegree}", 0x400, 0xB0, 0xA1, "?"},
    {0x00B1, 1, "plusmn", "\\text{\\textpm}", 0x400, 0xB1, 0xB1, "+-"},
    {0x00B2, 1, "sup2", "\\text{\\texttwosuperior}", 0x400, 0xB2, 0x00, "?"},
    {0x00B3, 1, "sup3", "\\text{\\textthreesuperior}", 0x400, 0xB3, 0x00, "?"},
    {0x00B4, 1, "acute", "\\text{\\textasciiacute}", 0x400, 0xB4, 0xAB, "?"},
    {0x00B5, 1, "micro", "\\text{\\textmu}", 0x400, 0xB5, 0xB5, "?"},
    {0x00B6, 1, "para", "\\P", 0x0, 0xB6, 0xA6, "?"},
    {0x00B7, 1, "middot", "\\text{\\textperiodcentered}", 0x0, 0xB7, 0xE1, "?"},
    {0x00B8, 1, "cedil", "\\text{\\c{}}", 0x0, 0xB8, 0xFC, "?"},
    {0x00B9, 1, "sup1", "\\text{\\textonesuperior}", 0x400, 0xB9, 0x00, "?"},
    {0x00BA, 1, "ordm", "\\text{\\textordmasculine}", 0x0, 0xBA, 0xBC, "?"},
    {0x00BB, 1, "raquo", "\\guillemotright", 0x800, 0xBB, 0xC8, "?"},
    {0x00BC, 1, "frac14", "\\text{\\textonequarter}", 0x400, 0xBC, 0x00, "?"},
    {0x00BD, 1, "frac12", "\\text{\\textonehalf}", 0x400, 0xBD, 0x00, "?"},
    {0x00BE, 1, "frac34", "\\text{\\textthreequarters}", 0x400, 0xBE, 0x00, "?"},
    {0x00BF, 1, "iquest", "\\text{?`}", 0x0, 0xBF, 0xC0, "?"},
    {0x00C0, 1, "Agrave", "\\text{\\`{A}}", 0x0, 0xC0, 0xCB, "?"},
    {0x00C1, 1, "Aacute", "\\text{\\'{A}}", 0x0, 0xC1, 0xE7, "?"},
    {0x00C2, 1, "Acirc", "\\text{\\^{A}}", 0x0, 0xC2, 0xE5, "?"},
    {0x00C3, 1, "Atilde", "\\text{\\~{A}}", 0x0, 0xC3, 0xCC, "?"},
    {0x00C4, 1, "Auml", "\\text{\\\"{A}}", 0x0, 0xC4, 0x80, "?"},
    {0x00C5, 1, "Aring", "\\text{\\AA}", 0x0, 0xC5, 0x81, "?"},
    {0x00C6, 1, "AElig", "\\text{\\AE}", 0x0, 0xC6, 0xAE, "?"},
    {0x00C7, 1, "Ccedil", "\\text{\\c{C}}", 0x0, 0xC7, 0x82, "?"},
    {0x00C8, 1, "Egrave", "\\text{\\`{E}}", 0x0, 0xC8, 0xE9, "?"},
    {0x00C9, 1, "Eacute", "\\text{\\'{E}}", 0x0, 0xC9, 0x83, "?"},
    {0x00CA, 1, "Ecirc", "\\text{\\^{E}}", 0x0, 0xCA, 0xE6, "?"},
    {0x00CB, 1, "Euml", "\\text{\\\"{E}}", 0x0, 0xCB, 0xE8, "?"},
    {0x00CC, 1, "Igrave", "\\text{\\`{I}}", 0x0, 0xCC, 0xED, "?"},
    {0x00CD, 1, "Iacute", "\\text{\\'{I}}", 0x0, 0xCD, 0xEA, "?"},
    {0x00CE, 1, "Icirc", "\\text{\\^{I}}", 0x0, 0xCE, 0xEB, "?"},
    {0x00CF, 1, "Iuml", "\\text{\\\"{I}}", 0x0, 0xCF, 0xEC, "?"},
    {0x00D0, 1, "ETH", "\\DH", 0x800, 0xD0, 0x00, "?"},
    {0x00D1, 1, "Ntilde", "\\text{\\~{N}}", 0x0, 0xD1, 0x84, "?"},
    {0x00D2, 1, "Ograve", "\\text{\\`{O}}", 0x0, 0xD2, 0xF1, "?"},
    {0x00D3, 1, "Oacute", "\\text{\\'{O}}", 0x0, 0xD3, 0xEE, "?"},
    {0x00D4, 1, "Ocirc", "\\text{\\^{O}}", 0x0, 0xD4, 0xEF, "?"},
    {0x00D5, 1, "Otilde", "\\text{\\~{O}}", 0x0, 0xD5, 0xCD, "?"},
    {0x00D6, 1, "Ouml", "\\text{\\\"{O}}", 0x0, 0xD6, 0x85, "?"},
    {0x00D7, 1, "times", "\\text{\\texttimes}", 0x400, 0xD7, 0x00, "?"},
    {0x00D8, 1, "Oslash", "\\text{\\O}", 0x0, 0xD8, 0xAF, "?"},
    {0x00D9, 1, "Ugrave", "\\text{\\`{U}}", 0x0, 0xD9, 0xF4, "?"},
    {0x00DA, 1, "Uacute", "\\text{\\'{U}}", 0x0, 0xDA, 0xF2, "?"},
    {0x00DB, 1, "Ucirc", "\\text{\\^{U}}", 0x0, 0xDB, 0xF3, "?"},
    {0x00DC, 1, "Uuml", "\\text{\\\"{U}}", 0x0, 0xDC, 0x86, "?"},
    {0x00DD, 1, "Yacute", "\\text{\\'{Y}}", 0x0, 0xDD, 0x00, "?"},
    {0x00DE, 1, "THORN", "\\TH", 0x800, 0xDE, 0x00, "?"},
    {0x00DF, 1, "szlig", "\\text{\\ss}", 0x0, 0xDF, 0xA7, "?"},
    {0x00E0, 1, "agrave", "\\text{\\`{a}}", 0x0, 0xE0, 0x88, "?"},
    {0x00E1, 1, "aacute", "\\text{\\'{a}}", 0x0, 0xE1, 0x87, "?"},
    {0x00E2, 1, "acirc", "\\text{\\^{a}}", 0x0, 0xE2, 0x89, "?"},
    {0x00E3, 1, "atilde", "\\text{\\~{a}}", 0x0, 0xE3, 0x8B, "?"},
    {0x00E4, 1, "auml", "\\text{\\\"{a}}", 0x0, 0xE4, 0x8A, "?"},
    {0x00E5, 1, "aring", "\\text{\\aa}", 0x0, 0xE5, 0x8C, "?"},
    {0x00E6, 1, "aelig", "\\text{\\ae}", 0x0, 0xE6, 0xBE, "?"},
    {0x00E7, 1, "ccedil", "\\text{\\c{c}}", 0x0, 0xE7, 0x8D, "?"},
    {0x00E8, 1, "egrave", "\\text{\\`{e}}", 0x0, 0xE8, 0x8F, "?"},
    {0x00E9, 1, "eacute", "\\text{\\'{e}}", 0x0, 0xE9, 0x8E, "?"},
    {0x00EA, 1, "ecirc", "\\text{\\^{e}}", 0x0, 0xEA, 0x90, "?"},
    {0x00EB, 1, "euml", "\\text{\\\"{e}}", 0x0, 0xEB, 0x91, "?"},
    {0x00EC, 1, "igrave", "\\text{\\`{i}}", 0x0, 0xEC, 0x93, "?"},
    {0x00ED, 1, "iacute", "\\text{\\'{i}}", 0x0, 0xED, 0x92, "?"},
    {0x00EE, 1, "icirc", "\\text{\\^{i}}", 0x0, 0xEE, 0x94, "?"},
    {0x00EF, 1, "iuml", "\\text{\\\"{i}}", 0x0, 0xEF, 0x95, "?"},
    {0x00F0, 1, "eth", "\\dh", 0x800, 0xF0, 0x00, "?"},
    {0x00F1, 1, "ntilde", "\\text{\\~{n}}", 0x0, 0xF1, 0x96, "?"},
    {0x00F2, 1, "ograve", "\\text{\\`{o}}", 0x0, 0xF2, 0x98, "?"},
    {0x00F3, 1, "oacute", "\\text{\\'{o}}", 0x0, 0xF3, 0x97, "?"},
    {0x00F4, 1, "ocirc", "\\text{\\^{o}}", 0x0, 0xF4, 0x99, "?"},
    {0x00F5, 1, "otilde", "\\text{\\~{o}}", 0x0, 0xF5, 0x9B, "?"},
    {0x00F6, 1, "ouml", "\\text{\\\"{o}}", 0x0, 0xF6, 0x9A, "?"},
    {0x00F7, 1, "divide", "\\text{\\textdiv}", 0x400, 0xF7, 0xD6, "?"},
    {0x00F8, 1, "oslash", "\\text{\\o}", 0x0, 0xF8, 0xBF, "?"},
    {0x00F9, 1, "ugrave", "\\text{\\`{u}}", 0x0, 0xF9, 0x9D, "?"},
    {0x00FA, 1, "uacute", "\\text{\\'{u}}", 0x0, 0xFA, 0x9C, "?"},
    {0x00FB, 1, "ucirc", "\\text{\\^{u}}", 0x0, 0xFB, 0x9E, "?"},
    {0x00FC, 1, "uuml", "\\text{\\\"{u}}", 0x0, 0xFC, 0x9F, "?"},
    {0x00FD, 1, "yacute", "\\text{\\'{y}}", 0x0, 0xFD, 0x00, "?"},
    {0x00FE, 1, "thorn", "\\th", 0x800, 0xFE, 0x00, "?"},
    {0x00FF, 1, "yuml", "\\text{\\\"{y}}", 0x0, 0xFF, 0xD8, "?"},
    {0x2260, 1, "ne", "\\ne", 0x0, 0x00, 0xAD, "!="},
    {0x221E, 1, "infin", "\\infty", 0x0, 0x00, 0xB0, "oo"},
    {0x2264, 1, "le", "\\leq", 0x0, 0x00, 0xB2, "le"},
    {0x2265, 1, "ge", "\\geq", 0x0, 0x00, 0xB3, "ge "},
    {0x2202, 1, "part", "\\partial", 0x0, 0x00, 0xB6, "del"},
    {0x2211, 1, "sum", "\\sum", 0x0, 0x00, 0xB7, "sum"},
    {0x220F, 1, "prod", "\\prod", 0x0, 0x00, 0xB8, "prod"},
    {0x03C0, 1, "pi", "\\pi", 0x0, 0x00, 0xB9, "pi"},
    {0x222B, 1, "int", "\\int", 0x0, 0x00, 0xBA, "int"},
    {0x03A9, 1, "Omega", "\\Omega", 0x0, 0x00, 0xBD, "Omega"},
    {0x221A, 1, "radic", "\\surd", 0x0, 0x00, 0xC3, "?"},
    {0x2248, 1, "asymp", "\\approx", 0x0, 0x00, 0xC5, "~~"},
    {0x2206, 1, "#x2206", "\\Delta", 0x0, 0x00, 0xC6, "Delta"},
    {0x25CA, 1, "lozenge", "\\lozenge", 0x1, 0x00, 0xD7, "?"},
    {0x2044, 1, "frasl", "?", 0x0, 0x00, 0xDA, "?"},
    {0xFB01, 2, "filig", "?", 0x0, 0x00, 0xDE, "?"},
    {0xFB02, 2, "fllig", "?", 0x0, 0x00, 0xDF, "?"},
    {0xF8FF, 1, "#xF8FF", "?", 0x0, 0x00, 0xF0, "?"},
    {0x0131, 1, "imath", "\\imath", 0x0, 0x00, 0xF5, "?"},
    {0x02D8, 1, "breve", "?", 0x0, 0x00, 0xF9, "?"},
    {0x02D9, 1, "dot", "?", 0x0, 0x00, 0xFA, "?"},
    {0x02DA, 1, "ring", "?", 0x0, 0x00, 0xFB, "?"},
    {0x02DD, 1, "dblac", "?", 0x0, 0x00, 0xFD, "?"},
    {0x02DB, 1, "ogon", "?", 0x0, 0x00, 0xFE, "?"},
    {0x02C7, 1, "caron", "?", 0x0, 0x00, 0xFF, "?"},
};

// The 26 rows stand in the order A to Z because letterEntity indexes them by letter and letterOf
// turns the index back into a letter; a row moved or left out would shift the letters after it.
// The first code is the Unicode letter, the second a form that fits in 16 bits. Letters that
// Unicode keeps in its first plane, such as C at 0x2102, have the same value in both; the others,
// such as A at 0x1D538, have a private-use code, here 0xEF8C.
const stletterform astLetter_bb[26] = {
    {0x1D538, 0xEF8C, "Aopf", 1}, {0x1D539, 0xEF8D, "Bopf", 1}, {0x2102, 0x2102, "Copf", 1},
    {0x1D53B, 0xEF8E, "Dopf", 1}, {0x1D53C, 0xEF8F, "Eopf", 1}, {0x1D53D, 0xEF90, "Fopf", 1},
    {0x1D53E, 0xEF91, "Gopf", 1}, {0x210D, 0x210D, "Hopf", 1},  {0x1D540, 0xEF92, "Iopf", 1},
    {0x1D541, 0xEF93, "Jopf", 1}, {0x1D542, 0xEF94, "Kopf", 1}, {0x1D543, 0xEF95, "Lopf", 1},
    {0x1D544, 0xEF96, "Mopf", 1}, {0x2115, 0x2115, "Nopf", 1},  {0x1D546, 0xEF97, "Oopf", 1},
    {0x2119, 0x2119, "Popf", 1},  {0x211A, 0x211A, "Qopf", 1},  {0x211D, 0x211D, "Ropf", 1},
    {0x1D54A, 0xEF98, "Sopf", 1}, {0x1D54B, 0xEF99, "Topf", 1}, {0x1D54C, 0xEF9A, "Uopf", 1},
    {0x1D54D, 0xEF9B, "Vopf", 1}, {0x1D54E, 0xEF9C, "Wopf", 1}, {0x1D54F, 0xEF9D, "Xopf", 1},
    {0x1D550, 0xEF9E, "Yopf", 1}, {0x2124, 0x2124, "Zopf", 1},
};
// Script capitals, laid out like the table before it and bound to the same A to Z order. More
// letters have a first-plane code here: B, E, F, H, I, L, M and R repeat it in both columns, so
// the private-use codes run on without a gap across them, from 0xEF36 for C to 0xEF37 for D.
const stletterform astLetter_cal[26] = {
    {0x1D49C, 0xEF35, "Ascr", 1}, {0x212C, 0x212C, "Bscr", 1},  {0x1D49E, 0xEF36, "Cscr", 1},
    {0x1D49F, 0xEF37, "Dscr", 1}, {0x2130, 0x2130, "Escr", 1},  {0x2131, 0x2131, "Fscr", 1},
    {0x1D4A2, 0xEF38, "Gscr", 1}, {0x210B, 0x210B, "Hscr", 1},  {0x2110, 0x2110, "Iscr", 1},
    {0x1D4A5, 0xEF39, "Jscr", 1}, {0x1D4A6, 0xEF3A, "Kscr", 1}, {0x2112, 0x2112, "Lscr", 1},
    {0x2133, 0x2133, "Mscr", 1},  {0x1D4A9, 0xEF3B, "Nscr", 1}, {0x1D4AA, 0xEF3C, "Oscr", 1},
    {0x1D4AB, 0xEF3D, "Pscr", 1}, {0x1D4AC, 0xEF3E, "Qscr", 1}, {0x211B, 0x211B, "Rscr", 1},
    {0x1D4AE, 0xEF3F, "Sscr", 1}, {0x1D4AF, 0xEF40, "Tscr", 1}, {0x1D4B0, 0xEF41, "Uscr", 1},
    {0x1D4B1, 0xEF42, "Vscr", 1}, {0x1D4B2, 0xEF43, "Wscr", 1}, {0x1D4B3, 0xEF44, "Xscr", 1},
    {0x1D4B4, 0xEF45, "Yscr", 1}, {0x1D4B5, 0xEF46, "Zscr", 1},
};
// Fraktur capitals under the same layout and order. C, H, I, R and Z have one code in both
// columns.
const stletterform astLetter_frak[26] = {
    {0x1D504, 0xEF5D, "Afr", 1}, {0x1D505, 0xEF5E, "Bfr", 1}, {0x212D, 0x212D, "Cfr", 1},  {0x1D507, 0xEF5F, "Dfr", 1},
    {0x1D508, 0xEF60, "Efr", 1}, {0x1D509, 0xEF61, "Ffr", 1}, {0x1D50A, 0xEF62, "Gfr", 1}, {0x210C, 0x210C, "Hfr", 1},
    {0x2111, 0x2111, "Ifr", 1},  {0x1D50D, 0xEF63, "Jfr", 1}, {0x1D50E, 0xEF64, "Kfr", 1}, {0x1D50F, 0xEF65, "Lfr", 1},
    {0x1D510, 0xEF66, "Mfr", 1}, {0x1D511, 0xEF67, "Nfr", 1}, {0x1D512, 0xEF68, "Ofr", 1}, {0x1D513, 0xEF69, "Pfr", 1},
    {0x1D514, 0xEF6A, "Qfr", 1}, {0x211C, 0x211C, "Rfr", 1},  {0x1D516, 0xEF6B, "Sfr", 1}, {0x1D517, 0xEF6C, "Tfr", 1},
    {0x1D518, 0xEF6D, "Ufr", 1}, {0x1D519, 0xEF6E, "Vfr", 1}, {0x1D51A, 0xEF6F, "Wfr", 1}, {0x1D51B, 0xEF70, "Xfr", 1},
    {0x1D51C, 0xEF71, "Yfr", 1}, {0x2128, 0x2128, "Zfr", 1},
};

// Each package has one bit of its own, so that a set of packages fits in one number and can be
// tested with a bitwise and. The package column of the character table uses the same bits: 0x400
// on the euro row asks for textcomp, 0x800 on the guillemet rows for fontenc. A changed bit here
// has to be changed there too.
const stlatexpackage astLatexPackage[] = {
    {0x1, "AMS-Latex"}, {0x4, "latexsym"},   {0x8, "mathabx"},   {0x10, "txfonts"},
    {0x20, "pxfonts"},  {0x40, "wasysym"},   {0x80, "MnSymbol"}, {0x100, "mathdesign"},
    {0x200, "eurosym"}, {0x400, "textcomp"}, {0x800, "fontenc"},
};

// Function names that are written upright.
const char* const kFaceNoneStrings[] = {
    "arccos", "arcsin", "arctan", "arg",  "bmod", "cosh", "cos", "cosec", "coth",   "cot",    "cov",  "csc", "deg",
    "det",    "dim",    "exp",    "gcd",  "hom",  "inf",  "ker", "lg",    "liminf", "limsup", "lim",  "ln",  "log",
    "max",    "min",    "mod",    "pmod", "Im",   "Pr",   "sec", "sin",   "sinh",   "sup",    "tanh", "tan",
};

// LaTeX commands that MediaWiki's TeX does not know.
const char* const kWikiUnavailable[] = {
    "\\unlhd", "\\unrhd", "\\leadsto", "\\pounds", "\\dag", "\\ddag", "\\Join",
};

// Takes the array by reference so that its length is deduced from the type; a pointer would not
// compile instead of giving a wrong count.
template <typename T, size_t N>
constexpr int countOf(const T (&)[N]) {
    // The cast suits the row-count methods at the end, which return int like the indexes of their
    // row getters.
    return static_cast<int>(N);
}

// The MathML spelling of a row in an entity mode.
std::string rowEntity(const stsymbolrow* row, int mode) {
    // A missing row is accepted here, so callers can pass on the result of lastRowOf without a
    // test of their own.
    if (!row) return "?";
    // Mode 0 writes numbers, mode 1 writes a name just where the row's flag is 1, and other modes
    // write the name whatever the flag. The shape "rpar" has code 0x29 and flag 2: modes 0 and 1
    // give "#x29", mode 2 gives "rpar". "lpar" has flag 1, so mode 1 already gives its name. Code
    // 0 marks a row without a character and becomes "?" instead of "#x0".
    if (mode == 0 || (mode == 1 && row->iEntityFlag != 1))
        return row->ulCode ? CMlEntities::HexReference(row->ulCode) : "?";
    // Rows without a character hold "?" as their name, so they come out as "?" on this path as
    // well.
    return row->szEntity;
}

// Finds a row by shape number or accent kind. The pointer leads into a static table and stays
// valid; it is null when no row has the number.
template <size_t N>
const stsymbolrow* lastRowOf(const stsymbolrow (&table)[N], int32_t number) {
    const stsymbolrow* found = nullptr;
    // The scan runs to the end without stopping at a match, which is what lets a later row
    // override an earlier one. Shape 9 is met first with 0x2329 and again with 0x27E8, and the
    // second is returned. An early return here would bring back the older bracket codes.
    for (const stsymbolrow& row : table)
        if (row.iSymbolId == number) found = &row;
    return found;
}

// The code of each LaTeX spelling of the character table: the first row
// that spells it so, as a scan of the table from the top finds it.
const std::unordered_map<std::string_view, uint16_t>& codeByLatex() {
    // Built on the first call and kept for the life of the program; the language makes this
    // initialisation happen once even when several threads arrive together. The keys are views
    // into the static character table, so no text is copied and none of them can dangle.
    static const auto map = [] {
        std::unordered_map<std::string_view, uint16_t> codes;
        codes.reserve(std::size(astCharTable));
        // try_emplace leaves an existing key alone, and that is what makes the first row win;
        // assigning through the index operator would let the last one win.
        for (const stcharrow& row : astCharTable) codes.try_emplace(row.szLatex, row.usCode);
        return codes;
    }();
    return map;
}

// Serves the look-ups that start from a character code. The table follows byte order and not code
// order, so this is a linear scan. Plain ASCII has no rows: a code such as 0x41 gives null, which
// each caller turns into its own "not found" value.
const stcharrow* charRow(uint16_t code) {
    for (const stcharrow& row : astCharTable)
        if (row.usCode == code) return &row;
    return nullptr;
}

// Common part of the three alphabet look-ups below. Unlike rowEntity it does not look at the row's
// flag, so modes 1 and 2 both give the name: for the double-struck A, mode 0 gives "#x1d538" and
// the other modes "Aopf".
std::string letterEntity(const stletterform* table, char letter, int mode) {
    // Guards the index below: past this test letter - 'A' lies between 0 and 25. Small letters and
    // digits have no row and give "?".
    if (letter < 'A' || letter > 'Z') return "?";
    const stletterform& row = table[letter - 'A'];
    return mode == 0 ? CMlEntities::HexReference(row.ulCode) : std::string(row.szEntity);
}

// The way back from a character code to its capital letter. It compares the second code of a row
// because the argument has 16 bits and could not hold a value such as 0x1D538. In the
// double-struck table 0xEF8D gives 'B' and 0x2102 gives 'C'. Zero means no letter, either because
// the code is not in the table or because the target is not a new one.
char letterOf(const stletterform* table, uint16_t code, int platform, int release) {
    if (!CMlEntities::IsNewTarget(platform, release)) return 0;
    for (int i = 0; i < 26; ++i)
        if (table[i].ulCode2 == code) return static_cast<char>('A' + i);
    return 0;
}

} // namespace

// Writes a code as "#x" and lowercase hexadecimal digits without leading zeros, so 0x222B becomes
// "#x222b". The ampersand and semicolon of a complete MathML reference are not part of the result.
std::string CMlEntities::HexReference(uint32_t code) {
    // Eight digits of a 32-bit code and the two characters of the prefix take ten places at most,
    // so twelve are enough.
    char text[12];
    char* const end = text + sizeof text;
    char* p = end;
    // Digits come out lowest first, so the text is filled from its end towards its start: for
    // 0x222B first 'b', then the three 2s, then the prefix. Testing after the step gives code 0
    // one digit, "#x0", where a test before it would leave the number empty.
    do {
        *--p = "0123456789abcdef"[code & 0xF];
        code >>= 4;
    } while (code != 0);
    *--p = 'x';
    *--p = '#';
    // The text is not terminated, so the string is built from the two ends and not from a C
    // string.
    return std::string(p, end);
}

// The gate for the reverse look-ups, from a character code or LaTeX text back to a letter, code or
// byte. Platform 0 passes from release 372 on, platform 1 from 585 on, and other platform numbers
// do not pass. GetAsciiFromUnicode shows how the numbers are used: 0 selects the Windows byte, 1
// the Mac one.
bool CMlEntities::IsNewTarget(int platform, int release) {
    return (platform == 0 && release > 371) || (platform == 1 && release >= 585);
}

// Looks up by character code, as the rows of this table all have the number 0 and cannot be told
// apart by it. For 0x222C, whose flag is 2, modes 0 and 1 give "#x222c" and mode 2 gives "Int"; a
// code outside the table gives "?".
std::string CMlEntities::GetOtherSymbolEntity(uint32_t code, int iEntityMode) {
    for (const stsymbolrow& row : astOtherSymbolEntity)
        if (row.ulCode == code) return rowEntity(&row, iEntityMode);
    return "?";
}

// Of two rows for one shape the later is written: shape 33 gives "#x27e6" in mode 0, not the
// 0x301A of its first row. A shape without a character, such as 21, and a number without a row
// both end as "?".
std::string CMlEntities::GetVariableEntity(int32_t iShape, int iEntityMode) {
    return rowEntity(lastRowOf(astVariableEntity, iShape), iEntityMode);
}

// Works like the shape look-up, with the accent kind as the number. Kind 12 has flag 2, so mode 1
// gives "#x302" and mode 2 "Hat"; kinds with code 0, such as 15, give "?" in each mode.
std::string CMlEntities::GetAccentEntity(int32_t iAccent, int iEntityMode) {
    return rowEntity(lastRowOf(astAccentEntity, iAccent), iEntityMode);
}

// Applies the mode rule of rowEntity to the character table, whose rows are of another type; a
// change to the rule has to be made in both places.
std::string CMlEntities::GetMathMLEntityFromUnicode(uint16_t code, int iEntityMode) {
    const stcharrow* row = charRow(code);
    if (!row) return "?";
    if (iEntityMode == 0 || (iEntityMode == 1 && row->iEntityFlag != 1))
        return row->usCode ? CMlEntities::HexReference(row->usCode) : "?";
    // Two rows have a numeric reference in place of a name, 0x2206 and 0xF8FF, so this path can
    // return a number too. The second is stored as "#xF8FF", while mode 0 spells it "#xf8ff".
    return row->szEntity;
}

// Gives the LaTeX spelling of a character if the packages it needs are among the allowed ones. The
// euro, 0x20AC, needs 0x400: with that bit in ulAllowed the result is its textcomp command,
// without it "?".
std::string CMlEntities::GetLatexSymbolFromUnicode(uint16_t code, uint32_t ulAllowed, uint32_t& ulPackages) {
    const stcharrow* row = charRow(code);
    if (!row) return "?";
    // Set before the test, so a caller that gets "?" for a package that is not allowed can still
    // see which one the character needs. For a character without a row the return above leaves
    // ulPackages as it was, so the caller should give it a value first.
    ulPackages = row->ulPackages;
    // Zero means that plain LaTeX is enough. If a row had several bits, one allowed package among
    // them would do.
    if (row->ulPackages == 0 || (row->ulPackages & ulAllowed) != 0) return row->szLatex;
    return "?";
}

// A "?" can mean two things here: the character has no row, or its row has no AsciiMath spelling,
// as with most accented letters. For 0x00B1 the result is "+-".
std::string CMlEntities::GetAsciiMathSymbolFromUnicode(uint16_t code) {
    const stcharrow* row = charRow(code);
    return row ? row->szAsciiMath : "?";
}

std::string CMlEntities::GetBBEntity(char letter, int iEntityMode) {
    return letterEntity(astLetter_bb, letter, iEntityMode);
}

std::string CMlEntities::GetCalEntity(char letter, int iEntityMode) {
    return letterEntity(astLetter_cal, letter, iEntityMode);
}

std::string CMlEntities::GetFrakEntity(char letter, int iEntityMode) {
    return letterEntity(astLetter_frak, letter, iEntityMode);
}

// Undoes GetBBEntity in part: it takes the 16-bit code of a letter, not its entity, and gives the
// capital or 0. The script and Fraktur versions below do the same on their own tables.
char CMlEntities::GetBBCharacter(uint16_t code, int platform, int release) {
    return letterOf(astLetter_bb, code, platform, release);
}

char CMlEntities::GetCalCharacter(uint16_t code, int platform, int release) {
    return letterOf(astLetter_cal, code, platform, release);
}

char CMlEntities::GetFrakCharacter(uint16_t code, int platform, int release) {
    return letterOf(astLetter_frak, code, platform, release);
}

// The match is on the whole text and on case: "Im" and "sinh" are found, "im" and "sinhx" are not.
// The length test rests on the present list, so a name longer than six letters added there would
// not be found until the bound is raised.
bool CMlEntities::IsFaceNoneString(const std::string& text) {
    // Asked for every character an export writes: a set, not a scan of the list.
    // Every name has two to six letters: a single character needs no look-up.
    if (text.size() < 2 || text.size() > 6) return false;
    // The views point at string literals, which last as long as the program, so the set can be
    // static and a look-up needs no copy of the text.
    static const std::unordered_set<std::string_view> names(std::begin(kFaceNoneStrings), std::end(kFaceNoneStrings));
    return names.count(text) != 0;
}

bool CMlEntities::IsWikiUnavailable(const std::string& text) {
    // The box command is searched for anywhere in the text, because it comes with an argument that
    // varies; the commands below have to be the entire text, so "\dag" matches and "\dag x" does
    // not.
    if (text.find("\\mbox") != std::string::npos) return true;
    for (const char* command : kWikiUnavailable)
        if (text == command) return true;
    return false;
}

// The reverse of the LaTeX column, by exact spelling: "\leq" gives 0x2264, while "\leq " with a
// space gives 0. Zero covers both an unknown spelling and a target that is not new. The packages
// of the row are not looked at.
uint32_t CMlEntities::GetUnicodeFromLatex(std::string_view text, int platform, int release) {
    if (!IsNewTarget(platform, release)) return 0;
    const auto& codes = codeByLatex();
    const auto found = codes.find(text);
    return found == codes.end() ? 0 : found->second;
}

// Gives the byte of a character in the platform's own 8-bit set. The letter 0x00E4 is 0xE4 on
// platform 0 and 0x8A on platform 1. The table writes 0 where a set lacks the character, so 0x2260
// gives 0 on platform 0 and 0xAD on platform 1; a caller can't tell this from a missing row, and
// ASCII codes, having no rows, give 0 as well.
uint8_t CMlEntities::GetAsciiFromUnicode(uint16_t code, int platform, int release) {
    if (!IsNewTarget(platform, release)) return 0;
    const stcharrow* row = charRow(code);
    if (!row) return 0;
    return platform == 0 ? row->ucWinByte : row->ucMacByte;
}

// The way back from a code to a shape takes the first row with the code, whereas GetVariableEntity
// takes the last row of a number. Both 0x2329 and 0x27E8 therefore lead to shape 9. Where several
// shapes share a code the lowest number is returned: 0x2016 gives 24, not 55 or 56, and 0x21C4
// gives 45.
int32_t CMlEntities::GetVariableId(uint32_t code) {
    // Rows without a character hold code 0; without this test a 0 would match the first of them
    // and come back as shape 0.
    if (code == 0) return -1;
    for (const stsymbolrow& row : astVariableEntity)
        if (row.ulCode == code) return row.iSymbolId;
    return -1;
}

// An empty result and "?" differ in meaning: the first says the character can be dropped without a
// trace, the second that there is no replacement for it.
std::string CMlEntities::GetReplaceableText(uint32_t code) {
    switch (code) {
    // Function application, invisible times, separator and plus, and the
    // zero-width space draw nothing.
    case 0x2061:
    case 0x2062:
    case 0x2063:
    case 0x2064:
    case 0x200B: return "";
    default: return "?";
    }
}

// From here on the tables are opened row by row. The row getters return references into static
// storage and do not check the index, which must lie from 0 to one below the matching count.
int CMlEntities::GetLatexPackageCount() { return countOf(astLatexPackage); }
// The index is the position in the list and not the package bit: index 1 is latexsym, whose bit is
// 0x4.
const stlatexpackage& CMlEntities::GetLatexPackage(int index) { return astLatexPackage[index]; }
int CMlEntities::GetCharRowCount() { return countOf(astCharTable); }
const stcharrow& CMlEntities::GetCharRow(int index) { return astCharTable[index]; }
// Counts rows, not shapes: four shapes have two rows, so the 69 shapes from 0 to 68 take 73 rows.
int CMlEntities::GetVariableEntityRowCount() { return countOf(astVariableEntity); }
// Position and shape number part after index 34: index 35 holds the second row of shape 33, and
// shape 35 stands at index 39. Read the number from the row, and let a later row replace an
// earlier one to agree with GetVariableEntity.
const stsymbolrow& CMlEntities::GetVariableEntityRow(int index) { return astVariableEntity[index]; }
int CMlEntities::GetAccentEntityRowCount() { return countOf(astAccentEntity); }
const stsymbolrow& CMlEntities::GetAccentEntityRow(int index) { return astAccentEntity[index]; }
int CMlEntities::GetOtherSymbolEntityRowCount() { return countOf(astOtherSymbolEntity); }
const stsymbolrow& CMlEntities::GetOtherSymbolEntityRow(int index) { return astOtherSymbolEntity[index]; }

// Gives the first of 26 rows, A to Z, for alphabet 0 (double-struck), 1 (script) or 2 (Fraktur).
// The length is not part of the pointer, so the caller has to stop at 26, and has to test for
// null, which other numbers give.
const stletterform* CMlEntities::GetLetterForms(int iAlphabet) {
    switch (iAlphabet) {
    case 0: return astLetter_bb;
    case 1: return astLetter_cal;
    case 2: return astLetter_frak;
    default: return nullptr;
    }
}
