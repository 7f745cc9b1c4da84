#pragma once
// The MathML reader: presentation and content MathML into the conversion
// engine's element tree, and out as QNF text (through CMlReaderFrame).
//
// The text is parsed by the hardened XML wrapper (no external DTD, entity or
// schema is ever loaded; entity references were resolved by name from the
// engine's entity table before parsing).  The reader finds the chosen math
// element, walks its children and hands every element to the reader of its
// construct by name.  Each construct reader appends its element to the
// container it is given, applies the element's own look to a copy of the
// attribute it received and reads the element's children into the
// element's rows.  A failure records an error (5, "Illegal MathML format",
// unless another code is named) and travels up unchanged; what was built so
// far is freed with the reader.
//
// Outside input is bounded: element nesting is limited to kMaxNesting
// levels, tables to kMaxTableRows x kMaxTableColumns, and no walk over a
// child list costs more than one pass.
#include "MathMLConvert/mathml/CMlReaderFrame.h"

#include "MathMLConvert/core/CMlTemplate.h"
#include "foundation/CMlXMLNode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CMlTemplate;
class CMlFence;
class CMlBox;

class CMlMathML : public CMlReaderFrame {
public:
    using Elements = std::vector<CMlXMLNode>;

    static constexpr int kMaxNesting = 200;
    static constexpr int kMaxTableRows = 1000;
    static constexpr int kMaxTableColumns = 200;
    static constexpr int kMaxTableCells = 20000;

    explicit CMlMathML(const st_import_param& param);
    ~CMlMathML() override;

    // Reads the math element number findMode (from 1) of the text.
    bool ReadMathML(const std::string& text);

