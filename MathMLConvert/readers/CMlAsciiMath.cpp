// The AsciiMath reader's entry, its math segments and lines, and the walk
// over the records of one content.
#include "MathMLConvert/readers/CMlAsciiMath.h"

#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlTemplate.h"
#include "MathMLConvert/elements/CMlMultiLine.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlTopEquation.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaderBase.h"
#include "MathMLConvert/readers/CMlReaderLimits.h"
#include "MathMLConvert/readers/MlReaderKinds.h"
#include "foundation/EquationKinds.h"
#include "foundation/FunctionNames.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

CMlAsciiMath::CMlAsciiMath(const st_import_param& param) : CMlTextReader(param) { m_bBoldUpright = true; }

CMlAsciiMath::~CMlAsciiMath() = default;

const CMlAttribute& CMlAsciiMath::Look::Plain() {
    static const CMlAttribute plain;
    return plain;
}

bool CMlAsciiMath::Look::SameAs(const CMlAttribute& a) const {
    if (!m_look) return false;
    const CMlAttribute& b = *m_look;
    return a.m_bExist == b.m_bExist && a.m_iNudgeX == b.m_iNudgeX && a.m_iNudgeY == b.m_iNudgeY &&
           a.m_uiColor == b.m_uiColor && a.m_iColorIndex == b.m_iColorIndex && a.m_uiBkColor == b.m_uiBkColor &&
           a.m_iBkColorIndex == b.m_iBkColorIndex && a.m_iFace == b.m_iFace && a.m_iFontIndex == b.m_iFontIndex &&
           a.m_iStyle == b.m_iStyle && a.m_dSize == b.m_dSize && a.m_strSizeUnit == b.m_strSizeUnit &&
           a.m_strFontName == b.m_strFontName;
}

void CMlAsciiMath::SetOwnLook(Record& record, const CMlAttribute& look) {
    if (!m_LastOwnLook.SameAs(look)) m_LastOwnLook = look;
    record.attribute = m_LastOwnLook;
    record.ownLook = true;
}

CMlAsciiMath::Record::Record(const Record& other)
    : kind(other.kind), signs(other.signs), hasInside(other.hasInside), hasNumerSpan(other.hasNumerSpan),
      ownLook(other.ownLook), name(other.name), source(other.source), inside(other.inside), attribute(other.attribute),
      m_parts(other.m_parts ? std::make_unique<Parts>(*other.m_parts) : nullptr) {}

CMlAsciiMath::Record& CMlAsciiMath::Record::operator=(const Record& other) {
    if (this != &other) *this = Record(other);
    return *this;
}

CMlAsciiMath::Record::Record(Record&& other) noexcept = default;
CMlAsciiMath::Record& CMlAsciiMath::Record::operator=(Record&& other) noexcept = default;
CMlAsciiMath::Record::~Record() = default;

const CMlAsciiMath::Parts& CMlAsciiMath::Record::parts() const {
    static const Parts none;
    return m_parts ? *m_parts : none;
}

CMlAsciiMath::Parts& CMlAsciiMath::Record::more() {
    if (!m_parts) m_parts = std::make_unique<Parts>();
    return *m_parts;
}

const CMlAsciiMath::Records& CMlAsciiMath::Record::args() const { return parts().args; }
const CMlAsciiMath::Records& CMlAsciiMath::Record::numer() const { return parts().numer; }

// After a failure of the whole read, the callers it passes through fail
// too: the error stays the one that ended the read.
bool CMlAsciiMath::Fail(const char* place) {
    if (!m_bFatal) SetMlError(ML_ERR_ASCIIMATH, place);
    return false;
}

bool CMlAsciiMath::FailFatal(const char* place) {
    Fail(place);
    m_bFatal = true;
    return false;
}

bool CMlAsciiMath::FailTooDeep(const char* place) {
    if (m_bFatal) return false;
    m_bFatal = true;
    SetMlError(ML_ERR_TOO_DEEP,
               "AsciiMath constructs nested more than " + std::to_string(mlreaders::kMaxTextNesting) +
                   " deep, the most an equation holds (" + place + ")",
               "constructs nested more than " + std::to_string(mlreaders::kMaxTextNesting) + " deep");
    return false;
}

bool CMlAsciiMath::ReadAsciiMath(const std::string& text) {
    if (!BeginRead("CMlAsciiMath::ReadAsciiMath")) return false;
    m_bFatal = false;
    if (text.size() > mlreaders::kMaxTextInputBytes) return FailFatal("CMlAsciiMath::ReadAsciiMath - text too long");
    m_iDepth = 0;
    m_FewestNodes = 0;
    const CMlAttribute reading = PrepareRoot();
    return ReadTop(text, reading, m_pTopEquation.get());
}

