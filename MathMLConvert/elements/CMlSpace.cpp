/*
 * Maps widths, LaTeX commands and QNF space kinds onto each other, and writes one space in each
 * output format. The static lookups share the constant table kSpaces and two short size tables;
 * the importing direction goes from a width or command to a kind, the writers go from the kind
 * back to text. Lookups that choose a kind also check platform and version, so that the target
 * knows the result. They return -1 or an empty list when nothing fits, while an unknown kind gives
 * empty text.
 */
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/core/CMlNumberText.h"

#include "MathMLConvert/elements/MlElemUtil.h"

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

using namespace mlelem;

namespace {

// The two version fields are the first versions, one per platform, that know the kind; Known
// compares against them.
struct SpaceRow {
    int kind;
    // A MathML length, except in row 27, where a single blank stands and GenerateMathML puts a
    // real length in its place.
    const char* width;
    const char* latex;
    const char* wiki;
    int asciiBlanks;
    int winFrom;
    int macFrom;
};

// Several rows share a width or a command, and the lookups take the first match, so the order of
// rows decides: "0.33em" finds kind 3, not 5 or 12, and "\quad" finds 13, not 28. Moving a row can
// change what an import yields.
const SpaceRow kSpaces[30] = {
    {0, "0", " ", "", 0, 200, 440},
    {1, "1pt", "\\hspace{1pt}", "", 0, 200, 440},
    {2, "0.17em", "\\hspace{0.17em}", "\\,", 0, 200, 440},
    {3, "0.33em", "\\hspace{0.33em}", "\\;", 0, 200, 440},
    {4, "0.5em", "\\hspace{0.5em}", "\\,\\,\\,", 1, 200, 440},
    {5, "0.33em", "\\hspace{0.33em}", "\\;", 1, 200, 440},
    {6, "1em", "\\hspace{1em}", "\\quad", 1, 200, 440},
    {7, "0.125em", "\\hspace{0.125em}", "\\,", 0, 200, 440},
    {8, "0.25em", "\\hspace{0.25em}", "\\;", 0, 200, 440},
    {9, "0.125em", "\\,", "\\,", 0, 200, 440},
    {10, "0.17em", "\\:", "\\,", 0, 200, 440},
    {11, "0.25em", "\\>", "\\;", 0, 200, 440},
    {12, "0.33em", "\\;", "\\;", 0, 200, 440},
    {13, "0.5em", "\\quad", "\\quad", 1, 200, 440},
    {14, "1em", "\\qquad", "\\qquad", 1, 200, 440},
    {15, "2pt", "\\hspace{2pt}", "\\,", 0, 65535, 440},
    {16, "3pt", "\\hspace{3pt}", "\\,", 0, 65535, 440},
    {17, "4pt", "\\hspace{4pt}", "\\;", 1, 65535, 440},
    {18, "0.25mm", "\\hspace{0.25mm}", "", 0, 65535, 440},
    {19, "0.5mm", "\\hspace{0.5mm}", "", 0, 65535, 440},
    {20, "0.75mm", "\\hspace{0.75mm}", "\\,", 0, 65535, 440},
    {21, "1.0mm", "\\hspace{1.0mm}", "\\,", 0, 65535, 440},
    {22, "1.25mm", "\\hspace{1.25mm}", "\\;", 1, 65535, 440},
    {23, "0.5pt", "\\hspace{0.5pt}", "", 0, 65535, 440},
    {24, "0.125mm", "\\hspace{0.125mm}", "", 0, 65535, 440},
    {25, "0.06em", "\\hspace{0.06em}", "", 0, 65535, 440},
    {26, "0.06em", "\\hspace{0.06em}", "", 0, 65535, 440},
    {27, " ", " ", " ", 0, 65535, 440},
    {28, "0.5em", "\\quad", "\\quad", 1, 200, 440},
    {29, "0.25em", "\\hspace{0.25em}", "\\;", 0, 200, 440},
};

// One step in a size search: the kind serves widths up to and including the largest value.
struct SizeRow {
    int kind;
    double largest;
    int winFrom;
    int macFrom;
};

// Has to stay in ascending order of size, as the searches stop at the first row that is large
// enough.
const SizeRow kEmSizes[] = {{25, 0.06, 65535, 440}, {7, 0.125, 200, 440}, {2, 0.17, 200, 440}, {8, 0.25, 200, 440},
                            {3, 0.33, 200, 440},    {4, 0.5, 200, 440},   {6, 1.0, 200, 440}};
const SizeRow kPtSizes[] = {
    {23, 0.5, 65535, 440}, {1, 1.0, 200, 440}, {15, 2.0, 65535, 440}, {16, 3.0, 65535, 440}, {17, 4.0, 65535, 440}};

const SpaceRow* FindSpace(int kind) {
    for (const auto& r : kSpaces)
        if (r.kind == kind) return &r;
    return nullptr;
}

// Platform 0 is measured against winFrom, any other value against macFrom. A row with 65535 is
// therefore out of reach for platform 0 below that version.
bool Known(int winFrom, int macFrom, int platform, int version) {
    return version >= (platform == 0 ? winFrom : macFrom);
}

} // namespace

