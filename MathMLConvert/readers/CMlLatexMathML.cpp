// LaTeX straight to MathML: the export's element tree made from the LaTeX
// reader's tree as the QNF reader would make it from the tree's QNF text.
#include "MathMLConvert/readers/CMlLatexMathML.h"
#include "MathMLConvert/readers/CMlLatexTreeReader.h"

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

using namespace mllatexdirect;

namespace {

thread_local bool g_lastDirect = false;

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

// The writers' style set for the life of the scope.
struct PreferenceScope {
    explicit PreferenceScope(CMlPreference* during) : saved(CMlBase::m_pPreference) { CMlBase::m_pPreference = during; }
    ~PreferenceScope() { CMlBase::m_pPreference = saved; }
    PreferenceScope(const PreferenceScope&) = delete;
    PreferenceScope& operator=(const PreferenceScope&) = delete;
    CMlPreference* saved;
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
