/*
 * Turns the element tree held by the reader into a MathML document, using the export settings,
 * creator and annotation texts stored at construction. Reading has to come first: with no tree,
 * OutputMathML fails with a format error and leaves the output text untouched.
 */
#include "MathMLConvert/qnf_readers/CMlQnf.h"

#include "MathMLConvert/elements/CMlTopEquation.h"
#include "MathMLConvert/elements/MlMathMLDocument.h"
#include "MathMLConvert/elements/MlNumberRuns.h"
#include "foundation/CMlError.h"

#include <string>
#include <utility>

CMlQnf::CMlQnf(const st_export_param& param, const std::string& creator, std::string_view qnfAnnotation,
               const std::string& texAnnotation)
    : CMlQnfReaderBase(Kind::MathML, "CMlQnf", param.bCompact), m_stExportParam(param), m_strCreator(creator),
      m_strQnfAnnotation(qnfAnnotation), m_strTexAnnotation(texAnnotation) {}

std::string& CMlQnf::MathJaxAddress() { return mlwriter::MathJaxAddress(); }


std::string CMlQnf::RemoveRoot(std::string text) const {
    return mlwriter::RemoveRoot(std::move(text), m_stExportParam.iNamespace);
}

bool CMlQnf::OutputMathML(std::string& out) {
    if (!m_pTopEquation) return Fail(ML_ERR_QNF_FORMAT, "OutputMathML");
    return WriteMathML(*m_pTopEquation, out);
}

bool CMlQnf::WriteMathML(CMlTopEquation& tree, std::string& out) {
    // The place an error would name, made once per thread and class.
    thread_local const char* placeClass = nullptr;
    thread_local std::string place;
    // The class name is compared by pointer, not by its letters, so the text is rebuilt only when
    // a reader with another name pointer writes on this thread.
    if (placeClass != m_pszClass) {
        place = Place("OutputMathML");
        placeClass = m_pszClass;
    }
    // Has to run before the writer, which would otherwise meet the pieces of one number as
    // separate elements.
    mlelem::JoinNumberRuns(tree);
    return mlwriter::WriteMathMLDocument(tree, m_stExportParam, m_strCreator, m_strQnfAnnotation,
                                         m_strTexAnnotation, place, out);
}
