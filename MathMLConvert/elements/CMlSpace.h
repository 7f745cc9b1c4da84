#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

#include <string>
#include <string_view>
#include <vector>

// One of the fixed-width spaces of QNF ("\SP(kind)").
class CMlSpace : public CMlBase {
public:
    explicit CMlSpace(int kind);

    ML_FORMAT_WRITERS;
    std::string GenerateQnf(const st_import_param& param) const override;

    // Lookups of the space table; platform and version gate the kinds that
    // the target application knows.
    static std::string GetSpaceWidth(int kind);
    static int GetEqSpace(const std::string& width, int platform, int version);
    static int GetEqSpaceByLatex(std::string_view latex, int platform, int version);
    static int GetEqSpaceBySize(const std::string& number, const std::string& unit, int platform, int version);
    // The spaces that together come nearest a width of any length: the one
    // nearest space, or for a wide one as many 1 em spaces as fit and the
    // nearest space for the rest.  Units: em, ex, pt, mu, pc, in, cm, mm
    // (an em of 10 points).  Empty for a width that is not positive, a unit
    // of no length, or a target without the spaces.
    static std::vector<int> GetEqSpacesBySize(const std::string& number, const std::string& unit, int platform,
                                              int version);
    static std::string GetLatexSpace(int kind);
    static std::string GetWikiSpace(int kind);

    int m_iSpaceKind;
    std::string m_strWidth;
};
