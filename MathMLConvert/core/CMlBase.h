#pragma once

#include "MathMLConvert/core/CMlAttribute.h"
#include "MathMLConvert/core/CMlParams.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CMlXMLDocument;
class CMlXMLElement;
class CMlPreference;

// Element type codes.  Only the classes named here store a code; every other
// element class keeps ML_TYPE_NONE.
enum : int32_t {
    ML_TYPE_NONE = 0,
    ML_TYPE_TOP_EQUATION = 1,
    ML_TYPE_MULTI_LINE = 2,
    ML_TYPE_BOX = 3,
    ML_TYPE_SYMBOL = 4,
    ML_TYPE_SPACE = 5,
    ML_TYPE_FENCE = 6,
    ML_TYPE_ACCENT = 7,
    ML_TYPE_UNDER_OVER = 8,
    ML_TYPE_CHARACTER = 9,
    ML_TYPE_SCRIPT = 10,
    ML_TYPE_MULTI_SCRIPT = 11,
    ML_TYPE_FRACTION = 12,
};

// Forms of the QNF attribute list (GenerateQnfAttribute).
enum : int {
    ML_QNF_ATTR_LEAF = 0,
    ML_QNF_ATTR_TEMPLATE = 1,
    ML_QNF_ATTR_TEMPLATE_FORM = 2,
};

class CMlTemplate;

// The writers an element class overrides for the formats it writes (all but
// QNF), declared at once in its class.
#define ML_FORMAT_WRITERS                                                                                              \
    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,                          \
                        const st_export_param& param) const override;                                                  \
    std::string GenerateLatex(const st_export_param_ltx& param) const override;                                        \
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;                              \
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;                           \
    std::string GenerateMathSpeech(const st_export_param_mathspeech& param) const override

// The QNF writers of an element that writes its QNF by appending to a text.
#define ML_QNF_BY_APPENDING                                                                                            \
    std::string GenerateQnf(const st_import_param& param) const override { return QnfByAppending(param); }             \
    void AppendQnf(std::string& out, const st_import_param& param) const override

// The base of the conversion element tree.  A reader builds a tree of
// elements between reading and writing; one virtual call on the root writes
// the whole tree in one format, each element writing itself and calling the
// same writer on its children.  Writers keep no state in the elements.
class CMlBase {
public:
    CMlBase() = default;
    CMlBase(const CMlBase&) = delete;
    CMlBase& operator=(const CMlBase&) = delete;
    virtual ~CMlBase() = default;
    // The element as a container of children, or nullptr for a leaf; cheaper
    // than a dynamic cast on the paths every element takes.
    virtual CMlTemplate* AsTemplate() { return nullptr; }
    virtual const CMlTemplate* AsTemplate() const { return nullptr; }

    // ---- writers, one per format (defaults write nothing) ----
    virtual bool GenerateMathML(CMlXMLDocument& document, CMlXMLElement& parent, bool bContent, bool bRow,
                                const st_export_param& param) const;
    virtual std::string GenerateQnf(const st_import_param& param) const;
    // Appends the QNF GenerateQnf gives to `out`: a container writes its
    // children into one text instead of joining theirs.
    virtual void AppendQnf(std::string& out, const st_import_param& param) const;
    // Gives leaves below script level 1 the script size of their level when
    // they have none (containers pass the call on; script-like elements raise
    // the level around their script boxes).
    virtual void SetMathMLScriptFontSize(int& iLevel, double dSize1, const std::string& strUnit1, double dSize2,
                                         const std::string& strUnit2);
    virtual std::string GenerateLatex(const st_export_param_ltx& param) const;
    virtual std::string GenerateAsciiMath(const st_export_param_asciimath& param) const;
    virtual std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const;
    virtual std::string GenerateMathSpeech(const st_export_param_mathspeech& param) const;
    virtual void SetPhantomColor(uint32_t uiColor, int32_t iColorIndex, bool bForce);
    virtual void SetFontFaceDefaultToNone();
    // Calls `visit` with each look this element itself keeps (not its
    // children's): its attribute, and a fence's looks of its two signs.
    virtual void VisitOwnAttributes(const std::function<void(CMlAttribute&)>& visit) { visit(m_Attribute); }

