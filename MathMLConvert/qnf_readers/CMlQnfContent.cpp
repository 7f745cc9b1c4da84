// Content reading of the QNF readers: the grammar of a content text, boxes,
// piles, alignment marks, script groups and the leaf commands.

#include "MathMLConvert/qnf_readers/CMlQnfReaderBase.h"
#include "MathMLConvert/qnf_readers/MlScriptBaseWalk.h"

#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlComment.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlTemplate.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlAlign.h"
#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/CMlMultiLine.h"
#include "MathMLConvert/elements/CMlPhantom.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/elements/CMlUnicode.h"
#include "foundation/CMlError.h"
#include "foundation/FunctionNames.h"
#include "foundation/QnfTwoByteForm.h"
#include "foundation/TextConvert.h"

#include <algorithm>

namespace {

const char* const kUnsupported = "The QNF command is not supported. Ignored.";

int characterClass(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 2;
    if (c >= '0' && c <= '9') return 6;
    return 0;
}

// Windows-1252 characters of the bytes 0x80 to 0x9F (0 for unassigned).
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The largest high byte of a Latin code that a character run carries as two
// bytes (codes 256 to 1279).
constexpr unsigned char kLatinHighMax = 4;

// Keeps the nesting count of ReadContent.
struct DepthGuard {
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    int& m_depth;
};

} // namespace

std::string CMlQnfReaderBase::ByteToUtf8(std::string_view bytes) const {
    // ASCII (nearly every run) is its own UTF-8.
    size_t ascii = 0;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80 &&
           static_cast<unsigned char>(bytes[ascii]) > kLatinHighMax)
        ++ascii;
    if (ascii == bytes.size()) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        // The high byte of a Latin code above 255 (the dashes the editor
        // measures by a letter: 301, 464 and 465) is how the character is
        // drawn: the character is its low byte, a hyphen or a dash.
        if (b >= 1 && b <= kLatinHighMax) continue;
        if (b < 0x80) {
            out += c;
            continue;
        }
        char32_t u;
        if (m_sPlatform != 0)
            u = MacRoman2Unicode(b);
        else
            u = b < 0xA0 ? kCp1252High[b - 0x80] : b;
        qn::appendUtf8(out, u != 0 ? u : 0xFFFD);
    }
    return out;
}

std::string CMlQnfReaderBase::TwoByteToUtf8(std::string_view bytes) const {
    if (bytes.size() == 1) return ByteToUtf8(bytes);
    // The editor's two-byte character is its 16-bit Unicode value, high byte
    // first (what a keyboard or input method typed); a surrogate half or a
    // non-character stands for nothing.
    const char32_t code = (char32_t(static_cast<unsigned char>(bytes[0])) << 8) | static_cast<unsigned char>(bytes[1]);
    const bool usable = code >= 0x20 && !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFE && code != 0xFFFF;
    std::string out;
    qn::appendUtf8(out, usable ? code : 0xFFFD);
    return out;
}

int CMlQnfReaderBase::TemplateKindOf(std::string_view params) const { return params.empty() ? 0 : ReadInt(params); }

bool CMlQnfReaderBase::RowStyledOnPaste(const CMlBase* row) {
    for (const CMlBase* at = row; at; at = at->GetParent()) {
        const int32_t type = at->GetType();
        if (type == ML_TYPE_TOP_EQUATION) return true;
        if (type != ML_TYPE_BOX && type != ML_TYPE_MULTI_LINE) return false;
    }
    return true;
}

CMlQnfReaderBase::ContentLists& CMlQnfReaderBase::MakeListsAt(size_t level) {
    if (m_contentLists.size() <= level) m_contentLists.resize(level + 1);
    if (!m_contentLists[level]) m_contentLists[level] = std::make_unique<ContentLists>();
    return *m_contentLists[level];
}

const std::vector<std::string_view>& CMlQnfReaderBase::SplitSlots(std::string_view content) {
    ContentLists& lists = ListsAt(static_cast<size_t>(m_iDepth));
    GetSubCommandParts(content, lists.slotSubs, lists.slotParts);
    return lists.slotSubs;
}

bool CMlQnfReaderBase::SlotInfo(size_t k, std::string_view* info) {
    ContentLists& lists = ListsAt(static_cast<size_t>(m_iDepth));
    return InfoOf(lists.slotSubs[k], &lists.slotParts[k], info);
}

