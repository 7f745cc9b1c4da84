#pragma once

#include <cstdint>
#include <string>

// Option records of one conversion.  A caller fills one on its own stack and
// hands it by const reference to a facade function; each reader keeps its own
// copy for the whole conversion, so the element writers see one fixed set of
// options from start to end.  Flags are 0 (off) or 1 (on).

// Options of every import (MathML, LaTeX, AsciiMath, spoken text, MathType
// into QNF).
struct st_import_param {
    int16_t bCompact = 1;       // compact QNF spelling wanted (no reader consults it)
    int16_t iPlatform = 1;      // target platform: 0 Windows, any other value Mac
    int16_t iVersion = 933;     // target release, three digits
    int16_t bLocalDTD = 1;      // MathML: replace the text's DOCTYPE by one naming the local DTD
    std::string szDTDPath;      // MathML: path of the local DTD file; empty when there is none
    int16_t iMathIndex = 1;     // 1-based number of the math block to take
    int16_t bOmitAsterisk = 1;  // AsciiMath: drop "*" tokens
    int16_t bAcceptAnyText = 1; // spoken text: 0 rejects text with characters outside the spoken set
};

// Options of the MathML export.
struct st_export_param {
    int16_t bCompact = 1;        // the QNF text uses the compact command spelling
    int16_t iNamespace = 2;      // 1 "m:" prefix, 2 default namespace, other: none
    int16_t iReserved = 1;       // always 1
    int16_t bContentMarkup = 0;  // content MathML where an element has a content form
    int16_t iEntityMode = 0;     // 0 numeric references, 1 names except numeric-only rows, 2 names
    int16_t bWarningComment = 1; // warnings also written as XML comments
    int16_t bXhtmlPage = 1;      // wrap in an XHTML 1.1 plus MathML 2.0 page
    int16_t bPretty = 1;         // format and indent
    int16_t bMinimizeAttr = 1;   // no mstyle attributes on the top equation, no mathvariant on characters
    int16_t bDisplayBlock = 0;   // the equation stands as a display: <math display="block">
};

// The converter named in the creator comment of a MathML export, by the
// export format chosen (0 MathML 1, 1 MathML 2, 2 MathML 3, 3 MathML for
// the web), as ", <name> converter, ".
inline const char* MathMLConverterName(int format) {
    switch (format) {
    case 0: return ", MathML 1.0 converter, ";
    case 1: return ", MathML 2.0 converter, ";
    case 3: return ", MathML for the web converter, ";
    default: return ", MathML 3.0 converter, ";
    }
}

// The package bit of the LaTeX writer's colour commands: copy and save always
// give it, so that a coloured equation keeps its colours (the document
// preamble loads the package only when a colour is written).
inline constexpr uint32_t kLatexColorPackage = 0x2;

// Options of the LaTeX export.
struct st_export_param_ltx {
    int16_t bCompact = 1;
    int16_t iDialect = 0;             // 0 LaTeX, 1 AMS-LaTeX, 2 MediaWiki, 3 delimiters only, 4 bare formula
    uint32_t ulPackages = 0;          // packages whose commands the writers may use (package-table bits)
    int16_t iMathMode = 0;            // 0 in-line "$", other: display "\[" "\]"
    int16_t bWarningComment = 1;      // warnings also written as comment lines
    int16_t bDocument = 1;            // dialects 0 and 1: write a whole document
    char szNewLine[3] = {'\n', 0, 0}; // line end: LF, CR or CR LF
    // Set by the export for the bare formula, whose readers are the web's
    // (KaTeX, MathJax, Temml): only the commands all of them read.
    int16_t bWebReaders = 0;
};

// Options of the AsciiMath and the WolframAlpha export.
struct st_export_param_asciimath {
    int16_t bCompact = 1;
    int16_t iDelimiter = 1; // 0 none, 1 backquotes, 2 "amath " ... " endamath", 3 "amath " only
};

// Options of the spoken-text export.
struct st_export_param_mathspeech {
    int16_t bCompact = 1;
    int16_t bReadByWord = 1;       // neighbouring letters form one spoken word
    int16_t bReadWholeNumber = 1;  // neighbouring digits form one spoken number
    int16_t bAllEndClause = 0;     // close every structure by its end clause
    int16_t bLastEndClause = 0;    // keep an end clause that ends the whole text
    int16_t bDashBetweenWords = 1; // join the words of one item by "-"
};

// Sets the line end of LaTeX options from the "New Line mark in TeX"
// preference value: 1 CR, 2 CR LF, any other value LF.
inline void SetLatexNewLine(st_export_param_ltx& param, int16_t mark) {
    param.szNewLine[0] = mark == 1 || mark == 2 ? '\r' : '\n';
    param.szNewLine[1] = mark == 2 ? '\n' : 0;
    param.szNewLine[2] = 0;
}
