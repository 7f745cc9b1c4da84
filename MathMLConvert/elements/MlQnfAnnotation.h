#pragma once
// The "Quillnote" annotation of a MathML export: the QNF text it carries,
// written as XML character data.
//
// The annotation holds the QNF text with the control bytes other than tab,
// line feed and carriage return left out and the bytes of 128 or more spelt
// as the characters of their numbers (OwnQnfText.h); written out, & < > and
// carriage return are escaped as character data is.  Every byte of the QNF
// text thus gives a piece of its own whatever stands around it, which lets
// the writer take the text in one pass and keep the escaped form of the
// part before the content (the information and setting blocks, some
// kilobytes that formula after formula repeat).
#include <string>
#include <string_view>

namespace mlwriter {

// The QNF text as the annotation holds it, unescaped (the general path puts
// it into the document tree as a text).
std::string QnfAnnotationText(std::string_view qnf);

// What the annotation's text is: nothing, only spaces and tabs holding a line
// end (which the pretty form drops), or any other text.
enum class QnfAnnotationKind { Empty, BlankLines, Text };
QnfAnnotationKind ClassifyQnfAnnotation(std::string_view qnf);

// The annotation's text escaped as character data, in two parts written one
// after the other: the escaped head of the QNF text, which the thread keeps
// for the next texts with the same head, and the rest.  The views live until
// the thread's next call.
struct QnfAnnotationMarkup {
    std::string_view head;
    std::string_view rest;
};
QnfAnnotationMarkup EscapedQnfAnnotation(std::string_view qnf);

} // namespace mlwriter
