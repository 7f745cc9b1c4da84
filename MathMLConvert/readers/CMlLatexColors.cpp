// The LaTeX reader's colours: "\color", "\textcolor" and "\colorbox" with
// the colour named ("red", "NavyBlue"), in hexadecimal ("#ff8000"), mixed the xcolor way ("red!50",
// "blue!30!green", "-red") or given in a model ("[HTML]{FF0000}",
// "[rgb]{1,0,0}", "[gray]{0.5}", "[cmyk]{0,1,1,0}").  A colour that cannot
// be read is said, and leaves the colour around it as it was.
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlSlot.h"
#include "MathMLConvert/readers/CMlLatex.h"
#include "MathMLConvert/readers/MlReaderKinds.h"
#include "foundation/EquationKinds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace mlreaders;

namespace {

struct ColourName {
    std::string_view name;
    uint32_t colour;
};

// The colours the xcolor package names without options, as LaTeX sets
// them, and the other colour names of the web that MathJax knows.
constexpr ColourName kBaseColours[] = {
    {"black", 0x000000},    {"blue", 0x0000FF},    {"brown", 0xBF8040},  {"cyan", 0x00FFFF},
    {"darkgray", 0x404040}, {"gray", 0x808080},    {"green", 0x00FF00},  {"lightgray", 0xBFBFBF},
    {"lime", 0xBFFF00},     {"magenta", 0xFF00FF}, {"olive", 0x808000},  {"orange", 0xFF8000},
    {"pink", 0xFFBFBF},     {"purple", 0xBF0040},  {"red", 0xFF0000},    {"teal", 0x008080},
    {"violet", 0x800080},   {"white", 0xFFFFFF},   {"yellow", 0xFFFF00}, {"aqua", 0x00FFFF},
    {"fuchsia", 0xFF00FF},  {"maroon", 0x800000},  {"navy", 0x000080},   {"silver", 0xC0C0C0},
};

// The 68 names of xcolor's "dvipsnames" option, from their CMYK values the
// way xcolor turns them into RGB (each of R, G, B is 1 - min(1, C + K) ...).
constexpr ColourName kDvipsColours[] = {
    {"GreenYellow", 0xD9FF4F}, {"Yellow", 0xFFFF00},      {"Goldenrod", 0xFFE629},      {"Dandelion", 0xFFB529},
    {"Apricot", 0xFFAD7A},     {"Peach", 0xFF804D},       {"Melon", 0xFF8A80},          {"YellowOrange", 0xFF9400},
    {"Orange", 0xFF6321},      {"BurntOrange", 0xFF7D00}, {"Bittersweet", 0xC20300},    {"RedOrange", 0xFF3B21},
    {"Mahogany", 0xA60000},    {"Maroon", 0xAD0000},      {"BrickRed", 0xB80000},       {"Red", 0xFF0000},
    {"OrangeRed", 0xFF0080},   {"RubineRed", 0xFF00DE},   {"WildStrawberry", 0xFF0A9C}, {"Salmon", 0xFF789E},
    {"CarnationPink", 0xFF5EFF}, {"Magenta", 0xFF00FF},   {"VioletRed", 0xFF30FF},      {"Rhodamine", 0xFF2EFF},
    {"Mulberry", 0xA314FA},    {"RedViolet", 0x9600A8},   {"Fuchsia", 0x7303EB},        {"Lavender", 0xFF85FF},
    {"Thistle", 0xE069FF},     {"Orchid", 0xAD5CFF},      {"DarkOrchid", 0x9933CC},     {"Purple", 0x8C24FF},
    {"Plum", 0x8000FF},        {"Violet", 0x361FFF},      {"RoyalPurple", 0x4019FF},    {"BlueViolet", 0x190DF5},
    {"Periwinkle", 0x6E73FF},  {"CadetBlue", 0x616EC4},   {"CornflowerBlue", 0x59DEFF}, {"MidnightBlue", 0x007091},
    {"NavyBlue", 0x0F75FF},    {"RoyalBlue", 0x0080FF},   {"Blue", 0x0000FF},           {"Cerulean", 0x0FE3FF},
    {"Cyan", 0x00FFFF},        {"ProcessBlue", 0x0AFFFF}, {"SkyBlue", 0x61FFE0},        {"Turquoise", 0x26FFCC},
    {"TealBlue", 0x1FFAA3},    {"Aquamarine", 0x2EFFB2},  {"BlueGreen", 0x26FFAB},      {"Emerald", 0x00FF80},
    {"JungleGreen", 0x03FF7A}, {"SeaGreen", 0x4FFF80},    {"Green", 0x00FF00},          {"ForestGreen", 0x00E000},
    {"PineGreen", 0x00BF29},   {"LimeGreen", 0x80FF00},   {"YellowGreen", 0x8FFF42},    {"SpringGreen", 0xBDFF3D},
    {"OliveGreen", 0x009900},  {"RawSienna", 0x8C0000},   {"Sepia", 0x4D0000},          {"Brown", 0x660000},
    {"Tan", 0xDB9470},         {"Gray", 0x808080},        {"Black", 0x000000},          {"White", 0xFFFFFF},
};

// A colour as three fractions of 1.
using Rgb = std::array<double, 3>;

Rgb ToRgb(uint32_t colour) {
    return {((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0};
}

uint32_t FromRgb(const Rgb& rgb) {
    uint32_t out = 0;
    for (const double part : rgb) out = out << 8 | static_cast<uint32_t>(std::lround(std::clamp(part, 0.0, 1.0) * 255.0));
    return out;
}

std::string_view TrimmedColourText(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A braced text's inside; any other text trimmed.
std::string_view ColourArgument(std::string_view text) {
    text = TrimmedColourText(text);
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = TrimmedColourText(text.substr(1, text.size() - 2));
    return text;
}

// A number written alone (blanks around it allowed); none for other text.
std::optional<double> ColourNumber(std::string_view text) {
    const std::string copy(TrimmedColourText(text));
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The numbers of a comma-separated list, exactly `count` of them.
std::optional<std::vector<double>> ColourNumbers(std::string_view text, size_t count) {
    std::vector<double> values;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const auto value = ColourNumber(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (values.size() != count) return std::nullopt;
    return values;
}

// A colour by name: xcolor's own names (in lower case), then the names of
// "dvipsnames" as they are spelled, then either list whatever the case.
std::optional<uint32_t> NamedColour(std::string_view name) {
    for (const ColourName& row : kBaseColours)
        if (row.name == name) return row.colour;
    for (const ColourName& row : kDvipsColours)
        if (row.name == name) return row.colour;
    const auto sameLetters = [&](std::string_view other) {
        return other.size() == name.size() && std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (const ColourName& row : kBaseColours)
        if (sameLetters(row.name)) return row.colour;
    for (const ColourName& row : kDvipsColours)
        if (sameLetters(row.name)) return row.colour;
    return std::nullopt;
}

// An xcolor expression: a name, then pairs "!percent!name" each mixing
// that much of the colour so far with the next (white when the last name is
// left out: "red!50" is half red, half white); a leading "-" gives the
// complement.
std::optional<uint32_t> ColourExpression(std::string_view text) {
    // A colour in hexadecimal, as the web's readers of LaTeX take it (and the
    // bare formula writes a colour without a name): "#ff8000" or "#f80".
    if (!text.empty() && text.front() == '#') {
        const std::string_view digits = text.substr(1);
        if ((digits.size() != 6 && digits.size() != 3) || !std::all_of(digits.begin(), digits.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) != 0;
            }))
            return std::nullopt;
        uint32_t colour = static_cast<uint32_t>(std::strtoul(std::string(digits).c_str(), nullptr, 16));
        if (digits.size() == 3)
            colour = ((colour >> 8) & 0xF) * 0x110000 + ((colour >> 4) & 0xF) * 0x1100 + (colour & 0xF) * 0x11;
        return colour;
    }
    bool complement = false;
    while (!text.empty() && text.front() == '-') {
        complement = !complement;
        text.remove_prefix(1);
    }
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t bang = text.find('!', start);
        parts.push_back(TrimmedColourText(text.substr(start, bang == std::string_view::npos ? text.npos : bang - start)));
        if (bang == std::string_view::npos) break;
        start = bang + 1;
    }
    const auto first = NamedColour(parts[0]);
    if (!first) return std::nullopt;
    Rgb mixed = ToRgb(*first);
    for (size_t k = 1; k < parts.size(); k += 2) {
        const auto percent = ColourNumber(parts[k]);
        if (!percent) return std::nullopt;
        const double share = std::clamp(*percent, 0.0, 100.0) / 100.0;
        uint32_t other = 0xFFFFFF;
        if (k + 1 < parts.size()) {
            const auto named = NamedColour(parts[k + 1]);
            if (!named) return std::nullopt;
            other = *named;
        }
        const Rgb second = ToRgb(other);
        for (size_t c = 0; c < 3; ++c) mixed[c] = share * mixed[c] + (1.0 - share) * second[c];
    }
    if (complement)
        for (double& part : mixed) part = 1.0 - part;
    return FromRgb(mixed);
}

// A colour given in a model of the colour packages.
std::optional<uint32_t> ModelColour(std::string_view model, std::string_view text) {
    model = TrimmedColourText(model);
    if (model == "HTML") {
        if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) != 0;
            }))
            return std::nullopt;
        return static_cast<uint32_t>(std::strtoul(std::string(text).c_str(), nullptr, 16));
    }
    if (model == "rgb" || model == "RGB") {
        if (!ColourNumbers(text, 3)) return std::nullopt;
        return CMlLatex::GetAttributeColor(text, model == "RGB");
    }
    if (model == "gray" || model == "Gray") {
        const auto v = ColourNumbers(text, 1);
        if (!v) return std::nullopt;
        const double level = (*v)[0] / (model == "Gray" ? 15.0 : 1.0);
        return FromRgb({level, level, level});
    }
    if (model == "cmyk") {
        const auto v = ColourNumbers(text, 4);
        if (!v) return std::nullopt;
        const double k = (*v)[3];
        return FromRgb({1.0 - std::min(1.0, (*v)[0] + k), 1.0 - std::min(1.0, (*v)[1] + k),
                        1.0 - std::min(1.0, (*v)[2] + k)});
    }
    if (model == "cmy") {
        const auto v = ColourNumbers(text, 3);
        if (!v) return std::nullopt;
        return FromRgb({1.0 - (*v)[0], 1.0 - (*v)[1], 1.0 - (*v)[2]});
    }
    return std::nullopt;
}

} // namespace

