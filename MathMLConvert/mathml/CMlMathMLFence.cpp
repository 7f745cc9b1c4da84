// Fences: the mfenced element, fence characters paired inside a row, and
// the fence element that the content readers make too.
#include "MathMLConvert/mathml/CMlMathML.h"
#include "MathMLConvert/mathml/MlMathMLText.h"
#include "MathMLConvert/mathml/MlTemplateCodes.h"

#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlMid.h"

#include <algorithm>
#include <cstdlib>

using namespace mlmathml;

namespace {

constexpr int kRightFence = 2;
constexpr int kDoubleBar = 24;
constexpr int kTripleBar = 57;

uint32_t FirstCode(const std::string& text) {
    size_t pos = 0;
    return text.empty() ? 0 : NextChar(text, pos);
}

// The bar of a norm or a middle bar: one, two or three bars typed as
// characters ("|", "||", "|||") or as the double and triple bar signs;
// -1 for any other text.
int BarKind(const std::string& text) {
    if (text == "|") return kVerticalBar;
    if (text == "||") return kDoubleBar;
    if (text == "|||") return kTripleBar;
    size_t pos = 0;
    const uint32_t code = text.empty() ? 0 : NextChar(text, pos);
    if (pos != text.size()) return -1;
    return code == 0x2016 ? kDoubleBar : code == 0x2980 ? kTripleBar : -1;
}

// The text of a token that holds two or three bars ("||"): the bars
// together, which BarKind names; any other token's first character.
std::string TokenBars(const CMlXMLNode& node, const std::string& first, int count) {
    if (first != "|" || count < 2 || count > 3) return first;
    CMlXMLNode token = node;
    while (!token.IsNull() && token.GetNodeType() == CMlXMLNode::kElementNode) {
        const CMlXMLNode child = token.GetFirstChild();
        if (child.IsNull() || !child.GetNextSibling().IsNull()) return first;
        token = child;
    }
    if (token.IsNull()) return first;
    std::string text;
    for (const char c : token.GetNodeText())
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') text += c;
    return text == "||" || text == "|||" ? text : first;
}

// A fence value of blanks alone is no fence, as an empty one.
std::string FenceValue(const std::string& value) {
    return value.find_first_not_of(" \t\r\n") == std::string::npos ? std::string() : value;
}

// Character references written out as text ("&#x7c;", as some writers
// escape a separator twice) read as the characters they name.
std::string DecodeReferences(const std::string& text) {
    if (text.find("&#") == std::string::npos) return text;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t semi = text.find(';', i);
        if (text.compare(i, 2, "&#") == 0 && semi != std::string::npos && semi - i <= 10) {
            const bool hex = i + 2 < semi && (text[i + 2] == 'x' || text[i + 2] == 'X');
            const std::string digits = text.substr(i + (hex ? 3 : 2), semi - i - (hex ? 3 : 2));
            char* end = nullptr;
            const unsigned long code = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            if (!digits.empty() && end && *end == 0 && code > 0 && code < 0x110000) {
                out += Utf8(static_cast<uint32_t>(code));
                i = semi + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

} // namespace

int CMlMathML::GetFenceVariable(const std::string& text, uint32_t code) {
    if (text == "(") return 3;
    if (text == ")") return 4;
    if (text == "[") return 5;
    if (text == "]") return 6;
    if (text == "{") return 7;
    if (text == "}") return 8;
    if (text == "<") return 9;
    if (text == ">") return 10;
    if (const int bar = BarKind(text); bar != -1) return bar;
    if (code == 0) code = FirstCode(text);
    return CMlEntities::GetVariableId(code);
}

int CMlMathML::FenceTokenKind(const CMlXMLNode& node, std::string& text) {
    if (IsElementNamed(node, "mrow")) {
        // MathJax wraps each bracket it sizes itself (\binom, \big) in a row
        // of its own: such a row is the bracket, paired like a bare one.
        const Elements inner = ElementChildren(node);
        return inner.size() == 1 && IsElementNamed(inner[0], "mo") ? FenceTokenKind(inner[0], text) : 0;
    }
    if (!IsElementNamed(node, "mo")) return 0;
    // A bracket that does not stretch is a typed character, not a fence.
    if (Attr(node, "stretchy") == "false") return 0;
    uint32_t code = 0;
    int count = 0;
    text.clear();
    GetCharacterValue(node, text, code, count);
    if (text == "(" || text == "[" || text == "{") return 1;
    if (text == ")" || text == "]" || text == "}") return 2;
    return 0;
}

CMlFence* CMlMathML::CreateFence(const std::string& open, const std::string& close, uint32_t openCode,
                                 uint32_t closeCode, const CMlAttribute& attribute, CMlTemplate* parent) {
    if (open.empty() && close.empty()) {
        Fail("CMlMathML::CreateFence");
        return nullptr;
    }
    const int left = open.empty() ? -1 : GetFenceVariable(open, openCode);
    const int right = close.empty() ? -1 : GetFenceVariable(close, closeCode);
    if ((!open.empty() && left == -1) || (!close.empty() && right == -1)) {
        Fail("CMlMathML::CreateFence");
        return nullptr;
    }
    const int kind = open.empty() ? kRightFence : close.empty() ? kLeftFence : kLeftRightFence;
    return AddElement<CMlFence>(parent, attribute, kind, left, right);
}

bool CMlMathML::ReadMFenced(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    const bool hasOpen = node.IsAttrValue("open");
    const bool hasClose = node.IsAttrValue("close");
    const std::string open = hasOpen ? FenceValue(DecodeReferences(Attr(node, "open"))) : "(";
    const std::string close = hasClose ? FenceValue(DecodeReferences(Attr(node, "close"))) : ")";
    const Elements elems = ElementChildren(node);
    // Without the attribute the items are separated by commas; a value of
    // blanks only, or an empty one, separates them by nothing.
    const bool hasSeparators = node.IsAttrValue("separators");
    const std::string separators = hasSeparators ? DecodeReferences(Attr(node, "separators")) : ",";
    // One item per character of the value, blanks dropped.
    std::vector<std::string> items;
    for (size_t pos = 0; pos < separators.size();) {
        const size_t at = pos;
        if (NextChar(separators, pos) != ' ') items.push_back(separators.substr(at, pos - at));
    }

    CMlAttribute copy = attribute;
    GetAttribute(node, copy);
    if (open.empty() && close.empty() && !items.empty() && elems.size() == 2) {
        const int bar = BarKind(items[0]);
        if (bar != -1) {
            auto* mid = AddElement<CMlMid>(parent, copy, bar);
            return ReadChildNode(elems, copy, mid->m_pLeftBox, 1) && ReadChildNode(elems, copy, mid->m_pRightBox, 2);
        }
    }
    // Without either fence the content stands alone. A fence character that no stretchy
    // shape draws (a slash, a dot) is set as a plain character on its side of the content.
    const bool stretchy = (open.empty() || GetFenceVariable(open, 0) != -1) &&
                          (close.empty() || GetFenceVariable(close, 0) != -1);
    CMlTemplate* row = parent;
    if (stretchy && (!open.empty() || !close.empty())) {
        CMlFence* fence = CreateFence(open, close, 0, 0, copy, parent);
        if (!fence) return false;
        row = fence->m_pBox;
    } else if (!stretchy && !open.empty() && !CreateCharacter(open, copy, parent)) {
        return false;
    }
    for (size_t i = 0; i < elems.size(); ++i) {
        if (i > 0 && !items.empty()) {
            const std::string& separator = items[std::min(i - 1, items.size() - 1)];
            if (!CreateCharacter(separator, attribute, row)) return false;
        }
        if (!ReadNode(elems[i], copy, row, nullptr, nullptr, false)) return false;
    }
    return stretchy || close.empty() || CreateCharacter(close, copy, parent);
}

bool CMlMathML::ReadFenceOperatorRow(const Elements& elems, const CMlAttribute& attribute, CMlTemplate* parent,
                                     bool& handled) {
    handled = false;
    const auto IsFenceOperator = [](const CMlXMLNode& node, const char* form) {
        if (!IsElementNamed(node, "mo") || Attr(node, "fence") != "true") return false;
        return form ? Attr(node, "form") == form : Attr(node, "form") != "infix";
    };
    uint32_t code = 0;
    int count = 0;
    if (elems.size() == 3 && IsElementNamed(elems[0], "mrow") && IsElementNamed(elems[2], "mrow") &&
        IsFenceOperator(elems[1], "infix")) {
        std::string bar;
        GetCharacterValue(elems[1], bar, code, count);
        const int kind = BarKind(TokenBars(elems[1], bar, count));
        if (kind == -1) return true;
        handled = true;
        auto* mid = AddElement<CMlMid>(parent, attribute, kind);
        return ReadNode(elems[0], attribute, mid->m_pLeftBox, nullptr, nullptr, false) &&
               ReadNode(elems[2], attribute, mid->m_pRightBox, nullptr, nullptr, false);
    }
    if (elems.size() < 2 || !IsFenceOperator(elems.front(), nullptr) || !IsFenceOperator(elems.back(), nullptr))
        return true;
    std::string open, close;
    count = 0;
    GetCharacterValue(elems.front(), open, code, count);
    open = TokenBars(elems.front(), open, count);
    count = 0;
    GetCharacterValue(elems.back(), close, code, count);
    close = TokenBars(elems.back(), close, count);
    if (open.empty() && close.empty()) return true;
    if ((!open.empty() && GetFenceVariable(open, 0) == -1) || (!close.empty() && GetFenceVariable(close, 0) == -1))
        return true;
    handled = true;
    CMlFence* fence = CreateFence(open, close, 0, 0, attribute, parent);
    if (!fence) return false;
    const Elements inner(elems.begin() + 1, elems.end() - 1);
    return ReadRow(inner, attribute, fence->m_pBox, false);
}

bool CMlMathML::ReadFencedRow(const Elements& elems, const CMlAttribute& attribute, CMlTemplate* parent,
                              bool rightToLeft) {
    // One pass finds the fence tokens; one pass over them pairs each opener
    // with the closer that follows it.
    struct Token {
        size_t index;
        int kind;
        std::string text;
    };
    std::vector<Token> tokens;
    for (size_t i = 0; i < elems.size(); ++i) {
        std::string text;
        if (const int kind = FenceTokenKind(elems[i], text)) tokens.push_back({i, kind, text});
    }
    const auto readRange = [&](size_t from, size_t to, CMlTemplate* row) {
        // Elements from..to-1 (indexes into elems), one at a time.
        for (size_t i = from; i < to; ++i)
            if (!ReadNode(elems[i], attribute, row, nullptr, nullptr, false)) return false;
        return true;
    };
    size_t last = 0; // the first element not yet handled
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind == 1) {
            if (!readRange(last, t.index, parent)) return false;
            const Token* closer = k + 1 < tokens.size() && tokens[k + 1].kind == 2 ? &tokens[k + 1] : nullptr;
            const size_t end = k + 1 < tokens.size() ? tokens[k + 1].index : elems.size();
            if (closer) ++k;
            if (end == t.index + 1) {
                if (!CreateCharacter(t.text, attribute, parent) ||
                    (closer && !CreateCharacter(closer->text, attribute, parent)))
                    return false;
            } else {
                CMlFence* fence = CreateFence(t.text, closer ? closer->text : std::string(), 0, 0, attribute, parent);
                if (!fence || !readRange(t.index + 1, end, fence->m_pBox)) return false;
            }
            last = closer ? end + 1 : end;
        } else {
            if (t.index == last) {
                if (!CreateCharacter(t.text, attribute, parent)) return false;
            } else {
                CMlFence* fence = CreateFence(std::string(), t.text, 0, 0, attribute, parent);
                if (!fence || !readRange(last, t.index, fence->m_pBox)) return false;
            }
            last = t.index + 1;
        }
    }
    return ReadNodeList(elems, attribute, parent, last, rightToLeft);
}