bool CMlQnfReaderBase::InfoOf(std::string_view sub, const SubCommandParts* parts, std::string_view* info) {
    if (!parts || !parts->taken || !PartsHoldAlone(sub)) return GetCommandInfo(sub, info);
    for (int n = 0; n < 4; ++n) info[n] = parts->info[n];
    return true;
}

bool CMlQnfReaderBase::ReadSlotAt(size_t k, CMlTemplate* box) {
    ContentLists& lists = ListsAt(static_cast<size_t>(m_iDepth));
    return ReadSlotFrom(lists.slotSubs[k], lists.slotParts[k], box);
}

bool CMlQnfReaderBase::ReadSlotFrom(std::string_view sub, const SubCommandParts& part, CMlTemplate* box) {
    // A slot that is one box command is read as ReadContent reads a row of
    // that one command (its level, then the box's content a level down),
    // without cutting its text again.  A marked box, whose content a reader
    // may take from elsewhere, goes through ReadContent.
    if (part.taken && part.info[0] == "\\B" && PartsHoldAlone(sub) &&
        (part.info[3].empty() || part.info[3][0] != kMlQnfSlotMarker)) {
        if (m_iDepth >= kMaxDepth) return Fail(ML_ERR_QNF_FORMAT, "ReadContent");
        DepthGuard guard(m_iDepth);
        return ReadBox(part.info[3], box);
    }
    return ReadContent(sub, box);
}

// The row as the walk that finds the scripts' bases sees it.
struct CMlQnfReaderBase::ContentRow {
    ContentRow(CMlQnfReaderBase& reader, ContentLists& lists, size_t& count)
        : reader(reader), lists(lists), count(count) {}
    size_t Count() const { return count; }
    // The template kind of sub-command j, or -1 when it is no template;
    // false (error 3 set) for a malformed command or a template without
    // any parameter.
    bool KindOf(size_t j, int& kind) {
        SubCommandParts& p = lists.parts[j];
        int& known = lists.kinds[j];
        if (known == -2) {
            if (!p.taken && !reader.GetCommandInfo(lists.subs[j], p.info)) return false;
            p.taken = true;
            known = -1;
            if (p.info[0] == "\\T") {
                // (The number of the first field.)
                if (p.info[2].empty()) return reader.Fail(ML_ERR_QNF_FORMAT, "ReadContent");
                known = ReadInt(p.info[2]);
                if (known < 0) known = -3; // a negative kind is no script kind either
            }
        }
        kind = known;
        return true;
    }
    const std::string_view* Info(size_t j) const { return lists.parts[j].info; }
    CMlQnfReaderBase& reader;
    ContentLists& lists;
    size_t& count;
};

// Puts the accented character of accent sub-command i in its place and the
// rest of the accent's body after it; false when the body has no first
// character to take.
bool CMlQnfReaderBase::SplitAccent(ContentLists& lists, size_t i, std::string_view sub) {
    std::string_view accent, after;
    if (!CutAccent(sub, accent, after)) return false;
    const std::vector<std::string_view> more = GetSubCommand(after);
    lists.subs[i] = accent;
    lists.parts[i] = SubCommandParts();
    lists.kinds[i] = -2;
    lists.subs.insert(lists.subs.begin() + static_cast<long>(i) + 1, more.begin(), more.end());
    lists.parts.insert(lists.parts.begin() + static_cast<long>(i) + 1, more.size(), SubCommandParts());
    lists.kinds.insert(lists.kinds.begin() + static_cast<long>(i) + 1, more.size(), -2);
    return true;
}

