#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// Content struck through by a line (template 56, or a through accent).
class CMlThrough : public CMlTemplate {
public:
    CMlThrough(int strikeShape, int accentKind);

    ML_FORMAT_WRITERS;
    std::string GenerateQnf(const st_import_param& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    // The strike shape of a through accent kind.
    static int ShapeFromAccent(int accentKind);

    int m_iAccentKind;
    int m_iStrikeShape;
    CMlBox* m_pBox;
};
