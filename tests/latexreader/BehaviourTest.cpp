// The LaTeX reader on formulas whose QNF is known: segments and their
// delimiters, the tokenizer's edge cases, every construct reader, and the
// faults it must not have (single-token arguments, word boundaries, stray
// characters, fences without shapes, true length units).
#include "LatexTestUtil.h"

#include "MathMLConvert/core/CMlAttribute.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/readers/CMlLatex.h"
#include "foundation/CMlError.h"
#include "model/CEqn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

namespace {

struct KnownFormula {
    const char* latex;
    const char* content;
    const char* checks;
};

const KnownFormula kKnown[] = {
    {R"q(The sum $a+b$ is even.)q", R"q(\B{\C(a)\S(378)\C(b)})q", ""},
    {R"q(\[x\])q", R"q(\B{\C(x)})q", ""},
    {R"q(<math>x</math>)q", R"q(\B{\C(x)})q", ""},
    {R"q(\begin{math}x\end{math})q", R"q(\B{\C(x)})q", "the math environment is a delimiter"},
    {R"q($\text{cost in $}$)q", R"q(\B{\C[,,,7,,,,0,,1](cost in $)})q", "a dollar no dollar closes is text"},
    {R"q($\text{a$b}$)q", R"q(\B{\C[,,,7,,,,0,,1](a$b)})q", "a dollar no dollar closes is text"},
    {R"q($\text{a $x$ b $}$)q", R"q(\B{\C[,,,7,,,,0,,1](a)\SP(12)\C(x)\SP(12)\C[,,,7,,,,0,,1](b $)})q",
     "paired dollars set math in a text, a last lone one is text"},
    {R"q($50\%$)q", R"q(\B{\C(5)\C(0)\C(%)})q", ""},
    {R"q($a \$ b$)q", R"q(\B{\C(a)\S(583)\C(b)})q", "an escaped dollar opens nothing"},
    {R"q($\frac12$)q", R"q(\B{\T[,,,,,,,,0,](6){\B{\C(2)}\B{\C(1)}\V[,,,,,,12,0,,1](23)}})q", "single-token arguments"},
    {R"q($\frac ab$)q", R"q(\B{\T[,,,,,,,,0,](6){\B{\C(b)}\B{\C(a)}\V[,,,,,,12,0,,1](23)}})q", ""},
    {R"q($\sqrt2$)q", R"q(\B{\T[,,,,,,,,0,](11, 0){\B{\C(2)}\V[,,,,,,12,0,,1](0)}})q", "single-token arguments"},
    {R"q($\sqrt x$)q", R"q(\B{\T[,,,,,,,,0,](11, 0){\B{\C(x)}\V[,,,,,,12,0,,1](0)}})q", "single-token arguments"},
    {R"q($\sqrt[3]{x}$)q", R"q(\B{\T[,,,,,,,,0,](12, 0){\B{\C(x)}\B{\C(3)}\V[,,,,,,12,0,,1](0)}})q", ""},
    {R"q($\barx$)q", R"q(\B{\C(\\barx)})q", "a command matches at a word boundary"},
    {R"q($\bar x$)q", R"q(\B{\A[,,,,,,12,0,,1](2,2){\C(x)}})q", ""},
    {R"q($a & b } c$)q", R"q(\B{\C(a)\C(b)\C(c)})q", "stray characters warn, reading goes on"},
    {R"q($a # b$)q", R"q(\B{\C(a)\C(b)})q", "stray characters warn, reading goes on"},
    {R"q($\lowercase{x}$)q", R"q(\B{\C(\\lowercase)\C(x)})q", "\"\\lowercase\" is not \"\\lower\""},
    {R"q($\iota$)q", R"q(\B{\S[,,,,,,,0,,1](233)})q", "\"\\iota\" is not \"\\it\""},
    {R"q($\it x$)q", R"q(\B{\C(x)})q", ""},
    {R"q($\hbox to 2cm{x}$)q", R"q(\B{\C(x)})q", "\"\\hbox to\" spelled so"},
    {R"q($\displaystyle{\frac ab}+c$)q",
     R"q(\B{\T[,,,,,,,,0,](6){\B{\C[,,,,,,14.4,,,1](b)}\B{\C[,,,,,,14.4,,,1](a)}\V[,,,,,,14.4,0,,1](23)}\S[,,,,,,14.4,0,,1](378)\C[,,,,,,14.4,,,1](c)})q",
     "\"+c\" after a styled group is read"},
    {R"q($\sum_{i=1}^{n} a_i$)q",
     R"q(\B{\T[,,,,,,,,0,](37,0){\B{\C(a)\T[,,,,,,,,0,](16){\B{\C(i)}}}\B{\C(i)\S(187)\C(1)}\B{\C(n)}\L[,,,,,,,0,,1](450,1)}})q",
     "the operand keeps its script"},
    {R"q($\int_0^1 f(x)dx$)q",
     R"q(\B{\T[,,,,,,,,0,](32){\B{\C(f)}\B{\C(0)}\B{\C(1)}\I[,,,,,,12,0,,1](0,1)}\C(\()\C(x)\C(\))\C(d)\C(x)})q", ""},
    {R"q($\sum\limits_{i} x$)q", R"q(\B{\T[,,,,,,,,0,](38,0){\B{\C(x)}\B{\C(i)}\L[,,,,,,,0,,1](450,1)}})q", ""},
    {R"q($\color[rgb]{0.5,1.7,0}{x}$)q", R"q(\B{\C[,,,,,,,,128,1](x)})q", "decimal components, clamped"},
    {R"q($\color[rgb]{1,0,0}{x}$)q", R"q(\B{\C[,,,,,,,,128,1](x)})q", ""},
    {R"q($\color{Red}{x}$)q", R"q(\B{\C[,,,,,,,,128,1](x)})q", ""},
    {R"q($\left< x \right>$)q", R"q(\B{\T[,,,,,,,,0,](0,3){\B{\C(x)}\V[,,,,,,12,0,,1](9)\V[,,,,,,12,0,,1](10)}})q",
     "angle brackets"},
    {R"q($\left. x \right.$)q", R"q(\B{\C(x)})q", "open fences keep their content"},
    {R"q($\left x \right)$)q", R"q(\B{\T[,,,,,,,,0,](2,3){\B{\C(x)}\V[,,,,,,12,0,,1](4)}})q",
     "a side that is no delimiter is open, its text kept inside"},
    {R"q($\bigl y \bigr] z$)q", R"q(\B{\T[,,,,,,,,0,](2,3){\B{\C(y)}\V[,,,,,,12,0,,1](6)}\C(z)})q", ""},
    {R"q($\left( x \right y$)q", R"q(\B{\T[,,,,,,,,0,](1,3){\B{\C(x)}\V[,,,,,,12,0,,1](3)}\C(y)})q",
     "a right side that is no delimiter follows the fence"},
    {R"q($\left/ x \right\backslash$)q", R"q(\B{\C(/)\C(x)\S(70)})q",
     "delimiters without a shape are kept as characters"},
    {R"q($a\begin{matrix} \end{matrix}b$)q", R"q(\B{\C(a)\C(b)})q",
     "an empty environment sets nothing; the rest is read"},
    {R"q($\begin{pmatrix}\end{pmatrix}$)q",
     R"q(\B{\T[,,,,,,,,0,](0,3){\B{}\V[,,,,,,12,0,,1](3)\V[,,,,,,12,0,,1](4)}})q",
     "an empty matrix keeps its brackets"},
    {R"q($\begin{array}{c}\end{array}x$)q", R"q(\B{\C(x)})q", ""},
    {R"q($\begin{gathered}\end{gathered}x$)q", R"q(\B{\C(x)})q", ""},
    {R"q($\left\vert x \right\Vert$)q",
     R"q(\B{\T[,,,,,,,,0,](0,3){\B{\C(x)}\V[,,,,,,12,0,,1](22)\V[,,,,,,12,0,,1](24)}})q",
     "\\vert and \\Vert are fences"},
    {R"q($\left\{ x \right.$)q", R"q(\B{\T[,,,,,,,,0,](1,3){\B{\C(x)}\V[,,,,,,12,0,,1](7)}})q", ""},
    {R"q($\left( a \rightarrow b \right)$)q",
     R"q(\B{\T[,,,,,,,,0,](0,3){\B{\C(a)\S(401)\C(b)}\V[,,,,,,12,0,,1](3)\V[,,,,,,12,0,,1](4)}})q",
     "\"\\rightarrow\" does not close \"\\left\""},
    {R"q($\bigl[ x \bigr]$)q", R"q(\B{\T[,,,,,,,,0,](0,3){\B{\C(x)}\V[,,,,,,12,0,,1](5)\V[,,,,,,12,0,,1](6)}})q", ""},
    {R"q($\stackrel{def}{=}$)q", R"q(\B{\T[,,,,,,,,0,](23){\B{\S(187)}\B{\C(d)\C(e)\C(f)}}})q",
     "an over-script on any base"},
    {R"q($\stackrel{f}{\longrightarrow}$)q", R"q(\B{\T[,,,,,,,,0,](42){\B{\C(f)}\V[,,,,,,12,0,,1](30)}})q", ""},
    {R"q($\kern2pt x$)q", R"q(\B{\C[64,,,,,,,,,1](x)})q", ""},
    {R"q($\kern1in x$)q", R"q(\B{\C[2304,,,,,,,,,1](x)})q", "true unit ratios"},
    {R"q($\kern1mm x$)q", R"q(\B{\C[90,,,,,,,,,1](x)})q", "true unit ratios"},
    {R"q($\kern1cm x$)q", R"q(\B{\C[907,,,,,,,,,1](x)})q", "true unit ratios"},
    {R"q($\kern1pc x$)q", R"q(\B{\C[384,,,,,,,,,1](x)})q", "true unit ratios"},
    {R"q($\kern 2pt x$)q", R"q(\B{\C[64,,,,,,,,,1](x)})q", "a blank before a length"},
    {R"q($\kern-1em x$)q", R"q(\B{\C[-384,,,,,,,,,1](x)})q", ""},
    {R"q($\kern3pt\kern2pt x$)q", R"q(\B{\C[160,,,,,,,,,1](x)})q", ""},
    {R"q($x\kern2em$)q", R"q(\B{\C(x)\SP(6)\SP(6)})q", "a kern with nothing after it keeps its width as spaces"},
    {R"q(${a\kern1em}b$)q", R"q(\B{\C(a)\SP(6)\C(b)})q", "a kern at the end of a group keeps its width as spaces"},
    {R"q($x\hspace{-1em}y$)q", R"q(\B{\C(x)\C[-384,,,,,,,,,1](y)})q", "a negative width draws what follows back"},
    {R"q($x\mspace{-18mu}y$)q", R"q(\B{\C(x)\C[-384,,,,,,,,,1](y)})q", "a negative width draws what follows back"},
    {R"q($\kern3pt\kern21111111111111111111111111111111111111111pt x$)q", R"q(\B{\C[14080,,,,,,,,,1](x)})q",
     "kerns adding up past 64 em stop there"},
    {R"q($\kern-3pt\!\kern-21111111111111111111111111111111111111111pt x$)q",
     R"q(\B{\C[-14080,,,,,,,,,1](x)})q", "kerns adding up past 64 em stop there"},
    {R"q($\!x$)q", R"q(\B{\C[-64,,,,,,,,,1](x)})q", ""},
    {R"q($\raise2pt\hbox{x}$)q", R"q(\B{\C[,-64,,,,,,,,1](x)})q", ""},
    {R"q($\lower2pt\hbox{x}$)q", R"q(\B{\C[,64,,,,,,,,1](x)})q", ""},
    {R"q($\raise-99999999999999999999pt\hbox{x}$)q", R"q(\B{\C[,14080,,,,,,,,1](x)})q",
     "a raise past 64 em down is a lowering of 64 em"},
    {R"q($\lower-99999999999999999999pt\hbox{x}$)q", R"q(\B{\C[,-14080,,,,,,,,1](x)})q", ""},
    {R"q($\hspace{1em}x$)q", R"q(\B{\SP(6)\C(x)})q", ""},
    {R"q($\rlap{/}{=}$)q", R"q(\B{\T[,,,,,,,,0,](56){\B{\S(187)}\V[,,,,,,12,0,,1](21)}})q", ""},
    {R"q($\rlap{x}{=}$)q", R"q(\B{\C(x)\S(187)})q", "an overlay other than a stroke: both parts are kept"},
    {R"q($\liminf x$)q", R"q(\B{\C[,,,,,0,,1,,1](lim)\SP(9)\C[,,,,,0,,1,,1](inf)\C(x)})q", ""},
    {R"q($\pmod{n}$)q", R"q(\B{\C(\()\C[,,,,,0,,1,,1](mod)\SP(5)\C(n)\C(\))})q", ""},
    {R"q($a \bmod b$)q", R"q(\B{\C(a)\SP(5)\C[,,,,,0,,1,,1](mod)\SP(5)\C(b)})q", ""},
    {R"q($\xlongrightarrow[g]{f}$)q", R"q(\B{\T[,,,,,,,,0,](40){\B{\C(g)}\B{\C(f)}\V[,,,,,,12,0,,1](30)}})q", ""},
    {R"q($\xlongrightarrow{f}$)q", R"q(\B{\T[,,,,,,,,0,](42){\B{\C(f)}\V[,,,,,,12,0,,1](30)}})q", ""},
    {R"q($\overset{!}{=}$)q", R"q(\B{\T[,,,,,,,,0,](23){\B{\S(187)}\B{\C(!)}}})q", ""},
    {R"q($\underset{x}{\lim}$)q", R"q(\B{\T[,,,,,,,,0,](22){\B{\C[,,,,,0,,1,,1](lim)}\B{\C(x)}}})q", ""},
    {R"q($\begin{array}{cc} a & b \\ c & d \end{array}$)q",
     R"q(\B{\T[,,,,,,,,0,](47,2,2,0,1){\R(0,1){\B{\C(a)}\B{\C(c)}}\R(0,1){\B{\C(b)}\B{\C(d)}}}})q", ""},
    {R"q($\begin{array}[t]{|l|r|} a & b \\ c & d \end{array}$)q",
     R"q(\B{\T[,,,,,,,,0,](47,2,2,1,0){\VL(22,0,0,1)\R(1,0){\B{\C(a)}\B{\C(c)}}\R(1,2){\B{\C(b)}\B{\C(d)}}}})q", ""},
    {R"q($\begin{array}{c} x \\ y \end{array}$)q", R"q(\M(1,0){\B{\C(x)}\B{\C(y)}})q", ""},
    {R"q($\frac{\begin{array}{c} x \\ y \end{array}}{2}$)q",
     R"q(\B{\T[,,,,,,,,0,](6){\B{\C(2)}\B{\T[,,,,,,,,0,](47,2,1,0,1){\R(0,1){\B{\C(x)}\B{\C(y)}}}}\V[,,,,,,12,0,,1](23)}})q",
     ""},
    {R"q($\begin{array}{c} x \\ \hline y \end{array}$)q",
     R"q(\B{\T[,,,,,,,,0,](47,2,1,0,1){\HL(23,0,0,0)\R(0,1){\B{\C(x)}\B{\C(y)}}}})q", ""},
    {R"q(\begin{aligned} x \\ y \end{aligned})q", R"q(\M(1,0){\B{\C(x)}\B{\C(y)}})q", ""},
    {R"q(\begin{align} a &= b \\ c &= d \end{align})q",
     R"q(\B{\T[,,,,,,,,0,](47,2,2,0,2){\R(0,1){\B{\C(a)}\B{\C(c)}}\R(0,1){\B{\S(187)\C(b)}\B{\S(187)\C(d)}}}})q", ""},
    {R"q($\begin{cases} 1 & x>0 \\ 0 & x\le 0 \end{cases}$)q",
     R"q(\B{\T[,,,,,,,,0,](1,3){\B{\T[,,,,,,,,0,](47,2,2,0,1){\R(0,1){\B{\C(1)}\B{\C(0)}}\R(0,1){\B{\C(x)\C(>)\C(0)}\B{\C(x)\S(257)\C(0)}}}}\V[,,,,,,12,0,,1](7)}})q",
     ""},
    {R"q($\begin{bmatrix} a & \begin{pmatrix} 1 & 2 \\ 3 & 4 \end{pmatrix} \\ c & d \end{bmatrix}$)q",
     R"q(\B{\T[,,,,,,,,0,](0,3){\B{\T[,,,,,,,,0,](47,2,2,0,1){\R(0,1){\B{\C(a)}\B{\C(c)}}\R(0,1){\B{\T[,,,,,,,,0,](0,3){\B{\T[,,,,,,,,0,](47,2,2,0,1){\R(0,1){\B{\C(1)}\B{\C(3)}}\R(0,1){\B{\C(2)}\B{\C(4)}}}}\V[,,,,,,12,0,,1](3)\V[,,,,,,12,0,,1](4)}}\B{\C(d)}}}}\V[,,,,,,12,0,,1](5)\V[,,,,,,12,0,,1](6)}})q",
     ""},
    {R"q($\oalign{a\crcr b\crcr c}$)q", R"q(\B{\T[,,,,,,,,0,](47,3,1,0,1){\R(1,0){\B{\C(a)}\B{\C(b)}\B{\C(c)}}}})q",
     ""},
    {R"q(${a} \cr {b} \cr$)q", R"q(\M(0,0){\B{\C(a)}\B{\C(b)}})q", ""},
    {R"q($\mathbb{R}$)q", R"q(\B{\C[,,,33,,,,1,,1](R)})q", ""},
    {R"q($\mathbf{x}$)q", R"q(\B{\C[,,,,,0,,2,,1](x)})q", ""},
    // \boldsymbol keeps a letter italic: bold italic.
    {R"q($\boldsymbol{x}$)q", R"q(\B{\C[,,,,,,,6,,1](x)})q", ""},
    {R"q($\boldsymbol{\alpha}$)q", R"q(\B{\S[,,,,,,,2,,1](57)})q", ""},
    {R"q($\boldsymbol{x2}$)q", R"q(\B{\C[,,,,,,,6,,1](x)\C[,,,,,,,2,,1](2)})q", ""},
    {R"q($\boldsymbol{\mathbf{x}}$)q", R"q(\B{\C[,,,,,0,,2,,1](x)})q", ""},
    // A function's name inside it is the name set bold, in the function style.
    {R"q($\boldsymbol{\sin x}$)q", R"q(\B{\C[,,,1,,0,,2,,1](sin)\C[,,,,,,,6,,1](x)})q", ""},
    {R"q($\operatorname{sinc} x$)q", R"q(\B{\C[,,,1,,0,,1,,1](sinc)\C(x)})q", ""},
    {R"q($\mathop{lim}_{x}$)q", R"q(\B{\C[,,,,,0,,1,,1](lim)\T[,,,,,,,,0,](16){\B{\C(x)}}})q", ""},
    {R"q(\[\mathop{lim}_{x}\])q", R"q(\B{\T[,,,,,,,,0,](22){\B{\C[,,,,,0,,1,,1](lim)}\B{\C(x)}}})q", ""},
    {R"q($\binom{n}{k}$)q",
     R"q(\B{\T[,,,,,,,,0,](0,3){\B{\T[,,,,,,,,0,](52){\B{\C(k)}\B{\C(n)}}}\V[,,,,,,12,0,,1](3)\V[,,,,,,12,0,,1](4)}})q",
     ""},
    {R"q($\bf x$)q", R"q(\B{\C[,,,,,0,,2,,1](x)})q", ""},
    {R"q($\rm x$)q", R"q(\B{\C[,,,,,0,,1,,1](x)})q", ""},
    {R"q($x_i^2$)q", R"q(\B{\C(x)\T[,,,,,,,,0,](15){\B{\C(i)}\B{\C(2)}}})q", ""},
    {R"q($^2$)q", R"q(\B{\T[,,,,,,,,0,](17){\B{\C(2)}}})q", ""},
    {R"q($\int x$)q", R"q(\B{\T[,,,,,,,,0,](30){\B{\C(x)}\I[,,,,,,12,0,,1](0,1)}})q", ""},
    {R"q($\hat x$)q", R"q(\B{\A[,,,,,,12,0,,1](2,12){\C(x)}})q", ""},
    // An accent over more than one character is the accent template.
    {R"q($\hat{x+y}$)q", R"q(\B{\T[,,,,,,,,0,](49){\B{\C(x)\S(378)\C(y)}\A[,,,,,,12,0,,1](2,12)}})q", ""},
    {R"q($\hat{\frac{a}{b}}$)q",
     R"q(\B{\T[,,,,,,,,0,](49){\B{\T[,,,,,,,,0,](6){\B{\C(b)}\B{\C(a)}\V[,,,,,,12,0,,1](23)}}\A[,,,,,,12,0,,1](2,12)}})q",
     ""},
    {R"q($\overbrace{a+b}$)q", R"q(\B{\T[,,,,,,,,0,](46){\B{\C(a)\S(378)\C(b)}\V[,,,,,,12,0,,1](15)}})q", ""},
    {R"q($\widehat{xy}$)q", R"q(\B{\T[,,,,,,,,0,](46){\B{\C(x)\C(y)}\V[,,,,,,12,0,,1](42)}})q", ""},
    {R"q($\tfrac{a}{b}$)q", R"q(\B{\T[,,,,,,,,0,](7){\B{\C(b)}\B{\C(a)}\V[,,,,,,12,0,,1](23)}})q", ""},
    {R"q($a \over b$)q", R"q(\B{\T[,,,,,,,,0,](6){\B{\C(b)}\B{\C(a)}\V[,,,,,,12,0,,1](23)}})q", ""},
    {R"q($a \atop b$)q", R"q(\B{\T[,,,,,,,,0,](52){\B{\C(b)}\B{\C(a)}}})q", ""},
    {R"q($\phantom{x}$)q", R"q(\B{\B{\C[,,,,,,,,128,1](x)}})q", ""},
    {R"q($\mathrm{d}x$)q", R"q(\B{\C[,,,,,0,,1,,1](d)\C(x)})q", ""},
    {R"q($\text{if } x > 0$)q", R"q(\B{\C[,,,7,,,,0,,1](if)\SP(12)\C(x)\C(>)\C(0)})q", ""},
    {R"q($\verb|a b|$)q", R"q(\B{\C[,,,,,0,,1,,1](a b)})q", ""},
    {R"q($\foo$)q", R"q(\B{\C(\\foo)})q", ""},
    {R"q($x'$)q", R"q(\B{\C(x)\C(')})q", ""},
    {R"q($\cbrt{x}$)q", R"q(\B{\T[,,,,,,,,0,](12, 0){\B{\C(x)}\B{\C(3)}\V[,,,,,,12,0,,1](0)}})q", ""},
    {R"q($\fbox{x}$)q", R"q(\B{\T[,,,,,,,,0,](57){\B{\C(x)}\V[,,,,,,12,0,,1](38,0)}})q", ""},
    {R"q($\overrightarrow{AB}$)q", R"q(\B{\T[,,,,,,,,0,](44){\B{\C(A)\C(B)}\V[,,,,,,12,0,,1](30)}})q", ""},
    {R"q($\vec{v}$)q", R"q(\B{\A[,,,,,,12,0,,1](2,3){\C(v)}})q", ""},
    {R"q($x\,y\;z\quad w$)q", R"q(\B{\C(x)\SP(9)\C(y)\SP(12)\C(z)\SP(13)\C(w)})q", ""},
};

class LatexReader : public ::testing::Test {
protected:
    void SetUp() override { ltxtest::Install(); }
};

// The top level's records as the tokenizer cuts a text: "[kind name o:option
// a:argument]" each, one space apart.
std::string recordsOf(CMlLatex& reader, const char* text) {
    std::string records;
    for (const st_latexconvertcommand& c : reader.GetArrayOfCommands(text)) {
        if (!records.empty()) records += ' ';
        records += "[" + std::to_string(c.kind) + " ";
        records += c.name;
        for (const std::string_view option : c.options) records.append(" o:").append(option);
        for (const std::string_view argument : c.arguments) records.append(" a:").append(argument);
        records += "]";
    }
    return records;
}

} // namespace