    // ---- questions that the row writers ask of their children ----
    // Spoken text together with its kind: 1 a number, 2 letters, 0 anything
    // else.  Character runs override it; the default gives kind 0.
    virtual std::string GenerateMathSpeechWithKind(const st_export_param_mathspeech& param, int& iKind) const;
    // A script whose base writes " lim " in WolframAlpha text: true, with
    // the WolframAlpha text of its lower script in strLimit.  Default false.
    virtual bool CheckGenerateWolframAlphaLimit(const st_export_param_asciimath& param, std::string& strLimit) const;
    // A multiscript that stands for a logarithm with a base.  Default false.
    virtual bool CheckIsWolframAlphaLog(const st_export_param_asciimath& param) const;
    // How many differentials ("dx") an integral, with the integrals nested
    // as its integrand, takes in WolframAlpha text.  Default 0: not an
    // integral that takes them.
    virtual int WolframAlphaDifferentialCount() const { return 0; }
    // The WolframAlpha text of an integral whose differentials' variables,
    // innermost first, stand in `variables` from `next` on; each integral
    // takes its own and moves `next` past them.  Default: the plain text.
    // `following` is the text of the factors after the integral in its row
    // that continue its integrand (its limits come after them).
    virtual std::string GenerateWolframAlphaIntegral(const st_export_param_asciimath& param,
                                                     const std::vector<std::string>& variables, size_t& next,
                                                     const std::string& following) const;
    // The box of an operand that the factors after the element in its row
    // continue in WolframAlpha text, whose limits come after the whole of
    // it (an integral's integrand, a large operator's operand); null for
    // other elements.
    virtual const CMlTemplate* WolframAlphaOperand() const { return nullptr; }
    // The element's WolframAlpha text with `following` after its operand.
    // Default: the plain text, then `following`.
    virtual std::string GenerateWolframAlphaWith(const std::string& following,
                                                 const st_export_param_asciimath& param) const;
    // The long solidus that strikes through the element after it (the
    // LaTeX "\\not").  Default false.
    virtual bool IsStrikeThroughMark() const { return false; }
    // The double vertical bar sign (LaTeX "\\|"), which two of in a row
    // fence a norm.  Default false.
    virtual bool IsNormBar() const { return false; }
    // Scripts on a lone double bar (the closing bar of a norm with its
    // scripts, "\\|v\\|^2"): they stand on the whole norm.
    virtual bool IsScriptedNormBar() const { return false; }
    // The element's AsciiMath with `base` as the text of its script base
    // (only for an element that IsScriptedNormBar).
    virtual std::string AsciiMathOnBase(const std::string& base, const st_export_param_asciimath& param) const;
    // Whether the element is written in AsciiMath as a function name that
    // readers apply to what follows it ("sin", "log_(10)").  Default false.
    virtual bool IsAsciiMathFunction() const { return false; }
    // Content in the phantom colour where what holds it has another colour:
    // invisible, it only keeps its room.
    bool IsPhantomContent() const;
    // Whether the element's own colour is the phantom colour (white) where it
    // means a phantom: on a box filled with a colour, white is the colour of
    // light text on a dark ground, drawn as it is.
    bool HasPhantomColor() const;
    // Whether a box around the element is filled with a colour.
    bool OnBackground() const;

    // ---- tree and attribute ----
    int32_t GetType() const { return m_iType; }
    CMlBase* GetParent() const { return m_pParent; }
    void SetAttribute(const CMlAttribute& attribute) { m_Attribute = attribute; }
    void SetAttribute(CMlAttribute&& attribute) { m_Attribute = std::move(attribute); }
    const CMlAttribute& GetAttribute() const { return m_Attribute; }
    CMlAttribute& GetAttribute() { return m_Attribute; }
    // The attribute of the nearest ancestor whose record is set, searched
    // from the parent upwards; null when there is none.
    const CMlAttribute* GetExistAttribute() const;
    // Whether the parent holds a direct child (this one included) of the type.
    bool HasSiblingType(int32_t iType) const;
    // Which parts of the own formatting differ from the inherited formatting.
    void CheckAttributeChange(bool& bColorChanged, bool& bSizeChanged, bool& bFaceChanged, bool bWithStyle) const;

