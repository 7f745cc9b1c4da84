// The records of an AsciiMath line: the line cut into tokens, counted
// before they are made, fractions taking their numerators, a parenthesised
// numerator or denominator read as its inside.
#include "MathMLConvert/core/CMlBase.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/readers/CMlAsciiMath.h"
#include "MathMLConvert/readers/CMlReaderLimits.h"
#include "foundation/QnfNesting.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Moves a record out of its content, leaving a filler in its place.  A chain
// of fractions ("a/b/c/...") nests each one in the next: moving keeps the
// work linear in the chain where a copy would copy every earlier fraction.
CMlAsciiMath::Record takeRecord(CMlAsciiMath::Record& record) {
    CMlAsciiMath::Record taken = std::move(record);
    record = CMlAsciiMath::Record{};
    record.kind = AK_NONE;
    record.source = taken.source;
    record.attribute = taken.attribute;
    return taken;
}

// A number's token ("12", "3.5").
bool isNumberToken(const CMlAsciiMath::Record& record) {
    return record.kind == AK_CHARACTER && !record.ownLook && !record.name.empty() &&
           std::isdigit(static_cast<unsigned char>(record.name.front())) &&
           std::all_of(record.name.begin(), record.name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; });
}

} // namespace

bool CMlAsciiMath::TokensComplete(Span span, const CMlAttribute& attribute) {
    size_t pos = span.begin;
    size_t tokens = 0;
    Look look;
    look = attribute;
    // Fractions in a row ("a/b^2/b^2/...") each take the one before as their
    // numerator and nest one deeper: a chain longer than the nesting allows
    // is refused here, before the records of the whole line are made (the
    // scripts right after a fraction belong to its denominator).
    int chain = 0;
    int scripts = 0;
    int lastScript = 0;
    bool tooDeep = false;
    // The fewest nodes of a document the lines read so far make: a text that
    // surely makes more than a document holds (a chain of a million scripts)
    // is refused here too, before any record or element of its line is
    // made.  A subscript and a superscript in a row share one template.
    size_t& nodes = m_FewestNodes;
    int unpaired = 0;
    while (pos < span.end) {
        Record record;
        record.attribute = look;
        if (!GetNextElement(span, pos, record, false)) break;
        ++tokens;
        const int kind = record.kind;
        if (kind == AK_SUBSCRIPT || kind == AK_SUPERSCRIPT) {
            nodes += unpaired != 0 && unpaired != kind ? 1 : 2;
            unpaired = unpaired != 0 && unpaired != kind ? 0 : kind;
        } else {
            unpaired = 0;
        }
        nodes += FewestNodes(record);
        if (nodes > size_t(qn::kMaxQnfNodes)) {
            SetMlError(ML_ERR_TOO_LARGE, "CMlAsciiMath::ReadContent - more parts than a document holds");
            m_bFatal = true;
            return false;
        }
        if (kind == AK_FRACTION || kind == AK_SLASH_FRACTION) {
            ++chain;
            scripts = 0;
            lastScript = 0;
            if (chain - 1 + m_iDepth > mlreaders::kMaxTextNesting) tooDeep = true;
        } else if ((kind == AK_SUBSCRIPT || kind == AK_SUPERSCRIPT) && chain > 0 && scripts < 2 && kind != lastScript) {
            ++scripts;
            lastScript = kind;
        } else {
            chain = 0;
        }
    }
    m_CountedSpan = span;
    m_CountedTokens = tokens;
    if (!m_bFatal && tooDeep) FailTooDeep("CMlAsciiMath::ReadContent");
    return !m_bFatal;
}

size_t CMlAsciiMath::FewestNodes(const Record& record) {
    size_t nodes = 0;
    if (record.kind == AK_CHARACTER && !record.name.empty()) nodes = 1;
    // A typed "*" may be left out.
    if (record.kind == AK_SYMBOL && record.name != "*") nodes = 1;
    if (record.kind == AK_SUBSCRIPT || record.kind == AK_SUPERSCRIPT)
        for (const Record& argument : record.args()) nodes += FewestNodes(argument);
    return nodes;
}

