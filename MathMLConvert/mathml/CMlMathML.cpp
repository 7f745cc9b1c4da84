// The MathML reader's entry, the choice of the math element, the walk over
// child lists and the dispatch by element name.
#include "MathMLConvert/core/CMlNumberText.h"
#include "MathMLConvert/mathml/CMlMathML.h"

#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlAlign.h"
#include "MathMLConvert/elements/CMlSlot.h"
#include "MathMLConvert/elements/CMlTopEquation.h"
#include "MathMLConvert/mathml/MlLightXML.h"
#include "foundation/CMlXMLDocument.h"
#include "foundation/CMlXMLTree.h"
#include "foundation/EquationKinds.h"

#include <cstdlib>
#include <optional>

#include <string_view>
#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

// Releases from which elements carry nudges (Macintosh, Windows).
constexpr int kNudgesMac = 570, kNudgesWin = 370;

// The nudge of a length ("-0.1667em", "0.2em", "+3pt"), 0 for a length in
// other units (a share of the width) or none.
int32_t LengthNudge(const std::string& length) {
    size_t n = length.size() > 1 && (length[0] == '-' || length[0] == '+') ? 1 : 0;
    const size_t digits = n;
    while (n < length.size() && ((length[n] >= '0' && length[n] <= '9') || length[n] == '.')) ++n;
    if (n == digits || n == length.size()) return 0;
    const std::string unit = length.substr(n);
    if (unit != "em" && unit != "ex" && unit != "pt" && unit != "in" && unit != "mm" && unit != "cm" && unit != "pc")
        return 0;
    const std::string_view number = std::string_view(length).substr(length[0] == '+' ? 1 : 0, n - (length[0] == '+'));
    return CMlAttribute::LengthToNudge(MlReadDouble(number), unit);
}

// The nudge of a negative space's width ("-0.1667em", KaTeX's \!; the
// negative named spaces), 0 for any other width.
int32_t NegativeSpaceNudge(const std::string& width) {
    static constexpr std::pair<std::string_view, double> kNamed[] = {
        {"negativeveryverythinmathspace", 1.0 / 18}, {"negativeverythinmathspace", 2.0 / 18},
        {"negativethinmathspace", 3.0 / 18},         {"negativemediummathspace", 4.0 / 18},
        {"negativethickmathspace", 5.0 / 18},        {"negativeverythickmathspace", 6.0 / 18},
        {"negativeveryverythickmathspace", 7.0 / 18},
    };
    for (const auto& [name, em] : kNamed)
        if (width == name) return CMlAttribute::LengthToNudge(-em, "em");
    if (width.empty() || width[0] != '-') return 0;
    return std::min(LengthNudge(width), 0);
}

// The first element among a template's children from `from` on that writes
// its own attribute list (a character, a symbol, a construct), looking into
// plain boxes; null when there is none.
CMlBase* FirstNudgeable(const CMlTemplate* t, int from) {
    for (int k = from; k < t->GetNumOfChildren(); ++k) {
        CMlBase* child = t->GetChild(k);
        if (!child) continue;
        if (child->GetType() == ML_TYPE_BOX && child->AsTemplate()) {
            if (CMlBase* inner = FirstNudgeable(child->AsTemplate(), 0)) return inner;
            continue;
        }
        return child;
    }
    return nullptr;
}

// What ReadNode does with an element, by its name.
enum class Tag {
    Unknown,
    Action,
    Token,
    TokenNoNext,
    Space,
    Ms,
    Row,
    Frac,
    Sqrt,
    Root,
    Style,
    Error,
    Padded,
    Phantom,
    Fenced,
    Enclose,
    Sub,
    Sup,
    SubSup,
    Under,
    Over,
    UnderOver,
    Multi,
    Table,
    Cn,
    Ci,
    CSymbol,
    Apply,
    Fn,
    Interval,
    Children,
    Lambda,
    Piecewise,
    SetList,
    Vector,
    Matrix,
    Constant,
    DomainOfApplication,
    Function,
    Semantics,
    AlignMark,
    AlignGroup,
    Skip,
};