TEST_F(LatexReader, KnownFormulasGiveTheirQnf) {
    for (const KnownFormula& f : kKnown) EXPECT_EQ(ltxtest::Import(f.latex), f.content) << f.latex << "  " << f.checks;
}

// A rule under an array's last row stands between that row and an empty
// last row (a grid draws rules only between rows); cells beyond the first
// row's columns are left out with a warning, missing ones stay empty.
TEST_F(LatexReader, ArraysKeepTheirBottomRuleAndSayWhatTheyLeave) {
    const struct {
        const char* latex;
        const char* content;
        bool warns;
    } cases[] = {
        {R"q($\begin{array}{cc} a & b \\ c & d \\ \hline \end{array}$)q",
         R"q(\B{\T[,,,,,,,,0,](47,3,2,0,1){\HL(23,1,0,1)\R(0,1){\B{\C(a)}\B{\C(c)}\B{}}\R(0,1){\B{\C(b)}\B{\C(d)}\B{}}}})q",
         false},
        {R"q($\begin{array}{c} x \\ \hline \end{array}$)q",
         R"q(\B{\T[,,,,,,,,0,](47,2,1,0,1){\HL(23,0,0,0)\R(0,1){\B{\C(x)}\B{}}}})q", false},
        {R"q($\begin{array}{cc} a & b \\ c & d & e \end{array}$)q",
         R"q(\B{\T[,,,,,,,,0,](47,2,2,0,1){\R(0,1){\B{\C(a)}\B{\C(c)}}\R(0,1){\B{\C(b)}\B{\C(d)}}}})q", true},
        {R"q($\begin{pmatrix} a & b \\ c & d & e \end{pmatrix}$)q", nullptr, true},
        {R"q($\begin{array}{cc} a & b \\ c \end{array}$)q",
         R"q(\B{\T[,,,,,,,,0,](47,2,2,0,1){\R(0,1){\B{\C(a)}\B{\C(c)}}\R(0,1){\B{\C(b)}\B{}}}})q", false},
    };
    for (const auto& c : cases) {
        const std::string got = ltxtest::Import(c.latex);
        if (c.content) {
            EXPECT_EQ(got, c.content) << c.latex;
        }
        const std::string warnings = ltxtest::Warnings();
        EXPECT_EQ(warnings.find("Cells beyond the columns of the first row were left out : row 2: 1 of 3") !=
                      std::string::npos,
                  c.warns)
            << c.latex << "\n" << warnings;
    }
}

