#include "MathMLConvert/core/CMlTemplate.h"

#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlWarning.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace {

// How many containers are being torn down on this thread, one inside the
// other, by the destructor's own recursion.
thread_local int t_freeingLevels = 0;

// The levels freed by recursion before the work list takes over: an
// everyday formula's whole tree, with no list to make for it.
constexpr int kRecursiveFreeLevels = 48;

} // namespace

CMlTemplate::~CMlTemplate() {
    // Children go front to back, each subtree depth first.  Every element
    // leaves its list before it is destroyed, so no list holds an element
    // that is being torn down.
    if (m_vecChildren.empty()) return;
    // A shallow tree is freed by the destructors themselves; below the
    // first levels a work list instead of recursion keeps a deeply nested
    // tree from exhausting the stack.
    if (t_freeingLevels < kRecursiveFreeLevels) {
        std::vector<CMlBase*> children;
        children.swap(m_vecChildren);
        ++t_freeingLevels;
        for (CMlBase* child : children) delete child;
        --t_freeingLevels;
        return;
    }
    // Room for an everyday formula's elements at once: the list grows
    // while the tree is taken apart otherwise.
    std::vector<CMlBase*> pending;
    pending.reserve(std::max<size_t>(m_vecChildren.size(), 64));
    pending.assign(m_vecChildren.rbegin(), m_vecChildren.rend());
    m_vecChildren.clear();
    while (!pending.empty()) {
        CMlBase* element = pending.back();
        pending.pop_back();
        if (CMlTemplate* container = element->AsTemplate()) {
            pending.insert(pending.end(), container->m_vecChildren.rbegin(), container->m_vecChildren.rend());
            container->m_vecChildren.clear();
        }
        delete element;
    }
}

void CMlTemplate::AddChild(CMlBase* pChild) {
    // As InsertChild at the end, without the search for the place.
    if (!pChild || pChild->m_pParent || pChild == this) return;
    if (m_vecChildren.capacity() == 0) m_vecChildren.reserve(4);
    m_vecChildren.push_back(pChild);
    pChild->m_pParent = this;
}

void CMlTemplate::InsertChild(size_t at, CMlBase* pChild) {
    // An element has one owner: one that already belongs to a container
    // (which includes every ancestor but the root) is not taken, nor the
    // container itself, so nothing is freed twice.
    if (!pChild || pChild->m_pParent || pChild == this) return;
    // Most containers hold a few children: room for four at once.
    if (m_vecChildren.capacity() == 0) m_vecChildren.reserve(4);
    m_vecChildren.insert(m_vecChildren.begin() + static_cast<std::ptrdiff_t>(std::min(at, m_vecChildren.size())),
                         pChild);
    pChild->m_pParent = this;
}

void CMlTemplate::RemoveLastChild() {
    if (m_vecChildren.empty()) return;
    m_vecChildren.back()->m_pParent = nullptr;
    m_vecChildren.pop_back();
}

void CMlTemplate::RemoveAllChildren() {
    for (CMlBase* child : m_vecChildren) child->m_pParent = nullptr;
    m_vecChildren.clear();
}

bool CMlTemplate::HasChildrenType(int32_t iType) const {
    for (const CMlBase* child : m_vecChildren)
        if (child->GetType() == iType) return true;
    return false;
}

namespace {

thread_local CMlQnfSlotSink* t_slotSink = nullptr;

} // namespace

CMlQnfSlotSink* CMlTemplate::SetQnfSlotSink(CMlQnfSlotSink* sink) {
    CMlQnfSlotSink* before = t_slotSink;
    t_slotSink = sink;
    return before;
}

std::string CMlTemplate::GenerateQnf(const st_import_param& param) const {
    std::string out;
    AppendRowQnf(out, param);
    return out;
}