std::optional<uint32_t> CMlLatex::NamedOrModelColor(const st_latexconvertcommand& c) const {
    const std::string_view text = ColourArgument(Argument(c, 0));
    const std::optional<uint32_t> colour = c.options.empty() ? ColourExpression(text) : ModelColour(c.options[0], text);
    if (!colour) {
        std::string written = c.options.empty() ? std::string() : "[" + std::string(c.options[0]) + "]";
        written += "{" + std::string(text) + "}";
        SetWarning("The colour could not be read, and was left out", std::string(c.name) + written);
    }
    return colour;
}

bool CMlLatex::ReadColorBox(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent) {
    // A full-size slot whose box is filled with the colour, as a MathML
    // background is read: light text on it stays readable.  Without a
    // colour the text stands as it is.
    const std::optional<uint32_t> colour = NamedOrModelColor(c);
    if (!colour) return ReadTextArgument(Argument(c, 1), a, parent, ML_FACE_NONE);
    auto* slot = LatexAdd<CMlSlot>(parent, CMlAttribute(), static_cast<int>(EQTEMP_SLOT_FULL));
    CMlAttribute box;
    box.m_uiBkColor = *colour;
    box.m_iBkColorIndex = m_pPreference->GetColorIndex(*colour, true, m_stParam.iPlatform, true);
    slot->m_pBox->SetAttribute(box);
    return ReadTextArgument(Argument(c, 1), a, slot->m_pBox, ML_FACE_NONE);
}

