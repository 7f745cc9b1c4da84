// The walk that finds the base of each script in a row of sub-commands.

#include "MathMLConvert/qnf_readers/MlScriptBaseWalk.h"

bool MlScriptBaseWalk::Passable(size_t j, bool& yes) {
    int k = -1;
    if (!m_row.KindOf(j, k)) return false;
    const std::string_view c = m_row.Info(j)[0];
    yes = k == -1 && (c == "\\SP" || c == "\\MS" || c == "\\MSA" || c == "\\MSD");
    return true;
}

bool MlScriptBaseWalk::PastPassable(size_t j, size_t& at) {
    const size_t n = m_row.Count();
    for (at = j; at < n; ++at) {
        bool yes = false;
        if (!Passable(at, yes)) return false;
        if (!yes) break;
    }
    return true;
}

bool MlScriptBaseWalk::RightScriptAfter(size_t j, bool& yes) {
    yes = false;
    size_t at = 0;
    if (!PastPassable(j + 1, at)) return false;
    if (at >= m_row.Count()) return true;
    int k = -1;
    if (!m_row.KindOf(at, k)) return false;
    yes = IsRightScript(k);
    return true;
}

bool MlScriptBaseWalk::RunsAt(size_t i, std::string& joined, std::vector<size_t>& ends, RunStep& step) {
    step = RunStep();
    const size_t n = m_row.Count();
    const std::string_view* info = m_row.Info(i);
    size_t j = i;
    for (; j < n; ++j) {
        int k = -1;
        if (!m_row.KindOf(j, k)) return false;
        const std::string_view* at = m_row.Info(j);
        if (k != -1 || at[0] != "\\C" || at[1] != info[1]) break;
    }
    step.end = j;
    bool scripted = false;
    if (!RightScriptAfter(j - 1, scripted)) return false;
    // One run not before a script is read as it stands.
    if (j - i == 1 && !scripted) return true;
    // Where each run's characters end in the joined text.
    joined.clear();
    ends.clear();
    for (size_t r = i; r < j; ++r) {
        joined += m_reader.UnescapedRun(m_row.Info(r)[2]);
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
            if (!info[1].empty()) text += "[" + std::string(info[1]) + "]";
            text += "(" + runParams() + ")";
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

bool MlScriptBaseWalk::LeftGroupAt(size_t i, LeftGroup& group) {
    group = LeftGroup();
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

bool MlScriptBaseWalk::RightGroupAt(size_t i, int kind, RightGroup& group) {
    group = RightGroup();
    const size_t n = m_row.Count();
    group.selfScript = IsRightScript(kind);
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
