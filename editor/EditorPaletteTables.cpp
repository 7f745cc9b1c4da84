// The 36 palettes as data: 18 template palettes and 18 symbol palettes, their
// items in order and the handler name of each.
#include <array>

#include "editor/EditorPalettes.h"
#include "model/EqTypes.h"

namespace qn_editor {

namespace {

using Op = ItemOp;

// One table line before it becomes a PaletteItem. from_rows copies the four values and leaves the
// symbol and the name alone, so this form suits items that need no control word. What a, b and c
// mean depends on op and is settled in CEqEdit::Do; where a case there reads none of them, the
// tables hold zeros.
struct Row {
    Op op;
    // Plain ints, so one row type can carry enum values, character codes such as '3' and flags.
    // CEqEdit::Do or the helper it calls casts them to what the builder takes, and no check is
    // made here that a value suits its op.
    int a, b, c;
};

// ---- symbol palettes: control words in item order (null: an empty item) ----
// Greek: 28 items
const char* const kGreek[] = {"\\Alpha",   "\\Beta", "\\Gamma", "\\Delta",      "\\Epsilon", "\\Zeta",    "\\Eta",
                              "\\Theta",   "\\Iota", "\\Kappa", "\\Lambda",     "\\Mu",      "\\Nu",      "\\Xi",
                              "\\Omicron", "\\Pi",   "\\Rho",   "\\Sigma",      "\\Tau",     "\\Upsilon", "\\Phi",
                              "\\Chi",     "\\Psi",  "\\Omega", "\\varUpsilon", nullptr,     nullptr,     nullptr};
// greek: 32 items
const char* const kLowerGreek[] = {
    "\\alpha",  "\\beta",     "\\gamma",    "\\delta",   "\\varepsilon", "\\zeta",    "\\eta",     "\\theta",
    "\\iota",   "\\kappa",    "\\lambda",   "\\mu",      "\\nu",         "\\xi",      "\\omicron", "\\pi",
    "\\rho",    "\\sigma",    "\\tau",      "\\upsilon", "\\phi",        "\\chi",     "\\psi",     "\\omega",
    "\\varphi", "\\varkappa", "\\varsigma", "\\varpi",   "\\vartheta",   "\\epsilon", "\\varpsi",  nullptr};
// Arrow: 96 items
const char* const kArrow[] = {"\\leftarrow",
                              "\\rightarrow",
                              "\\longleftarrow",
                              "\\longrightarrow",
                              "\\Leftarrow",
                              "\\Rightarrow",
                              "\\Longleftarrow",
                              "\\Longrightarrow",
                              "\\leftrightarrow",
                              "\\Leftrightarrow",
                              "\\longleftrightarrow",
                              "\\Longleftrightarrow",
                              "\\leftrightarrows",
                              "\\rightleftarrows",
                              "\\leftleftarrows",
                              "\\rightrightarrows",
                              "\\uparrow",
                              "\\downarrow",
                              "\\Uparrow",
                              "\\Downarrow",
                              "\\updownarrow",
                              "\\Updownarrow",
                              "\\upuparrows",
                              "\\downdownarrows",
                              "\\leftharpoonup",
                              "\\rightharpoonup",
                              "\\leftharpoondown",
                              "\\rightharpoondown",
                              "\\rightleftharpoons",
                              "\\leftrightharpoons",
                              "\\leftleftharpoons",
                              "\\rightrightharpoons",
                              "\\upharpoonleft",
                              "\\upharpoonright",
                              "\\downharpoonleft",
                              "\\downharpoonright",
                              "\\leftrightharpoon",
                              "\\rightleftharpoon",
                              "\\twoheadleftarrow",
                              "\\twoheadrightarrow",
                              "\\shortrightlongleftarrows",
                              "\\longrightshortleftarrows",
                              "\\shortrightlongleftharpoons",
                              "\\longrightshortleftharpoons",
                              "\\Lleftarrow",
                              "\\Rrightarrow",
                              "\\looparrowleft",
                              "\\looparrowright",
                              "\\mapsfrom",
                              "\\mapsto",
                              "\\longmapsfrom",
                              "\\longmapsto",
                              "\\leftarrowtail",
                              "\\rightarrowtail",
                              "\\hookleftarrow",
                              "\\hookrightarrow",
                              "\\nearrow",
                              "\\searrow",
                              "\\swarrow",
                              "\\nwarrow",
                              "\\neswarrow",
                              "\\nwsearrow",
                              "\\Lsh",
                              "\\Rsh",
                              "\\leadsto",
                              "\\rightsquigarrow",
                              "\\leftrightsquigarrow",
                              "\\longrightleftarrows",
                              "\\leftspoon",
                              "\\multimap",
                              "\\leftfilledspoon",
                              "\\rightfilledspoon",
                              "\\curvearrowupright",
                              "\\curvearrowrightdown",
                              "\\curvearrowdownright",
                              "\\curvearrowrightup",
                              "\\curvearrowleft",
                              "\\curvearrowright",
                              "\\circlearrowleft",
                              "\\circlearrowright",
                              "\\dashleftarrow",
                              "\\dashrightarrow",
                              "\\dashleftrightarrow",
                              "\\leftarrowtriangle",
                              "\\rightarrowtriangle",
                              "\\leftrightarrowtriangle",
                              "\\circlearrowleftcenter",
                              "\\circlearrowrightcenter",
                              "\\nleftarrow",
                              "\\nrightarrow",
                              "\\nLeftarrow",
                              "\\nRightarrow",
                              "\\nleftrightarrow",
                              "\\nLeftrightarrow",
                              "\\shortleftarrow",
                              "\\shortrightarrow"};
// Cup: 32 items
const char* const kCup[] = {
    "\\subset",     "\\supset",     "\\cap",         "\\cup",         "\\sqsubset",    "\\sqsupset", "\\sqcap",
    "\\sqcup",      "\\subseteq",   "\\supseteq",    "\\subseteqq",   "\\supseteqq",   "\\in",       "\\ni",
    "\\sqsubseteq", "\\sqsupseteq", "\\Subset",      "\\Supset",      "\\Cap",         "\\Cup",      "\\vee",
    "\\wedge",      "\\veebar",     "\\barwedge",    "\\subsetsmall", "\\supsetsmall", "\\capsmall", "\\cupsmall",
    "\\insmall",    "\\nismall",    "\\indownsmall", "\\inupsmall"};
// NotSet: 36 items
const char* const kNotSet[] = {"\\nsubset",
                               "\\nsupset",
                               "\\nsubsetsmall",
                               "\\nsupsetsmall",
                               "\\nin",
                               "\\nni",
                               "\\ninsmall",
                               "\\nnismall",
                               "\\subsetneq",
                               "\\supsetneq",
                               "\\varsubsetneq",
                               "\\varsupsetneq",
                               "\\subsetneqq",
                               "\\supsetneqq",
                               "\\varsubsetneqq",
                               "\\varsupsetneqq",
                               "\\varsubsetneqqvert",
                               "\\varsupsetneqqvert",
                               "\\varsubsetneqqleft",
                               "\\varsupsetneqqleft",
                               "\\nsubseteq",
                               "\\nsupseteq",
                               "\\nsubseteqq",
                               "\\nsupseteqq",
                               "\\ninrslash",
                               "\\nnirslash",
                               "\\ninlslash",
                               "\\nnilslash",
                               "\\varsubsetneqqright",
                               "\\varsupsetneqqright",
                               "\\ninsmallrslash",
                               "\\ninsmalllslash"};
// Leq: 48 items
const char* const kLeq[] = {
    "\\less",       "\\greater",     "\\prec",        "\\succ",        "\\leq",         "\\geq",       "\\leqq",
    "\\geqq",       "\\leqslant",    "\\geqslant",    "\\eqslantless", "\\eqslantgtr",  "\\lessgtr",   "\\gtrless",
    "\\lessdot",    "\\gtrdot",      "\\lesssim",     "\\gtrsim",      "\\lessapprox",  "\\gtrapprox", "\\lesseqgtr",
    "\\gtreqless",  "\\lesseqqgtr",  "\\gtreqqless",  "\\ll",          "\\gg",          "\\lll",       "\\ggg",
    "\\preceq",     "\\succeq",      "\\curlyvee",    "\\curlywedge",  "\\precsim",     "\\succsim",   "\\precapprox",
    "\\succapprox", "\\preccurlyeq", "\\succcurlyeq", "\\curlyeqprec", "\\curlyeqsucc", "\\smile",     "\\frown",
    "\\asymp",      "\\between",     "\\smallsmile",  "\\smallfrown",  "\\langle",      "\\rangle"};
// NotLeq: 28 items
const char* const kNotLeq[] = {
    "\\nless",    "\\ngtr",        "\\nprec",       "\\nsucc",     "\\nleq",      "\\ngeq",      "\\nleqq",
    "\\ngeqq",    "\\lneq",        "\\gneq",        "\\lneqq",     "\\gneqq",     "\\nleqslant", "\\ngeqslant",
    "\\npreceq",  "\\nsucceq",     "\\lnsim",       "\\gnsim",     "\\lnapprox",  "\\gnapprox",  "\\precnsim",
    "\\succnsim", "\\precnapprox", "\\succnapprox", "\\lvertneqq", "\\gvertneqq", "\\precneqq",  "\\succneqq"};
// Triangle: 40 items
const char* const kTriangle[] = {"\\triangleleft",
                                 "\\triangleright",
                                 "\\triangleup",
                                 "\\triangledown",
                                 "\\vartriangleleft",
                                 "\\vartriangleright",
                                 "\\unlhd",
                                 "\\unrhd",
                                 "\\ntriangleleft",
                                 "\\ntriangleright",
                                 "\\ntrianglelefteq",
                                 "\\ntrianglerighteq",
                                 "\\lhd",
                                 "\\rhd",
                                 "\\bigtriangleup",
                                 "\\bigtriangledown",
                                 "\\blacktriangleleft",
                                 "\\blacktriangleright",
                                 "\\blacktriangle",
                                 "\\blacktriangledown",
                                 "\\nabla",
                                 "\\increment",
                                 "\\vertDelta",
                                 "\\reverseDelta",
                                 "\\circ",
                                 "\\bullet",
                                 "\\cdot",
                                 "\\centerdot",
                                 "\\angle",
                                 "\\angleleft",
                                 "\\neg",
                                 "\\negreverse",
                                 "\\angleunderbar",
                                 "\\angleleftunderbar",
                                 "\\angledoubleunderbar",
                                 "\\angleleftdoubletunderbar",
                                 "\\measuredangle",
                                 "\\sphericalangle",
                                 "\\sphericalwingangle",
                                 "\\vertsphericalangle"};
// Dddot: 24 items
const char* const kDddot[] = {"\\therefore",
                              "\\because",
                              "\\proportion",
                              "\\ldots",
                              "\\cdots",
                              "\\hdots",
                              "\\bdots",
                              "\\ddots",
                              "\\vdots",
                              "\\hdotdot",
                              "\\righttherefore",
                              "\\lefttherefore",
                              "\\diamonddots",
                              "\\fivedots",
                              "\\sixdots",
                              "\\sevendots",
                              "\\eightdots",
                              "\\ninedots",
                              "\\singlequoteleftdown",
                              "\\singlequoteleftup",
                              "\\singlequoterightdown",
                              "\\dblquoteleftdown",
                              "\\dblquoteleftup",
                              "\\dblquoterightdown"};
// Doteqdot: 44 items
const char* const kDoteqdot[] = {"\\doteqdot",
                                 "\\risingdotseq",
                                 "\\fallingdotseq",
                                 "\\doteq",
                                 "\\circeq",
                                 "\\eqcirc",
                                 "\\triangleq",
                                 "\\equiv",
                                 "\\sim",
                                 "\\approx",
                                 "\\simeq",
                                 "\\cong",
                                 "\\backsim",
                                 "\\backapprox",
                                 "\\backsimeq",
                                 "\\backsimeqq",
                                 "\\wr",
                                 "\\approxeq",
                                 "\\bumpeq",
                                 "\\Bumpeq",
                                 "\\shortmid",
                                 "\\shortparallel",
                                 "\\mid",
                                 "\\parallel",
                                 "\\ne",
                                 "\\vertne",
                                 "\\nequiv",
                                 "\\vertnequiv",
                                 "\\neleft",
                                 "\\nequivleft",
                                 "\\mideq",
                                 "\\paralleleq",
                                 "\\nshortmid",
                                 "\\nshortparallel",
                                 "\\nmid",
                                 "\\nparallel",
                                 "\\slopeparallel",
                                 "\\nslopeparallel",
                                 "\\nsim",
                                 "\\ncong",
                                 "\\nbar",
                                 "\\nbareq",
                                 "\\sslasheq",
                                 "\\hateq"};
// Div: 40 items
const char* const kDiv[] = {"\\plus",
                            "\\minus",
                            "\\equal",
                            "\\ne",
                            "\\pm",
                            "\\mp",
                            "\\times",
                            "\\div",
                            "\\setminus",
                            "\\colon",
                            "\\coloncolon",
                            "\\slashdiv",
                            "\\divideontimes",
                            "\\ast",
                            "\\star",
                            "\\diamond",
                            "\\circ",
                            "\\bullet",
                            "\\cdot",
                            "\\centerdot",
                            "\\bot",
                            "\\top",
                            "\\leftthreetimes",
                            "\\rightthreetimes",
                            "\\vdash",
                            "\\dashv",
                            "\\vDash",
                            "\\Vdash",
                            "\\nvdash",
                            "\\nvDash",
                            "\\nVdash",
                            "\\nVDash",
                            "\\dotplus",
                            "\\uplus",
                            "\\models",
                            "\\intercal",
                            "\\plussim",
                            "\\bigast",
                            "\\simgtr",
                            "\\bighat"};
// Circle: 24 items
const char* const kCircle[] = {"\\oplus",       "\\ominus",     "\\otimes",  "\\oslash",   "\\circledcirc",
                               "\\circleddash", "\\circledast", "\\odiv",    "\\boxplus",  "\\boxminus",
                               "\\boxtimes",    "\\boxdiv",     "\\bigcirc", "\\odot",     "\\varnothing",
                               "\\bigoplus",    "\\boxvoid",    "\\boxdot",  "\\boxslash", "\\bigotimes",
                               "\\checkmark",   "\\CheckedBox", "\\male",    "\\female"};
// EtcSymbol: 20 items
const char* const kEtcSymbol[] = {"\\forall",  "\\exists", "\\digamma", "\\Finv",     "\\backepsilon",
                                  "\\nexists", "\\Game",   "\\mho",     "\\Im",       "\\Re",
                                  "\\aleph",   "\\wp",     "\\ell",     "\\imath",    "\\jmath",
                                  "\\Bbbk",    "\\hbar",   "\\hslash",  "\\hbarwide", "\\smallint"};
// Etc: 44 items
const char* const kEtc[] = {"\\partial",     "\\eth",          "\\infty",       "\\varpropto",   "\\beth",
                            "\\daleth",      "\\gimel",        "\\complement",  "\\aast",        "\\aaast",
                            "\\billiards",   "\\dollar",       "\\euro",        "\\zzeurob",     "\\zzeuroc",
                            "\\pounds",      "\\degree",       "\\emptyset",    "\\perthousand", "\\emptysetsmall",
                            "\\clubsuit",    "\\spadesuit",    "\\heartsuit",   "\\diamondsuit", "\\bigstar",
                            "\\blacksquare", "\\blacklozenge", "\\Diamond",     "\\flat",        "\\natural",
                            "\\sharp",       "\\circledS",     "\\dag",         "\\S",           "\\P",
                            "\\surd",        "\\ddag",         "\\ddagb",       "\\dddag",       "\\ddddag",
                            "\\propto",      "\\layedS",       "\\layedDollar", "\\simline"};
// Shape: 28 items
const char* const kShape[] = {
    "\\medcirc",        "\\triangleb",       "\\medsquare",     "\\DiamondM",       "\\pentagon",      "\\hexagon",
    "\\parallelgram",   "\\trapezoid",       "\\trapezoidleft", "\\trapezoidright", "\\rect",          "\\rectlong",
    "\\maleblock",      "\\femaleblock",     "\\maleblockL",    "\\femaleblockL",   "\\largecirc",     "\\trianglebL",
    "\\largesquare",    "\\DiamondL",        "\\pentagonL",     "\\hexagonL",       "\\parallelgramL", "\\trapezoidL",
    "\\trapezoidleftL", "\\trapezoidrightL", "\\rectL",         "\\rectlongL"};

// Palettes whose handlers are numbered in runs that depart from the item
// order: each run gives a count of items, the family and the first number.
struct Run {
    // Counted on from where the previous run stopped. The counts of one palette should add up to
    // its length: items after the last run would go unnamed, and a count that reaches past the end
    // is cut short.
    int count;
    const char* family;
    // Number of the run's first item; the following ones count up by one, so {4, "Div", 41} gives
    // Do_Div_41 to Do_Div_44.
    int first;
};

struct Palette {
    std::vector<PaletteItem> items;
};

// handler_name("Sqrt", 9) gives Do_Sqrt_9. CEqEdit::Do goes by an item's op and not by this text,
// so a changed name alters what ed_palette_item_name reports and not what the item does.
std::string handler_name(const char* family, int n) { return std::string("Do_") + family + "_" + std::to_string(n); }

// One index runs through the items across the runs, while k starts again with each run. For {40,
// "Leq", 1} followed by {8, "Doteqdot", 21}, item 39 becomes Do_Leq_40, item 40 becomes
// Do_Doteqdot_21 and item 47 becomes Do_Doteqdot_28.
void name_in_runs(std::vector<PaletteItem>& items, std::initializer_list<Run> runs) {
    size_t i = 0;
    for (const Run& r : runs)
        for (int k = 0; k < r.count && i < items.size(); ++k, ++i) items[i].name = handler_name(r.family, r.first + k);
}

// Names count from 1 while item indexes count from 0, so item 0 of Fence is Do_Fence_1. Call this
// after the last item has been added, because items pushed later get no name.
void name_in_order(std::vector<PaletteItem>& items, const char* family) {
    for (size_t i = 0; i < items.size(); ++i) items[i].name = handler_name(family, int(i) + 1);
}

// Keeps the order of the rows, which is the order of the item numbers. The names are given in a
// second step by the caller.
std::vector<PaletteItem> from_rows(std::initializer_list<Row> rows) {
    std::vector<PaletteItem> v;
    for (const Row& r : rows) {
        PaletteItem it;
        it.op = r.op;
        it.a = r.a;
        it.b = r.b;
        it.c = r.c;
        v.push_back(it);
    }
    return v;
}

// Taking the array by reference lets the compiler supply its length, so a control word added to a
// table is picked up without a count to update. The items keep the pointers, which is sound
// because the tables hold string literals that live as long as the program.
template <size_t N>
std::vector<PaletteItem> symbols(const char* const (&names)[N]) {
    std::vector<PaletteItem> v;
    for (const char* n : names) {
        PaletteItem it;
        // A null entry becomes an Empty item instead of being skipped, so the items after it keep
        // their places. In the greek table the null at index 31 makes the thirty-second item,
        // which does nothing when run.
        it.op = n ? Op::Symbol : Op::Empty;
        it.sym = n;
        v.push_back(it);
    }
    return v;
}

// Makes the 26 capitals as StyledChar items, with the letter in a and the style in b; Do passes
// them on to Do_StyledChar. The loop over 'A' to 'Z' relies on the letters having consecutive
// codes.
std::vector<PaletteItem> letters(EQSTYLE style) {
    std::vector<PaletteItem> v;
    for (int c = 'A'; c <= 'Z'; ++c) v.push_back(PaletteItem{Op::StyledChar, c, int(style), 0, nullptr, {}});
    // Two default items after Z bring the palette to 28, the same length as the Greek one. They
    // take part in the naming, so MathBB runs up to Do_MathBB_28.
    v.push_back(PaletteItem{});
    v.push_back(PaletteItem{});
    return v;
}

// Five items per operator or integral row, one per template shape.
void five_shapes(std::vector<PaletteItem>& v, Op op, int b, int c) {
    // The shape number goes into a, where the switches in Do read it; b and c are the same for the
    // five items. The braces fill PaletteItem by position (op, a, b, c, symbol, name), so a member
    // added in the middle of that type would shift the values here.
    for (int j = 0; j < 5; ++j) v.push_back(PaletteItem{op, j, b, c, nullptr, {}});
}

// The Fence palette.
std::vector<PaletteItem> fence_palette() {
    // Paired fences use a for the left sign and b for the right. The Left, Right and Mid rows are
    // read through a alone. The single fences alternate left and right for a sign, so index 8 is
    // the left parenthesis and 9 the right one, named Do_Fence_9 and Do_Fence_10. The last of the
    // 24 items opens the dialog.
    std::vector<PaletteItem> v = from_rows({{Op::LeftRight, EQV_LPAREN, EQV_RPAREN, 0},
                                            {Op::LeftRight, EQV_LBRACKET, EQV_RBRACKET, 0},
                                            {Op::LeftRight, EQV_LBRACE, EQV_RBRACE, 0},
                                            {Op::LeftRight, EQV_LANGLE, EQV_RANGLE, 0},
                                            {Op::LeftRight, EQV_VLINE, EQV_VLINE, 0},
                                            {Op::LeftRight, EQV_VDOUBLE_LINE, EQV_VDOUBLE_LINE, 0},
                                            {Op::LeftRight, EQV_LBBRACKET, EQV_RBBRACKET, 0},
                                            {Op::LeftRight, EQV_LOPENBRACKET, EQV_ROPENBRACKET, 0},
                                            {Op::Left, EQV_LPAREN, 0, 0},
                                            {Op::Right, EQV_RPAREN, 0, 0},
                                            {Op::Left, EQV_LBRACKET, 0, 0},
                                            {Op::Right, EQV_RBRACKET, 0, 0},
                                            {Op::Left, EQV_LBRACE, 0, 0},
                                            {Op::Right, EQV_RBRACE, 0, 0},
                                            {Op::Left, EQV_LANGLE, 0, 0},
                                            {Op::Right, EQV_RANGLE, 0, 0},
                                            {Op::Left, EQV_VLINE, 0, 0},
                                            {Op::Right, EQV_VLINE, 0, 0},
                                            {Op::Left, EQV_VDOUBLE_LINE, 0, 0},
                                            {Op::Right, EQV_VDOUBLE_LINE, 0, 0},
                                            {Op::Mid, EQV_VLINE, 0, 0},
                                            {Op::Mid, EQV_VDOUBLE_LINE, 0, 0},
                                            {Op::Mid, EQV_VTRIPLE_LINE, 0, 0},
                                            {Op::FenceDialog, 0, 0, 0}});
    name_in_order(v, "Fence");
    return v;
}

// The Fraction palette.
std::vector<PaletteItem> fraction_palette() {
    // The VFrac rows share one builder and differ in the line passed through a; the other fraction
    // kinds have a builder of their own and ignore the numbers. The two Empty rows keep their
    // places at the end and still get names, Do_Fraction_9 and Do_Fraction_10, though running them
    // does nothing.
    std::vector<PaletteItem> v = from_rows({{Op::VFrac, EQV_HLINE, 0, 0},
                                            {Op::SVFrac, 0, 0, 0},
                                            {Op::DFrac, 0, 0, 0},
                                            {Op::SDFrac, 0, 0, 0},
                                            {Op::Slash, 0, 0, 0},
                                            {Op::VFrac, 59, 0, 0},
                                            {Op::VFrac, EQV_HDOUBLE_LINE, 0, 0},
                                            {Op::VFrac, EQV_HTRIPLE_LINE, 0, 0},
                                            {Op::Empty, 0, 0, 0},
                                            {Op::Empty, 0, 0, 0}});
    name_in_order(v, "Fraction");
    return v;
}

// The Script palette.
std::vector<PaletteItem> script_palette() {
    // The first six rows need nothing but their op. The three presets use a to choose the content
    // in do_script_preset: 0 for 2, 1 for 3 and 2 for a minus with 1, so Do_Script_9 makes the
    // script of an inverse.
    std::vector<PaletteItem> v = from_rows({{Op::Super, 0, 0, 0},
                                            {Op::Sub, 0, 0, 0},
                                            {Op::SubSuper, 0, 0, 0},
                                            {Op::LSuper, 0, 0, 0},
                                            {Op::LSub, 0, 0, 0},
                                            {Op::LSubLSuper, 0, 0, 0},
                                            {Op::ScriptPreset, 0, 0, 0},
                                            {Op::ScriptPreset, 1, 0, 0},
                                            {Op::ScriptPreset, 2, 0, 0}});
    name_in_order(v, "Script");
    return v;
}

// The Accents palette: position 0 left, 1 right, 2 upper; c 1 refuses silently.
std::vector<PaletteItem> accents_palette() {
    // b is the accent number, which do_accent casts to ACCENT. The row {Accent, 1, 21, 0}, for
    // example, puts accent 21 on the right and beeps if the node cannot take it. One accent can
    // appear at two positions: 16 is there once as upper and once as left. The first item removes
    // accents and reads none of the numbers.
    std::vector<PaletteItem> v = from_rows(
        {{Op::RemoveAccent, 0, 0, 0}, {Op::Accent, 1, 21, 0}, {Op::Accent, 2, 20, 1}, {Op::Accent, 2, 2, 0},
         {Op::Accent, 2, 3, 0},       {Op::Accent, 2, 26, 0}, {Op::Accent, 1, 5, 0},  {Op::Accent, 1, 6, 0},
         {Op::Accent, 1, 7, 0},       {Op::Accent, 2, 8, 0},  {Op::Accent, 2, 9, 1},  {Op::Accent, 2, 10, 0},
         {Op::Accent, 2, 11, 0},      {Op::Accent, 2, 12, 0}, {Op::Accent, 2, 13, 0}, {Op::Accent, 2, 14, 0},
         {Op::Accent, 2, 19, 0},      {Op::Accent, 2, 16, 0}, {Op::Accent, 0, 16, 0}, {Op::Accent, 2, 4, 0},
         {Op::Accent, 2, 25, 0},      {Op::Accent, 2, 27, 0}, {Op::Accent, 2, 28, 0}, {Op::Accent, 2, 29, 0}});
    name_in_order(v, "Accent");
    return v;
}

// The Negate palette.
std::vector<PaletteItem> negate_palette() {
    // Two different mechanisms share this palette. The first seven items strike through the
    // current character and keep their accent number in b; the last seven build a negation
    // template and keep their sign in a. A value put in the wrong column would be ignored and 0
    // used in its place.
    std::vector<PaletteItem> v = from_rows({{Op::Through, 0, 1, 0},
                                            {Op::Through, 0, 18, 0},
                                            {Op::Through, 0, 0, 0},
                                            {Op::Through, 0, 17, 0},
                                            {Op::Through, 0, 22, 0},
                                            {Op::Through, 0, 23, 0},
                                            {Op::Through, 0, 24, 0},
                                            {Op::Negate, EQV_HLINE, 0, 0},
                                            {Op::Negate, EQV_CROSS, 0, 0},
                                            {Op::Negate, EQV_SLASH, 0, 0},
                                            {Op::Negate, EQV_BACKSLASH, 0, 0},
                                            {Op::Negate, EQV_HDOUBLE_LINE, 0, 0},
                                            {Op::Negate, EQV_VLINE, 0, 0},
                                            {Op::Negate, EQV_VDOUBLE_LINE, 0, 0}});
    name_in_order(v, "Negate");
    return v;
}

// The Sqrt palette.
std::vector<PaletteItem> sqrt_palette() {
    // The two presets carry the digit as a character code in a and the size choice in b: '3' with
    // 1 takes the script size, '4' with 0 keeps the size of the index slot. The angle divisions
    // share one builder and are told apart by a.
    std::vector<PaletteItem> v = from_rows({{Op::Sqrt, 0, 0, 0},
                                            {Op::RootOf, 0, 0, 0},
                                            {Op::SqrtPreset, '3', 1, 0},
                                            {Op::SqrtPreset, '4', 0, 0},
                                            {Op::RSqrt, 0, 0, 0},
                                            {Op::RRootOf, 0, 0, 0},
                                            {Op::Division, 0, 0, 0},
                                            {Op::DivisionQ, 0, 0, 0},
                                            {Op::RDivision, 0, 0, 0},
                                            {Op::RDivisionQ, 0, 0, 0},
                                            {Op::AngleDiv, EQV_ANGLE_DIVISION, 0, 0},
                                            {Op::AngleDiv, EQV_ANGLE_DIVISION_VARIABLE, 0, 0}});
    // The numbers do not follow the item order: the presets at indexes 2 and 3 are named Do_Sqrt_9
    // and Do_Sqrt_10, and the first division at index 6 is Do_Sqrt_3. The list needs one entry per
    // row above, since the loop runs over the items and would read past its end if a row were
    // added alone.
    const int numbers[] = {1, 2, 9, 10, 11, 12, 3, 4, 5, 6, 7, 8};
    for (size_t i = 0; i < v.size(); ++i) v[i].name = handler_name("Sqrt", numbers[i]);
    return v;
}

// The Integral palette: rows of (kind, count), five template shapes each.
std::vector<PaletteItem> integral_palette() {
    std::vector<PaletteItem> v;
    // Eight rows of five shapes make 40 items. Index 7 is row 7 / 5 = 1, which is {0, 2}, and
    // shape 7 % 5 = 2, so it builds the subscript form of kind 0 with count 2 and is named
    // Do_Integral_8. A row added in the middle would move the later items and their names by five.
    const int rows[8][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}};
    for (auto& r : rows) five_shapes(v, Op::Integral, r[0], r[1]);
    name_in_order(v, "Integral");
    return v;
}

// The Summation palette.
std::vector<PaletteItem> summation_palette() {
    std::vector<PaletteItem> v;
    // The number in b goes to the large-operator builders as it stands. The 1 in c is not read on
    // that path, because the LargeOp case passes a literal 1 of its own.
    five_shapes(v, Op::LargeOp, 609, 1);
    // The sixth item inserts the sign as an ordinary symbol, looked up by its control word, and
    // not as a template with slots.
    v.push_back(PaletteItem{Op::Symbol, 0, 0, 0, "\\sum", {}});
    name_in_order(v, "Summation");
    return v;
}

// The LargeOp palette: eight operators, then the operator dialog.
std::vector<PaletteItem> largeop_palette() {
    std::vector<PaletteItem> v;
    // The items run operator by operator, five shapes at a time. Index 12 falls in row 12 / 5 = 2,
    // whose operator is 96, with shape 12 % 5 = 2; for a large operator that is the under-and-over
    // form. Its name is Do_LargeOp_13.
    const int rows[8] = {515, 171, 96, 98, 107, 103, 109, 108};
    for (int r : rows) five_shapes(v, Op::LargeOp, r, 1);
    // Five dialog items follow the 40 fixed ones and bring the palette to 45. a runs from 0 to 4
    // again and is handed to the dialog call, while no operator is set.
    for (int j = 0; j < 5; ++j) v.push_back(PaletteItem{Op::LargeOpDialog, j, 0, 0, nullptr, {}});
    name_in_order(v, "LargeOp");
    return v;
}

// The Limits palette.
std::vector<PaletteItem> limits_palette() {
    // The op alone picks the builder for these twelve items, and their cases in Do read none of
    // the numbers. A new variant therefore needs its own op and its own case, not another value in
    // a.
    std::vector<PaletteItem> v = from_rows({{Op::OverScript, 0, 0, 0},
                                            {Op::UnderScript, 0, 0, 0},
                                            {Op::UnderOverScript, 0, 0, 0},
                                            {Op::SlotFull, 0, 0, 0},
                                            {Op::OpSuper, 0, 0, 0},
                                            {Op::OpSub, 0, 0, 0},
                                            {Op::OpSubSuper, 0, 0, 0},
                                            {Op::SlotSymbol, 0, 0, 0},
                                            {Op::OpOver, 0, 0, 0},
                                            {Op::OpUnder, 0, 0, 0},
                                            {Op::OpUnderOver, 0, 0, 0},
                                            {Op::BuildRel, 0, 0, 0}});
    name_in_order(v, "Limits");
    return v;
}

// The Bar palette.
std::vector<PaletteItem> bar_palette() {
    // a is the sign and b a second number handed to the builder with it. The brace, parenthesis
    // and bracket signs come in groups of four: over, under, upper and lower. Within a group the
    // two forms on the same side share a pair, as with EQV_OVERBRACE and 471 for both Over and
    // UpperH, so a change to one row usually concerns its partner two rows on.
    std::vector<PaletteItem> v = from_rows({{Op::Over, EQV_HLINE, 0, 0},
                                            {Op::Under, EQV_HLINE, 0, 0},
                                            {Op::Over, EQV_HDOUBLE_LINE, 0, 0},
                                            {Op::Under, EQV_HDOUBLE_LINE, 0, 0},
                                            {Op::Over, EQV_OVERBRACE, 471, 0},
                                            {Op::Under, EQV_UNDERBRACE, 646, 0},
                                            {Op::UpperH, EQV_OVERBRACE, 471, 0},
                                            {Op::LowerH, EQV_UNDERBRACE, 646, 0},
                                            {Op::Over, EQV_OVERPAREN, 480, 0},
                                            {Op::Under, EQV_UNDERPAREN, 655, 0},
                                            {Op::UpperH, EQV_OVERPAREN, 480, 0},
                                            {Op::LowerH, EQV_UNDERPAREN, 655, 0},
                                            {Op::Over, EQV_OVERBRACKET, 476, 0},
                                            {Op::Under, EQV_UNDERBRACKET, 651, 0},
                                            {Op::UpperH, EQV_OVERBRACKET, 476, 0},
                                            {Op::LowerH, EQV_UNDERBRACKET, 651, 0},
                                            {Op::Over, EQV_OVERTILDE, 705, 0},
                                            {Op::Over, EQV_OVERHAT, 707, 0},
                                            {Op::Wide, 704, 0, 0},
                                            {Op::Wide, 706, 0, 0},
                                            {Op::Under, 83, 0, 0},
                                            {Op::Under, 85, 0, 0},
                                            {Op::Under, 87, 0, 0},
                                            {Op::Under, 89, 0, 0},
                                            {Op::Under, 82, 0, 0},
                                            {Op::Under, 81, 0, 0},
                                            {Op::Under, 93, 0, 0},
                                            {Op::HorizontalFenceDialog, 0, 0, 0}});
    name_in_order(v, "Bar");
    return v;
}

// The Vector palette.
std::vector<PaletteItem> vector_palette() {
    std::vector<PaletteItem> v;
    // The two lists agree in their first three arrows and differ in the last two, so one cannot
    // stand in for the other. The centre arrows reuse the over list.
    const int over[5] = {EQV_RIGHTARROW, EQV_LEFTARROW, EQV_LEFTRIGHTARROW, 53, 51};
    const int under[5] = {EQV_RIGHTARROW, EQV_LEFTARROW, EQV_LEFTRIGHTARROW, 54, 52};
    // Three runs of five give 15 items: 0 to 4 go over, 5 to 9 under and 10 to 14 in the centre.
    // Index 13 is the centre arrow with over[3], which is 53, and is named Do_Vector_14.
    for (int s : over) v.push_back(PaletteItem{Op::OverArrow, s, 0, 0, nullptr, {}});
    for (int s : under) v.push_back(PaletteItem{Op::UnderArrow, s, 0, 0, nullptr, {}});
    for (int s : over) v.push_back(PaletteItem{Op::CenterArrow, s, 0, 0, nullptr, {}});
    name_in_order(v, "Vector");
    return v;
}

// The Slot palette: three groups of arrows, three templates each.
std::vector<PaletteItem> slot_palette() {
    std::vector<PaletteItem> v;
    // The order of the loops fixes the item numbers: arrow group outermost, then template, then
    // the arrow in the group, 27 items in all. Index 13 is 1 * 9 + 1 * 3 + 1, so group 1, builder
    // 1 and arrow 1: LongUnder with 45, named Do_Slot_14. Swapping two loops would keep the names
    // but put different items behind them.
    const int groups[3][3] = {{EQV_RIGHTARROW, EQV_LEFTARROW, EQV_LEFTRIGHTARROW}, {46, 45, 47}, {49, 48, 50}};
    const Op builders[3] = {Op::LongOver, Op::LongUnder, Op::LongUnderOver};
    for (auto& g : groups)
        for (Op b : builders)
            for (int s : g) v.push_back(PaletteItem{b, s, 0, 0, nullptr, {}});
    name_in_order(v, "Slot");
    return v;
}

// The Matrix palette.
std::vector<PaletteItem> matrix_palette() {
    // Columns come first and rows second, as the matrix builder takes them: {2, 1} is two columns
    // in one row and {1, 2} is one column of two rows. For the dialogs a is passed on to the
    // dialog call. For the presets it selects the layout in do_matrix_preset: a row, a column or
    // the full grid of dots.
    std::vector<PaletteItem> v = from_rows({{Op::Matrix, 2, 1, 0},
                                            {Op::Matrix, 1, 2, 0},
                                            {Op::Matrix, 2, 2, 0},
                                            {Op::Matrix, 3, 1, 0},
                                            {Op::Matrix, 1, 3, 0},
                                            {Op::Matrix, 3, 3, 0},
                                            {Op::Matrix, 4, 1, 0},
                                            {Op::Matrix, 1, 4, 0},
                                            {Op::Matrix, 4, 4, 0},
                                            {Op::MatrixDialog, 0, 0, 0},
                                            {Op::MatrixDialog, 1, 0, 0},
                                            {Op::MatrixDialog, 2, 0, 0},
                                            {Op::MatrixPreset, 0, 0, 0},
                                            {Op::MatrixPreset, 1, 0, 0},
                                            {Op::MatrixPreset, 2, 0, 0}});
    name_in_order(v, "Matrix");
    return v;
}

// The Box palette.
std::vector<PaletteItem> box_palette() {
    std::vector<PaletteItem> v;
    // The items follow their own order and not the style numbers: the second item is style 5 and
    // the third style 1. The value goes into a and is cast to BOX_STYLE in Do, so the list can be
    // reordered without touching the builder, though the names stay with the positions.
    const int styles[9] = {0, 5, 1, 2, 3, 4, 7, 9, 8};
    for (int s : styles) v.push_back(PaletteItem{Op::Box, s, 0, 0, nullptr, {}});
    // The tenth item opens the frame dialog and needs no style.
    v.push_back(PaletteItem{Op::FrameDialog, 0, 0, 0, nullptr, {}});
    name_in_order(v, "Box");
    return v;
}

// The Space palette.
std::vector<PaletteItem> space_palette() {
    std::vector<PaletteItem> v;
    // The position in this list is the item and the value is the kind given to the space builder,
    // narrowed to char in Do. Index 14 holds kind 0, the same one do_space_dash puts on both sides
    // of its hyphen. With 35 kinds listed, the names up to Do_Space_35 belong to plain spaces.
    const int kinds[35] = {25, 7,  2, 8,  3,  4,  6,  26, 9,  10, 11, 12, 13, 14, 0,  23, 1, 15,
                           16, 17, 5, 24, 18, 19, 20, 21, 22, 28, 30, 31, 32, 33, 34, 36, 37};
    for (int k : kinds) v.push_back(PaletteItem{Op::Space, k, 0, 0, nullptr, {}});
    // Item 36 by name: it inserts three nodes but fills one record, unlike the plain spaces around
    // it.
    v.push_back(PaletteItem{Op::SpaceDash, 0, 0, 0, nullptr, {}});
    // These are character codes for the English builder. Some are larger than a byte, such as
    // 0x1D0, which is why that case casts to unsigned short where StyledChar uses char.
    const int dashes[5] = {0xD0, 0xD1, 0x1D0, 0x1D1, 0x12D};
    for (int d : dashes) v.push_back(PaletteItem{Op::English, d, 0, 0, nullptr, {}});
    // The last of the 42 items opens the preferences and inserts nothing.
    v.push_back(PaletteItem{Op::Preferences, 0, 0, 0, nullptr, {}});
    name_in_order(v, "Space");
    return v;
}

// The Phantom palette.
std::vector<PaletteItem> phantom_palette() {
    std::vector<PaletteItem> v;
    // The six kinds are the values 0 to 5, cast to MATH_STRUCT in Do, so the item order here is
    // tied to the order of that enum; Do_Phantom_1 is value 0.
    for (int k = 0; k < 6; ++k) v.push_back(PaletteItem{Op::MathStruct, k, 0, 0, nullptr, {}});
    name_in_order(v, "Phantom");
    return v;
}

// The Align palette.
std::vector<PaletteItem> align_palette() {
    // Both rows insert an alignment mark; the 1 in the second makes Do change the new mark's
    // subtype to EQALIGNMARK_BACKSLASH_AMP.
    std::vector<PaletteItem> v = from_rows({{Op::Align, 0, 0, 0}, {Op::Align, 1, 0, 0}});
    name_in_order(v, "Align");
    return v;
}

// The symbol palettes: symbols named in runs, then the styled alphabets.
void add_symbol_palettes(std::array<std::vector<PaletteItem>, 36>& p) {
    // Symbol palettes take the places from 18 on, after the template palettes that build() sets at
    // 0 to 17.
    p[18] = symbols(kGreek);
    name_in_order(p[18], "Greek");
    p[19] = symbols(kLowerGreek);
    // This family differs from the capitals at 18 in its first letter alone, so names have to be
    // compared with case: Do_Greek_1 is \Alpha and Do_greek_1 is \alpha.
    name_in_order(p[19], "greek");
    p[20] = symbols(kArrow);
    name_in_order(p[20], "Arrow");
    p[21] = symbols(kCup);
    name_in_order(p[21], "Cup");
    p[22] = symbols(kNotSet);
    // Four struck symbols follow the 32 in the table, which brings the palette to 36. b is the
    // stroke that do_struck puts through the symbol: 0 for the first pair and 17 for the second.
    // They are added before the naming so that they become Do_NotSet_33 to Do_NotSet_36.
    p[22].push_back(PaletteItem{Op::Struck, 0, 0, 0, "\\subset", {}});
    p[22].push_back(PaletteItem{Op::Struck, 0, 0, 0, "\\supset", {}});
    p[22].push_back(PaletteItem{Op::Struck, 0, 17, 0, "\\subset", {}});
    p[22].push_back(PaletteItem{Op::Struck, 0, 17, 0, "\\supset", {}});
    name_in_order(p[22], "NotSet");
    p[23] = symbols(kLeq);
    // The last eight items, from \smile to \rangle, carry the names Do_Doteqdot_21 to
    // Do_Doteqdot_28. The Doteqdot palette leaves out just those numbers, so the two lists of runs
    // have to be changed together.
    name_in_runs(p[23], {{40, "Leq", 1}, {8, "Doteqdot", 21}});
    p[24] = symbols(kNotLeq);
    name_in_order(p[24], "NotLeq");
    p[25] = symbols(kTriangle);
    // Six runs cover the 40 items. \nabla at index 20 becomes Do_Etc_5, \circ at 24 becomes
    // Do_Div_13 and \angle at 28 becomes Do_Triangle_21. The last two runs are out of order:
    // indexes 32 to 35 take 29 to 32, and 36 to 39 take 25 to 28.
    name_in_runs(p[25], {{20, "Triangle", 1},
                         {4, "Etc", 5},
                         {4, "Div", 13},
                         {4, "Triangle", 21},
                         {4, "Triangle", 29},
                         {4, "Triangle", 25}});
    p[26] = symbols(kDddot);
    name_in_order(p[26], "Dddot");
    p[27] = symbols(kDoteqdot);
    // The numbering jumps from 20 to 29, since 21 to 28 are used in the Leq palette. \Bumpeq at
    // index 19 is Do_Doteqdot_20, \shortmid at index 20 is Do_Doteqdot_29 and \hateq at index 43
    // is Do_Doteqdot_52.
    name_in_runs(p[27], {{20, "Doteqdot", 1}, {24, "Doteqdot", 29}});
    p[28] = symbols(kDiv);
    // \setminus to \slashdiv at indexes 8 to 11 take 41 to 44, after which the count resumes at 9.
    // That puts \circ at index 16 on Do_Div_13, the name it also has in the Triangle palette, so a
    // handler name does not identify a single palette item. The numbers 17 to 20 are not given
    // out.
    name_in_runs(p[28], {{8, "Div", 1}, {4, "Div", 41}, {8, "Div", 9}, {20, "Div", 21}});
    p[29] = symbols(kCircle);
    name_in_order(p[29], "Circle");
    p[30] = symbols(kEtcSymbol);
    name_in_order(p[30], "EtcSymbol");
    p[31] = symbols(kEtc);
    // The numbers 5 to 8 are left out because the Triangle palette gives them to \nabla and the
    // three items after it. \beth at index 4 is therefore Do_Etc_9, and \simline at index 43 is
    // Do_Etc_48.
    name_in_runs(p[31], {{4, "Etc", 1}, {40, "Etc", 9}});
    p[32] = symbols(kShape);
    name_in_order(p[32], "Shape");
    // The three alphabets differ in style and family alone. At index 0 they hold the letter A, so
    // index 25 is Z in each.
    p[33] = letters(EQSTYLE_BLACKBOARD);
    name_in_order(p[33], "MathBB");
    p[34] = letters(EQSTYLE_CALLIGRAPHIC);
    name_in_order(p[34], "MathCal");
    p[35] = letters(EQSTYLE_FRAKTUR);
    name_in_order(p[35], "MathFrak");
}

// The index in this array is the palette number that callers give to CEqEdit::Do, so moving a
// palette changes what an existing number opens. The 18 template palettes are set here and
// add_symbol_palettes fills the other 18, which leaves no place in the array without items.
std::array<std::vector<PaletteItem>, 36> build() {
    std::array<std::vector<PaletteItem>, 36> p;
    p[0] = fence_palette();
    p[1] = fraction_palette();
    p[2] = script_palette();
    p[3] = accents_palette();
    p[4] = negate_palette();
    p[5] = sqrt_palette();
    p[6] = integral_palette();
    p[7] = summation_palette();
    p[8] = largeop_palette();
    p[9] = limits_palette();
    p[10] = bar_palette();
    p[11] = vector_palette();
    p[12] = slot_palette();
    p[13] = matrix_palette();
    p[14] = box_palette();
    p[15] = space_palette();
    p[16] = phantom_palette();
    p[17] = align_palette();
    add_symbol_palettes(p);
    return p;
}

} // namespace

const std::vector<PaletteItem>& palette_items(int p) {
    // Built on the first call and kept until the program ends, so the returned reference and the
    // name pointers taken from it stay valid between calls. The tables are constant from then on,
    // and C++ guarantees that the first build happens once even if two threads arrive together.
    static const std::array<std::vector<PaletteItem>, 36> all = build();
    static const std::vector<PaletteItem> none;
    // A number outside 0 to 35 yields the shared empty list and not an error. Callers can then
    // treat a wrong palette and a wrong item alike, with one test against size().
    if (p < 0 || p >= 36) return none;
    return all[size_t(p)];
}

} // namespace qn_editor
