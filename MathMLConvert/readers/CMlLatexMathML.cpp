// LaTeX straight to MathML: the export's element tree made from the LaTeX
// reader's tree as the QNF reader would make it from the tree's QNF text.
#include "MathMLConvert/readers/CMlLatexMathML.h"

#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlComment.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlGuardedCall.h"
#include "MathMLConvert/core/CMlInformation.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlLongArrow.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMid.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlTempBox.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/elements/CMlTopEquation.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/elements/CMlUpperLowerHorizontal.h"
#include "MathMLConvert/elements/CMlWide.h"
#include "MathMLConvert/elements/MlMathMLDocument.h"
#include "MathMLConvert/elements/MlNumberRuns.h"
#include "MathMLConvert/qnf_readers/CMlQnf.h"
#include "MathMLConvert/qnf_readers/MlScriptBaseWalk.h"
#include "MathMLConvert/readers/CMlLatex.h"
#include "foundation/EquationKinds.h"
#include "foundation/FunctionNames.h"
#include "foundation/RecentFew.h"

#include <charconv>
#include <list>
#include <memory>
#include <optional>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

thread_local bool g_lastDirect = false;

bool isScriptKind(int kind, int first) { return kind >= first && kind <= first + 2; }

// Whether the element is of exactly this class (a derived class may write
// its QNF differently).
template <typename T>
bool isExactly(const CMlBase* element) {
    return typeid(*element) == typeid(T);
}

// Templates whose QNF holds each of their boxes' QNF as it stands (no part
// of it cut away or looked at) and whose reader reads every such box as a
// content: their boxes can be read from the tree.
bool writesBoxesWhole(const CMlBase* element) {
    const std::type_info& t = typeid(*element);
    if (t == typeid(CMlAccent)) return static_cast<const CMlAccent*>(element)->m_iTemplateNumber >= 1;
    return t == typeid(CMlFraction) || t == typeid(CMlRoot) || t == typeid(CMlIntegral) || t == typeid(CMlSum) ||
           t == typeid(CMlScript) || t == typeid(CMlUnderOver) || t == typeid(CMlUpperLowerHorizontal) ||
           t == typeid(CMlLongArrow) || t == typeid(CMlFence) || t == typeid(CMlMatrix) || t == typeid(CMlWide) ||
           t == typeid(CMlMid) || t == typeid(CMlTempBox) || t == typeid(CMlThrough);
}

// The box whose children a box's QNF lists: a box that holds one box and
// nothing else writes that box's QNF.
const CMlTemplate* innermostBox(const CMlTemplate* box) {
    while (box->GetNumOfChildren() == 1 && box->GetChild(0)->GetType() == ML_TYPE_BOX)
        box = box->GetChild(0)->AsTemplate();
    return box;
}

// Counts the elements of the tree below and with `element` into `elements`;
// false as soon as they pass the limit or one stands deeper than allowed
// (so the recursion goes no deeper than that).
bool countWithinLimits(const CMlBase* element, int depth, int& elements) {
    if (++elements > kMlDirectMaxElements || depth > kMlDirectMaxDepth) return false;
    if (const CMlTemplate* t = element->AsTemplate()) {
        const int n = t->GetNumOfChildren();
        for (int i = 0; i < n; ++i)
            if (!countWithinLimits(t->GetChild(i), depth + 1, elements)) return false;
    }
    return true;
}

// Whether the tree stays within the limits of the direct conversion.
bool withinLimits(const CMlBase* root) {
    int elements = 0;
    return countWithinLimits(root, 0, elements);
}

// Whether two formatting records are the same in every field.
bool sameLook(const CMlAttribute& a, const CMlAttribute& b) {
    return a.m_bExist == b.m_bExist && a.m_iNudgeX == b.m_iNudgeX && a.m_iNudgeY == b.m_iNudgeY &&
           a.m_uiColor == b.m_uiColor && a.m_iColorIndex == b.m_iColorIndex && a.m_uiBkColor == b.m_uiBkColor &&
           a.m_iBkColorIndex == b.m_iBkColorIndex && a.m_iFace == b.m_iFace && a.m_iFontIndex == b.m_iFontIndex &&
           a.m_iStyle == b.m_iStyle && a.m_dSize == b.m_dSize && a.m_strSizeUnit == b.m_strSizeUnit &&
           a.m_strFontName == b.m_strFontName;
}

// Whether the LaTeX reader's tree is one that the export's reading would
// give back unchanged in everything its MathML shows, so that it can be
// written as it stands: rows of one-character runs, numbers, upright
// function names written whole, text, single characters of an alphabet or a
// face, symbols and spaces, with plain fractions, roots, integrals, large
// operators, limits, fences, accents on one character, braces, frames,
// matrices and right scripts on one element, none in a size, colour or font
// of its own (the equation's own record on the templates).  What the reading
// changes in such a tree is settled by SettleOwnTree.  Everything else takes
// the reading: runs it would cut or join (a function name across runs or
// ending in a script's base, a number going on into a script's base, two
// function names side by side), every other template and any other
// formatting.
class OwnTreeCheck {
public:
    explicit OwnTreeCheck(const CMlAttribute& look) : m_look(look) {}
    // Whether a template other than a box stands in the tree.
    bool templates = false;

    bool Row(const CMlTemplate& row) {
        const int n = row.GetNumOfChildren();
        // The letters and digits of the runs side by side, where a function
        // name or a number the reading would join may hide.
        std::string joined;
        const CMlBase* before = nullptr;
        for (int i = 0; i < n; ++i) {
            const CMlBase* child = row.GetChild(i);
            if (!Element(*child)) return false;
            if (isExactly<CMlCharacter>(child) && !FunctionName(*child)) {
                joined += static_cast<const CMlCharacter*>(child)->m_strText;
            } else {
                // Two names side by side may read as one run.
                if (before && FunctionName(*child) && FunctionName(*before)) return false;
                // A script on a character: the reading cuts the run before it
                // at its last unit, which must be that character.
                const CMlBase* unit = isExactly<CMlMultiScript>(child)
                                          ? static_cast<const CMlMultiScript*>(child)->m_pBaseBox->GetChild(0)
                                          : nullptr;
                if (unit && isExactly<CMlCharacter>(unit) && !FunctionName(*unit)) {
                    const std::string& text = static_cast<const CMlCharacter*>(unit)->m_strText;
                    // A number goes on across the runs, a function name may
                    // end in the base.
                    if (!joined.empty() && NumberPart(joined.back()) && NumberPart(text.front())) return false;
                    joined += text;
                } else if (unit && before && FunctionName(*unit) && FunctionName(*before)) {
                    return false;
                }
                if (!NoName(joined)) return false;
                joined.clear();
            }
            before = child;
        }
        return NoName(joined);
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool NumberPart(char c) { return isDigit(c) || c == '.'; }

    // Whether no function name begins anywhere in the text.
    static bool NoName(const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            long row = 0, length = 0;
            if (qn::eq_is_function_str(text.data() + i, text.size() - i, row, length) && length > 0) return false;
        }
        return true;
    }

