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

// The walk over a row of sub-commands.  `Row` gives the walk
//   size_t Count() const;
//   bool KindOf(size_t j, int& kind);   // the template kind of sub-command j
//       (-1 for no template, -3 for a negative kind); false, the error set,
//       for a malformed command
//   const std::string_view* Info(size_t j) const;   // its command, attribute
//       list, parameter list and content, once KindOf took it apart (a box or
//       a script group of the row has only its command)
// The walk is a template so that these calls cost what the row's own code
// would: it runs over every sub-command of every row that is read.
template <typename Row>
class MlScriptBaseWalk {
public:
    MlScriptBaseWalk(CMlQnfReaderBase& reader, Row& row) : m_reader(reader), m_row(row) {}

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
        size_t end = 0;        // past the stretch's last run
        bool scripted = false; // a right script follows the last run
        std::string_view head, tail;
        std::string params;
    };
    // `joined` and `ends` are the caller's lists, kept from row to row; a
    // step, as a group below, is best kept by the caller from call to call.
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
    Row& m_row;
};

template <typename Row>
bool MlScriptBaseWalk<Row>::Passable(size_t j, bool& yes) {
    int k = -1;
    if (!m_row.KindOf(j, k)) return false;
    const std::string_view c = m_row.Info(j)[0];
    // Most commands are runs ("\\C", "\\S"), which are two bytes long.
    yes = k == -1 && c.size() >= 3 && (c == "\\SP" || c == "\\MS" || c == "\\MSA" || c == "\\MSD");
    return true;
}

template <typename Row>
bool MlScriptBaseWalk<Row>::PastPassable(size_t j, size_t& at) {
    const size_t n = m_row.Count();
    for (at = j; at < n; ++at) {
        bool yes = false;
        if (!Passable(at, yes)) return false;
        if (!yes) break;
    }
    return true;
}

template <typename Row>
bool MlScriptBaseWalk<Row>::RightScriptAfter(size_t j, bool& yes) {
    yes = false;
    size_t at = 0;
    if (!PastPassable(j + 1, at)) return false;
    if (at >= m_row.Count()) return true;
    int k = -1;
    if (!m_row.KindOf(at, k)) return false;
    yes = IsRightScript(k);
    return true;
}

template <typename Row>
bool MlScriptBaseWalk<Row>::RunsAt(size_t i, std::string& joined, std::vector<size_t>& ends, RunStep& step) {
    step.kind = RunStep::Plain;
    step.head = step.tail = std::string_view();
    step.params.clear();
    const size_t n = m_row.Count();
    const std::string_view* info = m_row.Info(i);
    size_t j = i + 1;
    for (; j < n; ++j) {
        int k = -1;
        if (!m_row.KindOf(j, k)) return false;
        const std::string_view* at = m_row.Info(j);
        if (k != -1 || at[0].size() != 2 || at[0][1] != 'C' || at[0][0] != '\\' || at[1].size() != info[1].size() ||
            at[1] != info[1])
            break;
    }
    step.end = j;
    bool& scripted = step.scripted;
    scripted = false;
    if (!RightScriptAfter(j - 1, scripted)) return false;
    // One run not before a script is read as it stands.
    if (j - i == 1 && !scripted) return true;
    // Where each run's characters end in the joined text.
    joined.clear();
    ends.clear();
    for (size_t r = i; r < j; ++r) {
        m_reader.AppendUnescapedRun(joined, m_row.Info(r)[2]);
        ends.push_back(joined.size());
    }
    const auto runParams = [&] {
        std::string params;
        for (size_t r = i; r < j; ++r) {
            if (r > i) params += ',';
            params += m_row.Info(r)[2];
        }
        return params;
    };
    if (scripted) {
        // The script's base is the runs' last unit, read by itself; the
        // characters before it are read first.
        if (m_reader.CutBytes(info, joined, CMlQnfReaderBase::RunCut::LastUnit, step.head, step.tail)) {
            step.kind = RunStep::CutLastUnit;
            return true;
        }
        // One unit over several runs ("\\C(s)\\C(in)"): one base.
        if (j - 1 > i) {
            std::string text(info[0]);
            if (!info[1].empty()) {
                text += '[';
                text += info[1];
                text += ']';
            }
            text += '(';
            text += runParams();
            text += ')';
            step.tail = m_reader.Keep(std::move(text));
            step.kind = RunStep::OneBase;
        }
        return true;
    }
    // Letters typed one run after another ("\\C(s)\\C(i)\\C(n)\\C(x)") are one
    // row of letters to the editor, which sets a function name across them
    // upright: such runs are read as one.
    if (ends.size() > 1 && m_reader.RunHasFunctionAcross(joined, info[1], ends)) {
        step.params = runParams();
        step.kind = RunStep::NameAcross;
    }
    return true;
}

