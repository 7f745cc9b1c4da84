#pragma once
// The converted texts that copy writes, and the PDF source a copy prepares.
#include <optional>
#include <string>

#include "MathMLConvert/core/CMlParams.h"
#include "editor/EditorServices.h"
#include "export/FileFormats.h"
#include "foundation/PlatformTypes.h"

class CEqEdit;

namespace qn_editor {

// The converters' kinds of text, as the file-format table names them.
using TextKind = file_formats::TextKind;

// How Copy makes the text of a format: the QNF text itself, or a converted
// text of a kind and mode (as copy_as takes them), as its row says.
struct TextWriter {
    bool qnf;
    TextKind kind;
    int mode;
};
// The writer of a format's text (a file-format table type); nullopt for a
// format whose text Copy never puts.
std::optional<TextWriter> text_writer(FourCharCode type);
// The writer of the text a value of the clipboard option "Kind of Text
// format in Clipboard v7.5" names, through the file-format table; nullopt
// when it names none.
std::optional<TextWriter> copied_text_writer(int textKind);

// The MathML export's options Copy As MathML takes from the clipboard
// options, by the mapping Save shares.
inline st_export_param mathml_copy_param(const ClipboardOptions& o) {
    file_formats::MathMLOptions m;
    m.format = o.mathmlFormat;
    m.contentMarkup = o.mathmlContentMarkup;
    m.entity = o.mathmlEntity;
    m.forWord = o.mathmlForWord;
    m.warnings = o.mathmlWarnings;
    m.htmlHeader = o.mathmlHTMLHeader;
    m.indent = o.mathmlIndent;
    m.minimizeAttr = o.mathmlMinimizeAttr;
    m.texMathMode = o.texMathMode;
    return file_formats::MathMLParams(m, o.compactQNF);
}

// The LaTeX export's options Copy As LaTeX takes from the clipboard options
// for a dialect, by the mapping Save shares.
inline st_export_param_ltx latex_copy_param(const ClipboardOptions& o, int dialect) {
    file_formats::LatexOptions l;
    l.amsPackages = o.texAMSPackages;
    l.mathMode = o.texMathMode;
    l.warnings = o.texWarnings;
    l.documentClass = o.texDocumentClass;
    l.newLine = o.texNewLine;
    return file_formats::LatexParams(l, dialect, o.compactQNF);
}

// Writes the selection as a converted text ('TEXT'; the TeX dialect also as
// 'urln').  With `clearFirst` the clipboard is emptied and the QNF text
// written first; without it the text joins the flavours already there.
// `mode`: the LaTeX mode (0, 1, 2, 4, 8) or, for TeX, 1 for minimal TeX.
bool copy_as(CEqEdit& e, TextKind kind, int mode, bool clearFirst);

// The selection as the text Copy puts beside its pictures: the kind the
// clipboard options name (AMS LaTeX unless they name another; the QNF text
// for kind 9), whether or not Copy is set to put it.  For the plain text of
// a drag; the converters' warnings are dropped.  nullopt when there is no
// selection or the conversion failed.
std::optional<std::string> copy_text(CEqEdit& e);

} // namespace qn_editor