TEST_F(LatexReader, UnknownAndStrayPartsWarnAndReadingGoesOn) {
    EXPECT_EQ(ltxtest::Import("$\\foo + x$"), R"(\B{\C(\\foo)\S(378)\C(x)})");
    // The alert says what was done with it: kept as its text, not ignored.
    EXPECT_NE(ltxtest::Warnings().find("The Command is not known, kept as its text : \\foo"), std::string::npos);
    EXPECT_EQ(ltxtest::Warnings().find("ignored : \\foo"), std::string::npos);
    EXPECT_EQ(ltxtest::Import("$a } b & c$"), R"(\B{\C(a)\C(b)\C(c)})");
    EXPECT_NE(ltxtest::Warnings().find("The Command was ignored : }"), std::string::npos);
    // A "\left" without its "\right" keeps what follows.
    EXPECT_EQ(ltxtest::Import("$a \\left( b$"), R"(\B{\C(a)\C(\\left)\C(\()\C(b)})");
}

// A known command that cannot be read whole is kept as its text like an
// unknown one, and the warning says what it lacks, not that it is unknown.
TEST_F(LatexReader, AnIncompleteCommandIsSaidToBeIncomplete) {
    const struct {
        const char* latex;
        const char* warning;
    } cases[] = {
        {"\\left( x", "The Command is incomplete, kept as its text : \\left (missing \\right)"},
        {"$a \\left[ b$", "The Command is incomplete, kept as its text : \\left (missing \\right)"},
        {"$\\bigl( b$", "The Command is incomplete, kept as its text : \\bigl (missing \\bigr)"},
        {"$\\frac{a}$", "The Command is incomplete, kept as its text : \\frac (missing an argument or a delimiter)"},
        {"$\\begin{matrix} a$", "The Command is incomplete, kept as its text : \\begin (missing \\end{matrix})"},
    };
    for (const auto& c : cases) {
        ltxtest::Import(c.latex);
        const std::string warnings = ltxtest::Warnings();
        EXPECT_NE(warnings.find(c.warning), std::string::npos) << c.latex << "\n" << warnings;
        EXPECT_EQ(warnings.find("not known"), std::string::npos) << c.latex << "\n" << warnings;
    }
}

