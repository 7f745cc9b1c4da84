#pragma once

#include "MathMLConvert/core/CMlParams.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The conversion engine's facade: text in, text out.  Every import produces
// QNF text and every export starts from QNF text.  Each call first resets the
// process-wide error record and warning list (CMlError, CMlWarning); after a
// false result the caller reads the error, after a true one the warnings.
// No exception leaves these functions.  Conversions run one at a time.

bool ExportToMathML(const std::string& qnf, std::string& out, const st_export_param& param, const std::string& creator,
                    const std::string& qnfAnnotation, const std::string& texAnnotation);
bool ImportFromMathML(const std::string& mathml, std::string& out, const st_import_param& param);
bool ExportToLatex(const std::string& qnf, std::string& out, const st_export_param_ltx& param,
                   const std::string& creator, const std::string& qnfData, const std::string& tex);
bool ImportFromLatex(const std::string& latex, std::string& out, const st_import_param& param, bool& bTexBlock,
                     std::string& tex);
bool ImportFromMathType(const uint8_t* bytes, size_t count, std::string& out, const st_import_param& param);
bool GetNumOfMathInLatex(const std::string& latex, const st_import_param& param, uint16_t& count,
                         bool bWholeTextAsMath);
bool IsLatexString(std::string text);
// What reading LaTeX text's first math segment leaves out: the count of its
// math segments and the text around them ("x, z" of "x $y$ z"); a count of
// 0 when the text is read whole.
bool LatexLeftOut(const std::string& latex, uint16_t& count, std::string& outside);
bool ExportToAsciiMath(const std::string& qnf, std::string& out, const st_export_param_asciimath& param);
bool ImportFromAsciiMath(const std::string& text, std::string& out, const st_import_param& param);
bool ExportToWolframAlpha(const std::string& qnf, std::string& out, const st_export_param_asciimath& param);
// The WolframAlpha query address of the equation.
bool ExportToWolframAlphaUTL(const std::string& qnf, std::string& out, const st_export_param_asciimath& param);
bool ExportToMathSpeech(const std::string& qnf, std::string& out, const st_export_param_mathspeech& param);
bool ImportFromMathSpeech(const std::string& text, std::string& out, const st_import_param& param);

// The query address of WolframAlpha text (everything outside the unreserved
// characters percent-encoded, blanks as "+").
std::string MakeWolframAlphaAddress(const std::string& text);

// MathML text made ready for the XML parser: the text's own DOCTYPE (with
// any internal subset) is removed and, with bLocalDTD and a DTD path, replaced
// by one naming the local DTD; an xml-stylesheet instruction becomes a
// comment with bLocalDTD; every entity reference other than the five of XML
// becomes a numeric character reference from the built-in entity table (an
// unknown name is kept as text, with a warning).  Nothing named by the text
// is ever loaded.
std::string PrepareMathMLText(const std::string& text, const st_import_param& param);