Tag LookUp(std::string_view name) {
    static const std::unordered_map<std::string_view, Tag> table = [] {
        std::unordered_map<std::string_view, Tag> t;
        for (const char* n : {"mi", "mn", "mo"}) t[n] = Tag::Token;
        for (const char* n : {"mtext", "mglyph"}) t[n] = Tag::TokenNoNext;
        t["mspace"] = Tag::Space;
        t["ms"] = Tag::Ms;
        t["mrow"] = Tag::Row;
        t["mfrac"] = Tag::Frac;
        t["msqrt"] = Tag::Sqrt;
        t["mroot"] = Tag::Root;
        t["mstyle"] = Tag::Style;
        t["merror"] = Tag::Error;
        t["mpadded"] = Tag::Padded;
        t["mphantom"] = Tag::Phantom;
        t["mfenced"] = Tag::Fenced;
        t["menclose"] = Tag::Enclose;
        t["msub"] = Tag::Sub;
        t["msup"] = Tag::Sup;
        t["msubsup"] = Tag::SubSup;
        t["munder"] = Tag::Under;
        t["mover"] = Tag::Over;
        t["munderover"] = Tag::UnderOver;
        t["mmultiscripts"] = Tag::Multi;
        t["mtable"] = Tag::Table;
        t["cn"] = Tag::Cn;
        t["ci"] = Tag::Ci;
        t["csymbol"] = Tag::CSymbol;
        t["apply"] = Tag::Apply;
        t["reln"] = Tag::Apply;
        t["fn"] = Tag::Fn;
        t["interval"] = Tag::Interval;
        t["lambda"] = Tag::Lambda;
        t["piecewise"] = Tag::Piecewise;
        t["set"] = Tag::SetList;
        t["list"] = Tag::SetList;
        t["vector"] = Tag::Vector;
        t["matrix"] = Tag::Matrix;
        for (const char* n :
             {"ident", "integers", "reals", "rationals", "naturalnumbers", "naturals", "complexes", "primes",
              "exponentiale", "imaginaryi", "notanumber", "true", "false", "emptyset", "pi", "eulergamma", "infinity"})
            t[n] = Tag::Constant;
        t["domainofapplication"] = Tag::DomainOfApplication;
        for (const char* n : {"sin",    "cos",     "tan",    "sec",     "csc",    "cot",     "sinh",    "cosh",
                              "tanh",   "sech",    "csch",   "coth",    "arcsin", "arccos",  "arctan",  "arccosh",
                              "arccot", "arccoth", "arccsc", "arccsch", "arcsec", "arcsech", "arcsinh", "arctanh"})
            t[n] = Tag::Function;
        // Containers whose content is read as a row: a table cell and the
        // qualifiers of content markup.  A table's rows ("mtr",
        // "mlabeledtr") are read by the table alone: met anywhere else they
        // are left out with a warning, so that a label never joins a row.
        for (const char* n : {"mtd", "lowlimit", "uplimit", "degree", "logbase", "momentabout", "bvar", "condition"})
            t[n] = Tag::Children;
        t["semantics"] = Tag::Semantics;
        t["maction"] = Tag::Action;
        t["malignmark"] = Tag::AlignMark;
        t["maligngroup"] = Tag::AlignGroup;
        for (const char* n : {"annotation", "annotation-xml", "declare", "none", "mprescripts"}) t[n] = Tag::Skip;
        return t;
    }();
    const auto it = table.find(name);
    return it == table.end() ? Tag::Unknown : it->second;
}

// Counts one level of element nesting while a reader runs.
struct NestingLevel {
    explicit NestingLevel(int& depth) : m_depth(depth) { ++m_depth; }
    ~NestingLevel() { --m_depth; }
    int& m_depth;
};