    // A record in the equation's size, colours, place and font.
    bool EquationsLook(const CMlAttribute& a) const {
        return a.m_dSize < 0 && a.m_uiColor == 0 && a.m_iColorIndex == 0 && a.m_uiBkColor == 0 &&
               a.m_iBkColorIndex == 0 && a.m_iNudgeX == 0 && a.m_iNudgeY == 0 &&
               a.m_strFontName == m_look.m_strFontName;
    }

    // A record set only in its face (the upright face of a function name
    // or a letter sign).
    bool PlainLeafLook(const CMlAttribute& a, int face) const {
        return a.m_bExist && a.m_iFace == face && a.m_iStyle == -1 && EquationsLook(a);
    }

    // A function name set upright, whole, that the reading keeps as it is.
    bool FunctionName(const CMlBase& element) const {
        if (!isExactly<CMlCharacter>(&element)) return false;
        const auto& c = static_cast<const CMlCharacter&>(element);
        if (c.m_bWord || c.m_iMathStruct != 0 || c.m_strText.size() < 2 || !PlainLeafLook(c.GetAttribute(), 1))
            return false;
        long row = 0, length = 0;
        return qn::eq_is_function_str(c.m_strText.data(), c.m_strText.size(), row, length) &&
               static_cast<size_t>(length) == c.m_strText.size() && CMlEntities::IsFaceNoneString(c.m_strText);
    }

    // A run in a style of its own (text, an alphabet, a face), in the
    // equation's size and colour: text as one run of plain characters,
    // anything else one character, which the reading keeps as one leaf.
    bool StyledRun(const CMlCharacter& c) const {
        const CMlAttribute& a = c.GetAttribute();
        if (!EquationsLook(a)) return false;
        for (const char b : c.m_strText)
            if (static_cast<unsigned char>(b) >= 0x80 || static_cast<unsigned char>(b) < ' ') return false;
        if (a.m_iStyle == ML_STYLE_TEXT) return true;
        return c.m_strText.size() == 1 && c.m_strText[0] != ' ';
    }

    bool PlainTemplate(const CMlBase& element) {
        templates = true;
        return sameLook(element.GetAttribute(), m_look);
    }

    bool Box(const CMlBox* box) { return box && !box->GetAttribute().m_bExist && Row(*box); }

    bool Element(const CMlBase& element) {
        if (FunctionName(element)) return true;
        if (isExactly<CMlCharacter>(&element)) {
            const auto& c = static_cast<const CMlCharacter&>(element);
            if (c.m_bWord || c.m_iMathStruct != 0 || c.m_strText.empty()) return false;
            if (c.GetAttribute().m_bExist) return StyledRun(c);
            const unsigned char first = static_cast<unsigned char>(c.m_strText[0]);
            if (first >= 0x80 || first <= ' ') return false;
            if (c.m_strText.size() == 1) return true;
            for (const char d : c.m_strText)
                if (!isDigit(d)) return false;
            return true;
        }
        if (isExactly<CMlSymbol>(&element)) {
            const auto& s = static_cast<const CMlSymbol&>(element);
            return s.m_iSpacing == 0 && (!s.GetAttribute().m_bExist || PlainLeafLook(s.GetAttribute(), 0)) &&
                   !(CMlSymbol::m_iMaxSymbolId >= 0 && s.m_iSymbolId > CMlSymbol::m_iMaxSymbolId);
        }
        if (isExactly<CMlBox>(&element)) return Box(static_cast<const CMlBox*>(&element));
        if (isExactly<CMlSpace>(&element)) return !element.GetAttribute().m_bExist;
        // An accent on one character in a row (the reading sets such an
        // accent on the first character of what it covers, and reads one as a
        // script's base otherwise; an accent template over a row is read
        // back as an accent on a row, which does not stretch).
        if (isExactly<CMlAccent>(&element)) {
            const auto& accent = static_cast<const CMlAccent&>(element);
            if (m_inBase || accent.m_iTemplateNumber >= 1 || !accent.m_pBox || !PlainTemplate(accent) ||
                element.AsTemplate()->GetNumOfChildren() != 1 || accent.m_pBox->GetAttribute().m_bExist ||
                accent.m_pBox->GetNumOfChildren() != 1)
                return false;
            const CMlBase* unit = accent.m_pBox->GetChild(0);
            if (isExactly<CMlCharacter>(unit)) {
                const auto& c = static_cast<const CMlCharacter&>(*unit);
                if (c.m_strText.size() != 1 || c.GetAttribute().m_bExist) return false;
            } else if (!isExactly<CMlSymbol>(unit)) {
                return false;
            }
            return Element(*unit);
        }
        if (isExactly<CMlIntegral>(&element) || isExactly<CMlSum>(&element) || isExactly<CMlScript>(&element) ||
            isExactly<CMlFence>(&element) || isExactly<CMlUnderOver>(&element) || isExactly<CMlTempBox>(&element)) {
            if (!PlainTemplate(element)) return false;
            for (const CMlBase* box : element.AsTemplate()->Children())
                if (!isExactly<CMlBox>(box) || !Box(static_cast<const CMlBox*>(box))) return false;
            return true;
        }
        if (isExactly<CMlFraction>(&element)) {
            const auto& f = static_cast<const CMlFraction&>(element);
            return f.m_iTemplateNumber == EQTEMP_VERTICAL_FRACTION && PlainTemplate(f) && Box(f.m_pNumeBox) &&
                   Box(f.m_pDenoBox);
        }
        if (isExactly<CMlRoot>(&element)) {
            const auto& r = static_cast<const CMlRoot&>(element);
            return (r.m_iTemplateKind == EQTEMP_SQRT || r.m_iTemplateKind == EQTEMP_ROOT_OF) && PlainTemplate(r) &&
                   Box(r.m_pRadicandBox) && (r.m_iTemplateKind != EQTEMP_ROOT_OF || Box(r.m_pIndexBox));
        }
        if (isExactly<CMlMatrix>(&element)) {
            const auto& m = static_cast<const CMlMatrix&>(element);
            if (m.m_iRows <= 0 || m.m_iColumns <= 0 || !PlainTemplate(m) ||
                m.m_cells.size() != static_cast<size_t>(m.m_iColumns) ||
                m.m_properties.size() != static_cast<size_t>(m.m_iColumns) ||
                static_cast<long>(m.m_iRows) * m.m_iColumns != m.GetNumOfChildren())
                return false;
            for (int c = 0; c < m.m_iColumns; ++c) {
                const size_t column = static_cast<size_t>(c);
                if (m.m_cells[column].size() != static_cast<size_t>(m.m_iRows) ||
                    m.m_properties[column].size() != static_cast<size_t>(m.m_iRows))
                    return false;
                for (const CMlBox* cell : m.m_cells[column])
                    if (!Box(cell)) return false;
            }
            return true;
        }
        if (isExactly<CMlMultiScript>(&element)) {
            const auto& m = static_cast<const CMlMultiScript&>(element);
            if (m.m_iLeftCount != 0 || m.m_iRightCount != 1 || !m.m_pBaseBox || m.GroupBase() ||
                !isScriptKind(m.RightKind(0), EQTEMP_SUB_SUPER) || !PlainTemplate(m))
                return false;
            // One element as the base.
            const CMlTemplate* base = m.m_pBaseBox;
            if (base->GetAttribute().m_bExist || base->GetNumOfChildren() != 1) return false;
            const CMlBase* unit = base->GetChild(0);
            const bool inBase = m_inBase;
            m_inBase = true;
            // A space before a script goes with what stands before it.
            const bool plainBase = !isExactly<CMlBox>(unit) && !isExactly<CMlSpace>(unit) && Element(*unit);
            m_inBase = inBase;
            if (!plainBase) return false;
            const CMlBox* down = m.RightDown(0);
            const CMlBox* up = m.RightUp(0);
            return (!down || Box(down)) && (!up || Box(up)) && (down || up);
        }
        return false;
    }