bool CMlQnfReaderBase::ReadContent(std::string_view content, CMlTemplate* parent) {
    if (m_iDepth >= kMaxDepth) return Fail(ML_ERR_QNF_FORMAT, "ReadContent");
    DepthGuard guard(m_iDepth);

    // Each sub-command is taken apart once, in the pass that finds it: its
    // parts and its template kind (-1 for no template, -2 not yet known).
    // (Levels never share lists: a nested content is read one level down.)
    ContentLists& lists = ListsAt(static_cast<size_t>(m_iDepth));
    std::vector<SubCommandParts>& parts = lists.parts;
    const std::vector<std::string_view>& subs = lists.subs;
    GetSubCommandParts(content, lists.subs, parts);
    size_t n = subs.size();
    // A row of one box (the equation's own, a box in a box) has no bases to
    // find: it is that box.
    if (n == 1 && parts[0].taken && parts[0].info[0] == "\\B") return ReadBox(parts[0].info[3], parent);
    int strut = 0;
    std::vector<int>& kinds = lists.kinds;
    kinds.assign(n, -2);
    ContentRow row(*this, lists, n);
    using Walk = MlScriptBaseWalk<ContentRow>;
    Walk walk(*this, row);
    Walk::RunStep step;
    Walk::LeftGroup leftGroup;
    Walk::RightGroup rightGroup;
    auto kindOf = [&](size_t j, int& kind) { return row.KindOf(j, kind); };

    // Puts a text cut from a run or accent in place of sub-command j; its
    // parts are found again when asked.
    auto replace = [&](size_t j, std::string_view text) {
        lists.subs[j] = text;
        parts[j] = SubCommandParts();
        kinds[j] = -2;
    };
    // Sub-commands from..to-1 as one text.
    auto joinedSubs = [&](size_t from, size_t to) -> std::string_view {
        if (to == from + 1) return subs[from];
        std::string text;
        for (size_t k = from; k < to; ++k) text += subs[k];
        return Keep(std::move(text));
    };

    // Runs before this index were looked at as part of a group of runs with
    // no function name across them; no later start inside that group finds
    // one either (the scan from the group's start passes every run's first
    // letter), so they are not gathered again: a row of many one-letter runs
    // is read in linear time.
    size_t plainRunsUntil = 0;
    // The runs of the stretch before it have no script after them.
    size_t unscriptedUntil = 0;
    for (size_t i = 0; i < n;) {
        const std::string_view sub = subs[i];
        if (sub == "&") {
            if (!ReadAlign(parent)) return false;
            ++i;
            continue;
        }
        if (sub == "#" || sub == "|") {
            ++i;
            continue;
        }
        int kind = -1;
        if (!kindOf(i, kind)) return false;
        const std::string_view* info = parts[i].info;

        // An accent stands on the first character of its body; the rest of
        // the body follows the accented character in the row.
        if (kind == -1 && info[0] == "\\A" && SplitAccent(lists, i, sub)) {
            n = subs.size();
            continue;
        }

        // Letter runs of one attribute list, one after another.
        if (kind == -1 && info[0] == "\\C" && i >= plainRunsUntil) {
            if (!walk.RunsAt(i, lists.joined, lists.ends, step)) return false;
            const size_t j = step.end;
            if (step.kind == Walk::RunStep::CutLastUnit) {
                std::string_view headInfo[4];
                if (!GetCommandInfo(step.head, headInfo) || !ReadCommand(headInfo, strut, parent)) return false;
                replace(j - 1, step.tail);
                i = j - 1;
                continue;
            }
            if (step.kind == Walk::RunStep::OneBase) {
                replace(j - 1, step.tail);
                i = j - 1;
                continue;
            }
            if (step.kind == Walk::RunStep::NameAcross && RowStyledOnPaste(parent)) {
                if (!ReadCharacter(info[1], step.params, strut, parent)) return false;
                strut = 0;
                i = j;
                continue;
            }
            plainRunsUntil = j;
            unscriptedUntil = step.scripted ? j - 1 : j;
        }

        // Script groups.
        if (Walk::IsLeftScript(kind)) {
            Walk::LeftGroup& group = leftGroup;
            if (!walk.LeftGroupAt(i, group)) return false;
            std::vector<std::string_view> left, right;
            for (const size_t k : group.left) left.push_back(subs[k]);
            for (const size_t k : group.right) right.push_back(subs[k]);
            std::string_view base;
            if (group.cut) {
                std::string text(joinedSubs(group.baseFrom, group.cutAt));
                text += group.head;
                base = Keep(std::move(text));
                replace(group.cutAt, group.tail);
            } else if (group.baseFrom < group.baseTo) {
                base = joinedSubs(group.baseFrom, group.baseTo);
            }
            if (!ReadMultiScriptParts(base, std::string_view(), left, right, parent)) return false;
            i = group.end;
            continue;
        }
        if (i >= unscriptedUntil) {
            Walk::RightGroup& group = rightGroup;
            if (!walk.RightGroupAt(i, kind, group)) return false;
            if (!group.right.empty()) {
                if (group.cut) {
                    std::string_view headInfo[4];
                    if (!GetCommandInfo(group.head, headInfo) || !ReadCommand(headInfo, strut, parent)) return false;
                    replace(i, group.tail);
                    continue;
                }
                std::vector<std::string_view> right;
                std::vector<const SubCommandParts*> rightParts;
                for (const size_t k : group.right) {
                    right.push_back(subs[k]);
                    rightParts.push_back(&parts[k]);
                }
                // A right script with nothing before it keeps an empty base.
                const bool oneBase = !group.selfScript && group.baseTo == i + 1;
                if (!ReadMultiScriptParts(group.selfScript ? std::string_view() : joinedSubs(i, group.baseTo),
                                          std::string_view(), {}, right, parent, oneBase ? &parts[i] : nullptr,
                                          &rightParts))
                    return false;
                i = group.end;
                continue;
            }
        }

        if (!ReadCommand(info, strut, parent)) return false;
        ++i;
    }
    return true;
}

