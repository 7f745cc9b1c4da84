#pragma once

#include "MathMLConvert/elements/MlElemCore.h"
#include "foundation/EquationKinds.h"

// A radical: square root, root with index, and their mirrored forms.
class CMlRoot : public CMlTemplate {
public:
    explicit CMlRoot(int templateKind);

    ML_FORMAT_WRITERS;
    ML_QNF_BY_APPENDING;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iTemplateKind;
    CMlBox* m_pRadicandBox;
    CMlBox* m_pIndexBox;

private:
    bool HasIndex() const { return m_iTemplateKind == EQTEMP_ROOT_OF || m_iTemplateKind == EQTEMP_RROOT_OF; }
};