namespace {

constexpr std::string_view kBackquote = "`";
constexpr std::string_view kAmath = "amath";
constexpr std::string_view kEndAmath = "endamath";

} // namespace

bool CMlAsciiMath::ReadTop(const std::string& text, const CMlAttribute& attribute, CMlTemplate* root) {
    // Math segments: between backquotes, or "amath" ... "endamath".  Segments
    // on one line join; a line end between two segments starts a new line.
    std::vector<std::string> lines;
    std::string current;
    bool haveCurrent = false;
    bool anySegment = false;
    size_t pos = 0;
    size_t lastClose = 0;
    while (pos < text.size()) {
        std::string_view closer;
        size_t openLength = 0;
        if (text.compare(pos, kBackquote.size(), kBackquote) == 0) {
            closer = kBackquote;
            openLength = kBackquote.size();
        } else if (text.compare(pos, kAmath.size(), kAmath) == 0) {
            closer = kEndAmath;
            openLength = kAmath.size();
        } else {
            ++pos;
            continue;
        }
        if (anySegment && text.find('\n', lastClose) < pos) {
            lines.push_back(current);
            current.clear();
            haveCurrent = false;
        }
        anySegment = true;
        const size_t inside = pos + openLength;
        const size_t close = text.find(closer, inside);
        // A segment left open runs to the end of the text.
        const size_t end = close == std::string::npos ? text.size() : close;
        current.append(text, inside, end - inside);
        haveCurrent = true;
        pos = close == std::string::npos ? text.size() : close + closer.size();
        lastClose = pos;
    }
    if (haveCurrent) lines.push_back(current);
    // Marked segments that hold nothing but blanks: the text marks no formula
    // (what stands outside the marks is text, not math).
    if (anySegment && std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find_first_not_of(" \t\r\n") == std::string::npos;
        })) {
        m_bFatal = true;
        SetMlError(ML_ERR_ASCIIMATH, "CMlAsciiMath::ReadTop - empty math segments",
                   "nothing stands between its AsciiMath marks (\"amath\" ... \"endamath\", or backquotes)");
        return false;
    }
    if (lines.empty()) {
        if (text.empty()) return Fail("CMlAsciiMath::ReadTop");
        lines.push_back(text);
    }
    if (lines.size() == 1) {
        m_strLine = lines[0];
        m_bTextLine = LineHasWordsBeyondAscii(m_strLine);
        m_vCloseAt.assign(m_strLine.size(), 0);
        m_vCloseToken.assign(m_strLine.size(), 0);
        return ReadContent({0, m_strLine.size()}, attribute, root, false);
    }
    auto* pile = new CMlMultiLine(0, 0, static_cast<int>(lines.size()));
    root->AddChild(pile);
    for (size_t i = 0; i < lines.size(); ++i) {
        m_strLine = lines[i];
        m_bTextLine = LineHasWordsBeyondAscii(m_strLine);
        m_vCloseAt.assign(m_strLine.size(), 0);
        m_vCloseToken.assign(m_strLine.size(), 0);
        if (!ReadContent({0, m_strLine.size()}, attribute, pile->m_lineBoxes[i], false)) return false;
    }
    return true;
}

bool CMlAsciiMath::ReadContent(Span span, const CMlAttribute& attribute, CMlTemplate* parent, bool matrixCheck) {
    mlreaders::NestingGuard level(m_iDepth);
    if (level.TooDeep()) return FailTooDeep("CMlAsciiMath::ReadContent");
    // A line is first read through token by token without keeping them: a
    // line that ends in a command without its argument is refused there,
    // before the records of all its tokens are built.
    if (m_iDepth == 1 && !matrixCheck && !TokensComplete(span, attribute)) return false;
    Records records = GetArrayOfCommands(span, attribute, false, matrixCheck);
    if (m_bFatal) return false;
    return ReadRecords(records, attribute, parent);
}

CMlAsciiMath::Records CMlAsciiMath::OperandAt(const Records& records, size_t at) {
    const auto isScript = [](const Record& r) { return r.kind == AK_SUBSCRIPT || r.kind == AK_SUPERSCRIPT; };
    if (at >= records.size() || isScript(records[at])) return {};
    size_t end = at + 1;
    if (end < records.size() && isScript(records[end])) {
        ++end;
        if (end < records.size() && isScript(records[end]) && records[end].kind != records[end - 1].kind) ++end;
    }
    return Records(records.begin() + static_cast<long>(at), records.begin() + static_cast<long>(end));
}