// One command of a row that no group above took: its element is appended to
// the parent; the strut commands set the strut of the next character.
bool CMlQnfReaderBase::ReadCommand(const std::string_view* info, int& strut, CMlTemplate* parent) {
    const std::string_view command = info[0];
    bool ok = true;
    if (command == "\\T") {
        ok = ReadTemplate(info[2], info[1], info[3], parent);
    } else if (command == "\\B") {
        ok = ReadBox(info[3], parent);
    } else if (command == "\\M") {
        ok = ReadMultiBox(info[2], info[3], parent);
    } else if (command == "\\A") {
        ok = ReadAccent(info[1], info[2], info[3], parent);
    } else if (command == "\\C") {
        ok = ReadCharacter(info[1], info[2], strut, parent);
        strut = 0;
    } else if (command == "\\W") {
        ok = ReadWord(info[1], info[2], strut, parent);
    } else if (command == "\\S") {
        ok = ReadSymbol(info[1], info[2], strut, parent);
        strut = 0;
    } else if (command == "\\u") {
        ok = ReadUnicode(info[1], info[2], strut, parent);
        strut = 0;
    } else if (command == "\\SP") {
        ok = ReadSpace(info[2], parent);
    } else if (command == "\\VP" || command == "\\HP") {
        ok = ReadPhantom(command == "\\VP", info[3], parent);
    } else if (command == "\\MS") {
        strut = 1;
    } else if (command == "\\MSA") {
        strut = 2;
    } else if (command == "\\MSD") {
        strut = 3;
    } else if (command == "\\MSH") {
        const int h = ReadInt(info[2]);
        if (h >= 3 && h <= 5) strut = h + 1;
    } else {
        if (WantsWarningComments() && WarningListHasRoom()) {
            parent->AddChild(new CMlComment(std::string(kUnsupported) + " : " + std::string(command)));
        }
        SetWarning(kUnsupported, std::string(command));
    }
    return ok;
}

bool CMlQnfReaderBase::ReadBox(std::string_view content, CMlTemplate* parent) {
    CMlBox* box = new CMlBox();
    parent->AddChild(box);
    return ReadContent(content, box);
}

// A vertical or horizontal phantom (Import TeX's \vphantom and \hphantom):
// its content, kept for the room it takes in that direction.
bool CMlQnfReaderBase::ReadPhantom(bool vertical, std::string_view content, CMlTemplate* parent) {
    CMlPhantom* phantom = new CMlPhantom(vertical ? CMlPhantom::kVertical : CMlPhantom::kHorizontal);
    parent->AddChild(phantom);
    return ReadContent(content, phantom);
}

bool CMlQnfReaderBase::ReadMultiBox(std::string_view params, std::string_view content, CMlTemplate* parent) {
    const Fields f = SplitFields(params);
    if (f.size() < 2) return Fail(ML_ERR_QNF_FORMAT, "ReadMultiBox");
    const std::vector<std::string_view>& lines = SplitSlots(content);
    CMlMultiLine* pile = new CMlMultiLine(ReadInt(f[0]), ReadInt(f[1]), static_cast<int>(lines.size()));
    parent->AddChild(pile);
    for (size_t i = 0; i < lines.size(); ++i) {
        CMlBase* line = pile->GetChild(static_cast<int>(i));
        if (!line || line->GetType() != ML_TYPE_BOX) return Fail(ML_ERR_MEMORY, "ReadMultiBox");
        if (!ReadSlotAt(i, static_cast<CMlTemplate*>(line))) return false;
    }
    return true;
}

bool CMlQnfReaderBase::ReadAlign(CMlTemplate* parent) {
    parent->AddChild(new CMlAlign());
    for (CMlBase* element = parent; element; element = element->GetParent()) {
        CMlBase* up = element->GetParent();
        if (element->GetType() == ML_TYPE_BOX && up && up->GetType() == ML_TYPE_MULTI_LINE) {
            static_cast<CMlMultiLine*>(up)->hasAlignMark = true;
            break;
        }
    }
    return true;
}

