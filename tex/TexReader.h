#pragma once
// The reader of the program's TeX dialect: the lexer, the environments of math
// parts and groups, the tree builders and the actions of the grammar
// (TexGrammar.y).  One reader holds all the state of one parse, so parses on
// different threads or for different documents never share anything.
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "TexGrammar.hpp"
#include "foundation/QnfNesting.h"
#include "model/CEq.h"
#include "model/EqTypes.h"

class CEqn;

class TexReader {
public:
    // Environments pushed by the document and math-part starts and by groups.
    enum EnvironmentKind { kFreshEnvironment, kCopyOfInnermost };
    // Faces a font switch gives (bold and italic are bits).
    enum : int16_t { kFacePlain = 0, kFaceBold = 1, kFaceItalic = 2 };
    // TeX classes of nodes (CEq::m_Relation).
    enum : uint32_t {
        kClassOrdinary = 0,
        kClassOperator = 1,
        kClassBinary = 3,
        kClassRelation = 4,
        kClassOpen = 5,
        kClassClose = 6,
        kClassPunctuation = 7
    };
    // Space kinds the spacing commands make.
    enum : char {
        kSpaceZero = 0,
        kSpaceOnePoint = 1,
        kSpaceThirdEm = 3,
        kSpaceCharacter = 5,
        kSpaceEm = 6,
        kSpaceEighthEm = 7,
        kSpaceQuarterEm = 8
    };
    // Symbol rows of the wide accents and of the horizontal brackets' shapes.
    enum : unsigned {
        kWideHatRow = 704,
        kWideTriangleRow = 706,
        kOverBraceRow = 471,
        kUnderBraceRow = 646,
        kOverBracketRow = 476,
        kUnderBracketRow = 651,
        kOverParenRow = 480,
        kUnderParenRow = 655,
        kOverTildeRow = 705,
        kOverHatRow = 707
    };
    // Limits on what one text may make the reader do.
    // Each expansion moves the rest of the text, so both are kept small.
    static constexpr size_t kMaxExpansions = 1000;        // macro calls expanded
    static constexpr size_t kMaxTextGrowth = 256u * 1024; // bytes all expansions may add
    static constexpr size_t kMaxDefinitions = 1000;       // macro definitions in one text
    static constexpr int kReadOn = -2;                    // the lexer dropped something and reads on
    // Most nodes one text may make: the node limit of every reader of QNF,
    // so that the equation read here is one the editor's reader loads again
    // once saved.  The parse stops at the first token past it.
    static constexpr long kMaxNodes = qn::kMaxQnfNodes;

    // maxNodes: the most nodes the text may make (kMaxNodes unless a test
    // wants a smaller limit).
    TexReader(CEqn* eqn, std::string text, long maxNodes = kMaxNodes);
    ~TexReader();
    TexReader(const TexReader&) = delete;
    TexReader& operator=(const TexReader&) = delete;

    // Runs the parse.  0: the document was accepted; 1: abandoned (syntax
    // error without recovery, stack overflow); negative: an action failed.
    int parse();
    // The tree the parse built (owned by the caller from then on), or null
    // after any syntax error or failure.
    CEq* takeResult();
    // Whether the text surely makes more than `limit` nodes, found by
    // reading its tokens once without building anything: every character,
    // symbol, character of a run and script is at least one node.  A text far over
    // the limit is refused before a tree of a million nodes is built.
    static bool surelyMoreNodesThan(const std::string& text, long limit);
    // Messages the parse produced, in order ("TeX Syntax error!" and the like).
    const std::vector<std::string>& messages() const { return messages_; }
    int syntaxErrors() const { return syntaxErrors_; }
    // Command words no table knows, which the parse read as their letters.
    int unknownWords() const { return unknownWords_; }
    // Whether the parse stopped because the text made more than kMaxNodes nodes.
    bool tooManyNodes() const { return tooManyNodes_; }
    // Where in the text the first syntax error was met (-1: none).
    long errorPosition() const { return errorPosition_; }

    // ---- called by the grammar ----
    int lex(YYSTYPE& value);
    void syntaxError(const char* message);
    void actionFailed(int production);
    void dispose(CEq* node);