bool IsMathName(const std::string& name) {
    return name == "math" || name == "mathml" || name == "m:math" || name == "mml:math";
}

// Processing instructions of the "xml" family after the start of the text
// (a second XML declaration, stylesheet instructions) become comments: the
// parser refuses the first and has no use for the others.
// Returns false, leaving `out` alone, when there is nothing to edit.
bool CommentOutXmlInstructions(const std::string& text, std::string& out) {
    size_t from = text.compare(0, 5, "<?xml") == 0 ? 5 : 0;
    size_t pos = text.find("<?xml", from);
    if (pos == std::string::npos) return false;
    out.clear();
    out.reserve(text.size());
    size_t copied = 0;
    while (pos != std::string::npos) {
        const size_t close = text.find("?>", pos + 5);
        if (close == std::string::npos) break;
        out.append(text, copied, pos - copied);
        out += "<!-- xml removed  -->";
        copied = close + 2;
        pos = text.find("<?xml", copied);
    }
    out.append(text, copied, std::string::npos);
    return true;
}

// The light-tree node behind a wrapper, without moving the tree into the
// XML library.
class LightView : public CMlXMLNode {
public:
    explicit LightView(const CMlXMLNode& node) : CMlXMLNode(node) {}
    const CMlXMLTreeNode* Tree() const { return Light(); }
};

} // namespace

std::string CMlMathML::Attr(const CMlXMLNode& node, const std::string& name) {
    if (const CMlXMLTreeNode* tree = LightView(node).Tree()) {
        if (tree->type != CMlXMLNode::kElementNode) return {};
        const std::string* value = CMlXMLTree::FindAttribute(tree, name);
        return value ? *value : std::string();
    }
    return node.GetAttrValue(name);
}