    const CMlAttribute& m_look;
    // Whether the element looked at is a script's base or inside one.
    bool m_inBase = false;
};

// Whether two information blocks are the same but for the text of their
// date lines.  Reading a head takes nothing from its date (digits, commas,
// blanks and colons, no bracket), so two heads that differ only there read
// alike; the date changes once a second.
bool sameBesidesDate(std::string_view a, std::string_view b) {
    constexpr std::string_view kDate = "\n\\DATE(";
    const size_t at = a.find(kDate);
    if (at == std::string_view::npos || b.substr(0, at + kDate.size()) != a.substr(0, at + kDate.size())) return a == b;
    const size_t endA = a.find(')', at + kDate.size());
    const size_t endB = b.find(')', at + kDate.size());
    if (endA == std::string_view::npos || endB == std::string_view::npos) return a == b;
    const auto plainDate = [&](std::string_view block, size_t end) {
        for (size_t i = at + kDate.size(); i < end; ++i) {
            const char c = block[i];
            if (!((c >= '0' && c <= '9') || c == ',' || c == ' ' || c == ':')) return false;
        }
        return true;
    };
    if (!plainDate(a, endA) || !plainDate(b, endB)) return a == b;
    return a.substr(endA) == b.substr(endB);
}

// The writers' style set for the life of the scope.
struct PreferenceScope {
    explicit PreferenceScope(CMlPreference* during) : saved(CMlBase::m_pPreference) { CMlBase::m_pPreference = during; }
    ~PreferenceScope() { CMlBase::m_pPreference = saved; }
    PreferenceScope(const PreferenceScope&) = delete;
    PreferenceScope& operator=(const PreferenceScope&) = delete;
    CMlPreference* saved;
};

struct DepthGuard {
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    int& m_depth;
};

// The MathML export's reader, fed with the LaTeX reader's tree.  The tree
// is first turned into the sub-commands its QNF text would consist of, row
// by row: a box and a sub/superscript group keep their structure (their QNF
// is only brackets around their parts), every other element is the QNF text
// it writes (a template's boxes marked, their rows taken from the tree),
// cut into sub-commands by the reader's own scanner.  Then the rows are read
// as ReadContent reads a content: the same grouping of runs and scripts, the
// same readers for each command.
class CMlLatexTreeReader : public CMlQnf {
public:
    CMlLatexTreeReader(const st_export_param& param, const std::string& creator, const std::string& qnfAnnotation,
                       const std::string& texAnnotation, const st_import_param& import)
        : CMlQnf(param, creator, qnfAnnotation, texAnnotation), m_import(import) {}

    // The reader of this thread, ready for a conversion with these
    // settings: one reader serves every conversion of a thread, keeping
    // its lists and their room (a conversion inside a conversion gets a
    // reader of its own).
    class Lease {
    public:
        Lease(const st_export_param& param, const std::string& creator, const std::string& qnfAnnotation,
              const std::string& texAnnotation, const st_import_param& import) {
            thread_local std::unique_ptr<CMlLatexTreeReader> kept;
            thread_local bool busy = false;
            if (busy) {
                m_own = std::make_unique<CMlLatexTreeReader>(param, creator, qnfAnnotation, texAnnotation, import);
                m_reader = m_own.get();
                return;
            }
            if (!kept)
                kept = std::make_unique<CMlLatexTreeReader>(param, creator, qnfAnnotation, texAnnotation, import);
            else
                kept->Renew(param, creator, qnfAnnotation, texAnnotation, import);
            m_reader = kept.get();
            m_busy = &busy;
            busy = true;
        }
        ~Lease() {
            if (!m_busy) return;
            m_reader->Finish();
            *m_busy = false;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        CMlLatexTreeReader* operator->() const { return m_reader; }

    private:
        std::unique_ptr<CMlLatexTreeReader> m_own;
        CMlLatexTreeReader* m_reader = nullptr;
        bool* m_busy = nullptr;
    };

    // Turns the LaTeX reader's tree into rows of sub-commands.
    void TakeTree(const CMlTopEquation& top) {
        const int n = top.GetNumOfChildren();
        m_top = NewRow();
        m_templates = false;
        // The equation's content: its one row, or its lines, bare; anything
        // else gathered into one row.
        const bool bare = n == 0 || top.GetChild(0)->GetType() == ML_TYPE_MULTI_LINE ||
                          (n == 1 && top.GetChild(0)->GetType() == ML_TYPE_BOX);
        if (bare) {
            AddRowItems(top, *m_top);
        } else {
            Item& row = m_top->emplace_back(Item::Box);
            row.row = NewRow();
            AddRowItems(top, *row.row);
        }
    }

    // Reads the document head (its information and setting blocks, with
    // an empty content) as the export reads any QNF document, then the rows
    // taken from the tree.
    bool ReadTree(const std::string& information, const std::string& settings) {
        if (!ReadHead(information, settings)) return false;
        if (!ReadRow(m_top->data(), m_top->size(), m_pTopEquation)) return false;
        if (!ScriptSizes()) return false;
        // Only a template's boxes stand at another script level: a tree of
        // rows and leaves (whose QNF holds no template) has none to set.
        int level = 1;
        if (m_templates) m_pTopEquation->SetMathMLScriptFontSize(level, m_size1, m_unit1, m_size2, m_unit2);
        return true;
    }

    // The script sizes of the style set, looked up again only when another
    // head's style set came in.
    bool ScriptSizes() {
        if (m_sizesGeneration != 0 && m_sizesGeneration == m_headGeneration) return true;
        m_sizesGeneration = 0;
        if (!m_pPref->GetFontSize(1, m_size1, m_unit1) || !m_pPref->GetFontSize(2, m_size2, m_unit2)) {
            if (CMlSingleton<CMlError>::GetInstance()->m_iErrorCode == ML_ERR_NONE)
                SetMlError(ML_ERR_QNF_FORMAT, "CMlPreference::GetFontSize");
            return false;
        }
        m_sizesGeneration = m_headGeneration;
        return true;
    }