std::string CMlQnfReaderBase::UnescapedRun(std::string_view params) const {
    std::string bytes;
    AppendUnescapedRun(bytes, params);
    return bytes;
}

void CMlQnfReaderBase::AppendUnescapedRun(std::string& bytes, std::string_view params) const {
    // Mostly one field with nothing escaped: the text as it stands.
    if (std::none_of(params.begin(), params.end(), [](char c) { return c == '\\' || c == ','; })) {
        bytes += params;
        return;
    }
    const Fields fields = SplitFields(params);
    for (size_t f = 0; f < fields.size(); ++f) {
        const std::string_view field = fields[f];
        for (size_t k = 0; k < field.size(); ++k) {
            if (field[k] == '\\') {
                if (++k >= field.size()) break;
            }
            bytes += field[k];
        }
    }
}

bool CMlQnfReaderBase::RunHasFunctionAcross(const std::string& bytes, std::string_view attr,
                                            const std::vector<size_t>& ends) {
    // Every name is letters alone, so a name across an end has a letter on
    // either side of it: where no end has, no name is looked for.
    static const bool letterNames = [] {
        for (const qn::FunctionName& name : qn::m_FunctionTbl)
            for (const char* c = name.m_Name; *c; ++c)
                if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'))) return false;
        return true;
    }();
    if (letterNames) {
        const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        bool between = false;
        for (const size_t e : ends)
            if (e > 0 && e < bytes.size() && letter(bytes[e - 1]) && letter(bytes[e])) between = true;
        if (!between) return false;
    }
    CMlAttribute list;
    GetAttribute(attr, list);
    if (list.m_iStyle != -1) return false;
    for (size_t i = 0; i < bytes.size();) {
        long row = 0, length = 0;
        if (qn::eq_is_function_str(bytes.data() + i, bytes.size() - i, row, length) && length > 0) {
            const size_t end = i + static_cast<size_t>(length);
            for (const size_t e : ends)
                if (e > i && e < end) return true;
            i = end;
            continue;
        }
        ++i;
    }
    return false;
}

int32_t CMlQnfReaderBase::BoldOnStyle(int32_t styleFace, int32_t ownFace) {
    // The editor draws a bold of the character's own in its style's font:
    // the style's slant stays (a bold letter of the italic Greek style is
    // bold italic) and a slant of its own is added (a bold italic word in
    // the function style).  A face of its own that is not bold is the
    // style's.
    if (ownFace <= 0 || (ownFace & ML_FACE_BOLD) == 0) return styleFace;
    return ML_FACE_BOLD | (ownFace & ML_FACE_ITALIC) | (styleFace > 0 ? styleFace & ML_FACE_ITALIC : 0);
}

int CMlQnfReaderBase::RunCharacterClass(unsigned char c) { return characterClass(c); }

CMlAttribute CMlQnfReaderBase::RunPieceAttribute(const CMlAttribute& list, int cls, const std::string& text,
                                                 bool functionTest) const {
    CMlAttribute a;
    SetRunPieceAttribute(a, list, cls, text, functionTest);
    return a;
}

void CMlQnfReaderBase::SetRunPieceAttribute(CMlAttribute& a, const CMlAttribute& list, int cls, const std::string& text,
                                            bool functionTest) const {
    if (!list.m_bExist) {
        a = m_aStyleAttribute[cls];
        if (functionTest && CMlEntities::IsFaceNoneString(text)) a.m_iFace = 0;
        return;
    }
    a = list;
    const int style = a.m_iStyle;
    if (style >= 0 && (style & 0x20)) {
        // An alphabet's letters take its font; a bold (𝕻, bold fraktur P)
        // or a slant of their own stays.
        a.m_iFace = list.m_iFace > 0 ? list.m_iFace & (ML_FACE_BOLD | ML_FACE_ITALIC) : 0;
    } else if (style == ML_STYLE_TEXT && a.m_iFace > ML_FACE_PLAIN) {
        // Bold or italic text ("\\textbf{a b}") keeps its face.
    } else if (style >= 0 && style <= 10) {
        a.m_iFace = m_aStyleAttribute[style].m_iFace;
        // Letters of a style without a face are upright, but variables,
        // which are drawn as letters without a record are.
        if (!IsMathML() && a.m_iFace == 0 && cls == 2 && style != ML_STYLE_VARIABLE) a.m_iFace = 1;
        // A character's own bold stands on its style's face, as the editor
        // draws it; text without a face of its own keeps its style's.
        if (style != ML_STYLE_TEXT) a.m_iFace = BoldOnStyle(a.m_iFace, list.m_iFace);
    } else if (a.m_iFace == 0) {
        a.m_iFace = m_aStyleAttribute[cls].m_iFace;
    }
}

