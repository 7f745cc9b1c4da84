// The QNF attribute list that follows a command name in the QNF text that
// the imports produce.
#include "MathMLConvert/core/CMlBase.h"
#include "MathMLConvert/core/CMlNumberText.h"

#include <bit>
#include <charconv>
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

// What an attribute list is made from, packed into words so that two keys
// compare in a few steps.
struct AttributeListKey {
    uint64_t words[6] = {};
    AttributeListKey(const st_import_param& param, const CMlAttribute& record, int kind, bool withSize, bool given) {
        auto pair = [](uint32_t low, uint32_t high) { return uint64_t(high) << 32 | low; };
        words[0] = pair(uint32_t(uint16_t(param.iPlatform)) | uint32_t(uint16_t(param.iVersion)) << 16, uint32_t(kind));
        words[1] = pair(uint32_t(withSize) | uint32_t(given) << 1, uint32_t(record.m_iFace));
        words[2] = pair(uint32_t(record.m_iColorIndex), uint32_t(record.m_iFontIndex));
        words[3] = pair(uint32_t(record.m_iNudgeX), uint32_t(record.m_iNudgeY));
        words[4] = uint32_t(record.m_iStyle);
        // The bits of the size: -0 and 0, or two NaNs, may be written differently.
        words[5] = std::bit_cast<uint64_t>(record.m_dSize);
    }
    AttributeListKey() = default;
    bool operator==(const AttributeListKey& other) const {
        return ((words[0] ^ other.words[0]) | (words[1] ^ other.words[1]) | (words[2] ^ other.words[2]) |
                (words[3] ^ other.words[3]) | (words[4] ^ other.words[4]) | (words[5] ^ other.words[5])) == 0;
    }
};

// The lists last made on this thread: the leaves of a formula, and of the
// formulas after it, share a few attributes.
struct AttributeLists {
    static constexpr size_t kCount = 8;
    AttributeListKey keys[kCount];
    std::string lists[kCount];
    size_t used = 0;
    size_t next = 0;
    size_t last = 0; // the list last given
};

const std::string kNoList, kOldMacList = "[,,,,,,,,,1]";

// The list of a record that says something: made once for each key among
// the last few.
const std::string& madeAttributeList(const st_import_param& param, const CMlAttribute& record, int iKind,
                                     bool bWithSize, bool bGivenRecord) {
    const AttributeListKey key(param, record, iKind, bWithSize, bGivenRecord);
    thread_local AttributeLists made;
    // Leaves in a row mostly share their list: the one last given is tried first.
    if (made.used != 0 && made.keys[made.last] == key) return made.lists[made.last];
    for (size_t i = 0; i < made.used; ++i)
        if (made.keys[i] == key) {
            made.last = i;
            return made.lists[i];
        }
    const size_t slot = made.next;
    made.last = slot;
    made.next = (made.next + 1) % AttributeLists::kCount;
    if (made.used < AttributeLists::kCount) ++made.used;
    made.keys[slot] = key;
    made.lists[slot] = composeAttributeList(param, record, iKind, bWithSize, bGivenRecord);
    return made.lists[slot];
}

// Most records say nothing (not set, or plain in every item): their list
// is decided here at once.
inline const std::string& attributeList(const st_import_param& param, const CMlAttribute& record, int iKind,
                                        bool bWithSize, bool bGivenRecord) {
    if (!record.m_bExist) return param.iPlatform == 1 && param.iVersion <= 569 ? kOldMacList : kNoList;
    if (record.m_iFace == ML_FACE_PLAIN && record.m_iColorIndex == 0 && record.m_iFontIndex == -1 &&
        record.m_iNudgeX == 0 && record.m_iNudgeY == 0 && record.m_iStyle == -1)
        return kNoList;
    return madeAttributeList(param, record, iKind, bWithSize, bGivenRecord);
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

const std::string& CMlBase::QnfAttributeList(const st_import_param& param, int iKind, bool bWithSize) const {
    return attributeList(param, m_Attribute, iKind, bWithSize, false);
}

void CMlBase::AppendQnfAttribute(std::string& out, const st_import_param& param, int iKind, bool bWithSize) const {
    if (const std::string& list = attributeList(param, m_Attribute, iKind, bWithSize, false); !list.empty()) out += list;
}

void CMlBase::AppendQnfAttribute(std::string& out, const st_import_param& param, const CMlAttribute& attribute,
                                 int iKind, bool bWithSize) const {
    out += attributeList(param, attribute, iKind, bWithSize, true);
}

void CMlBase::AppendQnfTemplateAttribute(std::string& out, const st_import_param& param) const {
    if (param.iPlatform == 1) AppendQnfAttribute(out, param, ML_QNF_ATTR_TEMPLATE_FORM, true);
}

void CMlBase::AppendQnfTemplateStart(std::string& out, const st_import_param& param, int kind) const {
    out += "\\T";
    AppendQnfTemplateAttribute(out, param);
    char digits[16];
    digits[0] = '(';
    const auto end = std::to_chars(digits + 1, digits + sizeof digits, kind).ptr;
    out.append(digits, end);
}