    // What the export's reading changes in a tree OwnTreeCheck passed, as far
    // as its MathML shows it: the record of a fraction, root, integral,
    // fence, accent, brace or frame keeps its size without the unit (its QNF
    // writes the number alone), a large operator's has no size, a limit's, a
    // script group's and a matrix's are not set, a matrix's cells take their
    // column's alignments and a styled run the record the reading gives it.
    void SettleOwnTree(CMlBase& element, const CMlAttribute& scripts) {
        CMlTemplate* t = element.AsTemplate();
        if (!t) {
            if (isExactly<CMlCharacter>(&element)) {
                auto& c = static_cast<CMlCharacter&>(element);
                const CMlAttribute& a = c.GetAttribute();
                // A function name keeps its record: the reading sets it upright as it is.
                if (a.m_bExist && !(a.m_iStyle == -1 && a.m_iFace == ML_FACE_PLAIN && c.m_strText.size() > 1))
                    SettleStyledRun(c);
            }
            return;
        }
        if (isExactly<CMlFraction>(&element) || isExactly<CMlRoot>(&element) || isExactly<CMlIntegral>(&element) ||
            isExactly<CMlFence>(&element) || isExactly<CMlUnderOver>(&element) || isExactly<CMlTempBox>(&element) ||
            isExactly<CMlAccent>(&element)) {
            if (element.GetAttribute().m_strSizeUnit.size() != 0) {
                CMlAttribute a = element.GetAttribute();
                a.m_strSizeUnit = "";
                element.SetAttribute(a);
            }
        } else if (isExactly<CMlSum>(&element)) {
            CMlAttribute a = element.GetAttribute();
            a.m_dSize = -1;
            a.m_strSizeUnit = "";
            element.SetAttribute(a);
        } else if (isExactly<CMlScript>(&element)) {
            CMlAttribute a = element.GetAttribute();
            a.m_bExist = false;
            a.m_dSize = -1;
            a.m_strSizeUnit = "";
            element.SetAttribute(a);
        } else if (isExactly<CMlMultiScript>(&element)) {
            element.SetAttribute(scripts);
        } else if (isExactly<CMlMatrix>(&element)) {
            // The matrix's QNF gives each column the alignments of its top cell,
            // which its reading takes in the other order, and the rules inside
            // the grid alone.
            auto& m = static_cast<CMlMatrix&>(element);
            m.SetAttribute(scripts);
            for (int c = 0; c < m.m_iColumns; ++c) {
                std::vector<st_matrixproperty>& column = m.m_properties[static_cast<size_t>(c)];
                const st_matrixproperty top = column.front();
                for (int r = 0; r < m.m_iRows; ++r) {
                    st_matrixproperty& cell = column[static_cast<size_t>(r)];
                    cell = st_matrixproperty{top.secondAlign, top.firstAlign, r + 1 < m.m_iRows && cell.lineBelow,
                                             c + 1 < m.m_iColumns && cell.lineRight};
                }
            }
        }
        for (CMlBase* child : t->Children()) SettleOwnTree(*child, scripts);
    }

    // The record the reading gives a run in a style of its own: its QNF
    // attribute list read back, with the face the style set gives its style
    // or its first character's class, as the reading of a character run
    // takes it.
    void SettleStyledRun(CMlCharacter& c) {
        const std::string written = c.GenerateQnfAttribute(m_import, 0, true);
        CMlAttribute list;
        GetAttribute(written.size() >= 2 ? std::string_view(written).substr(1, written.size() - 2) : std::string_view(),
                     list);
        const int cls = RunCharacterClass(static_cast<unsigned char>(c.m_strText[0]));
        const CMlAttribute a = RunPieceAttribute(list, cls, c.m_strText, true);
        c.SetAttribute(a);
    }

    // Writes the LaTeX reader's tree as it stands (one OwnTreeCheck passed),
    // with the head read as ReadTree reads it: what the trip through the
    // export's reading would write for it, without that trip.  The tree is
    // changed (settled, given the head's record, script sizes set, numbers
    // joined): only a tree freed after the conversion is written so.
    bool WriteOwnTree(CMlTopEquation& tree, bool templates, const std::string& information, const std::string& settings,
                      std::string& out) {
        if (!ReadHead(information, settings)) return false;
        if (!ScriptSizes()) return false;
        CMlAttribute scripts = m_aStyleAttribute[2];
        scripts.m_bExist = false;
        SettleOwnTree(tree, scripts);
        tree.SetAttribute(m_pTopEquation->GetAttribute());
        int level = 1;
        if (templates) tree.SetMathMLScriptFontSize(level, m_size1, m_unit1, m_size2, m_unit2);
        return WriteMathML(tree, out);
    }

private:
    // The settings of the next conversion, for a reader kept from the last.
    void Renew(const st_export_param& param, const std::string& creator, const std::string& qnfAnnotation,
               const std::string& texAnnotation, const st_import_param& import) {
        m_stExportParam = param;
        m_strCreator = creator;
        m_strQnfAnnotation = qnfAnnotation;
        m_strTexAnnotation = texAnnotation;
        m_sCompact = param.bCompact;
        m_import = import;
    }

    // After a conversion: the export's tree freed, the rows and texts kept
    // for the next (unless a large tree made more of them than is usual).
    void Finish() {
        // The QNF annotation's text is the caller's, gone after the call.
        m_strQnfAnnotation = {};
        delete m_pTopEquation;
        m_pTopEquation = nullptr;
        m_top = nullptr;
        m_slots.clear();
        m_keptTexts.clear();
        // What an ordinary formula uses is kept; a long row's or a long
        // text's room, and rows or texts beyond the usual count, are not.
        constexpr size_t kKeptRows = 256;
        constexpr size_t kKeptTexts = 256;
        constexpr size_t kKeptRowItems = 256;
        constexpr size_t kKeptTextBytes = 4096;
        if (m_rows.size() > kKeptRows) {
            m_rows.clear();
        } else {
            for (size_t r = 0; r < m_rowsUsed; ++r)
                if (m_rows[r]->capacity() > kKeptRowItems) Row().swap(*m_rows[r]);
        }
        if (m_texts.size() > kKeptTexts) {
            m_texts.clear();
        } else {
            for (size_t t = 0; t < m_textsUsed; ++t)
                if (m_texts[t]->capacity() > kKeptTextBytes) std::string().swap(*m_texts[t]);
        }
        if (m_joined.capacity() > kKeptTextBytes) std::string().swap(m_joined);
        if (m_ends.capacity() > kKeptRowItems) std::vector<size_t>().swap(m_ends);
        m_rowsUsed = 0;
        m_textsUsed = 0;
    }

    // What reading a document head leaves: the style set, the style slots,
    // the creator and the equation's attribute.  Reading depends on the
    // text alone, so a head read before is not read again (the head is the
    // same from one conversion to the next but for the date, which changes
    // once a second).
    struct HeadState {
        bool valid = false;
        std::string information;
        std::string settings;
        int16_t compact = 0;
        CMlPreference preference;
        CMlAttribute slots[11];
        int16_t platform = 1;
        int16_t version = 0;
        CMlAttribute top;
        // Which filling of the record this is (never 0).
        uint64_t generation = 0;
    };

