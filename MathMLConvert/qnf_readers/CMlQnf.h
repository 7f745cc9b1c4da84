#pragma once

#include "MathMLConvert/qnf_readers/CMlQnfReaderBase.h"

#include <string>
#include <string_view>

// The MathML reader: reads QNF into the element tree and writes it as a
// "math" element, bare or inside an XHTML 1.1 plus MathML 2.0 page, with the
// equation's QNF and TeX texts as annotations.
class CMlQnf : public CMlQnfReaderBase {
public:
    // The QNF text the annotation carries is looked at, not copied: it
    // must outlive the reader's writing.
    CMlQnf(const st_export_param& param, const std::string& creator, std::string_view qnfAnnotation,
           const std::string& texAnnotation);
    ~CMlQnf() override = default;

    bool OutputMathML(std::string& out);
    // Writes `tree` (the reader's own or another with the same head) as
    // OutputMathML writes the reader's: its numbers joined, then the document.
    bool WriteMathML(CMlTopEquation& tree, std::string& out);
    // The serialised "math" element alone, without what the temporary root
    // element adds around it.
    std::string RemoveRoot(std::string text) const;

    // The template readers of the MathML reader take no template attribute
    // list: a template's own nudges never reach its element.
    bool ReadTemplate(std::string_view params, std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadTemplate(params, {}, content, parent);
    }

    bool ReadSlot(int kind, std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadSlot(kind, {}, content, parent);
    }

    bool ReadMultiScript(std::string_view base, std::string_view left, std::string_view right, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadMultiScript(base, {}, left, right, parent);
    }

    bool ReadScript(int kind, std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadScript(kind, {}, content, parent);
    }

    bool ReadFence(int kind, std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadFence(kind, {}, content, parent);
    }

    bool ReadUpperLowerHorizontal(int kind, std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadUpperLowerHorizontal(kind, {}, content, parent);
    }

    bool ReadMid(std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadMid({}, content, parent);
    }

    bool ReadFraction(int kind, std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadFraction(kind, {}, content, parent);
    }

    bool ReadRoot(int kind, std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadRoot(kind, {}, content, parent);
    }

    bool ReadIntegral(int kind, std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadIntegral(kind, {}, content, parent);
    }

    bool ReadSum(int kind, std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadSum(kind, {}, content, parent);
    }

    bool ReadLongArrow(int kind, std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadLongArrow(kind, {}, content, parent);
    }

    bool ReadMatrix(std::string_view content, CMlTemplate* parent, int rows, int columns, int vertAlign,
                    int horzAlign) {
        return CMlQnfReaderBase::ReadMatrix({}, content, parent, rows, columns, vertAlign, horzAlign);
    }

    bool ReadUnderOver(int kind, std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadUnderOver(kind, {}, content, parent);
    }

    bool ReadAccent2(std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadAccent2({}, content, parent);
    }

    bool ReadWide(std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadWide({}, content, parent);
    }

    bool ReadNegate(std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadNegate({}, content, parent);
    }

    bool ReadTempBox(std::string_view content, CMlTemplate* parent) {
        return CMlQnfReaderBase::ReadTempBox({}, content, parent);
    }

    bool GetAttributeIfExist(std::string_view sub, CMlAttribute& attribute) {
        return CMlQnfReaderBase::GetAttributeIfExist({}, sub, attribute);
    }

    // Address of the script that the XHTML page loads: a setting of the
    // application; https by default.
    static std::string& MathJaxAddress();

    st_export_param m_stExportParam;
    std::string m_strCreator;
    std::string_view m_strQnfAnnotation;
    std::string m_strTexAnnotation;

protected:
    bool WantsWarningComments() const override { return m_stExportParam.bWarningComment == 1; }
};