TEST_F(LatexReader, SegmentsAreFoundByOrdinal) {
    EXPECT_EQ(ltxtest::Import("$a$ and $b$", ltxtest::Param(1, 933, 2)), R"(\B{\C(b)})");
    EXPECT_EQ(ltxtest::Import("$a$ and $b$", ltxtest::Param(1, 933, 3)), "ERR 10 CMlLatex::FindMath");
    EXPECT_EQ(ltxtest::Import("$a$", ltxtest::Param(1, 933, 0)), "ERR 10 CMlLatex::FindMath");
    EXPECT_EQ(ltxtest::Import("x^2", ltxtest::Param(1, 933, 2)), "ERR 10 CMlLatex::FindMath");
    EXPECT_EQ(ltxtest::Import("$x"), "ERR 8 CMlLatex::FindMath");
    EXPECT_EQ(ltxtest::Import("$$x^2$$"), ltxtest::Import("\\[x^2\\]"));
    // Escaped dollars open and close nothing.
    EXPECT_EQ(ltxtest::Import("costs \\$5 and $x$"), R"(\B{\C(x)})");
    EXPECT_EQ(ltxtest::Import("$\\{$"), R"(\B{\C(\{)})");
}

// LaTeX between "$$" is read as display math, as between "\[" and "\]";
// only text that uses the program's own TeX dialect goes back to it.
TEST_F(LatexReader, DoubleDollarLatexIsReadAsDisplayMath) {
    const char* const latex[] = {
        "\\left(x\\frac{1}{n}\\right)",
        "\\binom{n}{k}",
        "a \\le b \\ge c",
        "\\mathbf{v} + \\mathrm{d}x + \\mathbb{R}",
        "\\sum_{i=1}^{n} i^2 = \\frac{n(n+1)(2n+1)}{6}",
        "\\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix}",
        "\\int_0^\\infty e^{-x^2}\\,dx = \\frac{\\sqrt{\\pi}}{2}",
        "{a \\over b}",
    };
    for (const char* f : latex) {
        const std::string display = ltxtest::Import(std::string("\\[") + f + "\\]");
        EXPECT_EQ(display.rfind("ERR", 0), std::string::npos) << f << ": " << display;
        EXPECT_EQ(ltxtest::Import(std::string("$$") + f + "$$"), display) << f;
    }
    // The dialect's own words: its copies and files.
    const char* const dialect[] = {
        "$$\\left\\lceil{x}\\right\\fenceshape 66 $$",
        "$$\\spacekind 33 $$",
        "$$a\\cr b$$",
        "$$\\root{3}\\of{x}$$",
        "$$\\eqcenter{a\\cr b}$$",
        "$${x \\tover y}$$",
    };
    for (const char* t : dialect) EXPECT_EQ(ltxtest::Import(t), std::string("BLOCK ") + t) << t;
}

