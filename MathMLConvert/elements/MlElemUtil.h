#pragma once

// Small helpers shared by the element classes: XML node building over the
// document wrapper, the "not converted" reporting of the text writers,
// decimal formatting and a scoped attribute override for writers that need a
// changed style on a box for one call only (the spoken names of function
// words and characters are in MlSpeechWords.h).

#include "MathMLConvert/elements/MlElemCore.h"
#include "MathMLConvert/elements/MlPlainName.h"
#include "MathMLConvert/elements/MlSpeechWords.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mlelem {

// The colour in which the editor holds the content of a phantom.
constexpr uint32_t kPhantomColor = kMlPhantomColor;

// Text of the warnings that the element writers record.
inline constexpr const char* kNotConverted = "The Equation was not converted";
inline constexpr const char* kBetterOutput = "For better output";
inline constexpr const char* kWrittenPlainly = "The Equation has no notation in this format and was written plainly";

// ---- XML building -------------------------------------------------------

// Creates an element named `name` (the document adds its namespace prefix)
// and appends it to `parent`; returns the appended element.  A name known
// plain when compiled (every name written in the source) is not looked at on
// the light tree; a name chosen at run time goes through AppendNamedElement.
CMlXMLElement AppendElement(CMlXMLDocument& doc, CMlXMLElement& parent, PlainName name);
CMlXMLElement AppendNamedElement(CMlXMLDocument& doc, CMlXMLElement& parent, const char* name);
void SetAttr(CMlXMLElement& el, PlainName name, std::string_view value);
void AppendText(CMlXMLDocument& doc, CMlXMLElement& parent, std::string_view text);
// An element holding one text (AppendElement, then AppendText); returns
// the element.
CMlXMLElement AppendTextElement(CMlXMLDocument& doc, CMlXMLElement& parent, PlainName name, std::string_view text);

// ---- formatting ---------------------------------------------------------

std::string Dec(long long v);
// Appends Dec(v) to out.
void AppendDec(std::string& out, long long v);

// ---- warnings -----------------------------------------------------------

// Records "The Equation was not converted" with the detail.
void WarnNotConverted(const std::string& detail);
// Records that the construct named by the detail was written plainly (its
// content kept, its sign as a character or a word).
void WarnWrittenPlainly(const std::string& detail);
// Records, for a character LaTeX has no command for (∊, ∍, ⦀) that was
// written as the command of the symbol it is a form of (∈, ∋, three bars),
// what it was written as; nothing for any other character.
void WarnNearestLatexForm(uint32_t code, const std::string& written);
// The same, and returns the LaTeX stand-in: the warning comment line when the
// options ask for warning comments, else the empty text.
std::string LatexNotConverted(const st_export_param_ltx& param, const std::string& detail);
// Records "For better output" with the detail and returns the comment line
// (or the empty text) to append after the element's text.
std::string LatexBetterOutput(const st_export_param_ltx& param, const std::string& detail);

// ---- scoped attribute override -----------------------------------------

// Gives an element another attribute record for the life of the guard and
// puts the old one back afterwards, so that a writer which needs a box
// written in a changed style leaves the tree as it found it.
class ScopedAttribute {
public:
    ScopedAttribute(const CMlBase* element, const CMlAttribute& temporary);
    ~ScopedAttribute();
    ScopedAttribute(const ScopedAttribute&) = delete;
    ScopedAttribute& operator=(const ScopedAttribute&) = delete;

private:
    CMlBase* m_pElement;
    CMlAttribute m_saved;
};

// The attribute of the nearest ancestor with a set attribute, copied; an
// unset record when there is none.
CMlAttribute InheritedAttributeCopy(const CMlBase* element);

// Phantom colouring of a composite element: with force, the element's own
// attribute takes the colour too (it colours the element's own shape: a bar,
// a sign, a fence), then the call goes to the children.
void PhantomColorComposite(CMlTemplate* element, uint32_t color, int32_t colorIndex, bool force);

// Line end of the LaTeX options as text.
std::string LineEnd(const st_export_param_ltx& param);

// A slot's AsciiMath as the one argument of what stands before it: in
// parentheses when it is more than one character, and the empty group when
// it is empty, for nothing would let the next item be taken in its place
// ("sqrt + 1" is the root of +).  The empty group is written "{::}", its two
// invisible brackets, which every reader takes for a group wherever it
// stands ("{:}" is read as "{:" and a brace where it is no argument).
inline constexpr const char* kAsciiMathEmptyGroup = "{::}";
std::string AsciiMathArgument(const std::string& text);
// The vector arrow over a slot: "vec(x)"; over an empty slot an empty text,
// for MathJax refuses an arrow over an empty group.
std::string AsciiMathVector(const std::string& text);

} // namespace mlelem
