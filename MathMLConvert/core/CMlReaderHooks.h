#pragma once

#include "MathMLConvert/core/CMlParams.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The readers of the conversion engine, as the facade calls them.  Each entry
// builds one reader from the options, lets it read the input into its element
// tree and write the output, and destroys it; it returns false with the error
// record set when the input cannot be read or the output cannot be written.
// The reader libraries install their entries (CMlInstall...Readers) before
// the first conversion; an entry that is not installed makes the facade call
// fail with error 12 instead of converting.
struct CMlReaderHooks {
    // QNF text (a copy the reader may edit) to MathML, with the creator
    // comment, the QNF annotation and the TeX annotation.
    std::function<bool(std::string& qnf, std::string& out, const st_export_param& param, const std::string& creator,
                       const std::string& qnfAnnotation, const std::string& texAnnotation)>
        exportMathML;
    // Prepared MathML text to QNF.
    std::function<bool(const std::string& mathml, std::string& out, const st_import_param& param)> importMathML;
    // QNF text to LaTeX: the reader's options (dialect 4 already made 0) and
    // the caller's dialect for the output step.
    std::function<bool(std::string& qnf, std::string& out, const st_export_param_ltx& readerParam, int16_t iDialect,
                       const std::string& creator, const std::string& qnfData, const std::string& tex)>
        exportLatex;
    // LaTeX text to QNF; a "$$" segment comes back unconverted in tex.
    std::function<bool(const std::string& latex, std::string& out, const st_import_param& param, bool& bTexBlock,
                       std::string& tex)>
        importLatex;
    // LaTeX text straight to MathML (what importLatex and then exportMathML
    // of its QNF give); a "$$" segment comes back unconverted in tex.
    std::function<bool(const std::string& latex, std::string& out, const st_import_param& importParam,
                       const st_export_param& exportParam, const std::string& creator,
                       const std::string& qnfAnnotation, const std::string& texAnnotation, bool& bTexBlock,
                       std::string& tex)>
        latexToMathML;
    std::function<bool(const uint8_t* bytes, size_t count, std::string& out, const st_import_param& param)>
        importMathType;
    // Whether the program's own TeX dialect parses a "$$...$$" text.  The
    // LaTeX reader reads a "$$" formula as LaTeX and hands it to the
    // dialect only where LaTeX cannot read it all and the dialect can.
    std::function<bool(const std::string& tex)> texDialectReads;
    // Counts the math segments of LaTeX text.
    std::function<bool(const std::string& latex, const st_import_param& param, uint16_t& count, bool bWholeTextAsMath)>
        countLatexMath;
    std::function<bool(std::string& qnf, std::string& out, const st_export_param_asciimath& param)> exportAsciiMath;
    std::function<bool(std::string& qnf, std::string& out, const st_export_param_asciimath& param)> exportWolframAlpha;
    std::function<bool(const std::string& text, std::string& out, const st_import_param& param)> importAsciiMath;
    std::function<bool(std::string& qnf, std::string& out, const st_export_param_mathspeech& param)> exportMathSpeech;
    std::function<bool(const std::string& text, std::string& out, const st_import_param& param)> importMathSpeech;
};

// The process-wide entries; installed once at start, read by every call.
CMlReaderHooks& CMlGetReaderHooks();