    // ---- the walk ----
    bool FindMathNode(const CMlXMLNode& node, CMlXMLNode& found, std::string& name, int ordinal, int& counter);
    // Reads elems[start..] into parent; an element may take the one after it.
    bool ReadNodeList(const Elements& elems, const CMlAttribute& attribute, CMlTemplate* parent, size_t start,
                      bool rightToLeft);
    bool ReadNode(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent, const CMlXMLNode* next,
                  bool* consumed, bool rightToLeft);
    // Reads element n (from 1) of elems into parent; error 5 when there is none.
    bool ReadChildNode(const Elements& elems, const CMlAttribute& attribute, CMlTemplate* parent, size_t n);
    // Reads elements as one row: fence characters in it pair into fences.
    bool ReadRow(const Elements& elems, const CMlAttribute& attribute, CMlTemplate* parent, bool rightToLeft);
    // Reads elems (one element, or a row) into parent moved by the nudge:
    // all that they give when `whole`, else the first element.
    bool ReadMoved(const Elements& elems, const CMlAttribute& attribute, CMlTemplate* parent, int32_t dx, int32_t dy,
                   bool whole, bool rightToLeft);
    bool ReadMPadded(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    // Reads every element child of node into parent, as one row.
    bool ReadChildren(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);

    static Elements ElementChildren(const CMlXMLNode& node);
    // An attribute's value, the empty text when absent; quick on the light tree.
    static std::string Attr(const CMlXMLNode& node, const std::string& name);
    // False only for an element known to carry no attribute at all.
    static bool HasAttributes(const CMlXMLNode& node);
    // Whether the node is an element of this name, whatever its prefix.
    static bool IsElementNamed(const CMlXMLNode& node, std::string_view localName);
    // Whether ReadNode knows the element's name.
    static bool LookUpNode(const CMlXMLNode& node);
    // The element after `node` among its parent's children; no node when none.
    static CMlXMLNode NextElementSibling(const CMlXMLNode& node);
    static CMlXMLNode FirstElementChild(const CMlXMLNode& node);
    // Position (from 1) of the which-th (from 1; -1 the first) element named
    // name in elems; -1 when none.  node receives it.
    static int GetChildElementByName(const Elements& elems, const std::string& name, int which,
                                     CMlXMLNode* node = nullptr);

    // ---- tokens and characters ----
    bool ReadMToken(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent, const CMlXMLNode* next,
                    bool* consumed);
    bool ReadMSpace(const CMlXMLNode& node, CMlTemplate* parent);
    bool ReadMS(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadTextNode(const CMlXMLNode& text, const CMlAttribute& attribute, CMlTemplate* parent,
                      const CMlXMLNode* next, bool* consumed, const std::string& variant);
    bool ReadPlainText(const CMlXMLNode& textNode, const std::string& value, const std::string& variant,
                       const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadMathAlphanumeric(uint32_t plain, int face, int style, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadCodedCharacter(const CMlXMLNode& textNode, uint32_t code, uint32_t written, const std::string& local,
                            const CMlAttribute& attribute, const CMlAttribute* textAttribute, CMlTemplate* parent,
                            const CMlXMLNode*& next, bool* consumed);
    bool CreateCharacter(const std::string& text, const CMlAttribute& attribute, CMlTemplate* parent);
    bool CreateSymbol(int id, const CMlAttribute& attribute, CMlTemplate* parent);
    static uint32_t ReplaceOmmlCode(uint32_t code);
    static std::string RemoveSpace(const std::string& text);
    // The first character under an element (its text and code) and the
    // number of text children holding one; walks without recursion.
    static void GetCharacterValue(const CMlXMLNode& node, std::string& text, uint32_t& code, int& count);

    // ---- presentation attributes ----
    void GetAttribute(const CMlXMLNode& node, CMlAttribute& attribute);
    // Sets the record's size (in points) from a MathML size: a length, or a
    // size relative to `around`, the size in force (12 pt when none); false
    // (attribute unchanged) for a value that is no size.
    static bool GetUnit(const std::string& text, double around, CMlAttribute& attribute);
    // 0xRRGGBB of a colour value; false for a value that is no colour.
    static bool GetAttributeColor(const std::string& text, uint32_t& color);
    static std::vector<std::string> SeparateAttrValue(const std::string& text);

    // ---- layout ----
    bool ReadMRow(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadMFrac(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadMRoot(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent, bool isSquareRoot,
                   bool rightToLeft);
    bool ReadMStyle(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadMPhantom(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    // Whether a "bottom" enclosure is a reverse or angle division.
    bool IsDivisionUnderline(const CMlXMLNode& node);
    bool ReadMEnclose(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);

    // ---- fences ----
    bool ReadMFenced(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    // A row between two fence operators (<mo fence="true">), or two rows
    // around an infix fence bar, as a fence or middle-bar template.  Sets
    // `handled` when the row has that form.
    bool ReadFenceOperatorRow(const Elements& elems, const CMlAttribute& attribute, CMlTemplate* parent, bool& handled);
    bool ReadFencedRow(const Elements& elems, const CMlAttribute& attribute, CMlTemplate* parent, bool rightToLeft);
    CMlFence* CreateFence(const std::string& open, const std::string& close, uint32_t openCode, uint32_t closeCode,
                          const CMlAttribute& attribute, CMlTemplate* parent);
    static int GetFenceVariable(const std::string& text, uint32_t code);
    // 1 an opening, 2 a closing fence token; 0 any other element.
    static int FenceTokenKind(const CMlXMLNode& node, std::string& text);

    // ---- scripts ----
    bool ReadMScript(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent, bool hasSub,
                     bool hasSup, const CMlXMLNode* next, bool* consumed);
    bool ReadMUnderOver(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent, bool hasSub,
                        bool hasSup, const CMlXMLNode* next, bool* consumed);
    struct UnderOverParts;
    bool ReadUnderOverLimits(const UnderOverParts& u, bool& done);
    bool ReadUnderOverScript(const UnderOverParts& u, int kind);
    bool ReadUnderOverDecoration(const UnderOverParts& u, int kind, int shape);
    bool ReadMUnderAndOver(const UnderOverParts& u);
    bool ReadLabelledBrace(const UnderOverParts& u, const CMlXMLNode& node, bool hasSub, bool& handled);
    bool ReadMUnder(const UnderOverParts& u);
    bool ReadMOver(const UnderOverParts& u);
    bool ReadMMultiScript(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadMTable(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    struct MTableParts;
    static bool AlignedTable(const CMlXMLNode& node, const MTableParts& t);
    bool ReadAlignedTable(const MTableParts& t, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadPileTable(const MTableParts& t, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadMatrixTable(const CMlXMLNode& node, const MTableParts& t, const CMlAttribute& attribute,
                         CMlTemplate* parent);

    // ---- content numbers and identifiers ----
    bool ReadCN(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadCI(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);

    // ---- content apply ----
    // What the handlers of one apply share: its arguments (the elements
    // after the operator), the attribute and the row they write into.
    struct Apply {
        CMlXMLNode op;
        std::string name;
        Elements args;
        const CMlAttribute* attribute;
        CMlTemplate* row;
    };
    bool ReadApply(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ApplyNeedsParentheses(const CMlXMLNode& node);
    bool ReadArg(const Apply& a, size_t k, CMlTemplate* row);
    // Reads arguments from..to (from 1) separated by `separator`.
    bool ReadArgList(const Apply& a, size_t from, size_t to, CMlTemplate* row, const std::string& separator);
    // A qualifier's whole content read into a row.
    bool ReadQualifier(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* row);
    // The bound variable element (which from 1) and its degree element.
    static bool GetBvar(const Elements& elems, int which, CMlXMLNode& variable, CMlXMLNode& degree);
    static int GetNumOfBVar(const Elements& elems);
    // The first argument (from 1) that is no qualifier (bound variable,
    // limit, condition, domain, interval, degree): an integral's integrand, a
    // sum's operand, wherever the qualifiers stand; 0 when there is none.
    static int FirstOperand(const Elements& elems);
    static bool IsQualifier(const CMlXMLNode& node);

    bool ReadCSymbolApply(const Apply& a);
    bool ReadInverse(const Apply& a);
    bool ReadDomain(const Apply& a);
    bool ReadQuotient(const Apply& a);
    bool ReadFactorial(const Apply& a);
    bool ReadDivide(const Apply& a);
    bool ReadMaxMin(const Apply& a);
    bool ReadNaryOperator(const Apply& a);
    bool ReadPower(const Apply& a);
    bool ReadRoot(const Apply& a);
    bool ReadGcdLcm(const Apply& a);
    bool ReadNot(const Apply& a);
    bool ReadForallExist(const Apply& a);
    bool ReadAbs(const Apply& a);
    bool ReadConjugate(const Apply& a);
    bool ReadArgReal(const Apply& a);
    bool ReadFloorCeiling(const Apply& a);
    bool ReadFactorof(const Apply& a);
    bool ReadUnionIntersect(const Apply& a);
    bool ReadInt(const Apply& a);
    bool ReadDiff(const Apply& a);
    bool ReadPartialDiff(const Apply& a);
    bool ReadDivergence(const Apply& a);
    bool ReadSum(const Apply& a);
    bool ReadLimit(const Apply& a);
    bool ReadTendsto(const Apply& a);
    bool ReadExp(const Apply& a);
    bool ReadPreSymbol(const Apply& a);
    bool ReadLog(const Apply& a);
    bool ReadMean(const Apply& a);
    bool ReadDeterminant(const Apply& a);
    bool ReadTranspose(const Apply& a);
    bool ReadSelector(const Apply& a);
    bool ReadCIFunction(const Apply& a);
    bool ReadFNInApply(const Apply& a);
    // A function name followed by its arguments (all of them).
    bool ReadTrigon(const std::string& name, const Elements& args, const CMlAttribute& attribute, CMlTemplate* row);

    // ---- content containers ----
    bool ReadFN(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadInterval(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadLambda(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadPiecewise(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadSetList(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent,
                     const std::string& name);
    bool ReadVector(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadMatrix(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadMathSymbol(const CMlAttribute& attribute, const std::string& name, CMlTemplate* parent);
    bool ReadDomainOfAppliction(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadSemantics(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent);

    // Text and CDATA nodes both carry text.
    static bool IsText(int type) { return type == CMlXMLNode::kTextNode || type == kCDataNode; }
    static constexpr int kCDataNode = 4;

    // Records error 5 at the place and gives false.
    static bool Fail(const char* place);
    // A table of `rows` x `columns` past the caps: refused for its size.
    static bool FailTableTooLarge(size_t rows, size_t columns, const char* place);
    // A failed allocation of an element of the reader.
    static bool FailMemory(const char* place);

protected:
    // A new element added to its container with the attribute; the element.
    template <typename T, typename... Args>
    T* AddElement(CMlTemplate* parent, const CMlAttribute& attribute, Args&&... args);
    // The one-right-pair multiscript of the content readers (superscript 17
    // or subscript 16); its base and script rows.
    class CMlMultiScript* AddScript(CMlTemplate* parent, const CMlAttribute& attribute, int kind, CMlBox*& base,
                                    CMlBox*& script);
    bool IsNewMac(int fromVersion) const;

    int m_iDepth = 0;
    // Set while an element with a background is read again inside the slot
    // that carries its background.
    bool m_bBackgroundTaken = false;
    // The text is Word's MathML (the "mml" prefix, Office's math namespace),
    // whose private character choices are mapped back.
    bool m_bWordMathML = false;
    // The mathvariant of the innermost "mstyle" that names one.
    std::string m_strStyleVariant;
};

template <typename T, typename... Args>
T* CMlMathML::AddElement(CMlTemplate* parent, const CMlAttribute& attribute, Args&&... args) {
    auto element = std::make_unique<T>(std::forward<Args>(args)...);
    element->SetAttribute(attribute);
    T* raw = element.get();
    parent->AddChild(raw);
    element.release();
    return raw;
}