// The width is looked up once, here. Code that changes m_iSpaceKind later has to change m_strWidth
// too, because GenerateMathML reads only the stored width while LaTeX and AsciiMath look up the
// kind.
CMlSpace::CMlSpace(int kind) : m_iSpaceKind(kind), m_strWidth(GetSpaceWidth(kind)) { m_iType = ML_TYPE_SPACE; }

std::string CMlSpace::GetSpaceWidth(int kind) {
    const SpaceRow* r = FindSpace(kind);
    return r ? r->width : "";
}

// Compares the text, not the value: "0.50em" does not find the row "0.5em". GetEqSpaceBySize is
// the lookup by value.
int CMlSpace::GetEqSpace(const std::string& width, int platform, int version) {
    for (const auto& r : kSpaces)
        if (Known(r.winFrom, r.macFrom, platform, version) && width == r.width) return r.kind;
    return -1;
}

int CMlSpace::GetEqSpaceByLatex(std::string_view latex, int platform, int version) {
    std::string_view t = latex;
    // A tie and a control space have no row of their own and are taken as "\;", which leads to
    // kind 12.
    if (t == "~" || t == "\\ ") t = "\\;";
    for (const auto& r : kSpaces)
        if (Known(r.winFrom, r.macFrom, platform, version) && t == r.latex) return r.kind;
    return -1;
}

// Rounds up to the next width in the table: 0.3 em passes over 0.25 and takes kind 3 at 0.33. More
// than 1 em or 4 pt finds nothing, and units other than em and pt give -1.
int CMlSpace::GetEqSpaceBySize(const std::string& number, const std::string& unit, int platform, int version) {
    const double v = MlReadDouble(number);
    const SizeRow* rows;
    size_t n;
    if (unit == "em") {
        rows = kEmSizes;
        n = sizeof kEmSizes / sizeof kEmSizes[0];
    } else if (unit == "pt") {
        rows = kPtSizes;
        n = sizeof kPtSizes / sizeof kPtSizes[0];
    } else {
        return -1;
    }
    for (size_t i = 0; i < n; ++i)
        if (Known(rows[i].winFrom, rows[i].macFrom, platform, version) && rows[i].largest >= v) return rows[i].kind;
    return -1;
}