void CMlTemplate::AppendRowQnf(std::string& out, const st_import_param& param) const {
    if (CMlQnfSlotSink* sink = t_slotSink; sink && m_pParent == sink->root && GetType() == ML_TYPE_BOX) {
        // The box whose children the QNF lists: a box that holds one box
        // and nothing else writes that box's QNF.
        const CMlTemplate* inner = this;
        while (inner->m_vecChildren.size() == 1 && inner->m_vecChildren.front()->GetType() == ML_TYPE_BOX)
            inner = inner->m_vecChildren.front()->AsTemplate();
        out += "\\B{";
        out += kMlQnfSlotMarker;
        out += std::to_string(sink->first + sink->boxes.size());
        out += '}';
        sink->boxes.push_back(inner);
        return;
    }
    const int32_t background = GetType() == ML_TYPE_BOX ? m_Attribute.m_iBkColorIndex : 0;
    if (background == 0 && m_vecChildren.size() == 1 && m_vecChildren.front()->GetType() == ML_TYPE_BOX) {
        m_vecChildren.front()->AppendQnf(out, param);
        return;
    }
    // The background colour is the eleventh item of a box's list.
    if (background != 0) {
        out += "\\B[,,,,,,,,,,";
        out += std::to_string(background);
        out += "]{";
    } else {
        out += "\\B{";
    }
    for (const CMlBase* child : m_vecChildren) child->AppendQnf(out, param);
    out += '}';
}

void CMlTemplate::SetMathMLScriptFontSize(int& iLevel, double dSize1, const std::string& strUnit1, double dSize2,
                                          const std::string& strUnit2) {
    for (CMlBase* child : m_vecChildren) child->SetMathMLScriptFontSize(iLevel, dSize1, strUnit1, dSize2, strUnit2);
}

namespace {

// True when `text` ends in a control word such as "\\sin": a backslash that is
// not itself escaped, followed by letters only.
bool EndsWithControlWord(const std::string& text) {
    size_t i = text.size();
    while (i > 0 && std::isalpha(static_cast<unsigned char>(text[i - 1]))) --i;
    if (i == text.size() || i == 0 || text[i - 1] != '\\') return false;
    size_t slashes = 0;
    while (i > 0 && text[i - 1] == '\\') {
        ++slashes;
        --i;
    }
    return slashes % 2 == 1;
}

// Whether `text` is one "\\phantom{...}" group as a whole.
bool IsWholePhantom(const std::string& text) {
    static const std::string kOpen = "\\phantom{";
    if (text.compare(0, kOpen.size(), kOpen) != 0) return false;
    int depth = 0;
    for (size_t i = kOpen.size() - 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth == 0) return i + 1 == text.size();
    }
    return false;
}

} // namespace

std::string CMlTemplate::GenerateLatex(const st_export_param_ltx& param) const {
    std::string out;
    // Whether the text so far ends in a control word, known from the last
    // piece that wrote anything: looking back over the whole text each time
    // would read a long run of letters once per character.
    bool controlWordAtEnd = false;
    // Whether the text so far ends in a phantom that the last piece wrote.
    bool phantomAtEnd = false;
    for (size_t i = 0; i < m_vecChildren.size(); ++i) {
        const CMlBase* child = m_vecChildren[i];
        std::string piece = child->GenerateLatex(param);
        if (piece.empty()) continue;
        // Phantoms side by side are one phantom, "\\phantom{+y}" rather than
        // "\\phantom{+}\\phantom{y}": its room is that of the content set
        // together, as the editor set it.
        const bool phantom = IsWholePhantom(piece);
        if (phantom && phantomAtEnd) {
            out.pop_back();
            piece = piece.substr(9, piece.size() - 10);
            if (!piece.empty() && EndsWithControlWord(out) && std::isalpha(static_cast<unsigned char>(piece.front())))
                out += ' ';
            out += piece + "}";
            controlWordAtEnd = false;
            continue;
        }
        phantomAtEnd = phantom;
        // "\not" strikes through the character or symbol that follows it
        // ("\not=", "\not\in"); with none to strike it stands over an
        // empty group of its own rather than over whatever comes next.
        if (piece == "\\not") {
            const CMlBase* next = i + 1 < m_vecChildren.size() ? m_vecChildren[i + 1] : nullptr;
            const bool strikes = next && (next->GetType() == ML_TYPE_CHARACTER || next->GetType() == ML_TYPE_SYMBOL);
            if (!strikes) piece += "{}";
        }
        // A control word swallows the letters that follow it ("\\sin" then "x"
        // would read as "\\sinx"): keep them apart.
        if (controlWordAtEnd && std::isalpha(static_cast<unsigned char>(piece.front()))) out += ' ';
        out += piece;
        controlWordAtEnd = EndsWithControlWord(piece);
    }
    return out;
}

