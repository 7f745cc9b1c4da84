/*
 * Rewrites the face, style and font fields of an attribute record in place to suit Greek symbols.
 * The symbol tests come from the entity table, and a symbol outside the class a function handles
 * leaves the record untouched. The sans-serif case takes no symbol, so its caller must already
 * know the letter is Greek; it also adds a warning.
 */
#include "MathMLConvert/core/MlBoldGreek.h"

#include "MathMLConvert/core/CMlAttribute.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlSingleton.h"
#include "MathMLConvert/core/CMlWarning.h"

namespace mlcore {

void HoldBoldUprightGreek(CMlAttribute& record, int32_t symbolId, CMlPreference& preference) {
    if (!CMlEntities::IsLowerGreek(symbolId)) return;
    record.m_bExist = true;
    record.m_iFace = ML_FACE_BOLD;
    record.m_iFontIndex = preference.GetFontNameIndex(record.m_strFontName, true);
}

bool BoldUprightFace(const CMlAttribute& record) {
    // A negative face is refused before its bits are read as flags.
    return record.m_bExist && record.m_iFace > 0 && (record.m_iFace & ML_FACE_BOLD) != 0 &&
           (record.m_iFace & ML_FACE_ITALIC) == 0;
}

void HoldGreekSlant(CMlAttribute& record, int32_t symbolId) {
    // An unset face is skipped because clearing a bit could turn the marker into an ordinary face
    // value.
    if (CMlEntities::IsLowerGreek(symbolId) && record.m_iFace != ML_FACE_UNSET) record.m_iFace &= ~ML_FACE_ITALIC;
}

bool AlphabetGreekSymbol(int32_t symbolId) {
    if (CMlEntities::IsUpperGreek(symbolId) || CMlEntities::IsLowerGreek(symbolId)) return true;
    // Without the -1 test, a failed lookup of either sign would match an unknown symbol.
    return symbolId != -1 && (symbolId == CMlEntities::GetSymbolId(0x2202u) || symbolId == CMlEntities::GetSymbolId(0x2207u));
}

void HoldSansSerifGreek(CMlAttribute& record, bool italic, const std::string& character) {
    record.m_bExist = true;
    record.m_iStyle = -1;
    record.m_iFace = italic ? (ML_FACE_BOLD | ML_FACE_ITALIC) : ML_FACE_BOLD;
    CMlSingleton<CMlWarning>::GetInstance()->SetWarning(kMlSansSerifGreekWarning, character);
}

} // namespace mlcore
