#pragma once
// Shared helpers of the font tests: the symbol and glyph-map tables read from
// the source tree, and the generated fonts opened through the font layer.
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fonts/FontCatalogue.h"
#include "platform/fonts/ScaledFont.h"
#include "tests/TestPaths.h"

namespace fonttest {

struct SymbolRow {
    int row = 0, id = 0;
    std::string name;
    int slot = 0, code = 0, cls = 0;
};

struct FontFile {
    std::string file, family, style, fullName, psName;
    int weight = 400;
    bool italic = false;
    std::string map;
    std::string svgFile; // "-" for none
};

inline std::vector<std::vector<std::string>> readTsv(const std::string& relative) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(qntest::SourceDir() + "/" + relative);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

inline const std::vector<SymbolRow>& symbolRows() {
    static const std::vector<SymbolRow> rows = [] {
        std::vector<SymbolRow> out;
        for (const auto& c : readTsv("resources/symbols/symbols.tsv"))
            out.push_back({std::stoi(c.at(0)), std::stoi(c.at(1)), c.at(2), std::stoi(c.at(3)), std::stoi(c.at(4)),
                           std::stoi(c.at(5))});
        return out;
    }();
    return rows;
}

inline const std::vector<FontFile>& fontFiles() {
    static const std::vector<FontFile> files = [] {
        std::vector<FontFile> out;
        for (const auto& c : readTsv("resources/fonts/fonts.tsv"))
            out.push_back({c.at(0), c.at(1), c.at(2), c.at(3), c.at(4), std::stoi(c.at(5)), c.at(6) == "1", c.at(7),
                           c.size() > 9 ? c[9] : "-"});
        return out;
    }();
    return files;
}

// code -> what the glyph map says the code holds, per glyph-map name.
inline const std::map<std::string, std::map<int, std::string>>& glyphMapNames() {
    static const auto maps = [] {
        std::map<std::string, std::map<int, std::string>> out;
        for (const auto& c : readTsv("resources/fonts/glyphmap.tsv"))
            if (c.size() >= 4 && c[1] != "*") out[c[0]][std::stoi(c[1])] = c[3];
        return out;
    }();
    return maps;
}

// The factory font table: the product font of each slot.
inline const char* slotFont(int slot) {
    static const char* const names[16] = {
        "ZUZuvodurEzo", "ZUZuvodurEzo", "QNCenturyOldGreek", "ZUZuvodurEzo", "QNCenturyOldGreek",
        "VIRuzer",      "QNBinary",     "QNNegate",          "QNRelation",   "ZURizadide2",
        "QNEtc",        "QNExtra",      "ZUZovuvoroV",       "ZUZovuvoroV",  "ZUZovuvoroV",
        "ZUZovuvoroV"};
    return (slot >= 0 && slot < 16) ? names[slot] : "";
}

inline qn::fonts::FamilyNumber family(const std::string& name) {
    return qn::fonts::FontCatalogue::instance().findFamily(name);
}

// Metrics of one code in a product font at 1000 pixels (one design unit per pixel).
inline qn::fonts::GlyphMetrics metrics(const std::string& font, int code, uint16_t face = 0) {
    return qn::fonts::scaledFont(family(font), face, 1000.0).byteMetrics(static_cast<uint8_t>(code));
}

inline bool hasInk(const qn::fonts::GlyphMetrics& m) { return m.glyph != 0 && m.xMax > m.xMin && m.yMax > m.yMin; }

} // namespace fonttest