template <typename Row>
bool MlScriptBaseWalk<Row>::LeftGroupAt(size_t i, LeftGroup& group) {
    // The lists keep their room from group to group.
    group.left.clear();
    group.right.clear();
    group.cut = false;
    group.cutAt = 0;
    group.head = group.tail = std::string_view();
    const size_t n = m_row.Count();
    group.left.push_back(i);
    size_t baseFrom = n, baseTo = n;
    bool baseFound = false;
    size_t j = i + 1;
    for (; j < n; ++j) {
        int k = -1;
        if (!m_row.KindOf(j, k)) return false;
        if (IsLeftScript(k)) {
            if (baseFound) break;
            group.left.push_back(j);
            continue;
        }
        if (IsRightScript(k)) {
            group.right.push_back(j);
            baseFound = true;
            continue;
        }
        bool space = false;
        if (!Passable(j, space)) return false;
        if (baseFound) {
            // Spaces and struts after the base go with it only when a right
            // script follows them and none came before.
            if (!space || !group.right.empty() || baseFrom == n) break;
            bool scriptNext = false;
            if (!RightScriptAfter(j, scriptNext)) return false;
            if (!scriptNext) break;
            baseTo = j + 1;
            continue;
        }
        if (baseFrom == n) baseFrom = j;
        baseTo = j + 1;
        if (space) continue;
        baseFound = true;
        // A left script stands on the first unit of a run; the rest of the
        // run follows the group.
        if (k == -1 &&
            m_reader.CutRun(m_row.Info(j), CMlQnfReaderBase::RunCut::FirstUnit, group.head, group.tail)) {
            group.cut = true;
            group.cutAt = j;
            break;
        }
    }
    group.baseFrom = baseFrom;
    group.baseTo = baseTo;
    group.end = j;
    return true;
}

template <typename Row>
bool MlScriptBaseWalk<Row>::RightGroupAt(size_t i, int kind, RightGroup& group) {
    group.right.clear();
    group.cut = false;
    group.head = group.tail = std::string_view();
    const size_t n = m_row.Count();
    group.selfScript = IsRightScript(kind);
    group.baseTo = group.end = i + 1;
    if (!group.selfScript) {
        // Most sub-commands have neither a script nor a space after them.
        if (i + 1 >= n) return true;
        int next = -1;
        if (!m_row.KindOf(i + 1, next)) return false;
        if (!IsRightScript(next)) {
            bool passable = false;
            if (!Passable(i + 1, passable)) return false;
            if (!passable) return true;
        }
    }
    bool space = false;
    if (!group.selfScript && !Passable(i, space)) return false;
    if (group.selfScript) group.right.push_back(i);
    size_t j = i + 1;
    group.baseTo = i + 1;
    // Spaces and struts between a base and its scripts go with the base.
    if (!group.selfScript && !space) {
        size_t at = 0;
        if (!PastPassable(i + 1, at)) return false;
        int k = -1;
        if (at < n && !m_row.KindOf(at, k)) return false;
        if (at > i + 1 && at < n && IsRightScript(k)) j = group.baseTo = at;
    }
    for (; j < n; ++j) {
        int k = -1;
        if (!m_row.KindOf(j, k)) return false;
        if (!IsRightScript(k)) break;
        group.right.push_back(j);
    }
    group.end = j;
    if (group.right.empty() || group.selfScript) return true;
    // A right script stands on the last symbol or character of a run, which
    // is read by itself after the others (a letter run was cut before).
    const std::string_view* info = m_row.Info(i);
    if (kind == -1 && info[0] != "\\C" &&
        m_reader.CutRun(info, CMlQnfReaderBase::RunCut::LastUnit, group.head, group.tail))
        group.cut = true;
    return true;
}