std::vector<int> CMlSpace::GetEqSpacesBySize(const std::string& number, const std::string& unit, int platform,
                                             int version) {
    const double v = MlReadDouble(number);
    // Written as a negated test so that a NaN is turned away together with zero and negative
    // widths.
    if (!(v > 0)) return {};
    // Points up to 4 have spaces of their own.
    if (unit == "pt" && v <= 4.0) {
        const int kind = GetEqSpaceBySize(number, unit, platform, version);
        return kind == -1 ? std::vector<int>{} : std::vector<int>{kind};
    }
    static constexpr std::pair<std::string_view, double> kEms[] = {
        {"em", 1.0}, {"ex", 0.43}, {"pt", 0.1}, {"mu", 1.0 / 18}, {"pc", 1.2}, {"in", 7.227}, {"cm", 2.845}, {"mm", 0.2845}};
    // Stays negative when the unit is not in the list, which the test below turns into an empty
    // result.
    double em = -1;
    for (const auto& [name, factor] : kEms)
        if (unit == name) em = v * factor;
    if (em <= 0) return {};
    // Like GetEqSpaceBySize this takes the smallest known width that is not below the one asked
    // for, but on a width already converted to ems.
    auto nearest = [&](double width) {
        for (const SizeRow& r : kEmSizes)
            if (Known(r.winFrom, r.macFrom, platform, version) && r.largest >= width) return r.kind;
        return -1;
    };
    if (em <= 1.0) {
        const int kind = nearest(em);
        return kind == -1 ? std::vector<int>{} : std::vector<int>{kind};
    }
    const int quad = nearest(1.0);
    if (quad == -1) return {};
    // A width of many ems is many spaces: at most a line's worth.
    constexpr int kMostSpaces = 64;
    std::vector<int> kinds;
    // A width of 2.3 em gives two 1 em spaces and a rest of 0.3, which becomes kind 3: the result
    // is 6, 6, 3. The loop's limit keeps a huge number from filling memory.
    const double whole = std::floor(em);
    for (int i = 0; i < kMostSpaces && i < whole; ++i) kinds.push_back(quad);
    const double rest = em - whole;
    // A rest under 0.03 em is dropped, since rounding it up would add a visible space: 2.02 em
    // stays two spaces. The size test keeps the total within the limit.
    if (rest >= 0.03 && kinds.size() < size_t(kMostSpaces)) {
        const int kind = nearest(rest);
        if (kind != -1) kinds.push_back(kind);
    }
    return kinds;
}

std::string CMlSpace::GetLatexSpace(int kind) {
    const SpaceRow* r = FindSpace(kind);
    return r ? r->latex : "";
}

std::string CMlSpace::GetWikiSpace(int kind) {
    const SpaceRow* r = FindSpace(kind);
    return r ? r->wiki : "";
}

bool CMlSpace::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                              const st_export_param&) const {
    std::string width = m_strWidth;
    // An empty width is how GetSpaceWidth reports a kind without a row.
    if (width.empty()) {
        // An unknown kind keeps the export going: a zero space and a warning.
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning("The Space is not supported. Converted to zero width",
                                                            m_iSpaceKind);
        width = "0";
    } else if (width == " ") {
        // The blank-width space: a blank is about a quarter em.
        width = "0.25em";
    }
    CMlXMLElement c = MakePresentationSementics(bContent, doc, parent);
    CMlXMLElement sp = AppendElement(doc, c, "mspace");
    SetAttr(sp, "width", width);
    return true;
}

std::string CMlSpace::GenerateQnf(const st_import_param&) const { return "\\SP(" + Dec(m_iSpaceKind) + ")"; }

// Dialects above 1 use the wiki column, where some narrow kinds are empty and so leave no trace.
std::string CMlSpace::GenerateLatex(const st_export_param_ltx& param) const {
    return param.iDialect > 1 ? GetWikiSpace(m_iSpaceKind) : GetLatexSpace(m_iSpaceKind);
}

// Only kinds with a count in the table leave anything, a backslash and a blank for each; narrow
// ones vanish.
std::string CMlSpace::GenerateAsciiMath(const st_export_param_asciimath&) const {
    const SpaceRow* r = FindSpace(m_iSpaceKind);
    std::string t;
    if (r)
        for (int i = 0; i < r->asciiBlanks; ++i) t += "\\ ";
    return t;
}

// The width is lost here, but one blank still keeps the neighbours apart.
std::string CMlSpace::GenerateWolframAlpha(const st_export_param_asciimath&) const { return " "; }

std::string CMlSpace::GenerateMathSpeech(const st_export_param_mathspeech&) const { return {}; }