    int pushEnvironment(EnvironmentKind kind);
    void popEnvironments(int depth);
    void finishDocument(CEq* lines, int depth);
    void setEnvironmentFont(const std::string& name);
    void setEnvironmentSize(double points);
    void setEnvironmentFace(int16_t face);
    // Shifts.  A kern moves the item after it in its row (a nudge); the kern
    // back after that item, which the writer puts so that the rest of the row
    // stays where it was, is taken with it.  Lengths in points.
    void kern(double points);
    CEq* takeKern(CEq* item);
    // The group of "\raise ...\hbox{...}" (a negative length lowers): the one
    // node it holds, nudged.
    CEq* raised(CEq* group, double points);

    CEq* emptyBox();
    CEq* makeBox(CEq* node);
    CEq* fixMathStyle(CEq* node);
    void setMathType(CEq* node);
    void setMathStyle(CEq* node, EQSTYLE style);
    void setBoxStyle(CEq* node, EQSIZE size);
    CEq* setCharStyle(CEq* node, uint32_t cls);
    CEq* noAlign(CEq* group);
    CEq* alignLines(CEq* group, int horizontal, int vertical);

    CEq* binding(CEq* row);
    CEq* startLines(int breaks, CEq* row);
    CEq* addLines(CEq* lines, int breaks, CEq* row);
    CEq* rowOf(CEq* item);
    CEq* appendItem(CEq* rowLast, CEq* item);
    CEq* longArrowSymbol(CEq* arrow);
    CEq* withFont(CEq* node);

    CEq* makeChar(int code);
    CEq* makeLatin(int code);
    CEq* makeRun(const std::string& run);
    CEq* makeTwoByte(int code);
    CEq* makeTwoByteRun(const std::string& run);
    CEq* makeFunction(int row);
    CEq* makeCommandWord(const std::string& name);
    CEq* makeSymbol(int row);
    CEq* makeStrut();
    CEq* makeSpace(char kind, int count);
    CEq* makeSpaceOfKind(int kind);
    CEq* makeShape(EQVARIABLE shape, int parameter);
    CEq* makeFenceShape(int shape);
    CEq* makeLargeOp(int token);
    CEq* makeIntegral(EQINTEGRAL kind, int count);
    CEq* makeAlignMark();
    CEq* makeFill();
    CEq* makeAccent(EQACCENT position, ACCENT accent);
    CEq* makeWideSymbol(unsigned row);

    CEq* suffixAccent(CEq* base, CEq* accent);
    CEq* prefixAccent(CEq* accent, CEq* base);
    CEq* accentTemplate(CEq* accent, CEq* body);
    CEq* makeInfixMid(EQVARIABLE shape, int parameter);
    CEq* makeInfix(EQTEMP kind);
    CEq* makeInfixFence(EQVARIABLE left, EQVARIABLE right);
    CEq* operatorTemplate(CEq* op, int limits, CEq* sub, CEq* sup);
    CEq* delimitedFraction(CEq* top, CEq* bottom, CEq* left, CEq* right, bool barred);
    CEq* scripts(CEq* base, int limits, CEq* sub, CEq* sup);
    CEq* operatorName(CEq* name, CEq* sub, CEq* sup);
    CEq* limitScripts(CEq* base, CEq* under, CEq* over);
    CEq* division(EQTEMP kind, CEq* body, CEq* quotient);
    CEq* mathOperator(CEq* op, int limits, CEq* sub, CEq* sup);
    CEq* longArrow(CEq* arrow, CEq* under, CEq* over);
    CEq* horizontalBrace(EQTEMP kind, EQVARIABLE shape, CEq* body, CEq* label);
    CEq* wideAccent(CEq* wide, CEq* body);
    CEq* binomial(CEq* top, CEq* bottom);
    CEq* root(EQTEMP kind, CEq* radicand, CEq* index, int variant);
    CEq* fence(int leftCommand, int rightCommand, CEq* left, CEq* body, CEq* right);
    CEq* cases(CEq* group);
    CEq* fraction(EQTEMP kind, CEq* numerator, CEq* denominator);
    CEq* decoration(EQTEMP kind, EQVARIABLE shape, int parameter, CEq* body);
    // A decoration or arrow over or under a box in a shape given by number.
    CEq* numberedDecoration(EQTEMP kind, int shape, CEq* body);
    CEq* buildRelation(CEq* top, CEq* base);
    CEq* phantom(EQTYPE kind, CEq* body);
    CEq* matrix(CEq* group, bool singleCellAllowed);
    CEq* parenMatrix(CEq* group);
    CEq* boxTemplate(EQTEMP kind, int number, CEq* body);

private:
    struct Environment {
        std::string fontName;
        int16_t face = 0;
        float size = 0;
        std::vector<std::pair<std::string, std::string>> defs; // newest last
    };