namespace {

// A letter of the content's look, as a token of its own ("c", not "cos" or
// a font word's "bb c").
bool IsPlainLetter(const CMlAsciiMath::Record& r) {
    if (r.kind != AK_CHARACTER || r.ownLook || r.name.size() != 1 || r.source.empty()) return false;
    const unsigned char c = static_cast<unsigned char>(r.name[0]);
    const CMlAttribute& look = r.attribute;
    return c < 0x80 && std::isalpha(c) && !(look.m_bExist && look.m_iStyle >= 0);
}

// A function's name the editor knows, read as letters it styles itself
// ("mod", "sin"): in a row its letters join the letters beside them.
bool IsFunctionWord(const CMlAsciiMath::Record& r) {
    if (r.kind != AK_FUNCTION || r.name.empty() || r.source.empty() || CMlAsciiMath::IsTextWord(r.name)) return false;
    long index = 0, length = 0;
    return qn::eq_is_function_str(r.name.data(), r.name.size(), index, length) &&
           static_cast<size_t>(length) == r.name.size();
}

} // namespace

// AsciiMath reads each letter that begins no name of its own as a variable:
// "c ost" is c, o, s and t.  Pasted, the letters of the equation's own rows
// join the editor's row, which, as for typed letters, sets a function's name
// among them upright ("arg" written for the function is the editor's "arg").
// Where the text keeps letters apart (a blank between them) and the editor
// would find a name across that gap, the writer meant them as variables: the
// run takes the variable style, in which no name is looked for.
void CMlAsciiMath::KeepLettersApart(Records& records) {
    // A token that adds nothing to the row (an empty text "") keeps the
    // letters on either side in one run, apart.
    const auto empty = [](const Record& r) { return r.kind == AK_CHARACTER && r.name.empty(); };
    // A function's name joins the run with its letters ("b mod n": the
    // editor would find "bmod" across the gap, and the b would be gone).
    const auto inRun = [](const Record& r) { return IsPlainLetter(r) || IsFunctionWord(r); };
    for (size_t from = 0; from < records.size();) {
        if (!inRun(records[from])) {
            ++from;
            continue;
        }
        // The run's letters, and after which of them the text has a gap (a
        // token ends with its letters: anything before them in the token is
        // a blank).
        std::vector<size_t> run{from};
        std::string letters = records[from].name;
        std::vector<bool> gapAfter(letters.size() - 1, false);
        size_t to = from + 1;
        for (bool gap = false; to < records.size(); ++to) {
            const Record& r = records[to];
            if (empty(r)) {
                gap = true;
                continue;
            }
            if (!inRun(r)) break;
            gapAfter.push_back(gap || r.source.end - r.name.size() > records[run.back()].source.end);
            gapAfter.insert(gapAfter.end(), r.name.size() - 1, false);
            gap = false;
            run.push_back(to);
            letters += r.name;
        }
        gapAfter.push_back(false);
        // The names the editor finds, as it scans the run from its start.
        bool nameAcrossGap = false;
        for (size_t at = 0; at < letters.size() && !nameAcrossGap;) {
            long index = 0, length = 0;
            if (!qn::eq_is_function_str(letters.data() + at, letters.size() - at, index, length) || length <= 0) {
                ++at;
                continue;
            }
            for (size_t k = at; k + 1 < at + static_cast<size_t>(length); ++k) nameAcrossGap |= gapAfter[k];
            at += static_cast<size_t>(length);
        }
        if (nameAcrossGap) {
            CMlAttribute variable = records[from].attribute;
            variable.m_bExist = true;
            variable.m_iStyle = ML_STYLE_VARIABLE;
            Look look;
            look = variable;
            for (const size_t k : run)
                if (IsPlainLetter(records[k])) records[k].attribute = look;
        }
        from = to;
    }
}