// Formulas as people write them, each with the QNF that keeps its meaning
// and the warning it gives (empty: none).
TEST_F(LatexReader, EverydayFormsKeepTheirMeaning) {
    struct Row {
        const char* latex;
        const char* content;
        const char* warning;
    };
    const Row rows[] = {
        // "\not" before a relation is the negated relation.
        {R"q($a \not= b$)q", R"q(\B{\C(a)\S(304)\C(b)})q", ""},
        {R"q($a \not\in B$)q", R"q(\B{\C(a)\S(603)\C(B)})q", ""},
        {R"q($a \not{=} b$)q", R"q(\B{\C(a)\S(304)\C(b)})q", ""},
        // An accent over two letters covers both.
        {R"q($\vec{xA}$)q", R"q(\B{\T[,,,,,,,,0,](49){\B{\C(x)\C(A)}\A[,,,,,,12,0,,1](2,3)}})q", ""},
        {R"q($\bar{xy}$)q", R"q(\B{\T[,,,,,,,,0,](49){\B{\C(x)\C(y)}\A[,,,,,,12,0,,1](2,2)}})q", ""},
        // "\dddot" is the accent, not the combining sign followed by e.
        {R"q($\dddot{e}$)q", R"q(\B{\A[,,,,,,12,0,,1](2,10){\C(e)}})q", ""},
        // A strut draws nothing; a visible rule is said to be lost.
        {R"q($\rule{0pt}{2ex}x$)q", R"q(\B{\C(x)})q", ""},
        {R"q($\rule{1cm}{2pt}$)q", R"q(\B{})q", "The Command was ignored : \\rule"},
        // Characters typed as UTF-8.
        {R"q($\text{é}$)q", R"q(\B{\u[,,,7,,,,0,,1](233)})q", ""},
        {R"q($\text{café}$)q", R"q(\B{\C[,,,7,,,,0,,1](caf)\u[,,,7,,,,0,,1](233)})q", ""},
        {R"q($𝐀𝐚𝟎$)q", R"q(\B{\C[,,,,,0,,2,,1](A)\C[,,,,,0,,2,,1](a)\C[,,,,,,,2,,1](0)})q", ""},
        {R"q($α+β$)q", R"q(\B{\S[,,,,,,,0,,1](57)\S(378)\S[,,,,,,,0,,1](81)})q", ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ltxtest::Import(r.latex), r.content) << r.latex;
        const std::string warnings = ltxtest::Warnings();
        if (*r.warning)
            EXPECT_NE(warnings.find(r.warning), std::string::npos) << r.latex << ": " << warnings;
        else
            EXPECT_EQ(warnings, "") << r.latex;
    }
}