    // ---- MathML helpers ----
    CMlXMLElement MakePresentationSementics(bool bContent, CMlXMLDocument& document, CMlXMLElement& parent) const;
    CMlXMLElement MakePresentationSementicsStyle(bool bContent, CMlXMLDocument& document, CMlXMLElement& parent) const;
    // Writes the element as GenerateMathML does, inside an "mpadded" that
    // moves it by its nudge (lspace right, voffset up, in em) when it has one:
    // the element is drawn moved and its neighbours keep their places.
    bool GenerateMovedMathML(CMlXMLDocument& document, CMlXMLElement& parent, bool bContent, bool bRow,
                             const st_export_param& param) const;
    std::string GetColor() const;    // "#rrggbb"
    std::string GetFontSize() const; // "12.0pt", "1.5em"
    std::string GetFontFace() const; // "bold", "italic", "bold-italic" or empty
    void AppendEntityReference(const std::string& name, CMlXMLDocument& document, CMlXMLElement& parent) const;
    void AppendWarningComment(const std::string& text, int32_t number, CMlXMLDocument& document,
                              CMlXMLElement& parent) const;

    // ---- QNF helpers ----
    std::string GenerateQnfAttribute(const st_import_param& param, int iKind, bool bWithSize) const;
    std::string GenerateQnfAttribute(const st_import_param& param, const CMlAttribute& attribute, int iKind,
                                     bool bWithSize) const;
    std::string GenerateQnfTemplateAttribute(const st_import_param& param) const;
    // The same lists appended to `out`.
    void AppendQnfAttribute(std::string& out, const st_import_param& param, int iKind, bool bWithSize) const;
    void AppendQnfAttribute(std::string& out, const st_import_param& param, const CMlAttribute& attribute, int iKind,
                            bool bWithSize) const;
    void AppendQnfTemplateAttribute(std::string& out, const st_import_param& param) const;
    // A template's opening up to its kind: "\\T", its attribute list, "(" and
    // the kind's number; the writer adds the rest of its parameters.
    void AppendQnfTemplateStart(std::string& out, const st_import_param& param, int kind) const;
    // The list GenerateQnfAttribute(param, iKind, bWithSize) gives, as the
    // writer keeps it: read it before the next list is asked for.
    const std::string& QnfAttributeList(const st_import_param& param, int iKind, bool bWithSize) const;
    // GenerateQnf of an element that writes by AppendQnf.
    std::string QnfByAppending(const st_import_param& param) const {
        std::string out;
        AppendQnf(out, param);
        return out;
    }

    // ---- LaTeX helpers ----
    // Wraps text in the commands of the element's own formatting (but its
    // face, when the text already says it: bold text is "\\textbf{…}").
    std::string GenarateLatexAttribute(const std::string& text, const st_export_param_ltx& param,
                                       bool faceWritten = false) const;
    static std::string GetAvailablePackageComment(uint32_t ulMask);
    // A colour as the colour package's rgb model writes it: "1,0.5,0".
    static std::string LatexRgb(uint32_t colour);
    // A colour as the web's LaTeX readers (KaTeX, MathJax, Temml) take it
    // without a model: "#ff8000".
    static std::string LatexHexColour(uint32_t colour);
    // A colour for the bare formula: the name of one of the colour
    // package's own colours (red, blue, …), which LaTeX and the web's readers
    // all know, else the web's "#ff8000", which LaTeX's colour package does
    // not read.
    static std::string LatexWebColour(uint32_t colour);
    static std::string AppendLatexWarningComment(const std::string& place, const std::string& text,
                                                 const std::string& newLine);
    static std::string PutLatexParenthesis(const std::string& text, int iKind);
    // The command that sets text inside a formula in the dialect: "\\text"
    // where amsmath is there, "\\mbox" in plain LaTeX (which has no "\\text").
    static std::string LatexTextCommand(const st_export_param_ltx& param);
    // Whether the dialect and its packages give amsmath's commands.
    static bool LatexHasAmsMath(const st_export_param_ltx& param);
    // A table form beginning "\\text{" or "\\mbox{" rewritten with the
    // dialect's text command.
    static std::string LatexWithTextCommand(const std::string& latex, const st_export_param_ltx& param);
    // Packages that commands written by this thread's LaTeX export need but
    // that its options do not include: noted by the writers, taken (and
    // cleared) by the document writer, which loads them.
    static void NoteLatexPackages(uint32_t ulMask);
    static uint32_t TakeLatexPackages();
    // A command of a symbol or character table row whose packages are
    // `rowPackages`, or "?" where the dialect cannot use it.  A package the
    // options lack is noted (a whole document loads it) and, for a bare
    // formula, said.
    static std::string LatexCommandOfRow(const std::string& command, uint32_t rowPackages,
                                         const st_export_param_ltx& param);

