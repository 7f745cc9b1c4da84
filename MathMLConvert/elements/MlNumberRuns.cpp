#include "MathMLConvert/elements/MlNumberRuns.h"

#include "MathMLConvert/core/CMlTemplate.h"
#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/MlRowJoins.h"

#include <vector>

namespace mlelem {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run that may hold part of a number: plain characters of the math,
// variable or number styles, neither placed as a struct nor two-byte text.
const CMlCharacter* NumberRun(const CMlBase* element) {
    if (!element || element->GetType() != ML_TYPE_CHARACTER) return nullptr;
    const auto* run = static_cast<const CMlCharacter*>(element);
    if (run->m_bWord || run->m_iMathStruct != 0 || run->m_strText.empty()) return nullptr;
    const int style = run->GetAttribute().m_iStyle;
    if (style == ML_STYLE_FUNCTION || style == ML_STYLE_TEXT || (style != -1 && (style & ML_STYLE_ALPHABET_BIT) != 0))
        return nullptr;
    return run;
}

// Whether the second run may continue the first's text as written: the
// style may differ (digits and point are written alike), nothing drawn may.
bool SameLook(const CMlCharacter& a, const CMlCharacter& b) {
    const CMlAttribute& x = a.GetAttribute();
    const CMlAttribute& y = b.GetAttribute();
    return x.m_bExist == y.m_bExist && x.m_uiColor == y.m_uiColor && x.m_uiBkColor == y.m_uiBkColor &&
           x.m_dSize == y.m_dSize && x.m_strSizeUnit == y.m_strSizeUnit && x.m_iFace == y.m_iFace && y.m_iNudgeX == 0 &&
           y.m_iNudgeY == 0;
}

// Whether the place between run `i` and the next lies inside a number.
bool NumberJoinsNext(const std::vector<CMlBase*>& row, size_t i) {
    const CMlCharacter* a = NumberRun(row[i]);
    const CMlCharacter* b = i + 1 < row.size() ? NumberRun(row[i + 1]) : nullptr;
    if (!a || !b || !SameLook(*a, *b)) return false;
    const std::string& left = a->m_strText;
    const std::string& right = b->m_strText;
    // A point ends the left run: a decimal point when a digit follows.
    if (left.back() == '.') return IsDigit(right.front());
    if (!IsDigit(left.back())) return false;
    if (IsDigit(right.front())) return true;
    if (right.front() != '.') return false;
    // A point after the digits: a decimal point when a digit follows it, in
    // its own run or in the run after.
    if (right.size() > 1) return IsDigit(right[1]);
    const CMlCharacter* c = i + 2 < row.size() ? NumberRun(row[i + 2]) : nullptr;
    return c && SameLook(*b, *c) && IsDigit(c->m_strText.front());
}

void JoinNumberRow(CMlTemplate& row) {
    const std::vector<bool> joins = RowJoins(row.Children(), NumberJoinsNext);
    if (joins.empty()) return;
    const std::vector<CMlBase*> children = row.Children();
    row.RemoveAllChildren();
    CMlCharacter* open = nullptr; // the run the next one joins
    for (size_t i = 0; i < children.size(); ++i) {
        if (open) {
            open->m_strText += static_cast<CMlCharacter*>(children[i])->m_strText;
            delete children[i];
        } else {
            row.AddChild(children[i]);
        }
        open = joins[i] ? static_cast<CMlCharacter*>(row.GetChild(row.GetNumOfChildren() - 1)) : nullptr;
    }
}

} // namespace

void JoinNumberRuns(CMlTemplate& root) { ForEachRow(root, JoinNumberRow); }

} // namespace mlelem