    // The export's reading of the head, with an empty equation.  The last
    // few heads read are kept: a formula with a colour of its own adds it to
    // the setting block, and the formula after it is back to the usual one.
    bool ReadHead(const std::string& information, const std::string& settings) {
        thread_local RecentFew<HeadState, 4> memos;
        thread_local uint64_t generations = 0;
        if (HeadState* found = memos.Find([&](HeadState& memo) {
                if (!memo.valid || memo.compact != m_sCompact || memo.settings != settings) return false;
                if (memo.information == information) return true;
                if (!sameBesidesDate(memo.information, information)) return false;
                // The next second's heads are compared as they stand.
                memo.information = information;
                return true;
            })) {
            const HeadState& memo = *found;
            delete m_pInformation;
            m_pInformation = nullptr;
            // The style set is copied into the one the reader holds, whose
            // lists keep their room; only reading a head changes the style
            // set and the slots, so a kept reader that holds this record's
            // already keeps them.
            if (m_headGeneration != memo.generation) {
                *OwnPreference() = memo.preference;
                CMlAttribute* const slots = OwnSlots();
                for (int n = 0; n < 11; ++n) slots[n] = memo.slots[n];
                m_headGeneration = memo.generation;
            }
            delete m_pTopEquation;
            m_pTopEquation = new CMlTopEquation();
            m_pTopEquation->SetAttribute(memo.top);
            m_sPlatform = memo.platform;
            m_sVersion = memo.version;
            ResetMatrixLine();
            m_iDepth = 0;
            m_bUnclosed = false;
            return true;
        }
        // The oldest filling gives way.
        HeadState& memo = memos.Replace();
        memo.valid = false;
        m_headGeneration = 0;
        // The blocks are copied before reading: they are the thread's own
        // and valid only until the next head is written.
        memo.information = information;
        memo.settings = settings;
        if (!ReadQnf(memo.information + memo.settings + "\\CONTENT\n{\n\\B{}\n}\n")) return false;
        while (m_pTopEquation->GetNumOfChildren() > 0) {
            CMlBase* empty = m_pTopEquation->GetChild(m_pTopEquation->GetNumOfChildren() - 1);
            m_pTopEquation->RemoveLastChild();
            delete empty;
        }
        memo.compact = m_sCompact;
        memo.preference = *m_pPref;
        for (int n = 0; n < 11; ++n) memo.slots[n] = m_aStyleAttribute[n];
        memo.platform = m_sPlatform;
        memo.version = m_sVersion;
        memo.top = m_pTopEquation->GetAttribute();
        memo.generation = ++generations;
        m_headGeneration = memo.generation;
        memo.valid = true;
        return true;
    }

    struct Item;
    using Row = std::vector<Item>;

    // An empty row from the kept ones (whose place never moves).
    Row* NewRow() {
        if (m_rowsUsed == m_rows.size()) m_rows.push_back(std::make_unique<Row>());
        Row* row = m_rows[m_rowsUsed++].get();
        row->clear();
        return row;
    }

    // An empty text from the kept ones (whose place never moves).
    std::string* NewText() {
        if (m_textsUsed == m_texts.size()) m_texts.push_back(std::make_unique<std::string>());
        std::string* text = m_texts[m_textsUsed++].get();
        text->clear();
        return text;
    }

    // One sub-command of a row.
    struct Item {
        enum Type { Text, Box, Script };
        explicit Item(Type t) : type(t) {
            if (t != Text) {
                parts.info[0] = t == Box ? "\\B" : "\\T";
                parts.taken = true;
                kind = t == Box ? -1 : -2;
            }
        }
        Type type;
        std::string_view sub; // Text: the sub-command
        SubCommandParts parts;
        int kind = -2; // template kind, -1 for no template, -3 a negative one, -2 not yet known
        // Box: what the box lists.  Script: what the slot boxes list (each
        // read as a box item).
        Row* row = nullptr;
        Row* down = nullptr;
        Row* up = nullptr;
    };

    Row* SlotRow(const CMlTemplate* box) {
        Row* row = NewRow();
        AddRowItems(*innermostBox(box), *row);
        return row;
    }

    // The row's children as sub-commands.  The QNF of children that are not
    // taken apart is gathered and cut into sub-commands in one pass, as the
    // QNF reader cuts the row's text.
    void AddRowItems(const CMlTemplate& row, Row& items) {
        std::string* text = nullptr;
        const int n = row.GetNumOfChildren();
        for (int i = 0; i < n; ++i) AddItems(row.GetChild(i), i + 1 < n ? row.GetChild(i + 1) : nullptr, items, text);
        FlushText(text, items);
    }

    // The text gathered so far cut into items; what comes next is gathered
    // in a new text (the items point into this one).
    void FlushText(std::string*& text, Row& items) {
        if (text && !text->empty()) AddTextItems(*text, items);
        text = nullptr;
    }

    static std::string& Pending(std::string*& text, CMlLatexTreeReader& reader) {
        if (!text) text = reader.NewText();
        return *text;
    }

    // A run of characters whose QNF is one "\\C" command with an attribute
    // list of numbers: the item is made without cutting its text.
    static bool PlainRun(const CMlBase* element) {
        if (!element || !isExactly<CMlCharacter>(element)) return false;
        const auto* character = static_cast<const CMlCharacter*>(element);
        if (character->m_bWord) return false;
        for (const char c : character->m_strText)
            if (static_cast<unsigned char>(c) >= 0x80) return false;
        return true;
    }

    // Whether the element is a plain run that what follows it in the row
    // cannot lengthen by one more bracket of its command: nothing, or a
    // command of its own.
    static bool RunStandsAlone(const CMlBase* element, const CMlBase* next) {
        return PlainRun(element) &&
               (!next || PlainRun(next) || isExactly<CMlBox>(next) ||
                (isExactly<CMlMultiScript>(next) && PlainScripts(*static_cast<const CMlMultiScript*>(next))));
    }

    // A plain run's item, as the cutting of its QNF gives it.
    void AddRunItem(const CMlBase* element, Row& items) {
        const auto* character = static_cast<const CMlCharacter*>(element);
        std::string& text = *NewText();
        const std::string a = character->GenerateQnfAttribute(m_import, 0, true);
        text.reserve(a.size() + character->m_strText.size() * 2 + 4);
        text += "\\C";
        text += a;
        text += '(';
        const size_t runBegin = text.size();
        for (const char c : character->m_strText) {
            if (c == '\\' || c == ',' || c == '(' || c == ')' || c == '{' || c == '}' || c == '[' || c == ']')
                text += '\\';
            text += c;
        }
        text += ')';
        const std::string_view view(text);
        Item& item = items.emplace_back(Item::Text);
        item.sub = view;
        item.parts.info[0] = view.substr(0, 2);
        if (a.size() >= 2) item.parts.info[1] = view.substr(3, a.size() - 2);
        item.parts.info[2] = view.substr(runBegin, view.size() - 1 - runBegin);
        item.parts.taken = true;
    }

    void AddTextItems(const std::string& text, Row& items) {
        const std::string_view view(text);
        // The lists are the reader's own, emptied and filled again for each text.
        GetSubCommandParts(view, m_cutSubs, m_cutParts);
        for (size_t k = 0; k < m_cutSubs.size(); ++k) {
            Item& item = items.emplace_back(Item::Text);
            item.sub = m_cutSubs[k];
            item.parts = m_cutParts[k];
        }
    }

