#include "MathMLConvert/core/MlBoldGreek.h"

#include "MathMLConvert/core/CMlAttribute.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlPreference.h"

namespace mlcore {

void HoldBoldUprightGreek(CMlAttribute& record, int32_t symbolId, CMlPreference& preference) {
    if (!CMlEntities::IsLowerGreek(symbolId)) return;
    record.m_bExist = true;
    record.m_iFace = ML_FACE_BOLD;
    record.m_iFontIndex = preference.GetFontNameIndex(record.m_strFontName, true);
}

bool BoldUprightFace(const CMlAttribute& record) {
    return record.m_bExist && record.m_iFace > 0 && (record.m_iFace & ML_FACE_BOLD) != 0 &&
           (record.m_iFace & ML_FACE_ITALIC) == 0;
}

} // namespace mlcore
