#pragma once

#include "MathMLConvert/core/CMlBase.h"

#include <cstddef>
#include <vector>

// A conversion element that owns an ordered list of child elements.
// While a sink is set (on the calling thread), a box that is a direct child
// of `root` writes, instead of its QNF, a box whose content is the marker
// byte kMlQnfSlotMarker and a number (first + its place in `boxes`), and
// records the box whose children its QNF would list.  A reader that knows
// those boxes reads their children without the text.
inline constexpr char kMlQnfSlotMarker = '\x01';
struct CMlQnfSlotSink {
    const CMlBase* root = nullptr;
    size_t first = 0;
    std::vector<const CMlTemplate*> boxes;
};

class CMlTemplate : public CMlBase {
public:
    // Sets the calling thread's sink (null: none); gives back the one before.
    static CMlQnfSlotSink* SetQnfSlotSink(CMlQnfSlotSink* sink);

    CMlTemplate() = default;
    // Deletes the children front to back, each removed from the list first.
    ~CMlTemplate() override;
    CMlTemplate* AsTemplate() override { return this; }
    const CMlTemplate* AsTemplate() const override { return this; }

    bool GenerateMathML(CMlXMLDocument& document, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override;
    void SetMathMLScriptFontSize(int& iLevel, double dSize1, const std::string& strUnit1, double dSize2,
                                 const std::string& strUnit2) override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;
    std::string GenerateMathSpeech(const st_export_param_mathspeech& param) const override;
    void SetPhantomColor(uint32_t uiColor, int32_t iColorIndex, bool bForce) override;
    void SetFontFaceDefaultToNone() override;

    // Appends the element and takes it over.  Null, an element that already
    // has a container and the container itself are ignored.
    void AddChild(CMlBase* pChild);
    int GetNumOfChildren() const { return static_cast<int>(m_vecChildren.size()); }
    const std::vector<CMlBase*>& Children() const { return m_vecChildren; }
    // Child number index from 0, or null when there is none.
    CMlBase* GetChild(int index) const {
        return index < 0 || index >= GetNumOfChildren() ? nullptr : m_vecChildren[static_cast<size_t>(index)];
    }
    // The number of `child` among the children, or -1.  The search starts
    // where the last one ended, so that the children asked for in order (as
    // the writers go along a row) are found in constant time each.
    int IndexOfChild(const CMlBase* child) const;
    // Drop the last child, or all, without deleting: the caller takes them over.
    void RemoveLastChild();
    void RemoveAllChildren();
    bool HasChildrenType(int32_t iType) const;

protected:
    explicit CMlTemplate(int32_t iType) : CMlBase(iType) {}
    // Places the element at child number `at` (at most the count) and takes
    // it over, under the same conditions as AddChild.
    void InsertChild(size_t at, CMlBase* pChild);

    // The QNF of the children as a row (GenerateQnf's text), appended to `out`.
    void AppendRowQnf(std::string& out, const st_import_param& param) const;

    // When child `index` strikes through the relation after it and the
    // format has a negated form of that relation ("!=", "!in",
    // "\\[NotElement]"): that form; otherwise empty.
    std::string StruckRelationAsciiMath(size_t index, const st_export_param_asciimath& param) const;
    std::string StruckRelationWolframAlpha(size_t index, const st_export_param_asciimath& param) const;
    // Content in the phantom colour is invisible: the formats without
    // phantoms leave it out, and the warning names what was left out (the
    // format's text of it, gathered in `hidden`, which is emptied).
    static void WarnPhantomLeftOut(std::string& hidden);

    std::vector<CMlBase*> m_vecChildren;
};