CMlAsciiMath::Records CMlAsciiMath::GetArrayOfCommands(Span span, const CMlAttribute& attribute, bool argumentMode,
                                                       bool matrixCheck, size_t limit) {
    Records records;
    if (matrixCheck) {
        Record matrix;
        matrix.attribute = attribute;
        for (const auto& [open, close] : {std::pair{'(', ')'}, std::pair{'[', ']'}, std::pair{'<', '>'}}) {
            if (GetMatrixCommand(span, matrix, open, close)) {
                records.push_back(std::move(matrix));
                return records;
            }
            if (m_bFatal) return records;
        }
    }
    if (!argumentMode && limit == 0 && span.begin == m_CountedSpan.begin && span.end == m_CountedSpan.end)
        records.reserve(m_CountedTokens + 1);
    size_t pos = span.begin;
    Look look;
    look = attribute;
    const auto digitFollows = [this](Span within, size_t at) {
        while (at < within.end && IsBlank(m_strLine[at])) ++at;
        return at < within.end && m_strLine[at] >= '0' && m_strLine[at] <= '9';
    };
    while (pos < span.end && (limit == 0 || records.size() < limit)) {
        Record record;
        record.attribute = look;
        if (!GetNextElement(span, pos, record, argumentMode)) break;
        // A typed "*" may be left out; "cdot" is the dot itself.  Between
        // two numbers it stays: left out, "2*3" would read as the number 23.
        if (record.name == "*" && m_stParam.bOmitAsterisk == 1 &&
            m_strLine.find("cdot", record.source.begin) >= record.source.end &&
            !(!records.empty() && isNumberToken(records.back()) && digitFollows(span, pos)))
            continue;
        records.push_back(std::move(record));
    }
    if (records.empty()) {
        Record none;
        none.kind = AK_NONE;
        none.attribute = attribute;
        records.push_back(std::move(none));
        return records;
    }
    // Two or three integral signs grouped without brackets ("{:int int:}_D",
    // how the writer gives a double integral its region) are one sign.
    for (Record& group : records) {
        if (group.kind != AK_FENCE || group.parts().open != "{:" || group.parts().close != ":}") continue;
        std::string signs;
        for (const char c : Text(group.inside))
            if (!IsBlank(c)) signs += c;
        const int count = signs == "intint" ? 2 : signs == "intintint" ? 3 : 0;
        if (count == 0) continue;
        Record sign;
        sign.kind = AK_SYMBOL;
        sign.name = "int";
        sign.signs = count;
        sign.source = group.source;
        sign.attribute = group.attribute;
        group = std::move(sign);
    }
    // Integral signs in a row are one sign of two or three.
    for (size_t b = 0; b + 1 < records.size(); ++b) {
        Record& sign = records[b];
        Record& after = records[b + 1];
        if (sign.kind == AK_SYMBOL && after.kind == AK_SYMBOL && sign.name == "int" && after.name == "int" &&
            sign.signs < 3) {
            after.signs = sign.signs + 1;
            sign.kind = AK_NONE;
        }
    }
    // A script after a fraction's denominator belongs to the denominator:
    // "a/b^2" is a over b squared.
    // The records are compacted in one pass (an erase per fraction would
    // move the rest of the content each time).
    size_t kept = 0;
    for (size_t b = 0; b < records.size(); ++b) {
        if (kept != b) records[kept] = std::move(records[b]);
        Record& fraction = records[kept++];
        if (fraction.kind != AK_FRACTION && fraction.kind != AK_SLASH_FRACTION) continue;
        int seen = 0;
        for (size_t taken = 0; taken < 2 && b + 1 < records.size(); ++taken) {
            const int kind = records[b + 1].kind;
            if ((kind != AK_SUBSCRIPT && kind != AK_SUPERSCRIPT) || kind == seen) break;
            seen = kind;
            fraction.more().args.push_back(std::move(records[++b]));
        }
    }
    records.resize(kept);
    // Fractions take what stands before them as their numerator: one token
    // (a parenthesised group loses its parentheses), or a base with its script.
    // A chain "a/b/c/..." nests each fraction in the next: the chain is held
    // to the nesting limit here, before records nest deeper than the reader
    // (and the records' own copies and destructors) may go.
    const auto isScript = [](const Record& r) { return r.kind == AK_SUBSCRIPT || r.kind == AK_SUPERSCRIPT; };
    std::vector<int> nesting(records.size(), 0); // how deep the fractions nest in each record
    for (size_t b = 1; b < records.size(); ++b) {
        Record& fraction = records[b];
        if (fraction.kind != AK_FRACTION && fraction.kind != AK_SLASH_FRACTION) continue;
        Record& before = records[b - 1];
        if (before.kind == AK_NONE) continue;
        nesting[b] = 1 + nesting[b - 1];
        // A function with its bracketed argument is one numerator: "sin(x)/x".
        const bool applied =
            b >= 2 && records[b - 2].kind == AK_FUNCTION &&
            (before.kind == AK_FENCE || (CMlBase::IsAsciiMathAppliedName(records[b - 2].name) && !isScript(before)));
        if ((isScript(before) || applied) && b >= 2 && records[b - 2].kind != AK_NONE) {
            nesting[b] = std::max(nesting[b], 1 + nesting[b - 2]);
            fraction.more().numer.push_back(takeRecord(records[b - 2]));
            fraction.more().numer.push_back(takeRecord(before));
        } else {
            Span inside;
            if (GetWholeGroup(before.source, inside)) {
                fraction.more().numerSpan = inside;
                fraction.hasNumerSpan = true;
                before.kind = AK_NONE;
            } else {
                fraction.more().numer.push_back(takeRecord(before));
            }
        }
        if (nesting[b] + m_iDepth > mlreaders::kMaxTextNesting) {
            FailTooDeep("CMlAsciiMath::ReadContent");
            Record none;
            none.kind = AK_NONE;
            none.attribute = attribute;
            records.clear();
            records.push_back(std::move(none));
            return records;
        }
    }
    return records;
}

bool CMlAsciiMath::GetWholeGroup(Span span, Span& inside) {
    size_t pos = span.begin;
    while (pos < span.end && IsBlank(m_strLine[pos])) ++pos;
    if (pos >= span.end || m_strLine[pos] != '(') return false;
    int depth = 0;
    for (size_t p = pos; p < span.end; ++p) {
        if (m_strLine[p] == '(') ++depth;
        if (m_strLine[p] == ')' && --depth == 0) {
            if (p + 1 != span.end) return false;
            size_t b = pos + 1, e = p;
            while (b < e && IsBlank(m_strLine[b])) ++b;
            while (e > b && IsBlank(m_strLine[e - 1])) --e;
            if (b >= e) return false;
            inside = {b, e};
            return true;
        }
    }
    return false;
}