bool CMlMathML::IsElementNamed(const CMlXMLNode& node, std::string_view localName) {
    std::string storage;
    std::string_view name;
    if (const CMlXMLTreeNode* tree = LightView(node).Tree()) {
        if (tree->type != CMlXMLNode::kElementNode) return false;
        name = tree->text;
    } else {
        if (node.GetNodeType() != CMlXMLNode::kElementNode) return false;
        storage = node.GetNodeName();
        name = storage;
    }
    if (const size_t colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
    return name == localName;
}

bool CMlMathML::HasAttributes(const CMlXMLNode& node) {
    const CMlXMLTreeNode* tree = LightView(node).Tree();
    return !tree || !tree->attributes.empty();
}

bool CMlMathML::LookUpNode(const CMlXMLNode& node) {
    std::string name = node.GetNodeName();
    if (const size_t colon = name.rfind(':'); colon != std::string::npos) name.erase(0, colon + 1);
    return LookUp(name) != Tag::Unknown;
}

CMlMathML::CMlMathML(const st_import_param& param) : CMlReaderFrame(param) {}

CMlMathML::~CMlMathML() = default;

bool CMlMathML::Fail(const char* place) {
    SetMlError(ML_ERR_MATHML_FORMAT, place);
    return false;
}

bool CMlMathML::FailTableTooLarge(size_t rows, size_t columns, const char* place) {
    return SetMlTableTooLarge(static_cast<long long>(rows), static_cast<long long>(columns),
                              {kMaxTableRows, kMaxTableColumns, kMaxTableCells}, place);
}

bool CMlMathML::FailMemory(const char* place) {
    SetMlError(ML_ERR_MEMORY, place);
    return false;
}

bool CMlMathML::IsNewMac(int fromVersion) const {
    return m_stParam.iPlatform == 1 && m_stParam.iVersion >= fromVersion;
}

bool CMlMathML::ReadMathML(const std::string& text) {
    if (!BeginRead("CMlMathML::ReadMathML")) return false;
    m_iDepth = 0;

    // Plain XML is read into the light tree; anything else goes through the
    // XML library, which applies its own rules.
    std::string commented;
    const std::string& edited = CommentOutXmlInstructions(text, commented) ? commented : text;
    const std::unique_ptr<CMlXMLTree> light = MlParseLightXML(edited);
    std::optional<CMlXMLDocument> document;
    CMlXMLNode root;
    if (light) {
        root = CMlXMLNode(light->Root());
    } else {
        document.emplace();
        if (!document->CreateByXML(edited)) return false;
        root = document->GetRootElement();
        if (root.IsNull()) return false;
    }

    CMlXMLNode math;
    std::string name;
    int counter = 0;
    if (!FindMathNode(root, math, name, m_stParam.iMathIndex, counter)) return Fail("CMlMathML::ReadMathML");
    m_bWordMathML = name == "mml:math" ||
                    edited.find("schemas.openxmlformats.org/officeDocument/2006/math") != std::string::npos;

    const CMlAttribute rootAttribute = RootAttribute();
    // The math element's content is a row, as an mrow's is.
    if (!ReadRow(ElementChildren(math), rootAttribute, m_pTopEquation.get(), false)) return false;
    FinishRead();
    return true;
}

bool CMlMathML::FindMathNode(const CMlXMLNode& start, CMlXMLNode& found, std::string& name, int ordinal, int& counter) {
    if (ordinal <= 0 || start.GetNodeType() != CMlXMLNode::kElementNode) return false;
    // Document order without recursion; the inside of a math element is
    // never searched.
    CMlXMLNode node = start;
    int depth = 0; // levels below start
    while (!node.IsNull()) {
        bool descend = false;
        if (node.GetNodeType() == CMlXMLNode::kElementNode) {
            const std::string n = node.GetNodeName();
            if (IsMathName(n)) {
                if (++counter == ordinal) {
                    found = node;
                    name = n;
                    return true;
                }
            } else {
                descend = true;
            }
        }
        CMlXMLNode child = descend ? node.GetFirstChild() : CMlXMLNode();
        if (!child.IsNull()) {
            node = child;
            ++depth;
            continue;
        }
        while (!node.IsNull()) {
            if (depth == 0) return false;
            CMlXMLNode sibling = node.GetNextSibling();
            if (!sibling.IsNull()) {
                node = sibling;
                break;
            }
            node = node.GetParentNode();
            --depth;
        }
    }
    return false;
}

CMlMathML::Elements CMlMathML::ElementChildren(const CMlXMLNode& node) {
    Elements out;
    // Most elements have up to three element children: one allocation.
    out.reserve(4);
    for (CMlXMLNode c = node.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling())
        if (c.GetNodeType() == CMlXMLNode::kElementNode) out.push_back(c);
    return out;
}

CMlXMLNode CMlMathML::FirstElementChild(const CMlXMLNode& node) {
    for (CMlXMLNode c = node.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling())
        if (c.GetNodeType() == CMlXMLNode::kElementNode) return c;
    return {};
}

CMlXMLNode CMlMathML::NextElementSibling(const CMlXMLNode& node) {
    for (CMlXMLNode c = node.GetNextSibling(); !c.IsNull(); c = c.GetNextSibling())
        if (c.GetNodeType() == CMlXMLNode::kElementNode) return c;
    return {};
}

int CMlMathML::GetChildElementByName(const Elements& elems, const std::string& name, int which, CMlXMLNode* node) {
    int seen = 0;
    for (size_t i = 0; i < elems.size(); ++i) {
        if (elems[i].GetNodeName() != name) continue;
        ++seen;
        if (which == -1 || seen == which) {
            if (node) *node = elems[i];
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

bool CMlMathML::ReadNodeList(const Elements& elems, const CMlAttribute& attribute, CMlTemplate* parent, size_t start,
                             bool rightToLeft) {
    const bool nudges = m_stParam.iPlatform != 0 ? m_stParam.iVersion >= kNudgesMac : m_stParam.iVersion >= kNudgesWin;
    for (size_t i = start; i < elems.size(); ++i) {
        if (IsElementNamed(elems[i], "mspace")) {
            // A negative space pulls the character after it back (a nudge,
            // as LaTeX's \! reads); it cannot be a space of its own.
            if (int32_t nudge = NegativeSpaceNudge(Attr(elems[i], "width"))) {
                // Negative spaces in a row (KaTeX's "\\!\\!") add up.
                while (i + 1 < elems.size() && IsElementNamed(elems[i + 1], "mspace")) {
                    const int32_t more = NegativeSpaceNudge(Attr(elems[i + 1], "width"));
                    if (more == 0) break;
                    nudge = CMlAttribute::AddNudges(nudge, more);
                    ++i;
                }
                if (!nudges || i + 1 >= elems.size()) {
                    SetWarning("The Tag is not supported. Ignored.", "mspace");
                    continue;
                }
                if (!ReadMoved(Elements{elems[++i]}, attribute, parent, nudge, 0, false, rightToLeft))
                    return false;
                continue;
            }
        }
        if (i + 1 < elems.size()) {
            bool consumed = false;
            if (!ReadNode(elems[i], attribute, parent, &elems[i + 1], &consumed, rightToLeft)) return false;
            if (consumed) ++i;
        } else if (!ReadNode(elems[i], attribute, parent, nullptr, nullptr, rightToLeft)) {
            return false;
        }
    }
    return true;
}

bool CMlMathML::ReadChildNode(const Elements& elems, const CMlAttribute& attribute, CMlTemplate* parent, size_t n) {
    if (n == 0 || n > elems.size()) return Fail("CMlMathML::ReadChildNode");
    return ReadNode(elems[n - 1], attribute, parent, nullptr, nullptr, false);
}

bool CMlMathML::ReadMoved(const Elements& elems, const CMlAttribute& attribute, CMlTemplate* parent, int32_t dx,
                          int32_t dy, bool whole, bool rightToLeft) {
    // A token's characters take the nudge with their attributes; a token
    // that becomes a construct (an integral sign), or a larger element, is
    // moved as a whole: its first element that carries attributes, or when
    // `whole`, every element it gave by the same nudge.
    const bool token = elems.size() == 1 && (IsElementNamed(elems[0], "mi") || IsElementNamed(elems[0], "mn") ||
                                              IsElementNamed(elems[0], "mo") || IsElementNamed(elems[0], "mtext"));
    const auto move = [&](CMlAttribute& a) {
        a.m_iNudgeX = CMlAttribute::AddNudges(a.m_iNudgeX, dx);
        a.m_iNudgeY = CMlAttribute::AddNudges(a.m_iNudgeY, dy);
        a.m_bExist = true;
    };
    CMlAttribute moved = attribute;
    if (token) move(moved);
    const int before = parent->GetNumOfChildren();
    if (elems.size() == 1) {
        if (!ReadNode(elems[0], moved, parent, nullptr, nullptr, rightToLeft)) return false;
    } else if (!ReadRow(elems, attribute, parent, rightToLeft)) {
        return false;
    }
    bool any = false;
    for (int k = before; k < parent->GetNumOfChildren(); ++k) {
        CMlBase* child = parent->GetChild(k);
        if (!child) continue;
        CMlBase* first = child->GetType() == ML_TYPE_BOX && child->AsTemplate()
                             ? FirstNudgeable(child->AsTemplate(), 0)
                             : child;
        if (!first) continue;
        any = true;
        if (!token || first->AsTemplate()) move(first->GetAttribute());
        if (!whole) break;
    }
    if (!any) SetWarning("The Tag is not supported. Ignored.", whole ? "mpadded" : "mspace");
    return true;
}

bool CMlMathML::ReadMPadded(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    // An mpadded that only moves its content (as the writer sets a nudge)
    // keeps the move as the content's nudge; voffset counts upward.
    const bool nudges = m_stParam.iPlatform != 0 ? m_stParam.iVersion >= kNudgesMac : m_stParam.iVersion >= kNudgesWin;
    const int32_t dx = LengthNudge(Attr(node, "lspace"));
    const int32_t dy = CMlAttribute::OppositeNudge(LengthNudge(Attr(node, "voffset")));
    const Elements children = ElementChildren(node);
    if (!nudges || (dx == 0 && dy == 0) || children.empty()) return ReadChildren(node, attribute, parent);
    return ReadMoved(children, attribute, parent, dx, dy, true, false);
}

bool CMlMathML::ReadChildren(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    return ReadRow(ElementChildren(node), attribute, parent, false);
}

bool CMlMathML::ReadRow(const Elements& elems, const CMlAttribute& attribute, CMlTemplate* parent, bool rightToLeft) {
    for (const CMlXMLNode& e : elems) {
        std::string text;
        if (FenceTokenKind(e, text) != 0) return ReadFencedRow(elems, attribute, parent, rightToLeft);
    }
    return ReadNodeList(elems, attribute, parent, 0, rightToLeft);
}

bool CMlMathML::ReadNode(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent,
                         const CMlXMLNode* next, bool* consumed, bool rightToLeft) {
    if (node.GetNodeType() != CMlXMLNode::kElementNode) return true;
    NestingLevel level(m_iDepth);
    // Nested deeper than an equation holds: refused for its depth.
    if (m_iDepth > kMaxNesting) {
        SetMlError(ML_ERR_TOO_DEEP, "CMlMathML::ReadNode",
                   "elements nested more than " + std::to_string(kMaxNesting) + " deep");
        return false;
    }

    // A background colour ("mathbackground", or the older "background"): the
    // element goes into a full-size slot whose box is filled with it, so that
    // light text on a dark ground stays readable.
    if (!std::exchange(m_bBackgroundTaken, false) && HasAttributes(node)) {
        std::string ground = Attr(node, "mathbackground");
        if (ground.empty()) ground = Attr(node, "background");
        uint32_t colour = 0;
        if (!ground.empty() && GetAttributeColor(ground, colour)) {
            auto* slot = AddElement<CMlSlot>(parent, CMlAttribute(), static_cast<int>(EQTEMP_SLOT_FULL));
            CMlAttribute box;
            box.m_uiBkColor = colour;
            box.m_iBkColorIndex = m_pPreference->GetColorIndex(colour, true, m_stParam.iPlatform, true);
            slot->m_pBox->SetAttribute(box);
            m_bBackgroundTaken = true;
            return ReadNode(node, attribute, slot->m_pBox, next, consumed, rightToLeft);
        }
    }

    // The name without a prefix: elements inside a prefixed math element may
    // carry any prefix.  A light-tree node lends its name without a copy.
    std::string storage;
    std::string_view local;
    if (const CMlXMLTreeNode* tree = LightView(node).Tree()) {
        local = tree->text;
    } else {
        storage = node.GetNodeName();
        local = storage;
    }
    if (const size_t colon = local.rfind(':'); colon != std::string_view::npos) local.remove_prefix(colon + 1);
    const auto name = [&] { return std::string(local); };

    switch (LookUp(local)) {
    case Tag::Token: return ReadMToken(node, attribute, parent, next, consumed);
    case Tag::TokenNoNext: return ReadMToken(node, attribute, parent, nullptr, nullptr);
    case Tag::Space: return ReadMSpace(node, parent);
    case Tag::Ms: return ReadMS(node, attribute, parent);
    case Tag::Row: return ReadMRow(node, attribute, parent);
    case Tag::Frac: return ReadMFrac(node, attribute, parent);
    case Tag::Sqrt: return ReadMRoot(node, attribute, parent, true, rightToLeft);
    case Tag::Root: return ReadMRoot(node, attribute, parent, false, rightToLeft);
    case Tag::Style: return ReadMStyle(node, attribute, parent);
    case Tag::Error: {
        // The colour list entry is what the QNF carries, so both are set.
        CMlAttribute red = attribute;
        red.m_uiColor = 0xff0000;
        red.m_iColorIndex = m_pPreference->GetColorIndex(0xff0000, true, m_stParam.iPlatform);
        return ReadChildren(node, red, parent);
    }
    case Tag::Padded: return ReadMPadded(node, attribute, parent);
    case Tag::Children: return ReadChildren(node, attribute, parent);
    case Tag::Phantom: return ReadMPhantom(node, attribute, parent);
    case Tag::Fenced: return ReadMFenced(node, attribute, parent);
    case Tag::Enclose: return ReadMEnclose(node, attribute, parent);
    case Tag::Sub: return ReadMScript(node, attribute, parent, true, false, next, consumed);
    case Tag::Sup: return ReadMScript(node, attribute, parent, false, true, next, consumed);
    case Tag::SubSup: return ReadMScript(node, attribute, parent, true, true, next, consumed);
    case Tag::Under: return ReadMUnderOver(node, attribute, parent, true, false, next, consumed);
    case Tag::Over: return ReadMUnderOver(node, attribute, parent, false, true, nullptr, nullptr);
    case Tag::UnderOver: return ReadMUnderOver(node, attribute, parent, true, true, next, consumed);
    case Tag::Multi: return ReadMMultiScript(node, attribute, parent);
    case Tag::Table: return ReadMTable(node, attribute, parent);
    case Tag::Cn: return ReadCN(node, attribute, parent);
    case Tag::Ci: return ReadCI(node, attribute, parent);
    case Tag::CSymbol: {
        const Elements children = ElementChildren(node);
        if (!children.empty()) return ReadNodeList(children, attribute, parent, 0, false);
        return ReadMToken(node, attribute, parent, nullptr, nullptr);
    }
    case Tag::Apply: return ReadApply(node, attribute, parent);
    case Tag::Fn: return ReadFN(node, attribute, parent);
    case Tag::Interval: return ReadInterval(node, attribute, parent);
    case Tag::Lambda: return ReadLambda(node, attribute, parent);
    case Tag::Piecewise: return ReadPiecewise(node, attribute, parent);
    case Tag::SetList: return ReadSetList(node, attribute, parent, name());
    case Tag::Vector: return ReadVector(node, attribute, parent);
    case Tag::Matrix: return ReadMatrix(node, attribute, parent);
    case Tag::Constant: return ReadMathSymbol(attribute, name(), parent);
    case Tag::DomainOfApplication: return ReadDomainOfAppliction(node, attribute, parent);
    case Tag::Function: return ReadTrigon(name(), ElementChildren(node), attribute, parent);
    case Tag::Semantics: return ReadSemantics(node, attribute, parent);
    case Tag::AlignMark: AddElement<CMlAlign>(parent, CMlAttribute()); return true;
    case Tag::AlignGroup: {
        // A group that begins after something and before something else
        // aligns there; one that opens or closes its row marks nothing.
        bool before = parent->GetNumOfChildren() > 0, after = false;
        for (CMlXMLNode s = node.GetNextSibling(); !s.IsNull() && !after; s = s.GetNextSibling())
            after = s.GetNodeType() == CMlXMLNode::kElementNode && !IsElementNamed(s, "maligngroup");
        if (before && after) AddElement<CMlAlign>(parent, CMlAttribute());
        return true;
    }
    case Tag::Skip: return true;
    case Tag::Action: {
        // What an action element shows first: its first child.
        const Elements children = ElementChildren(node);
        return children.empty() || ReadNode(children[0], attribute, parent, nullptr, nullptr, false);
    }
    case Tag::Unknown: break;
    }
    SetWarning("The Tag is not supported. Ignored.", name());
    return true;
}