    CEqn* eqn_;
    std::string text_; // the text being read; macro expansion inserts into it
    long pos_ = -1;    // -1: the start of the document has not been found yet
    int mode_;         // TK_MATHCLOSE: text outside math; TK_MATHOPEN: inside
    int ctx_ = 0;      // as a rule the token returned last
    bool mathStyleSeen_ = false;
    bool ended_ = false;
    long maxNodes_;
    long nodesAtStart_ = 0; // live nodes when the parse began
    bool tooManyNodes_ = false;
    size_t expansions_ = 0;
    size_t expandedBytes_ = 0;
    // The stroke shape of a "\\rlap{/}" overlay read as "\\negatebox": the
    // number token the next call gives (-1: none).
    int pendingShape_ = -1;
    size_t definitions_ = 0;
    std::vector<Environment> envs_;
    std::vector<std::pair<std::string, std::string>> globalDefs_;
    std::map<std::string, std::string> fontDefs_;
    CEq* result_ = nullptr;
    // A kern waiting for the item after it, and the kern back expected after
    // that item, each in the environment depth where it stands.
    double pendingKern_ = 0, kernBack_ = 0;
    size_t kernDepth_ = 0;
    // Boxes of raises open ("\hbox{$" read, "$}" not yet), and whether the
    // group of one is the next token.
    int raisedBoxes_ = 0;
    bool raiseOpening_ = false;
    bool haveResult_ = false;
    int syntaxErrors_ = 0;
    int unknownWords_ = 0;
    long errorPosition_ = -1;
    int actionFailure_ = 0;
    std::vector<std::string> messages_;

    // ---- lexer ----
    size_t skipWhite(size_t p) const;
    bool atEnd(size_t p) const { return p >= text_.size(); }
    unsigned char byteAt(size_t p) const { return p < text_.size() ? static_cast<unsigned char>(text_[p]) : 0; }
    int finish(int token) {
        ctx_ = token;
        return token;
    }
    int lexTwoByte(YYSTYPE& value);
    int lexText(YYSTYPE& value);
    int lexMath(YYSTYPE& value);
    int lexBackslash(YYSTYPE& value);
    int lexCommand(YYSTYPE& value, int token, size_t after);
    int faultyCommand();
    int lexCr(size_t p);
    int lexDefinition(int token, size_t p);
    int lexFontDefinition(size_t p);
    int lexSize(YYSTYPE& value, size_t p);
    int lexKernOrRaise(YYSTYPE& value, int token, size_t after);
    int lexIntegrals(YYSTYPE& value, size_t p);
    int collectRun(YYSTYPE& value, bool math);
    bool oneCharContext() const;
    bool largeOpContext() const;
    bool leftRightContext() const;
    bool delimiterContext() const;
    bool numberContext() const;
    const std::pair<std::string, std::string>* findDefinition(const std::string& name) const;
    bool expandMacro(const std::string& replacement, const std::string& args, size_t at);
    int symbolRow(const std::string& name) const;
    bool dialectWord(const std::string& name) const;
    double readNumber(size_t& p, bool& ok) const;

    // ---- builders ----
    void applyFont(CEq* node);
    CEq* slot(CEq* t, int i);
    void fillSlot(CEq* slotBox, CEq* content);
    void eliminateBoxes(CEq* holder);
    CEq* makeEqn(CEq* x);
    // depth: how many operators up the row the holder's content was taken
    // by (0 for a row of the text's own).
    void bindLargeOps(CEq* holder, int depth = 0);
    void bindInfix(CEq* holder);
    CEq* buildMatrix(CEq* group, bool singleCellAllowed);
    void setDefault(EQSIZE s, CEq* node);
    void setDefaultBox(EQSIZE s, CEq* box);
    void setDefaultTemplate(EQSIZE s, CEq* t);
    bool isLimitFunction(CEq* x) const;
    CEq* withScripts(CEq* t, int first, CEq* a, CEq* b, CEq* other = nullptr);
    CEq* filled(CEq* t, std::initializer_list<CEq*> contents);
};