namespace {

// The negated form of a relation that the text formats have one for, given
// the relation's own text and the format's table (relation, negated form);
// empty when the format has none.
template <size_t N>
std::string NegatedRelation(const std::string& relation, const std::pair<const char*, const char*> (&table)[N]) {
    const size_t first = relation.find_first_not_of(' ');
    const size_t last = relation.find_last_not_of(' ');
    if (first == std::string::npos) return {};
    const std::string bare = relation.substr(first, last - first + 1);
    for (const auto& [plain, negated] : table)
        if (bare == plain) return std::string(" ") + negated + " ";
    return {};
}

constexpr std::pair<const char*, const char*> kAsciiMathNegated[] = {{"=", "!="}, {"in", "!in"}};
constexpr std::pair<const char*, const char*> kWolframAlphaNegated[] = {{"=", "!="}, {"\\[Element]", "\\[NotElement]"}};

// Whether the child at `i` strikes through a character or symbol after it
// (only such leaves are asked for their text twice).
bool StrikesLeaf(const std::vector<CMlBase*>& children, size_t i) {
    if (!children[i]->IsStrikeThroughMark() || i + 1 >= children.size()) return false;
    const int32_t next = children[i + 1]->GetType();
    return next == ML_TYPE_CHARACTER || next == ML_TYPE_SYMBOL;
}

} // namespace

std::string CMlTemplate::StruckRelationAsciiMath(size_t index, const st_export_param_asciimath& param) const {
    if (!StrikesLeaf(m_vecChildren, index)) return {};
    return NegatedRelation(m_vecChildren[index + 1]->GenerateAsciiMath(param), kAsciiMathNegated);
}

std::string CMlTemplate::StruckRelationWolframAlpha(size_t index, const st_export_param_asciimath& param) const {
    if (!StrikesLeaf(m_vecChildren, index)) return {};
    return NegatedRelation(m_vecChildren[index + 1]->GenerateWolframAlpha(param), kWolframAlphaNegated);
}

void CMlTemplate::WarnPhantomLeftOut(std::string& hidden) {
    std::string said;
    for (const char c : hidden)
        if (c != ' ' || (!said.empty() && said.back() != ' ')) said += c;
    while (!said.empty() && said.back() == ' ') said.pop_back();
    if (!said.empty()) SetWarning("Invisible content (a phantom) was left out", said);
    hidden.clear();
}

