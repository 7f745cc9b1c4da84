#pragma once
// The walk that finds the base of each script in a row of QNF sub-commands,
// shared by the QNF reader's content reading and the LaTeX to MathML
// conversion, which reads the LaTeX reader's tree as rows of the same
// sub-commands: both must cut a row alike.
//
// A right script stands on what comes just before it: the last unit of a run
// of letters (ab^2 is a b^2, 2x^2 is 2 x^2), the last symbol of a symbol run
// (\alpha\beta^2), a number or a function name as a whole (10^{-3},
// \sin^2), a box or a template as a whole ((a+b)^2 in a fence).  A left
// script stands on the first unit of what follows it.  Spaces and struts
// between a base and its scripts go with the base.  The walk only decides;
// the reader reads the parts it names.
#include "MathMLConvert/qnf_readers/CMlQnfReaderBase.h"
#include "foundation/EquationKinds.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A row of sub-commands as the walk sees it.
class MlScriptRow {
public:
    virtual ~MlScriptRow() = default;
    virtual size_t Count() const = 0;
    // The template kind of sub-command j (-1 for no template, -3 for a
    // negative kind); false, the error set, for a malformed command.
    virtual bool KindOf(size_t j, int& kind) = 0;
    // Its command, attribute list, parameter list and content, once KindOf
    // took it apart (a box or a script group of the row has only its command).
    virtual const std::string_view* Info(size_t j) const = 0;
};

class MlScriptBaseWalk {
public:
    MlScriptBaseWalk(CMlQnfReaderBase& reader, MlScriptRow& row) : m_reader(reader), m_row(row) {}

    static bool IsRightScript(int kind) { return kind >= EQTEMP_SUB_SUPER && kind <= EQTEMP_SUPER; }
    static bool IsLeftScript(int kind) { return kind >= EQTEMP_LSUB_LSUPER && kind < EQTEMP_LSUB_LSUPER + 3; }

    // Whether sub-command j is one the layout passes over on its way from a
    // script to its base: a space or a strut (not the horizontal strut,
    // which widens the character after it).
    bool Passable(size_t j, bool& yes);
    // The first sub-command from j on that the layout does not pass over.
    bool PastPassable(size_t j, size_t& at);
    // Whether a right script follows sub-command j, spaces and struts aside.
    bool RightScriptAfter(size_t j, bool& yes);

    // What a stretch of letter runs of one attribute list, starting at a
    // "\\C" run, comes to.
    struct RunStep {
        enum Kind {
            Plain,       // read one by one
            CutLastUnit, // before a right script: `head` is read first, `tail` (the base) stays at end - 1
            OneBase,     // before a right script, one unit over several runs: `tail` stays at end - 1
            NameAcross,  // a function name across the runs: read as one run of `params`
        };
        Kind kind = Plain;
        size_t end = 0; // past the stretch's last run
        std::string_view head, tail;
        std::string params;
    };
    // `joined` and `ends` are the caller's lists, kept from row to row.
    bool RunsAt(size_t i, std::string& joined, std::vector<size_t>& ends, RunStep& step);

    // A group of left scripts at i, its base and its right scripts.
    struct LeftGroup {
        std::vector<size_t> left, right;
        // The base's sub-commands, with the spaces and struts before it and
        // before its right scripts: baseFrom to baseTo - 1 (none when equal).
        size_t baseFrom = 0, baseTo = 0;
        // A run cut at its first unit: the base is baseFrom to cutAt - 1
        // and `head`; `tail` stays at cutAt and follows the group.
        bool cut = false;
        size_t cutAt = 0;
        std::string_view head, tail;
        size_t end = 0; // the first sub-command after the group
    };
    bool LeftGroupAt(size_t i, LeftGroup& group);

    // The right scripts at or after sub-command i, which is of template kind
    // `kind`: none when `right` stays empty.
    struct RightGroup {
        bool selfScript = false; // i is itself a script, with an empty base
        std::vector<size_t> right;
        size_t baseTo = 0; // the base is i to baseTo - 1
        // A symbol, Unicode or word run: its last unit is the base; `head`
        // is read first and `tail` stays at i.
        bool cut = false;
        std::string_view head, tail;
        size_t end = 0;
    };
    bool RightGroupAt(size_t i, int kind, RightGroup& group);

private:
    CMlQnfReaderBase& m_reader;
    MlScriptRow& m_row;
};