    // A group of scripts whose kinds are those its QNF names, on a base that
    // is not a group of several units (which its QNF puts into a slot).
    static bool PlainScripts(const CMlMultiScript& multi) {
        if (!multi.m_pBaseBox || multi.GroupBase()) return false;
        for (int i = 0; i < multi.m_iLeftCount; ++i)
            if (!isScriptKind(multi.LeftKind(i), EQTEMP_LSUB_LSUPER)) return false;
        for (int i = 0; i < multi.m_iRightCount; ++i)
            if (!isScriptKind(multi.RightKind(i), EQTEMP_SUB_SUPER)) return false;
        return true;
    }

    void AddScriptItem(int kind, const CMlBox* down, const CMlBox* up, Row& items) {
        Row* downRow = SlotRow(down);
        Row* upRow = SlotRow(up);
        Item& item = items.emplace_back(Item::Script);
        item.kind = kind;
        item.down = downRow;
        item.up = upRow;
    }

    // Adds the element's sub-commands; QNF text goes to `text`, which is
    // cut into items before the next element taken apart.  `next` is the
    // element after it in the row, if any.
    void AddItems(const CMlBase* element, const CMlBase* next, Row& items, std::string*& text) {
        // A leaf writes its QNF as it stands.
        if (!element->AsTemplate()) {
            if (RunStandsAlone(element, next)) {
                FlushText(text, items);
                AddRunItem(element, items);
                return;
            }
            element->AppendQnf(Pending(text, *this), m_import);
            return;
        }
        auto flush = [&] { FlushText(text, items); };
        if (!isExactly<CMlBox>(element)) m_templates = true;
        if (isExactly<CMlBox>(element)) {
            flush();
            Row* row = NewRow();
            items.emplace_back(Item::Box).row = row;
            AddRowItems(*innermostBox(element->AsTemplate()), *row);
            return;
        }
        if (isExactly<CMlMultiScript>(element) && PlainScripts(*static_cast<const CMlMultiScript*>(element))) {
            // The left scripts, what the base box lists, the right scripts.
            flush();
            const auto& multi = *static_cast<const CMlMultiScript*>(element);
            for (int i = 0; i < multi.m_iLeftCount; ++i)
                AddScriptItem(multi.LeftKind(i), multi.LeftDown(i), multi.LeftUp(i), items);
            AddRowItems(*innermostBox(multi.m_pBaseBox), items);
            for (int i = 0; i < multi.m_iRightCount; ++i)
                AddScriptItem(multi.RightKind(i), multi.RightDown(i), multi.RightUp(i), items);
            return;
        }
        if (writesBoxesWhole(element)) {
            // The template's QNF with its boxes marked; their children are
            // taken from the tree afterwards, in the order the writer met them.
            CMlQnfSlotSink sink;
            sink.root = element;
            sink.first = m_slots.size();
            CMlQnfSlotSink* before = CMlTemplate::SetQnfSlotSink(&sink);
            try {
                element->AppendQnf(Pending(text, *this), m_import);
            } catch (...) {
                CMlTemplate::SetQnfSlotSink(before);
                throw;
            }
            CMlTemplate::SetQnfSlotSink(before);
            for (size_t k = 0; k < sink.boxes.size(); ++k) m_slots.push_back(NewRow());
            for (size_t k = 0; k < sink.boxes.size(); ++k) AddRowItems(*sink.boxes[k], *m_slots[sink.first + k]);
            return;
        }
        element->AppendQnf(Pending(text, *this), m_import);
    }

    // A content the QNF reader meets: a marked box's is read from the tree.
    bool ReadContent(std::string_view content, CMlTemplate* parent) override {
        // A template's box as it writes it, "\\B{" and a marked box: read as
        // the QNF reader reads that box command (one level down, a new box),
        // without cutting the text.
        if (content.size() > 5 && content.substr(0, 3) == "\\B{" && content[3] == kMlQnfSlotMarker &&
            content.back() == '}') {
            size_t index = 0;
            const char* begin = content.data() + 4;
            const char* end = content.data() + content.size() - 1;
            const auto [at, error] = std::from_chars(begin, end, index);
            if (error == std::errc() && at == end && begin != end && index < m_slots.size()) {
                if (m_iDepth >= kMaxDepth) return Fail(ML_ERR_QNF_FORMAT, "ReadContent");
                DepthGuard guard(m_iDepth);
                CMlBox* box = new CMlBox();
                parent->AddChild(box);
                return ReadRow(m_slots[index]->data(), m_slots[index]->size(), box);
            }
        }
        if (!content.empty() && content[0] == kMlQnfSlotMarker) {
            size_t index = 0;
            const char* begin = content.data() + 1;
            const char* end = content.data() + content.size();
            const auto [at, error] = std::from_chars(begin, end, index);
            if (error != std::errc() || at != end || index >= m_slots.size())
                return Fail(ML_ERR_QNF_FORMAT, "ReadContent");
            return ReadRow(m_slots[index]->data(), m_slots[index]->size(), parent);
        }
        return CMlQnfReaderBase::ReadContent(content, parent);
    }