    // ---- AsciiMath, WolframAlpha and speech helpers ----
    static std::string PutAsciiMathParenthesis(const std::string& text);
    // Whether two AsciiMath texts written one after the other would read as
    // one token where they meet ("rangle" then "norm", "0:" then "| x |");
    // with `numbers`, two digits meeting ("int_0^1" then "2 x") count too.
    static bool AsciiMathFusesAcross(const std::string& left, const std::string& right, bool numbers);
    // Whether two WolframAlpha texts would read as one word or number where
    // they meet ("1/2" then "3/4", "int" then "int f").
    static bool WolframAlphaFusesAcross(const std::string& left, const std::string& right);
    // `left` followed by `right`, a blank between them where they would fuse.
    static std::string JoinAsciiMath(const std::string& left, const std::string& right);
    // The length of the longest name an AsciiMath reader (ours or MathJax's)
    // reads at `pos` of `text` ("in" in "inx", "o+" in "o+b"), 0 for none.
    static size_t AsciiMathNameLength(const std::string& text, size_t pos);
    // A run of characters written so that no reader takes letters of it for
    // a name: a blank after a letter where a name that holds a letter would
    // begin ("in" is "i n", "net" is "n et", "o+b" is "o +b").
    static std::string AsciiMathLettersApart(const std::string& text);
    // The letters of variables so written, and apart too where the editor
    // would find a function's name among them ("arg" is "a rg"): our
    // reader reads letters kept apart across such a name as variables.
    static std::string AsciiMathVariablesApart(const std::string& text);
    // Whether AsciiMath readers read a word as the function of that name
    // ("sin", "max"; not "inf", which they read as the element sign and f).
    static bool IsAsciiMathFunctionWord(const std::string& word);
    // Whether AsciiMath readers apply the function `name` to the item after
    // it (MathJax's unary functions: "sin x", "sin(x)"); the others (lim,
    // max, mod, …) stand alone.
    static bool IsAsciiMathAppliedName(std::string_view name);
    // AsciiMath text in which a lone "f" or "g" before a parenthesis that a
    // script follows is grouped alone ("{:f:}( x )^2"): MathJax takes these
    // letters for functions, and the script for one on f(x) as a whole.
    static std::string AsciiMathFunctionLettersAlone(const std::string& text);
    static std::string TrimString(const std::string& text);
    static std::string RemoveParenthesisAndTrim(const std::string& text);
    static std::string GetDash(const st_export_param_mathspeech& param);
    static std::string AddDash(const std::string& text, const st_export_param_mathspeech& param, int iKind);

    // The carried style set of the running conversion, set by its reader.
    static inline CMlPreference* m_pPreference = nullptr;

protected:
    explicit CMlBase(int32_t iType) : m_iType(iType) {}

    int32_t m_iType = ML_TYPE_NONE;
    // A container's: where CMlTemplate::IndexOfChild found its last child
    // (kept here, beside the type, where it takes no room of its own).
    mutable uint32_t m_uLastFound = 0;
    CMlBase* m_pParent = nullptr;
    CMlAttribute m_Attribute;

    friend class CMlTemplate;
};
