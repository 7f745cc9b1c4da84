#pragma once

#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlParams.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/CMlTopEquation.h"
#include "foundation/CMlError.h"

#include <memory>
#include <string>

// Small builders for element trees under a top equation whose default style
// is plain 12 pt black, as the QNF readers set it.
namespace mltest {

inline CMlAttribute TopAttribute() {
    CMlAttribute a;
    a.m_bExist = true;
    a.m_dSize = 12.0;
    a.m_iFace = 1;
    return a;
}

inline std::unique_ptr<CMlTopEquation> Top() {
    auto top = std::make_unique<CMlTopEquation>();
    top->SetAttribute(TopAttribute());
    return top;
}

// A character run without formatting of its own.
inline CMlCharacter* Raw(const std::string& text) { return new CMlCharacter(text, false, 0); }

// A character run with a face of its own (4 italic for variables, 1 plain
// for numbers and operators, 0 for function names).
inline CMlCharacter* Face(const std::string& text, int face) {
    auto* c = new CMlCharacter(text, false, 0);
    CMlAttribute a;
    a.m_bExist = true;
    a.m_iFace = face;
    c->SetAttribute(a);
    return c;
}

inline CMlCharacter* Var(const std::string& text) { return Face(text, 4); }
inline CMlCharacter* Num(const std::string& text) { return Face(text, 1); }

// Puts one element into a box and returns the element.
template <class T>
T* Put(CMlTemplate* box, T* element) {
    box->AddChild(element);
    return element;
}

// Serialised MathML with its escaped references back ("&amp;#x2211;" becomes
// "&#x2211;"), as the export writes them.
inline std::string RestoreReferences(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 5, "&amp;") == 0) {
            out += '&';
            i += 5;
        } else {
            out += text[i++];
        }
    }
    return out;
}

inline void Reset() {
    CMlSingleton<CMlError>::GetInstance()->ResetError();
    CMlSingleton<CMlWarning>::GetInstance()->ResetWarning();
}

inline std::string Warnings() { return CMlSingleton<CMlWarning>::GetInstance()->OutputToString(); }

inline int ErrorCode() { return CMlSingleton<CMlError>::GetInstance()->m_iErrorCode; }

inline st_import_param Win() {
    st_import_param p;
    p.iPlatform = 0;
    p.iVersion = 933;
    return p;
}

inline st_export_param_ltx Ltx(int dialect, uint32_t packages = 0, bool comments = false) {
    st_export_param_ltx p;
    p.iDialect = static_cast<int16_t>(dialect);
    p.ulPackages = packages;
    p.bWarningComment = comments ? 1 : 0;
    return p;
}

inline st_export_param_mathspeech Speech(bool allEnd = false, bool dash = false) {
    st_export_param_mathspeech p;
    p.bAllEndClause = allEnd ? 1 : 0;
    p.bDashBetweenWords = dash ? 1 : 0;
    p.bReadByWord = 1;
    p.bReadWholeNumber = 1;
    return p;
}

} // namespace mltest