    bool KindOf(Item& item, int& kind) {
        if (item.kind == -2 && item.type == Item::Text) {
            SubCommandParts& p = item.parts;
            if (!p.taken && !GetCommandInfo(item.sub, p.info)) return false;
            p.taken = true;
            item.kind = -1;
            if (p.info[0] == "\\T") {
                const std::vector<std::string_view> f = SplitString(p.info[2]);
                if (f.empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadContent");
                item.kind = ReadInt(f[0]);
                if (item.kind < 0) item.kind = -3;
            }
        }
        kind = item.kind;
        return true;
    }

    // One item read as a content of its own.
    bool ReadOne(Item* item, CMlTemplate* parent) { return ReadRow(item, item ? 1 : 0, parent); }

    // A slot's row read as the one box item it is.
    bool ReadSlot(Row* row, CMlTemplate* parent) {
        Item box(Item::Box);
        box.row = row;
        return ReadOne(&box, parent);
    }

    // The row as the walk that finds the scripts' bases sees it (the row it
    // stands for changes when an accent's body is cut into it).
    struct ItemRow {
        ItemRow(CMlLatexTreeReader& reader, Item*& items, size_t& count) : reader(reader), items(items), count(count) {}
        size_t Count() const { return count; }
        bool KindOf(size_t j, int& kind) { return reader.KindOf(items[j], kind); }
        const std::string_view* Info(size_t j) const { return items[j].parts.info; }
        CMlLatexTreeReader& reader;
        Item*& items;
        size_t& count;
    };
    using Walk = MlScriptBaseWalk<ItemRow>;

    static Item TextItem(std::string_view text) {
        Item item(Item::Text);
        item.sub = text;
        return item;
    }

    // A group of left scripts, with the base after them and the right
    // scripts after that, read as one multi-script.
    bool ReadLeftGroup(const Walk::LeftGroup& group, Item* items, CMlTemplate* parent) {
        std::vector<Item*> left, right;
        for (const size_t k : group.left) left.push_back(&items[k]);
        for (const size_t k : group.right) right.push_back(&items[k]);
        Row cutBase;
        Item* base = nullptr;
        size_t baseCount = 0;
        if (group.cut) {
            cutBase.assign(items + group.baseFrom, items + group.cutAt);
            cutBase.push_back(TextItem(group.head));
            items[group.cutAt] = TextItem(group.tail);
            base = cutBase.data();
            baseCount = cutBase.size();
        } else if (group.baseFrom < group.baseTo) {
            base = items + group.baseFrom;
            baseCount = group.baseTo - group.baseFrom;
        }
        return ReadScripts(base, baseCount, left, right, parent);
    }

    // One item that no run or script group took: a box, or a command.
    bool ReadItem(Item& item, int& strut, CMlTemplate* parent) {
        if (item.type == Item::Box) {
            CMlBox* box = new CMlBox();
            parent->AddChild(box);
            return ReadRow(item.row->data(), item.row->size(), box);
        }
        // Every script kind is taken by a group in ReadRow.
        if (item.type == Item::Script) return Fail(ML_ERR_QNF_FORMAT, "ReadContent");
        return ReadCommand(item.parts.info, strut, parent);
    }

    // ReadContent over a row of items, with the same cuts of runs around
    // scripts and accents (CMlQnfReaderBase::ReadContent).
    bool ReadRow(Item* items, size_t n, CMlTemplate* parent) {
        if (m_iDepth >= kMaxDepth) return Fail(ML_ERR_QNF_FORMAT, "ReadContent");
        DepthGuard guard(m_iDepth);
        int strut = 0;
        size_t plainRunsUntil = 0;
        // The runs of the stretch before it have no script after them.
        size_t unscriptedUntil = 0;
        // The row once an accent's body was cut into it.
        Row cutRow;
        ItemRow row(*this, items, n);
        Walk walk(*this, row);
        Walk::RunStep step;
        Walk::LeftGroup leftGroup;
        Walk::RightGroup rightGroup;
        for (size_t i = 0; i < n;) {
            Item& item = items[i];
            if (item.type == Item::Text) {
                if (item.sub == "&") {
                    if (!ReadAlign(parent)) return false;
                    ++i;
                    continue;
                }
                if (item.sub == "#" || item.sub == "|") {
                    ++i;
                    continue;
                }
            }
            int kind = -1;
            if (!KindOf(item, kind)) return false;
            const std::string_view* info = item.parts.info;

            // An accent stands on the first character of its body.
            if (item.type == Item::Text && kind == -1 && info[0] == "\\A") {
                std::string_view accent, after;
                if (CutAccent(item.sub, accent, after)) {
                    Row row;
                    row.push_back(TextItem(accent));
                    for (const std::string_view sub : GetSubCommand(after)) row.push_back(TextItem(sub));
                    row.insert(row.end(), items + i + 1, items + n);
                    cutRow.swap(row);
                    items = cutRow.data();
                    n = cutRow.size();
                    i = 0;
                    plainRunsUntil = unscriptedUntil = 0;
                    continue;
                }
            }

            // Letter runs of one attribute list, one after another.
            if (item.type == Item::Text && kind == -1 && info[0] == "\\C" && i >= plainRunsUntil) {
                if (!walk.RunsAt(i, m_joined, m_ends, step)) return false;
                const size_t j = step.end;
                if (step.kind == Walk::RunStep::CutLastUnit) {
                    std::string_view headInfo[4];
                    if (!GetCommandInfo(step.head, headInfo) || !ReadCommand(headInfo, strut, parent)) return false;
                    items[j - 1] = TextItem(step.tail);
                    i = j - 1;
                    continue;
                }
                if (step.kind == Walk::RunStep::OneBase) {
                    items[j - 1] = TextItem(step.tail);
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
                if (!walk.LeftGroupAt(i, leftGroup) || !ReadLeftGroup(leftGroup, items, parent)) return false;
                i = leftGroup.end;
                continue;
            }
            if (i >= unscriptedUntil) {
                Walk::RightGroup& group = rightGroup;
                if (!walk.RightGroupAt(i, kind, group)) return false;
                if (!group.right.empty()) {
                    if (group.cut) {
                        std::string_view headInfo[4];
                        if (!GetCommandInfo(group.head, headInfo) || !ReadCommand(headInfo, strut, parent))
                            return false;
                        items[i] = TextItem(group.tail);
                        continue;
                    }
                    std::vector<Item*> right;
                    for (const size_t k : group.right) right.push_back(&items[k]);
                    if (!ReadScripts(group.selfScript ? nullptr : &item, group.selfScript ? 0 : group.baseTo - i, {},
                                     right, parent))
                        return false;
                    i = group.end;
                    continue;
                }
            }

            if (!ReadItem(item, strut, parent)) return false;
            ++i;
        }
        return true;
    }

    // ReadMultiScriptParts over items.
    bool ReadScripts(Item* base, size_t baseCount, const std::vector<Item*>& left, const std::vector<Item*>& right,
                     CMlTemplate* parent) {
        const int nLeft = static_cast<int>(left.size());
        const int nRight = static_cast<int>(right.size());
        CMlMultiScript* multi = new CMlMultiScript(nLeft, nRight);
        parent->AddChild(multi);
        CMlAttribute attribute = m_aStyleAttribute[2];
        attribute.m_bExist = false;
        // A box or script group as the base gives no attribute; a command's
        // own list may.
        const Item* last = base ? base + baseCount - 1 : nullptr;
        if (last && last->type == Item::Text) {
            const std::vector<std::string_view> baseSubs = GetSubCommand(last->sub);
            if (!baseSubs.empty() &&
                !CMlQnfReaderBase::GetAttributeIfExist(std::string_view(), baseSubs.back(), attribute))
                return false;
        }
        multi->SetAttribute(attribute);
        if (!ReadRow(base, base ? baseCount : 0, multi->m_pBaseBox)) return false;

        auto readScript = [&](Item& script, int index, bool isLeft) {
            int kind = 0;
            std::string_view slotTexts[2];
            size_t slotCount = 0;
            if (script.type == Item::Text) {
                std::string_view info[4];
                if (!GetCommandInfo(script.sub, info)) return false;
                kind = TemplateKindOf(info[2]);
                const std::vector<std::string_view> slots = GetSubCommand(info[3]);
                slotCount = std::min<size_t>(slots.size(), 2);
                for (size_t s = 0; s < slotCount; ++s) slotTexts[s] = slots[s];
            } else {
                kind = script.kind;
                slotCount = 2;
            }
            const bool both = kind == EQTEMP_SUB_SUPER || kind == EQTEMP_LSUB_LSUPER;
            const bool down = kind == EQTEMP_SUB || kind == EQTEMP_LSUB;
            if (slotCount < (both ? 2u : 1u)) return Fail(ML_ERR_QNF_FORMAT, "ReadMultiScript");
            CMlTemplate* downBox;
            CMlTemplate* upBox;
            multi->SetScriptPair(isLeft, index, kind, downBox, upBox);
            if (script.type == Item::Text) {
                if (both) return ReadContent(slotTexts[0], downBox) && ReadContent(slotTexts[1], upBox);
                return ReadContent(slotTexts[0], down ? downBox : upBox);
            }
            // The slots as the script's QNF lists them: the lower box first.
            if (both) return ReadSlot(script.down, downBox) && ReadSlot(script.up, upBox);
            return down ? ReadSlot(script.down, downBox) : ReadSlot(script.up, upBox);
        };
        for (int i = 0; i < nLeft; ++i)
            if (!readScript(*left[i], i, true)) return false;
        for (int i = 0; i < nRight; ++i)
            if (!readScript(*right[i], i, false)) return false;
        return true;
    }

    st_import_param m_import;
    // The filling of the head record whose style set and slots the reader
    // holds; 0 for none.
    uint64_t m_headGeneration = 0;
    // The style set's script sizes, for the head record of that filling (0 for none).
    uint64_t m_sizesGeneration = 0;
    double m_size1 = 0;
    double m_size2 = 0;
    std::string m_unit1;
    std::string m_unit2;
    Row* m_top = nullptr;
    // Whether the tree taken holds a template other than a box.
    bool m_templates = true;
    // The rows of the boxes marked in templates' QNF, by their numbers.
    std::vector<Row*> m_slots;
    // Every row and every QNF text the items point into, kept from one
    // conversion to the next with their room; the first ...Used are this
    // conversion's.
    std::vector<std::unique_ptr<Row>> m_rows;
    size_t m_rowsUsed = 0;
    std::vector<std::unique_ptr<std::string>> m_texts;
    size_t m_textsUsed = 0;
    // A row's runs joined, and where each ends, while ReadRow looks for a
    // function name across them.
    std::string m_joined;
    std::vector<size_t> m_ends;
    // What a text is cut into, before it becomes items.
    std::vector<std::string_view> m_cutSubs;
    std::vector<SubCommandParts> m_cutParts;
};

// The warnings of the LaTeX read, kept while the export's list is made.
struct SavedWarnings {
    std::list<stwarning> list;
    size_t dropped = 0;
};

SavedWarnings takeWarnings() {
    CMlWarning* warnings = CMlSingleton<CMlWarning>::GetInstance();
    SavedWarnings saved{std::move(warnings->m_listWarning), warnings->m_nDropped};
    warnings->ResetWarning();
    return saved;
}

// The read's warnings, then the export's.
void restoreWarnings(SavedWarnings saved) {
    CMlWarning* warnings = CMlSingleton<CMlWarning>::GetInstance();
    saved.list.splice(saved.list.end(), warnings->m_listWarning);
    warnings->m_listWarning = std::move(saved.list);
    warnings->m_nDropped += saved.dropped;
}

} // namespace

bool MlLatexLastConversionWasDirect() { return g_lastDirect; }

namespace {

// MlLatexTreeToMathML; `spent`: the reader's tree is freed after this
// conversion, so it may be written as it stands, which changes it.
bool treeToMathML(CMlLatex& reader, const st_export_param& param, const std::string& creator,
                  const std::string& qnfAnnotation, const std::string& texAnnotation, std::string& out, bool spent) {
    g_lastDirect = false;
    CMlTopEquation* top = reader.GetTopEquation();
    if (!top || !reader.GetPreference()) return false;
    // The head's two blocks, as the thread keeps them: read (or found read
    // before) before any other head is written on the thread.
    const std::string* information = nullptr;
    const std::string* settings = nullptr;
    std::string qnf;
    std::optional<CMlLatexTreeReader::Lease> direct;
    bool own = false;
    bool ownTemplates = false;
    {
        // What the LaTeX reader's QNF output does first: the writers take
        // its style set, and an empty equation is one empty row.
        PreferenceScope scope(reader.GetPreference());
        if (top->GetNumOfChildren() == 0) top->AddChild(new CMlBox());
        if (withinLimits(top)) {
            direct.emplace(param, creator, qnfAnnotation, texAnnotation, reader.GetParam());
            OwnTreeCheck check(top->GetAttribute());
            own = spent && check.Row(*top);
            ownTemplates = check.templates;
            // The tree's QNF is made before the head: writing a symbol the
            // target lacks adds the error colour to the style set (a tree
            // written as it stands holds none).
            if (!own) (*direct)->TakeTree(*top);
            if (!reader.QnfHeadBlocks(information, settings)) return false;
        } else if (!reader.OutputQnf(qnf)) {
            return false;
        }
    }
    // From here on as ExportToMathML: a fresh error record and warning list,
    // no style set of the import's.
    SavedWarnings saved = takeWarnings();
    CMlSingleton<CMlError>::GetInstance()->ResetError();
    PreferenceScope scope(nullptr);
    bool ok;
    if (direct && own) {
        ok = (*direct)->WriteOwnTree(*top, ownTemplates, *information, *settings, out);
        g_lastDirect = ok;
    } else if (direct) {
        ok = (*direct)->ReadTree(*information, *settings) && (*direct)->OutputMathML(out);
        g_lastDirect = ok;
    } else {
        CMlQnf export_(param, creator, qnfAnnotation, texAnnotation);
        ok = export_.ReadQnf(qnf) && export_.OutputMathML(out);
    }
    restoreWarnings(std::move(saved));
    return ok;
}

} // namespace

bool MlLatexTreeToMathML(CMlLatex& reader, const st_export_param& param, const std::string& creator,
                         const std::string& qnfAnnotation, const std::string& texAnnotation, std::string& out) {
    return treeToMathML(reader, param, creator, qnfAnnotation, texAnnotation, out, false);
}

namespace {

bool convertLatexToMathML(const std::string& latex, std::string& out, const st_import_param& import,
                          const st_export_param& param, const std::string& creator, const std::string& qnfAnnotation,
                          const std::string& texAnnotation, bool& bTexBlock, std::string& tex) {
    g_lastDirect = false;
    // One reader serves every conversion of a thread (a conversion
    // inside a conversion makes its own); its tree is freed after each.
    thread_local std::unique_ptr<CMlLatex> kept;
    thread_local bool busy = false;
    std::unique_ptr<CMlLatex> own;
    CMlLatex* reader;
    if (busy) {
        own = std::make_unique<CMlLatex>(import);
        reader = own.get();
    } else {
        if (kept)
            kept->Renew(import);
        else
            kept = std::make_unique<CMlLatex>(import);
        reader = kept.get();
        busy = true;
    }
    struct Release {
        CMlLatex* reader;
        bool* busy;
        ~Release() {
            if (!busy) return;
            reader->Renew(reader->GetParam());
            *busy = false;
        }
    } release{reader, own ? nullptr : &busy};
    if (!reader->ReadLatex(latex, bTexBlock, tex)) return false;
    if (bTexBlock) return true;
    return treeToMathML(*reader, param, creator, qnfAnnotation, texAnnotation, out, true);
}

} // namespace

bool ConvertLatexToMathML(const std::string& latex, std::string& out, const st_import_param& importParam,
                          const st_export_param& exportParam, const std::string& creator,
                          const std::string& qnfAnnotation, const std::string& texAnnotation, bool& bTexBlock,
                          std::string& tex) {
    CMlSingleton<CMlError>::GetInstance()->ResetError();
    CMlSingleton<CMlWarning>::GetInstance()->ResetWarning();
    bTexBlock = false;
    return guardedCall("ConvertLatexToMathML", [&] {
        return convertLatexToMathML(latex, out, importParam, exportParam, creator, qnfAnnotation, texAnnotation,
                                    bTexBlock, tex);
    });
}