// Plain TeX spellings that the program's TeX dialect has read as LaTeX's.
TEST_F(LatexReader, PlainTeXSpellingsReadAsTheirLatexForms) {
    EXPECT_EQ(ltxtest::Import("${n \\choose k}$"), ltxtest::Import("$\\binom{n}{k}$"));
    EXPECT_EQ(ltxtest::Import("$a \\above 2pt b$"), ltxtest::Import("$\\frac{a}{b}$"));
    EXPECT_EQ(ltxtest::Import("$90^{\\degree}$"), ltxtest::Import("$90^{°}$"));
    EXPECT_EQ(ltxtest::Warnings(), "");
}

TEST_F(LatexReader, LineEndsAreBlanksAndCommentsAreDropped) {
    EXPECT_EQ(ltxtest::Import("$\\alpha\nb$"), ltxtest::Import("$\\alpha b$"));
    EXPECT_EQ(ltxtest::Import("$\\alpha\r\nb$"), ltxtest::Import("$\\alpha b$"));
    EXPECT_EQ(ltxtest::Import("$a % note\nb$"), R"(\B{\C(a)\C(b)})");
    EXPECT_EQ(ltxtest::Import("$50\\%$"), R"(\B{\C(5)\C(0)\C(%)})");
}

TEST_F(LatexReader, SegmentsAreCountedInOnePass) {
    CMlLatex reader(ltxtest::Param());
    uint16_t count = 0;
    EXPECT_TRUE(reader.GetNumOfMath("$a$ $b$", count, false));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(reader.GetNumOfMath("x", count, true));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(reader.GetNumOfMath("x", count, false));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(reader.GetNumOfMath("$a$ $b", count, false));
    EXPECT_EQ(count, 1);
    // Many segments: the count stops at its largest value (its speed is
    // measured in bench/latexreader).
    std::string many;
    for (int i = 0; i < 70000; ++i) many += "$a$";
    EXPECT_TRUE(reader.GetNumOfMath(many, count, false));
    EXPECT_EQ(count, 65535);
    EXPECT_TRUE(IsLatexString("the value $x$"));
    // Segments between words, where the openings that never occur ("$$",
    // "\\[" and the rest) were looked for to the text's end once per segment.
    std::string spaced;
    for (int i = 0; i < 100000; ++i) spaced += "$x$ ";
    EXPECT_TRUE(reader.GetNumOfMath(spaced, count, false));
    EXPECT_EQ(count, 65535);
    EXPECT_TRUE(IsLatexString(spaced));
    std::string last;
    for (int i = 0; i < 30000; ++i) last += "$x$ ";
    EXPECT_EQ(ltxtest::Import(last + "$y$", ltxtest::Param(1, 933, 30001)), R"(\B{\C(y)})");
}

TEST_F(LatexReader, SegmentsOfMixedDelimitersKeepTheirOrder) {
    // "$$d$$" uses none of the TeX dialect's own words: it is display LaTeX.
    const std::string text = "\\(a\\) $b$ \\[c\\] $$d$$ \\begin{math}e\\end{math} <math>f</math> $g$";
    uint16_t count = 0;
    CMlLatex reader(ltxtest::Param());
    EXPECT_TRUE(reader.GetNumOfMath(text, count, false));
    EXPECT_EQ(count, 7);
    const char* expected[] = {R"(\B{\C(a)})", R"(\B{\C(b)})", R"(\B{\C(c)})", R"(\B{\C(d)})",
                              R"(\B{\C(e)})", R"(\B{\C(f)})", R"(\B{\C(g)})"};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(ltxtest::Import(text, ltxtest::Param(1, 933, k + 1)), expected[k]) << k + 1;
}

TEST_F(LatexReader, OlderTargetsGetTheirOwnForms) {
    // Before multiscripts, scripts are script templates.
    EXPECT_EQ(ltxtest::Import("$x^2$", ltxtest::Param(1, 509)),
              R"(\B{\T[,,,,,,,,0,](26){\B{\C[,,,,,,,,,1](x)}\B{\C[,,,,,,,,,1](2)}}})");
    // Wide accents and nudges only exist from a release on.
    EXPECT_EQ(ltxtest::Import("$\\widehat{xy}$", ltxtest::Param(1, 449)), R"(\B{})");
    EXPECT_EQ(ltxtest::Import("$\\kern2pt x$", ltxtest::Param(1, 569)), R"(\B{\C[,,,,,,,,,1](x)})");
    EXPECT_EQ(ltxtest::Import("$\\mathbb{R}$", ltxtest::Param(0, 371)), R"(\B{\C(R)})");
}

// A text whose equation would have more parts than a document holds (a row
// of a third of a million scripts) is refused before its command list is
// made, with an error of its own; a chain that fits is read.  The shortest
// text refused (three parts for every two bytes, a script and its letter:
// 333,333 of them make 1,000,001 parts with the letters around them) is
// counted too, though shorter texts are not.
TEST_F(LatexReader, TextsOfMorePartsThanADocumentHoldsAreRefusedWhileCounted) {
    auto chain = [](size_t scripts, const char* script) {
        std::string s = "$a";
        for (size_t i = 0; i < scripts; ++i) s += script;
        return s + "b$";
    };
    EXPECT_EQ(ltxtest::Import(chain(333333, "^a")).rfind("ERR 19", 0), 0u);
    EXPECT_EQ(ltxtest::Import(chain(340000, "^a")).rfind("ERR 19", 0), 0u);
    EXPECT_EQ(ltxtest::Import(chain(200000, "_a^a")).rfind("ERR 19", 0), 0u);
    EXPECT_EQ(ltxtest::Import(chain(1000, "^a")).rfind("ERR", 0), std::string::npos);
}

TEST_F(LatexReader, DeepNestingIsRefusedNotACrash) {
    const std::string braces = std::string(5000, '{') + "x" + std::string(5000, '}');
    EXPECT_EQ(ltxtest::Import("$" + braces + "$").rfind("ERR 20", 0), 0u);
    std::string roots;
    for (int i = 0; i < 5000; ++i) roots += "\\sqrt";
    EXPECT_EQ(ltxtest::Import("$" + roots + " x$").rfind("ERR 20", 0), 0u);
    std::string sums;
    for (int i = 0; i < 5000; ++i) sums += "\\sum ";
    EXPECT_EQ(ltxtest::Import("$" + sums + "$").rfind("ERR 20", 0), 0u);
    // Nesting within the limit reads.
    const std::string fifty = std::string(30, '{') + "x" + std::string(30, '}');
    EXPECT_EQ(ltxtest::Import("$" + fifty + "$"), R"(\B{\C(x)})");
}

// Nested fractions of the given depth around "x".
std::string NestedFractions(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "\\frac{1}{";
    return text + "x" + std::string(size_t(depth), '}');
}