void CMlLatex::SetColor(const st_latexconvertcommand& c, CMlAttribute& a) {
    const std::optional<uint32_t> colour = NamedOrModelColor(c);
    if (!colour) return;
    a.m_uiColor = *colour;
    a.m_iColorIndex = m_pPreference->GetColorIndex(*colour, true, m_stParam.iPlatform);
}

bool CMlLatex::ReadColor(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    CMlAttribute copy = a;
    SetColor(c, copy);
    return ReadContent(Argument(c, 1), copy, parent, mode, false, false);
}

bool CMlLatex::TakeColorSwitches(std::string_view text, CMlAttribute& a) {
    constexpr std::string_view kSwitch = "\\color";
    bool taken = false;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\\' && text.substr(i).starts_with(kSwitch) &&
            (i + kSwitch.size() == text.size() || !std::isalpha(static_cast<unsigned char>(text[i + kSwitch.size()])))) {
            if (depth != 0) continue;
            size_t at = i + kSwitch.size();
            const auto skipBlanks = [&] {
                while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
            };
            // "[model]", then "{colour}".
            skipBlanks();
            std::string_view model;
            if (at < text.size() && text[at] == '[') {
                const size_t close = text.find(']', at);
                if (close == std::string_view::npos) break;
                model = text.substr(at + 1, close - at - 1);
                at = close + 1;
                skipBlanks();
            }
            if (at >= text.size() || text[at] != '{') continue;
            const size_t close = text.find('}', at);
            if (close == std::string_view::npos) break;
            const std::string_view named = TrimmedColourText(text.substr(at + 1, close - at - 1));
            at = close + 1;
            skipBlanks();
            i = close;
            // "\color{red}{x}" colours its group alone.
            if (at < text.size() && text[at] == '{') continue;
            // (A colour that cannot be read was said when the text was read.)
            const std::optional<uint32_t> colour = model.empty() ? ColourExpression(named) : ModelColour(model, named);
            if (!colour) continue;
            a.m_uiColor = *colour;
            a.m_iColorIndex = m_pPreference->GetColorIndex(*colour, true, m_stParam.iPlatform);
            taken = true;
            continue;
        }
        if (ch == '\\') {
            ++i; // an escaped character ("\{") opens and closes nothing
        } else if (ch == '{') {
            ++depth;
        } else if (ch == '}') {
            depth = std::max(0, depth - 1);
        }
    }
    return taken;
}