bool CMlQnfReaderBase::ReadCharacter(std::string_view attr, std::string_view params, int strut, CMlTemplate* parent) {
    // No field at all (an empty text; any other has at least one).
    if (params.empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadCharacter");
    CMlAttribute list;
    GetAttribute(attr, list);
    const std::string bytes = UnescapedRun(params);
    // A run without any character has no style to take.
    if (bytes.empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadCharacter");
    // The editor writes a Latin code beyond Latin-1 as its Unicode number
    // (\u): the only two-byte codes its runs carry are the dashes of codes
    // 301, 464 and 465, drawn as the dash of their low byte (ByteToUtf8).
    return ReadCharacterBytes(list, bytes, strut, parent);
}

bool CMlQnfReaderBase::ReadCharacterBytes(const CMlAttribute& list, const std::string& bytes, int strut,
                                          CMlTemplate* parent) {
    // Each piece's record is worked out in its element's own.
    auto setAttribute = [&](CMlCharacter* character, int cls, const std::string& text, bool functionTest) {
        SetRunPieceAttribute(character->GetAttribute(), list, cls, text, functionTest);
    };

    // A text run stays one run, its blanks and punctuation included.
    const bool text = list.m_bExist && list.m_iStyle == ML_STYLE_TEXT;
    // The characters of a piece of the run: one leaf when they are of one
    // class (or text), else one leaf each.
    auto addPiece = [&](const std::string& piece) {
        const int first = characterClass(static_cast<unsigned char>(piece[0]));
        bool uniform = true;
        for (const char c : piece)
            if (characterClass(static_cast<unsigned char>(c)) != first) {
                uniform = false;
                break;
            }
        if (uniform || text) {
            CMlCharacter* character = new CMlCharacter(ByteToUtf8(piece), false, strut);
            parent->AddChild(character);
            setAttribute(character, first, piece, true);
            return;
        }
        // A number ("12", "12.5") stays one leaf: one token in every format.
        const auto isDigitAt = [&](size_t i) { return i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; };
        for (size_t i = 0; i < piece.size();) {
            size_t next = i + 1;
            if (isDigitAt(i))
                while (isDigitAt(next) || (next < piece.size() && piece[next] == '.' && isDigitAt(next + 1))) ++next;
            const std::string one = piece.substr(i, next - i);
            CMlCharacter* character = new CMlCharacter(ByteToUtf8(one), false, strut);
            parent->AddChild(character);
            setAttribute(character, characterClass(static_cast<unsigned char>(piece[i])), one, false);
            i = next;
        }
    };
    // A function name's letters, set upright as one word.
    auto addFunctionName = [&](const std::string& name) {
        CMlCharacter* character = new CMlCharacter(name, false, strut);
        parent->AddChild(character);
        setAttribute(character, characterClass(static_cast<unsigned char>(name[0])), name, true);
        CMlAttribute& a = character->GetAttribute();
        // A face the run gives (an italic "\\mathit{sin}") stays.
        if (!list.m_bExist || list.m_iFace <= 0) a.m_iFace = ML_FACE_NONE;
        if (!CMlEntities::IsFaceNoneString(name)) {
            a.m_bExist = true;
            a.m_iStyle = ML_STYLE_FUNCTION;
        }
    };
    // A run of one character is a function name only if a name is that
    // character (none is): most runs are one letter, digit or sign.
    static const bool oneCharacterNames = [] {
        for (int c = 1; c < 128; ++c) {
            const char one = static_cast<char>(c);
            long row = 0, length = 0;
            if (qn::eq_is_function_str(&one, 1, row, length) && length > 0) return true;
        }
        return false;
    }();
    // Where the run leaves its style to the editor, the editor sets the
    // function names in it upright wherever they begin ("sinx" is sin x,
    // "ln(1" is ln and "(1"); the writers see the run as the editor shows it.
    if (list.m_iStyle == -1 && !text && (bytes.size() > 1 || oneCharacterNames)) {
        std::string rest;
        for (size_t i = 0; i < bytes.size();) {
            long row = 0, length = 0;
            if (qn::eq_is_function_str(bytes.data() + i, bytes.size() - i, row, length) && length > 0 &&
                static_cast<size_t>(length) <= bytes.size() - i) {
                if (!rest.empty()) addPiece(rest);
                rest.clear();
                addFunctionName(bytes.substr(i, static_cast<size_t>(length)));
                i += static_cast<size_t>(length);
                continue;
            }
            rest += bytes[i++];
        }
        if (!rest.empty()) addPiece(rest);
        return true;
    }
    addPiece(bytes);
    return true;
}

bool CMlQnfReaderBase::ReadWord(std::string_view attr, std::string_view params, int strut, CMlTemplate* parent) {
    const Fields f = SplitFields(params);
    CMlAttribute list;
    GetAttribute(attr, list);
    const CMlAttribute a = TwoByteAttribute(list);
    for (const std::string_view field : f) {
        // Each character is two bytes; a reserved byte stands escaped, except
        // a backslash or brace after a lead byte of 128 or more when the byte
        // after it is 128 or more or ends the field (the pair is whole).  A
        // field of odd length loses its last byte.
        size_t k = 0;
        while (k < field.size()) {
            char pair[2];
            if (field[k] == '\\' && k + 1 < field.size()) ++k;
            pair[0] = field[k++];
            if (k >= field.size()) break;
            const char c = field[k];
            const bool whole = static_cast<unsigned char>(pair[0]) >= 128 && (c == '\\' || c == '{' || c == '}') &&
                               (k + 1 >= field.size() || static_cast<unsigned char>(field[k + 1]) >= 128);
            if (c == '\\' && !whole && k + 1 < field.size()) ++k;
            pair[1] = field[k++];
            CMlCharacter* character = new CMlCharacter(TwoByteToUtf8(std::string_view(pair, 2)), true, strut);
            parent->AddChild(character);
            character->SetAttribute(a);
        }
    }
    return true;
}

namespace {

// Whether an attribute list names a font (its sixth item): a letter that
// names one is upright where its style is italic.
bool NamesFont(std::string_view list) {
    size_t item = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (c == ',') {
            ++item;
        } else if (item == 5 && c != ' ' && c != '[' && c != ']') {
            return true;
        } else if (item > 5) {
            break;
        }
    }
    return false;
}

} // namespace

bool CMlQnfReaderBase::ReadSymbol(std::string_view attr, std::string_view params, int strut, CMlTemplate* parent) {
    const Fields f = SplitFields(params);
    if (f.empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadSymbol");
    CMlAttribute list;
    GetAttribute(attr, list);
    // A lowercase Greek letter that names a font and is bold without the
    // italic is drawn bold upright (MathML's "bold", "\\mathbf{\\alpha}").
    const bool boldUpright =
        list.m_bExist && list.m_iFace > 0 && (list.m_iFace & 2) != 0 && (list.m_iFace & 4) == 0 && NamesFont(attr);
    for (const std::string_view field : f) {
        const int id = ReadInt(field);
        CMlSymbol* symbol = new CMlSymbol(id, strut);
        parent->AddChild(symbol);
        const int style = CMlEntities::IsUpperGreek(id) ? 4 : CMlEntities::IsLowerGreek(id) ? 3 : 0;
        // Worked out in the element's own record.
        CMlAttribute& a = symbol->GetAttribute();
        if (list.m_bExist) {
            a = list;
            if (a.m_iFace == 0)
                a.m_iFace = m_aStyleAttribute[style].m_iFace;
            else if (style == 3 && boldUpright)
                a.m_iFace = ML_FACE_BOLD;
            else if (style != 0 && a.m_iFace > 0 && (a.m_iFace & ML_FACE_BOLD) != 0)
                a.m_iFace = BoldOnStyle(m_aStyleAttribute[style].m_iFace, a.m_iFace);
        } else {
            a = m_aStyleAttribute[style];
        }
        if (!IsMathML() && a.m_bExist && (style == 3 || style == 4) && a.m_iFace == 0)
            a.m_iFace = m_sPlatform == 1 ? 1 : 4;
    }
    return true;
}

// The characters the editor keeps as two-byte characters: those beyond
// Latin-1 without a Mac Roman code.  The editor writes one as its two bytes
// (\W) or, where a byte of it could not stand in a run, as its Unicode
// number (\u); either way it is read as the same two-byte text.
bool CMlQnfReaderBase::IsTwoByteText(char32_t c) {
    return c > 0xFF && qn::is_two_byte_value(c) && Unicode2MacRoman(static_cast<uint16_t>(c)) == 0;
}

CMlAttribute CMlQnfReaderBase::TwoByteAttribute(const CMlAttribute& list) const {
    // Two-byte text takes the text style (style 0), or its own list.
    CMlAttribute a = m_aStyleAttribute[0];
    if (list.m_bExist) {
        a = list;
        const int style = a.m_iStyle;
        if (style >= 0 && (style & 0x20))
            a.m_iFace = 0;
        else if (style >= 0 && style <= 10)
            a.m_iFace = style == ML_STYLE_TEXT ? m_aStyleAttribute[style].m_iFace
                                               : BoldOnStyle(m_aStyleAttribute[style].m_iFace, list.m_iFace);
        else if (a.m_iFace == 0)
            a.m_iFace = m_aStyleAttribute[0].m_iFace;
    }
    return a;
}

bool CMlQnfReaderBase::ReadUnicode(std::string_view attr, std::string_view params, int strut, CMlTemplate* parent) {
    const Fields f = SplitFields(params);
    if (f.empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadUnicode");
    CMlAttribute list;
    GetAttribute(attr, list);
    for (const std::string_view field : f) {
        const int value = ReadInt(field);
        if (value < 0 || value > 0x10FFFF) return Fail(ML_ERR_QNF_FORMAT, "ReadUnicode");
        if (!AddUnicodeCharacter(value, list, strut, parent)) return false;
    }
    return true;
}

bool CMlQnfReaderBase::AddUnicodeCharacter(int value, const CMlAttribute& list, int strut, CMlTemplate* parent) {
    CMlBase* element;
    if (value >= 0xD800 && value <= 0xDFFF) {
        // A lone surrogate is no character.
        SetWarning("The Unicode is not a character. Converted to U+FFFD", std::to_string(value));
        element = new CMlUnicode(0xFFFD, strut);
    } else if (value > 0xFFFF) {
        // Beyond the Basic Multilingual Plane: the character as text.
        std::string text;
        qn::appendUtf8(text, static_cast<char32_t>(value));
        element = new CMlCharacter(text, false, strut);
    } else if (IsTwoByteText(static_cast<char32_t>(value))) {
        // A character of another script (Cyrillic, Greek text, CJK,
        // Hangul, and every sign the editor keeps so) is text, as the
        // editor keeps it: a two-byte character.
        std::string text;
        qn::appendUtf8(text, static_cast<char32_t>(value));
        CMlCharacter* character = new CMlCharacter(text, true, strut);
        parent->AddChild(character);
        character->SetAttribute(TwoByteAttribute(list));
        return true;
    } else {
        element = new CMlUnicode(static_cast<uint16_t>(value), strut);
    }
    parent->AddChild(element);
    element->SetAttribute(list);
    return true;
}

bool CMlQnfReaderBase::ReadSpace(std::string_view params, CMlTemplate* parent) {
    const Fields f = SplitFields(params);
    if (f.empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadSpace");
    parent->AddChild(new CMlSpace(ReadInt(f[0])));
    return true;
}

bool CMlQnfReaderBase::ReadAccent(std::string_view attr, std::string_view params, std::string_view content,
                                  CMlTemplate* parent) {
    const Fields f = SplitFields(params);
    if (f.size() < 2) return Fail(ML_ERR_QNF_FORMAT, "ReadAccent");
    const std::vector<std::string_view>& subs = SplitSlots(content);
    if (subs.empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadAccent");
    const int position = ReadInt(f[0]);
    const int kind = ReadInt(f[1]);
    CMlAttribute list;
    GetAttribute(attr, list);
    return ReadAccentMark(position, kind, list, parent);
}

bool CMlQnfReaderBase::ReadAccentMark(int position, int kind, const CMlAttribute& list, CMlTemplate* parent) {
    CMlTemplate* element;
    CMlTemplate* box;
    if (position == 4) {
        CMlThrough* through = new CMlThrough(-1, kind);
        element = through;
        box = through->m_pBox;
    } else {
        CMlAccent* accent = new CMlAccent(position, kind, -1);
        element = accent;
        box = accent->m_pBox;
    }
    parent->AddChild(element);
    element->SetAttribute(list);
    return ReadSlotAt(0, box);
}
