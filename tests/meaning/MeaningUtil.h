#pragma once
// Conversions in both directions through every reader and writer of the
// text formats, for the tests that formulas keep their meaning.
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/mathml/CMlMathMLReader.h"
#include "MathMLConvert/mathtype/MlMathType.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlAsciiMathReader.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "MathMLConvert/readers/CMlMathSpeechReader.h"
#include "model/CEqn.h"
#include "tests/QnfContentBlock.h"
#include "tests/mathtype/MtefBuilder.h"
#include "tests/qnfreaders/QnfReaderTestUtil.h"

#include <functional>

#include <string>

namespace meaning {

inline std::string Warnings() { return CMlSingleton<CMlWarning>::GetInstance()->OutputToString(); }
inline std::string Failure() {
    return "ERR " + std::to_string(CMlSingleton<CMlError>::GetInstance()->m_iErrorCode) + " " +
           CMlSingleton<CMlError>::GetInstance()->m_strErrorPlace;
}

// The import's settings: the defaults (a Mac creator of release 9.33, the first math block).
inline st_import_param ImportParam() { return st_import_param{}; }

using qnfblock::Content;

// The text a document saves for an equation read from `qnf` (empty when it
// does not load): the path of every export in the editor, where a typed,
// pasted or opened equation is saved, copied and exported from its tree.
inline std::string SavedAsDocument(const std::string& qnf) {
    CEqn e;
    CEq* root = e.eq_load(qnf, 0);
    if (!root) return std::string();
    e.SetContent(root, 0);
    return e.eq_save_all_text();
}

// Whole QNF documents read from each text format.
inline std::string QnfOfMathML(const std::string& mathml) {
    std::string out;
    return ImportFromMathML(mathml, out, ImportParam()) ? out : Failure();
}
inline std::string QnfOfLatex(const std::string& latex) {
    std::string out, tex;
    bool block = false;
    if (!ImportFromLatex(latex, out, ImportParam(), block, tex)) return Failure();
    return block ? "BLOCK " + tex : out;
}
inline std::string QnfOfAsciiMath(const std::string& text) {
    std::string out;
    return ImportFromAsciiMath(text, out, ImportParam()) ? out : Failure();
}
// A MathType equation of one line holding what `body` writes, as pasted.
inline std::string QnfOfMtef3(const std::function<void(mtefgen::Mtef3&)>& body) {
    mtefgen::Mtef3 m;
    m.Header().Line();
    body(m);
    m.End().End();
    std::string out;
    return ImportFromMathType(m.Data().data(), m.Data().size(), out, ImportParam()) ? out : Failure();
}
inline std::string QnfOfMtef5(const std::function<void(mtefgen::Mtef5&)>& body) {
    mtefgen::Mtef5 m;
    m.Header().Line();
    body(m);
    m.End().End();
    std::string out;
    return ImportFromMathType(m.Data().data(), m.Data().size(), out, ImportParam()) ? out : Failure();
}
inline std::string QnfOfSpeech(const std::string& text) {
    std::string out;
    return ImportFromMathSpeech(text, out, ImportParam()) ? out : Failure();
}

// Writers of a whole QNF document.
inline std::string MathMLOf(const std::string& qnf) {
    std::string out;
    return ExportToMathML(qnf, out, qnftest::MathMLParam(), "", "", "") ? out : Failure();
}
inline std::string LatexOf(const std::string& qnf, int16_t dialect, int16_t document = 0) {
    st_export_param_ltx p = qnftest::LatexParam(dialect);
    p.bDocument = document;
    std::string out;
    if (!ExportToLatex(qnf, out, p, "", "", "")) return Failure();
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}
inline std::string AsciiMathOf(const std::string& qnf) {
    st_export_param_asciimath p;
    p.bCompact = 0;
    p.iDelimiter = 0;
    std::string out;
    return ExportToAsciiMath(qnf, out, p) ? out : Failure();
}
inline std::string WolframOf(const std::string& qnf) {
    st_export_param_asciimath p;
    p.bCompact = 0;
    p.iDelimiter = 0;
    std::string out;
    return ExportToWolframAlpha(qnf, out, p) ? out : Failure();
}
inline std::string SpeechOf(const std::string& qnf) {
    st_export_param_mathspeech p;
    p.bCompact = 0;
    std::string out;
    return ExportToMathSpeech(qnf, out, p) ? out : Failure();
}

inline std::string Math(const std::string& inner) {
    return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + inner + "</math>";
}

} // namespace meaning
