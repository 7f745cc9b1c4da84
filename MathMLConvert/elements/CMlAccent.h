#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// An accent mark, prime or degree sign over a box, under it, after it or
// before it.
class CMlAccent : public CMlTemplate {
public:
    CMlAccent(int position, int kind, int templateNumber);

    ML_FORMAT_WRITERS;
    std::string GenerateQnf(const st_import_param& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iPosition;
    int m_iAccentKind;
    int m_iTemplateNumber;
    CMlBox* m_pBox;

private:
    // Where the mark stands: the positions of QNF, 0 before the box, 1 after
    // it, 2 over it, 3 under it, 4 through it (a strike, which the text
    // formats write as the box alone); any other is read as over it, as the
    // editor reads it.
    enum Place { kBefore = 0, kAfter = 1, kOver = 2, kUnder = 3, kThrough = 4 };
    // The box alone, for a strike: the mark is said when there is one.
    void WarnThroughLeftOut() const;
    Place GetPlace() const;
    // Whether the box is a row wider than one character.
    bool OverARow() const;
    // Whether the box holds one character alone.
    bool OneCharacter() const;
};
