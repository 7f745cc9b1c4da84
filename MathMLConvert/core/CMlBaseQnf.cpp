// The QNF attribute list that follows a command name in the QNF text that
// the imports produce.
#include "MathMLConvert/core/CMlBase.h"
#include "MathMLConvert/core/CMlNumberText.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Whether the target release reads nudges in attribute lists.
bool takesNudges(const st_import_param& param) {
    if (param.iPlatform == 1) return param.iVersion >= 570;
    if (param.iPlatform == 0) return param.iVersion >= 370;
    return false;
}

std::string composeAttributeList(const st_import_param& param, const CMlAttribute& record, int iKind, bool bWithSize,
                                 bool bGivenRecord) {
    const bool nudges = (iKind == ML_QNF_ATTR_LEAF || iKind == ML_QNF_ATTR_TEMPLATE_FORM) && takesNudges(param);
    std::string out = "[";
    if (nudges && record.m_iNudgeX != 0) out += std::to_string(record.m_iNudgeX);
    out += ',';
    if (nudges && record.m_iNudgeY != 0) out += std::to_string(record.m_iNudgeY);
    out += ",,";
    if (record.m_iStyle != -1) out += std::to_string(record.m_iStyle);
    out += ",,";
    if (iKind >= ML_QNF_ATTR_TEMPLATE_FORM) {
        out += ",,," + std::to_string(record.m_iColorIndex) + ",]";
        return out;
    }
    if (record.m_iFontIndex != -1 && (record.m_iStyle == -1 || (record.m_iStyle & ML_STYLE_ALPHABET_BIT) == 0))
        out += std::to_string(record.m_iFontIndex);
    if (bWithSize) {
        // A size that is no number (from a damaged source) counts as unset.
        const double size = std::isfinite(record.m_dSize) ? record.m_dSize : -1.0;
        out += ',';
        if (bGivenRecord || size != -1.0)
            out += MlDoubleText(size) + ",";
        else
            out += ',';
    } else {
        out += ",,";
    }
    if (bGivenRecord || record.m_iFace != ML_FACE_UNSET) out += std::to_string(record.m_iFace);
    out += ',';
    if (bGivenRecord || record.m_iColorIndex != 0) out += std::to_string(record.m_iColorIndex);
    out += ',';
    if (param.iPlatform == 1) out += '1';
    out += ']';
    return out;
}

// What an attribute list is made from.
struct AttributeListKey {
    int16_t platform = 0;
    int16_t version = 0;
    int kind = 0;
    bool withSize = false;
    bool given = false;
    int32_t face = 0;
    int32_t colorIndex = 0;
    int32_t fontIndex = 0;
    int32_t nudgeX = 0;
    int32_t nudgeY = 0;
    int32_t style = 0;
    uint64_t size = 0; // the bits of the size: -0 and 0, or two NaNs, may be written differently
    bool operator==(const AttributeListKey&) const = default;
};

// The lists last made on this thread: the leaves of a formula, and of the
// formulas after it, share a few attributes.
struct AttributeLists {
    static constexpr size_t kCount = 8;
    AttributeListKey keys[kCount];
    std::string lists[kCount];
    size_t used = 0;
    size_t next = 0;
};

const std::string& attributeList(const st_import_param& param, const CMlAttribute& record, int iKind, bool bWithSize,
                                 bool bGivenRecord) {
    static const std::string kNone, kOldMac = "[,,,,,,,,,1]";
    if (!record.m_bExist) return param.iPlatform == 1 && param.iVersion <= 569 ? kOldMac : kNone;
    if (record.m_iFace == ML_FACE_PLAIN && record.m_iColorIndex == 0 && record.m_iFontIndex == -1 &&
        record.m_iNudgeX == 0 && record.m_iNudgeY == 0 && record.m_iStyle == -1)
        return kNone;
    AttributeListKey key;
    key.platform = param.iPlatform;
    key.version = param.iVersion;
    key.kind = iKind;
    key.withSize = bWithSize;
    key.given = bGivenRecord;
    key.face = record.m_iFace;
    key.colorIndex = record.m_iColorIndex;
    key.fontIndex = record.m_iFontIndex;
    key.nudgeX = record.m_iNudgeX;
    key.nudgeY = record.m_iNudgeY;
    key.style = record.m_iStyle;
    key.size = std::bit_cast<uint64_t>(record.m_dSize);
    thread_local AttributeLists made;
    for (size_t i = 0; i < made.used; ++i)
        if (made.keys[i] == key) return made.lists[i];
    const size_t slot = made.next;
    made.next = (made.next + 1) % AttributeLists::kCount;
    if (made.used < AttributeLists::kCount) ++made.used;
    made.keys[slot] = key;
    made.lists[slot] = composeAttributeList(param, record, iKind, bWithSize, bGivenRecord);
    return made.lists[slot];
}

} // namespace

std::string CMlBase::GenerateQnfAttribute(const st_import_param& param, int iKind, bool bWithSize) const {
    return attributeList(param, m_Attribute, iKind, bWithSize, false);
}

std::string CMlBase::GenerateQnfAttribute(const st_import_param& param, const CMlAttribute& attribute, int iKind,
                                          bool bWithSize) const {
    return attributeList(param, attribute, iKind, bWithSize, true);
}

std::string CMlBase::GenerateQnfTemplateAttribute(const st_import_param& param) const {
    return param.iPlatform == 1 ? GenerateQnfAttribute(param, ML_QNF_ATTR_TEMPLATE_FORM, true) : "";
}

void CMlBase::AppendQnfAttribute(std::string& out, const st_import_param& param, int iKind, bool bWithSize) const {
    out += attributeList(param, m_Attribute, iKind, bWithSize, false);
}

void CMlBase::AppendQnfAttribute(std::string& out, const st_import_param& param, const CMlAttribute& attribute,
                                 int iKind, bool bWithSize) const {
    out += attributeList(param, attribute, iKind, bWithSize, true);
}

void CMlBase::AppendQnfTemplateAttribute(std::string& out, const st_import_param& param) const {
    if (param.iPlatform == 1) AppendQnfAttribute(out, param, ML_QNF_ATTR_TEMPLATE_FORM, true);
}