TEST_F(LatexReader, NestingReadsAsDeepAsAnEquationHolds) {
    // As deep as the equation's QNF holds: the text reads and its QNF loads.
    for (int depth : {31, 32, 48, CMlLatex::kMaxConstructs}) {
        SCOPED_TRACE(depth);
        std::string qnf, tex;
        bool block = false;
        ASSERT_TRUE(ImportFromLatex("$" + NestedFractions(depth) + "$", qnf, ltxtest::Param(), block, tex))
            << ltxtest::ErrorPlace();
        CEqn eqn;
        CEq* root = eqn.eq_load(qnf, EQSIZE_FULL);
        ASSERT_NE(root, nullptr);
        eqn.SetContent(root, 0);
    }
    // Many fractions nested deep in one long text read too.
    std::string many;
    for (int i = 0; i < 300; ++i) many += NestedFractions(28) + "+";
    EXPECT_EQ(ltxtest::Import("$" + many + "y$").rfind("ERR", 0), std::string::npos);
    // Deeper: refused, and the message says which limit was reached.
    EXPECT_EQ(ltxtest::Import("$" + NestedFractions(CMlLatex::kMaxConstructs + 1) + "$").rfind("ERR 20 ", 0), 0u);
    EXPECT_NE(ltxtest::ErrorPlace().find("nested more than 64 deep"), std::string::npos) << ltxtest::ErrorPlace();
    EXPECT_EQ(CMlError::GetErrorMessage(ML_ERR_TOO_DEEP), "The equation is nested too deeply");
}

TEST_F(LatexReader, InputAndGridsHaveCaps) {
    EXPECT_EQ(ltxtest::Import("$" + std::string(CMlLatex::kMaxInput, 'x') + "$").rfind("ERR 8", 0), 0u);
    std::string wide = "$\\begin{matrix}";
    for (int i = 0; i < 300; ++i) wide += "a&";
    wide += "a\\end{matrix}$";
    EXPECT_EQ(ltxtest::Import(wide), "ERR 21 CMlLatex::ReadMatrix");
    std::string tall = "$\\begin{array}{c}";
    for (int i = 0; i < 2000; ++i) tall += "a\\\\";
    tall += "a\\end{array}$";
    EXPECT_EQ(ltxtest::Import(tall), "ERR 21 CMlLatex::ReadArray");
}

TEST_F(LatexReader, AllocationFailureIsCaughtAtTheFacade) {
    CMlReaderHooks& hooks = CMlGetReaderHooks();
    const auto saved = hooks.importLatex;
    hooks.importLatex = [](const std::string&, std::string&, const st_import_param&, bool&, std::string&) -> bool {
        throw std::bad_alloc();
    };
    EXPECT_EQ(ltxtest::Import("$x$"), "ERR 1 ImportFromLatex");
    hooks.importLatex = saved;
}

TEST_F(LatexReader, TokenizerCutsCommandsAndArguments) {
    CMlLatex reader(ltxtest::Param());
    auto list = reader.GetArrayOfCommands("\\left( x \\right)");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, LK_FENCE);
    EXPECT_EQ(list[0].options, (std::vector<std::string_view>{"(", ")"}));
    EXPECT_EQ(list[0].arguments, (std::vector<std::string_view>{" x "}));
    list = reader.GetArrayOfCommands("\\begin{array}{cc} a & b \\end{array}");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].arguments, (std::vector<std::string_view>{"cc", " a & b "}));
    list = reader.GetArrayOfCommands("\\sinh x\\limx");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "\\sinh");
    EXPECT_EQ(list[2].name, "\\limx");
    list = reader.GetArrayOfCommands("\\raisebox{1ex}[0pt][0pt]{x}");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].options, (std::vector<std::string_view>{"1", "ex", "0pt", "0pt"}));
    list = reader.GetArrayOfCommands("{a} \\cr {b} \\cr");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, LK_CR_ROWS);
    std::string_view number, unit;
    size_t pos = 0;
    EXPECT_TRUE(CMlLatex::GetSizeParameter("{3pt}x", pos, number, unit));
    EXPECT_EQ(std::string(number) + "|" + std::string(unit) + "|" + std::to_string(pos), "3|pt|5");
    pos = 0;
    EXPECT_FALSE(CMlLatex::GetSizeParameter("pt", pos, number, unit));
    EXPECT_EQ(CMlLatex::GetAttributeColor("1,0,0"), 0xFF0000u);
    EXPECT_EQ(CMlLatex::GetAttributeColor("0,1,1"), 0x00FFFFu);
    EXPECT_EQ(CMlLatex::GetAttributeColor("0.5,2,-1"), 0x7FFF00u);
    EXPECT_EQ(CMlLatex::GetAttributeColor(""), 0u);
}

// The commands are found by the word that begins them: a word is a command
// of the tables only as a whole ("\\hboxed" is no "\\hbox"), a name that
// goes on after its word needs the rest too ("\\hbox to", "\\limits^",
// "\\verb*|"), and a word that begins a longer command of the symbol
// table ("\\not", "\\mbox") is read as the table reads it.
TEST_F(LatexReader, TokenizerFindsEachCommandByItsWholeWord) {
    struct Row {
        const char* text;
        const char* records; // each record: [kind name o:option a:argument]
    };
    const Row rows[] = {
        {"\\alpha x", "[23 \\alpha] [24 x]"},
        {"\\alphax", "[23 \\alphax]"},
        {"\\{a", "[24 {] [24 a]"},
        // A control symbol of the symbol table is its sign only before no letter.
        {"\\$a", "[24 $] [24 a]"},
        {"\\$2", "[23 \\$] [24 2]"},
        {"\\not\\subset x", "[58 \\not a:\\subset] [24 x]"},
        {"\\not= x", "[23 \\ne] [24 x]"},
        {"\\not x", "[58 \\not a:x]"},
        {"\\mbox{\\textquotedblleft}", "[23 \\mbox{\\textquotedblleft}]"},
        {"\\hbox to 3pt{x}", "[37 \\hbox to o:3 o:pt a:{x}]"},
        {"\\hboxed", "[23 \\hboxed]"},
        {"\\limits^{2}", "[11 \\limits^ a:{2}]"},
        {"\\verb*|x|", "[21 \\verb*| a:x]"},
        {"\\i x", "[23 \\imath] [24 x]"},
        {"\\dddot{x}", "[9 \\dddot a:{x}]"},
        {"\\, x", "[17 \\,] [24 x]"},
        {"\\lower3pt x", "[40 \\lower o:3 o:pt a:x]"},
        {"\\lowercase", "[23 \\lowercase]"},
        {"x'^2", "[24 x] [11 ^ a:\\prime{2}]"},
        {"\\begin{smallmatrix}a\\end{smallmatrix}", "[50 \\begin{smallmatrix} a:a]"},
        {"\\sinh x\\limx", "[14 \\sinh] [24 x] [23 \\limx]"},
        {"\\\\ x", "[23 \\\\] [24 x]"},
    };
    CMlLatex reader(ltxtest::Param());
    for (const Row& row : rows) EXPECT_EQ(recordsOf(reader, row.text), row.records) << row.text;
}

