/*
 * Supplies the default behaviour of a conversion element and answers questions about its
 * formatting from its place in the tree. The writers here give empty text, and several pass
 * through one another, so a subclass that overrides the plain writer also changes what the richer
 * variants return. Inherited formatting is never stored: it is found by climbing the parent links
 * at each call, so the answers hold only once the element hangs in its tree.
 */
#include "MathMLConvert/core/CMlBase.h"

#include "MathMLConvert/core/CMlTemplate.h"

std::string CMlBase::GenerateQnf(const st_import_param&) const { return {}; }

// A class whose GenerateQnf goes through QnfByAppending must override this too, or the two would
// call each other without end.
void CMlBase::AppendQnf(std::string& out, const st_import_param& param) const { out += GenerateQnf(param); }

void CMlBase::SetMathMLScriptFontSize(int& iLevel, double dSize1, const std::string& strUnit1, double dSize2,
                                      const std::string& strUnit2) {
    // Level 1, an inheriting record and a size already set are left alone. Level 2 takes the first
    // size, and any other level, such as 3, the second.
    if (iLevel == 1 || !m_Attribute.m_bExist || m_Attribute.m_dSize != -1.0) return;
    if (iLevel == 2) {
        m_Attribute.m_dSize = dSize1;
        m_Attribute.m_strSizeUnit = strUnit1;
    } else {
        m_Attribute.m_dSize = dSize2;
        m_Attribute.m_strSizeUnit = strUnit2;
    }
}

std::string CMlBase::GenerateLatex(const st_export_param_ltx&) const { return {}; }

std::string CMlBase::GenerateAsciiMath(const st_export_param_asciimath&) const { return {}; }

std::string CMlBase::GenerateWolframAlpha(const st_export_param_asciimath&) const { return {}; }

std::string CMlBase::AsciiMathOnBase(const std::string&, const st_export_param_asciimath&) const { return {}; }

std::string CMlBase::GenerateMathSpeech(const st_export_param_mathspeech&) const { return {}; }

std::string CMlBase::GenerateMathSpeechWithKind(const st_export_param_mathspeech& param, int& iKind) const {
    iKind = 0;
    return GenerateMathSpeech(param);
}

bool CMlBase::CheckGenerateWolframAlphaLimit(const st_export_param_asciimath&, std::string&) const { return false; }

bool CMlBase::CheckIsWolframAlphaLog(const st_export_param_asciimath&) const { return false; }

// Leaves `next` where it was, so the caller sees that no variable was taken.
std::string CMlBase::GenerateWolframAlphaIntegral(const st_export_param_asciimath& param,
                                                  const std::vector<std::string>&, size_t&,
                                                  const std::string& following) const {
    return GenerateWolframAlphaWith(following, param);
}

std::string CMlBase::GenerateWolframAlphaWith(const std::string& following,
                                              const st_export_param_asciimath& param) const {
    const std::string text = GenerateWolframAlpha(param);
    // "1/2" before "3/4" becomes "1/2 3/4", as joined digits would read as another number.
    return WolframAlphaFusesAcross(text, following) ? text + " " + following : text + following;
}

void CMlBase::SetPhantomColor(uint32_t uiColor, int32_t iColorIndex, bool bForce) {
    // The record must be marked as set below, or lookups from descendants would pass over the new
    // colour.
    if (!bForce) return;
    m_Attribute.m_bExist = true;
    m_Attribute.m_uiColor = uiColor;
    m_Attribute.m_iColorIndex = iColorIndex;
}

void CMlBase::SetFontFaceDefaultToNone() {
    if (m_Attribute.m_iFace == ML_FACE_UNSET) m_Attribute.m_iFace = ML_FACE_NONE;
}

const CMlAttribute* CMlBase::GetExistAttribute() const {
    for (const CMlBase* element = m_pParent; element; element = element->m_pParent)
        if (element->m_Attribute.m_bExist) return &element->m_Attribute;
    return nullptr;
}

bool CMlBase::HasSiblingType(int32_t iType) const {
    const CMlTemplate* parent = m_pParent ? m_pParent->AsTemplate() : nullptr;
    // Without a template as parent, the element counts as its own only sibling.
    return parent ? parent->HasChildrenType(iType) : m_iType == iType;
}

bool CMlBase::OnBackground() const {
    for (const CMlBase* element = m_pParent; element; element = element->m_pParent)
        if (element->m_Attribute.m_iBkColorIndex != 0) return true;
    return false;
}

bool CMlBase::HasPhantomColor() const { return m_Attribute.m_uiColor == kMlPhantomColor && !OnBackground(); }

bool CMlBase::IsPhantomContent() const {
    if (!m_Attribute.m_bExist || !HasPhantomColor()) return false;
    const CMlAttribute* inherited = GetExistAttribute();
    // Under a nearest set record that is already white the answer is false, so nested phantom
    // content isn't reported again.
    return !inherited || inherited->m_uiColor != kMlPhantomColor;
}

void CMlBase::CheckAttributeChange(bool& bColorChanged, bool& bSizeChanged, bool& bFaceChanged, bool bWithStyle) const {
    bColorChanged = bSizeChanged = bFaceChanged = false;
    if (!m_Attribute.m_bExist) return;
    // Outside a tree whose root carries the default style the element is
    // compared with an empty record.
    static const CMlAttribute kNothingInherited;
    const CMlAttribute* inherited = GetExistAttribute();
    if (!inherited) inherited = &kNothingInherited;
    bColorChanged = m_Attribute.m_uiColor != inherited->m_uiColor;
    // Size -1 means inherit and is no change, while 12 "pt" under 12 "em" is one.
    bSizeChanged = m_Attribute.m_dSize != -1.0 &&
                   (m_Attribute.m_dSize != inherited->m_dSize || m_Attribute.m_strSizeUnit != inherited->m_strSizeUnit);
    // The face has no such exception: unset (-1) under bold (2) counts as changed.
    bFaceChanged =
        m_Attribute.m_iFace != inherited->m_iFace || (bWithStyle && m_Attribute.m_iStyle != inherited->m_iStyle);
}
