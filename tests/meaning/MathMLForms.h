#pragma once
// Two normal forms of a MathML text, to compare what two programs made of
// one formula by structure.
//
// The written form keeps how the formula is dressed: element and token
// kinds, every token, every argument of every element; wrappers that mean
// nothing (math, semantics, mstyle, mrow, mpadded) give way to their
// children, and annotations, spaces and blank tokens go.  An element is
// "name(argument; argument; ...)", each argument the sequence of its child;
// a token is "kind:text", a word of several letters "fn:word".
//
// The meaning form keeps only what the formula means: the base and scripts of
// every script, the parts of every fraction and root, the cells of tables,
// and the characters between them with their fences, in order.  Token kinds,
// the split of a row into tokens, invisible operators, blanks, spaces and the
// several code points of one sign (the minus sign and the hyphen, the
// vertical bars) are dressing.
#include <string>
#include <vector>

namespace meaning {

struct XmlNode {
    std::string name; // empty for a text node
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlNode> children;
    std::string text;
    std::string Attribute(const std::string& key) const {
        for (const auto& [k, v] : attributes)
            if (k == key) return v;
        return std::string();
    }
};

// Parses a small XML text (MathML as the writers here and the peer readers
// write it); false on a text it cannot read.
bool ParseXml(const std::string& text, XmlNode& root);

// The two forms of a MathML text; "!" and the reason when it cannot be read.
std::string WrittenForm(const std::string& mathml);
std::string MeaningForm(const std::string& mathml);

} // namespace meaning
