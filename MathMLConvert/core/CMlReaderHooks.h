#pragma once

#include "MathMLConvert/core/CMlParams.h"
#include "foundation/Hook.h"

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
//
// One row per entry: name, class (see foundation/Hook.h), what it serves,
// signature.
#define QN_READER_HOOKS(X)                                                                                             \
    /* QNF text (the caller's own, read without a copy) to MathML, with the creator comment, the QNF annotation   \
       and the TeX annotation. */                                                                                     \
    X(exportMathML, Required, "MathML export",                                                                        \
      bool(const std::string& qnf, std::string& out, const st_export_param& param, const std::string& creator,       \
           const std::string& qnfAnnotation, const std::string& texAnnotation))                                       \
    /* Prepared MathML text to QNF. */                                                                               \
    X(importMathML, Required, "MathML import",                                                                        \
      bool(const std::string& mathml, std::string& out, const st_import_param& param))                               \
    /* QNF text to LaTeX: the reader's options (dialect 4 already made 0) and the caller's dialect for the output   \
       step. */                                                                                                       \
    X(exportLatex, Required, "LaTeX export",                                                                          \
      bool(std::string & qnf, std::string & out, const st_export_param_ltx& readerParam, int16_t iDialect,           \
           const std::string& creator, const std::string& qnfData, const std::string& tex))                          \
    /* LaTeX text to QNF; a "$$" segment comes back unconverted in tex. */                                           \
    X(importLatex, Required, "LaTeX import",                                                                          \
      bool(const std::string& latex, std::string& out, const st_import_param& param, bool& bTexBlock,                \
           std::string& tex))                                                                                         \
    X(importMathType, Required, "MathType import",                                                                    \
      bool(const uint8_t* bytes, size_t count, std::string& out, const st_import_param& param))                      \
    /* How much of a "$$...$$" text the program's own TeX dialect reads: 0 nothing (it does not parse), 1 all but   \
       command words it reads as their letters, 2 every part.  The LaTeX reader reads a "$$" formula as LaTeX and     \
       hands it to the dialect only where the dialect reads more: LaTeX fails and the dialect parses, or LaTeX        \
       passes over parts and the dialect reads every part. */                                                         \
    X(texDialectReads, Required, "\"$$\" formulas go to the TeX dialect only where it reads them",                    \
      int(const std::string& tex))                                                                                    \
    /* Counts the math segments of LaTeX text. */                                                                    \
    X(countLatexMath, Required, "LaTeX blocks",                                                                       \
      bool(const std::string& latex, const st_import_param& param, uint16_t& count, bool bWholeTextAsMath))          \
    /* What a read of LaTeX text's first math segment leaves out: the count of its segments and the text around       \
       them. */                                                                                                       \
    X(latexLeftOut, Required, "the note on what a pasted LaTeX text left out",                                        \
      bool(const std::string& latex, uint16_t& count, std::string& outside))                                          \
    X(exportAsciiMath, Required, "AsciiMath export",                                                                  \
      bool(std::string & qnf, std::string & out, const st_export_param_asciimath& param))                            \
    X(exportWolframAlpha, Required, "Wolfram|Alpha queries",                                                          \
      bool(std::string & qnf, std::string & out, const st_export_param_asciimath& param))                            \
    X(importAsciiMath, Required, "AsciiMath import",                                                                  \
      bool(const std::string& text, std::string& out, const st_import_param& param))                                 \
    X(exportMathSpeech, Required, "spoken text",                                                                      \
      bool(std::string & qnf, std::string & out, const st_export_param_mathspeech& param))                           \
    X(importMathSpeech, Required, "spoken text import",                                                               \
      bool(const std::string& text, std::string& out, const st_import_param& param))
struct CMlReaderHooks {
    QN_READER_HOOKS(QN_HOOK_MEMBER)
};
QN_HOOK_TABLE_IS_ITS_LIST(CMlReaderHooks, QN_READER_HOOKS);

// The process-wide entries; installed once at start, read by every call.
CMlReaderHooks& CMlGetReaderHooks();