bool CMlAsciiMath::ReadRecords(Records& records, const CMlAttribute& attribute, CMlTemplate* parent) {
    // Only in the equation's own rows does the editor look for a name
    // across letters (a script's letters keep apart as they are read).
    if (CMlQnfReaderBase::RowStyledOnPaste(parent)) KeepLettersApart(records);
    const auto isScript = [](const Record& r) { return r.kind == AK_SUBSCRIPT || r.kind == AK_SUPERSCRIPT; };
    size_t i = 0;
    // Whether the last record read was a script (the records read are
    // cleared below).
    bool afterScripts = false;
    while (i < records.size()) {
        const Record& record = records[i];
        size_t next = i + 1;
        bool ok = true;
        if (isScript(record) || (next < records.size() && isScript(records[next]))) {
            // A base (or an empty base when the content starts with a script)
            // and at most one subscript and one superscript, in either order.
            Record emptyBase;
            emptyBase.kind = AK_NONE;
            emptyBase.attribute = attribute;
            const Record* base = &emptyBase;
            size_t s = i;
            if (!isScript(record)) {
                base = &record;
                s = i + 1;
            }
            const Record* sub = nullptr;
            const Record* sup = nullptr;
            (records[s].kind == AK_SUBSCRIPT ? sub : sup) = &records[s];
            next = s + 1;
            if (next < records.size() && isScript(records[next]) && records[next].kind != records[s].kind) {
                (records[next].kind == AK_SUBSCRIPT ? sub : sup) = &records[next];
                ++next;
            }
            // Scripts on an empty group stand before what follows, as its
            // left scripts, the item after them (with its own scripts) their
            // base ("x = {::}^(a) b"); just after scripts ("T^(mu){::}_(nu) x")
            // they are staggered after those, on nothing; alone in their row
            // ("{::}_{::}") they are scripts on nothing.
            const bool emptyGroup = base != &emptyBase && base->kind == AK_FENCE && base->hasInside &&
                                    base->parts().open == "{:" && base->parts().close == ":}" &&
                                    Text(base->inside).find_first_not_of(" \t\r\n") == std::string::npos;
            const bool alone = i == 0 && next == records.size();
            if (emptyGroup && m_stParam.iVersion >= mlreaders::kFirstMultiScriptRelease && (afterScripts || alone)) {
                ok = ReadScript(emptyBase, sub, sup, attribute, parent, nullptr, nullptr);
            } else if (emptyGroup && m_stParam.iVersion >= mlreaders::kFirstMultiScriptRelease) {
                Records operand = OperandAt(records, next);
                next += operand.size();
                ok = ReadLeftScripts(sub, sup, operand, attribute, parent);
            } else {
                bool used = false;
                const Records operand = OperandAt(records, next);
                ok = ReadScript(*base, sub, sup, attribute, parent, operand.empty() ? nullptr : &operand, &used);
                if (used) next += operand.size();
            }
        } else {
            bool used = false;
            const Records operand = record.kind == AK_SYMBOL ? OperandAt(records, next) : Records();
            ok = ReadCommand(record, attribute, parent, operand.empty() ? nullptr : &operand, &used);
            if (used) next += operand.size();
        }
        if (!ok) return false;
        afterScripts = next > 0 && isScript(records[next - 1]);
        // The walk does not come back to records it has read: what they
        // hold (a script's argument, a command's parts) goes back now, so
        // that a long content does not hold its elements and all its
        // records' parts at once.
        for (; i < next; ++i) records[i] = Record();
    }
    return true;
}

bool CMlAsciiMath::ReadLeftScripts(const Record* sub, const Record* sup, Records& base, const CMlAttribute& attribute,
                                   CMlTemplate* parent) {
    auto* script = new CMlMultiScript(1, 0);
    parent->AddChild(script);
    script->SetAttribute(attribute);
    script->SetLeftTemplateNumber(0, sub && sup ? EQTEMP_LSUB_LSUPER : sub ? EQTEMP_LSUB : EQTEMP_LSUPER);
    const Record* subArg = sub && !sub->args().empty() ? &sub->args()[0] : nullptr;
    const Record* supArg = sup && !sup->args().empty() ? &sup->args()[0] : nullptr;
    if (subArg && !ReadArgument(*subArg, attribute, script->GetLeftDownScriptBox(0))) return false;
    if (supArg && !ReadArgument(*supArg, attribute, script->GetLeftUpScriptBox(0))) return false;
    if (base.empty()) return true;
    mlreaders::NestingGuard level(m_iDepth);
    if (level.TooDeep()) return FailTooDeep("CMlAsciiMath::ReadLeftScripts");
    return ReadRecords(base, attribute, script->m_pBaseBox);
}

bool CMlAsciiMath::ReadArgument(const Record& argument, const CMlAttribute& attribute, CMlTemplate* row) {
    if (argument.kind == AK_GROUP) return ReadContent(argument.inside, attribute, row, false);
    mlreaders::NestingGuard level(m_iDepth);
    if (level.TooDeep()) return FailTooDeep("CMlAsciiMath::ReadContent");
    Records one{argument};
    return ReadRecords(one, attribute, row);
}

bool CMlAsciiMath::ReadRecordList(const Records& list, const CMlAttribute& attribute, CMlTemplate* row) {
    if (list.size() == 1) return ReadArgument(list[0], attribute, row);
    mlreaders::NestingGuard level(m_iDepth);
    if (level.TooDeep()) return FailTooDeep("CMlAsciiMath::ReadContent");
    Records copy = list;
    return ReadRecords(copy, attribute, row);
}