int CMlTemplate::IndexOfChild(const CMlBase* child) const {
    const size_t n = m_vecChildren.size();
    if (n == 0) return -1;
    const size_t start = m_uLastFound < n ? m_uLastFound : 0;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (start + k) % n;
        if (m_vecChildren[i] == child) {
            m_uLastFound = static_cast<uint32_t>(i);
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string CMlTemplate::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    std::string out;
    std::string hidden;
    // Two double bars in a row fence a norm: AsciiMath reads "||" as two
    // single bars, so the pair is its norm word around what they enclose.
    // Scripts on the closing bar stand on the whole norm ("norm(v)^2").
    size_t normClose = 0;
    for (size_t i = 0; i < m_vecChildren.size(); ++i) {
        if (normClose == i && i > 0) {
            const CMlBase* bar = m_vecChildren[i];
            out += bar->IsScriptedNormBar() ? bar->AsciiMathOnBase(")", param) : std::string(")");
            normClose = 0;
            continue;
        }
        if (normClose == 0 && m_vecChildren[i]->IsNormBar() && !m_vecChildren[i]->IsPhantomContent()) {
            for (size_t j = i + 1; j < m_vecChildren.size(); ++j)
                if (m_vecChildren[j]->IsNormBar() || m_vecChildren[j]->IsScriptedNormBar()) {
                    normClose = j;
                    break;
                }
            if (normClose != 0) {
                if (!hidden.empty()) WarnPhantomLeftOut(hidden);
                if (AsciiMathFusesAcross(out, "norm", false)) out += ' ';
                out += "norm(";
                continue;
            }
        }
        if (m_vecChildren[i]->IsPhantomContent()) {
            hidden += m_vecChildren[i]->GenerateAsciiMath(param);
            continue;
        }
        if (!hidden.empty()) WarnPhantomLeftOut(hidden);
        // A relation struck through is its negation ("!=", "!in") where
        // AsciiMath has one; dropping the stroke would turn the meaning round.
        std::string piece = StruckRelationAsciiMath(i, param);
        if (!piece.empty()) {
            ++i;
        } else {
            piece = m_vecChildren[i]->GenerateAsciiMath(param);
            // A function name applies to the one item after it: a script or
            // a fraction there would stand on the function's value ("sin x^2"
            // is (sin x)^2 to a reader), so the item is one group.
            const int32_t type = m_vecChildren[i]->GetType();
            if (i > 0 && m_vecChildren[i - 1]->IsAsciiMathFunction() && !m_vecChildren[i]->IsAsciiMathFunction() &&
                (type == ML_TYPE_MULTI_SCRIPT || type == ML_TYPE_FRACTION) && !TrimString(piece).empty())
                piece = "{:" + piece + ":}";
            // A coloured item keeps its colour: AsciiMath's color(…)(…).
            // White is left out: AsciiMath has no ground colour, and white
            // text would vanish on the page (and be read as a phantom).
            bool colour = false, size = false, face = false;
            const CMlBase* child = m_vecChildren[i];
            if (child->GetAttribute().m_bExist) child->CheckAttributeChange(colour, size, face, false);
            if (colour && !child->HasPhantomColor() && (child->GetAttribute().m_uiColor & 0xFFFFFF) != 0xFFFFFF &&
                !TrimString(piece).empty())
                piece = "color(" + LatexHexColour(child->GetAttribute().m_uiColor) + ")(" + TrimString(piece) + ")";
        }
        // Two runs of characters keep their digits together (one number
        // split by a change of style); anything else is kept apart.
        const bool numbers = !(i > 0 && m_vecChildren[i]->GetType() == ML_TYPE_CHARACTER &&
                               m_vecChildren[i - 1]->GetType() == ML_TYPE_CHARACTER);
        if (AsciiMathFusesAcross(out, piece, numbers)) out += ' ';
        out += piece;
    }
    if (!hidden.empty()) WarnPhantomLeftOut(hidden);
    return out;
}

std::string CMlTemplate::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    std::string out;
    std::string hidden;
    for (size_t i = 0; i < m_vecChildren.size(); ++i) {
        // WolframAlpha has no phantom: a query that held the invisible
        // content would ask something else.
        if (m_vecChildren[i]->IsPhantomContent()) {
            hidden += m_vecChildren[i]->GenerateWolframAlpha(param);
            continue;
        }
        if (!hidden.empty()) WarnPhantomLeftOut(hidden);
        std::string piece = StruckRelationWolframAlpha(i, param);
        if (!piece.empty())
            ++i;
        else
            piece = m_vecChildren[i]->GenerateWolframAlpha(param);
        const bool runs = i > 0 && m_vecChildren[i]->GetType() == ML_TYPE_CHARACTER &&
                          m_vecChildren[i - 1]->GetType() == ML_TYPE_CHARACTER;
        if (!runs && WolframAlphaFusesAcross(out, piece)) out += ' ';
        out += piece;
    }
    if (!hidden.empty()) WarnPhantomLeftOut(hidden);
    return out;
}

std::string CMlTemplate::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    std::string out;
    std::string hidden;
    int previousKind = 0;
    for (const CMlBase* child : m_vecChildren) {
        if (child->IsPhantomContent()) {
            int kind = 0;
            hidden += ' ';
            hidden += child->GetType() == ML_TYPE_CHARACTER ? child->GenerateMathSpeechWithKind(param, kind)
                                                            : child->GenerateMathSpeech(param);
            continue;
        }
        if (!hidden.empty()) WarnPhantomLeftOut(hidden);
        if (child->GetType() == ML_TYPE_CHARACTER) {
            int kind = 0;
            const std::string text = child->GenerateMathSpeechWithKind(param, kind);
            if (text.empty()) continue;
            // A blank of the text parts words: "if x" is not read as "ifx".
            if (text.find_first_not_of(' ') == std::string::npos) {
                previousKind = 0;
                continue;
            }
            const bool joinWord = param.bReadByWord == 1 && previousKind == 2 && kind == 2;
            const bool joinNumber = param.bReadWholeNumber == 1 && previousKind == 1 && kind == 1;
            if (!out.empty() && !joinWord && !joinNumber) out += ' ';
            out += text;
            previousKind = kind;
        } else {
            const std::string text = child->GenerateMathSpeech(param);
            if (!text.empty()) {
                if (!out.empty()) out += ' ';
                out += text;
            }
            previousKind = 0;
        }
    }
    if (!hidden.empty()) WarnPhantomLeftOut(hidden);
    return out;
}

void CMlTemplate::SetPhantomColor(uint32_t uiColor, int32_t iColorIndex, bool bForce) {
    for (CMlBase* child : m_vecChildren) child->SetPhantomColor(uiColor, iColorIndex, bForce);
}

void CMlTemplate::SetFontFaceDefaultToNone() {
    for (CMlBase* child : m_vecChildren) child->SetFontFaceDefaultToNone();
}