// Primes between a base and its scripts belong to the base: they lead the
// superscript ("x'^2" is x to the prime-2) and follow a lone subscript
// ("x''_1" is x sub 1 with two primes).  The superscript they lead is read
// from the text made for it, wherever it stands (a fraction, a script, a
// matrix cell, a long chain), just as the same formula written out is read.
TEST_F(LatexReader, FoldedPrimesAreReadInsideEveryScriptTheyFoldInto) {
    struct Row {
        const char* text;
        const char* records; // the top level's records, as the tokenizer cuts them
        const char* written; // the same formula with the fold written out
    };
    const Row rows[] = {
        {"x'^2", "[24 x] [11 ^ a:\\prime{2}]", "x^{\\prime{2}}"},
        {"x''^2", "[24 x] [11 ^ a:\\prime\\prime{2}]", "x^{\\prime\\prime{2}}"},
        {"x''_1", "[24 x] [10 _ a:1] [24 '] [24 ']", "x_1''"},
        {"x'_1^2", "[24 x] [10 _ a:1] [11 ^ a:\\prime{2}]", "x_1^{\\prime{2}}"},
        {"x'^2_1", "[24 x] [11 ^ a:\\prime{2}] [10 _ a:1]", "x^{\\prime{2}}_1"},
        {"x''^{ab}_c", "[24 x] [11 ^ a:\\prime\\prime{{ab}}] [10 _ a:c]", "x^{\\prime\\prime{{ab}}}_c"},
        // No fold across a group or after a script.
        {"{x'}^2", "[1 x'] [11 ^ a:2]", "{x'}^2"},
        {"x^2'", "[24 x] [11 ^ a:2] [24 ']", "x^2'"},
        // Folds inside what is read later: arguments, scripts, cells.
        {"\\frac{x'^2}{y''_3}", "[2 \\frac a:{x'^2} a:{y''_3}]", "\\frac{x^{\\prime{2}}}{y_3''}"},
        {"x^{y'^{z'^2}}", "[24 x] [11 ^ a:{y'^{z'^2}}]", "x^{y^{\\prime{{z^{\\prime{2}}}}}}"},
        {"\\begin{matrix} a'^2 & b''_1 \\end{matrix}", "[50 \\begin{matrix} a: a'^2 & b''_1 ]",
         "\\begin{matrix} a^{\\prime{2}} & b_1'' \\end{matrix}"},
        {"a'^2 b'^3 c'^4", "[24 a] [11 ^ a:\\prime{2}] [24 b] [11 ^ a:\\prime{3}] [24 c] [11 ^ a:\\prime{4}]",
         "a^{\\prime{2}} b^{\\prime{3}} c^{\\prime{4}}"},
    };
    CMlLatex reader(ltxtest::Param());
    for (const Row& row : rows) {
        EXPECT_EQ(recordsOf(reader, row.text), row.records) << row.text;
        const std::string folded = ltxtest::Import("$" + std::string(row.text) + "$");
        EXPECT_EQ(folded.rfind("ERR", 0), std::string::npos) << row.text << ": " << folded;
        EXPECT_EQ(folded, ltxtest::Import("$" + std::string(row.written) + "$")) << row.text;
    }
    // A long chain folds every link, each script read from its own text.
    std::string chain, written;
    for (int k = 0; k < 500; ++k) {
        chain += "x'^{" + std::to_string(k) + "}";
        written += "x^{\\prime{{" + std::to_string(k) + "}}}";
    }
    EXPECT_EQ(ltxtest::Import("$" + chain + "$"), ltxtest::Import("$" + written + "$"));
}

// What the speech writer says of constructs read from LaTeX.
TEST_F(LatexReader, SpeechSaysBinomialsAndLabelledArrows) {
    auto speech = [](const std::string& latex) {
        std::string qnf, tex, out;
        bool block = false;
        if (!ImportFromLatex(latex, qnf, ltxtest::Param(), block, tex)) return std::string("ERR");
        st_export_param_mathspeech p;
        ExportToMathSpeech(qnf, out, p);
        return out;
    };
    EXPECT_EQ(speech("$\\binom{n}{k}$"), "n choose k");
    EXPECT_EQ(speech("$\\xrightarrow[B]{A}$"), "underoverscript right-arrow under B over A");
    EXPECT_EQ(speech("$a \\xleftarrow{f} b$"), "a overscript left-arrow over f, b");
}

// A symbol the target release does not have is written as a question mark
// in red, and the red is among the colours of the settings, which come
// before the content the colour was found in.  It is the first colour the
// read adds: a formula without a phantom adds no white.
TEST_F(LatexReader, ASymbolTheTargetLacksIsAQuestionMarkInARedTheSettingsList) {
    struct Case {
        int platform, version;
        const char* red;
    };
    for (const Case& c : {Case{0, 200, "\\CLR(128,Color 128,1,1,1,0,0,0,1.0)"},
                          Case{1, 440, "\\CLR(128,Color 128,1,1,65535,0,0,0,1.0)"}}) {
        SCOPED_TRACE(c.version);
        std::string qnf, tex;
        bool block = false;
        ASSERT_TRUE(ImportFromLatex("$x\\checkmark$", qnf, ltxtest::Param(c.platform, c.version), block, tex));
        EXPECT_NE(ltxtest::Content(qnf).find("(?)"), std::string::npos);
        EXPECT_LT(qnf.find(c.red), qnf.find("\\CONTENT"));
    }
}

// The largest nudge, either way, of a node and everything inside it.
int64_t FarthestNudge(const CEq* node) {
    int64_t most = 0;
    for (; node; node = node->m_Next)
        most = std::max({most, std::abs(int64_t{node->m_NudgeX}), std::abs(int64_t{node->m_NudgeY}), FarthestNudge(node->m_Child)});
    return most;
}

TEST_F(LatexReader, KernsAndShiftsMoveNoFartherThanAPageUses) {
    // A length past any page moves its content as far as 64 em, no farther:
    // the loaded equation can still be laid out in 32-bit coordinates.
    const int32_t em64 = CMlAttribute::LengthToNudge(64, "em");
    struct Case {
        std::string latex;
        int64_t farthest;
    } cases[] = {
        {"$\\kern 100000000em x$", em64},
        {"$\\kern-100000000em x$", em64},
        {"$\\kern 99999999999999999999999pt x$", em64},
        {"$\\raise 100000000000pt\\hbox{x}$", em64},
        {"$\\lower 100000000000pt\\hbox{x}$", em64},
        {"$" + [] { std::string k; for (int i = 0; i < 100; ++i) k += "\\kern60em"; return k; }() + " x$", em64},
        {"$\\kern2pt x$", 64},
        {"$\\raise2pt\\hbox{x}$", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latex);
        std::string qnf, tex;
        bool block = false;
        ASSERT_TRUE(ImportFromLatex(c.latex, qnf, ltxtest::Param(), block, tex)) << ltxtest::ErrorPlace();
        CEqn eqn;
        CEq* root = eqn.eq_load(qnf, EQSIZE_FULL);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(FarthestNudge(root), c.farthest);
        eqn.SetContent(root, 0);
    }
}
