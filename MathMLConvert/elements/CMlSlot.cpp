#include "MathMLConvert/elements/CMlSlot.h"

#include <cstdio>

#include "MathMLConvert/elements/MlElemUtil.h"
#include "foundation/EquationKinds.h"

using namespace mlelem;

CMlSlot::CMlSlot(int templateKind) : m_iTemplateKind(templateKind), m_pBox(new CMlBox()) { AddChild(m_pBox); }

bool CMlSlot::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                             const st_export_param& param) const {
    CMlXMLElement c = MakePresentationSementics(bContent, doc, parent);
    CMlXMLElement style = AppendElement(doc, c, "mstyle");
    if (m_iTemplateKind == EQTEMP_SLOT_SYMBOL) SetAttr(style, "mathsize", "145%");
    if (const CMlAttribute& box = m_pBox->GetAttribute(); box.m_iBkColorIndex != 0) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06x", static_cast<unsigned>(box.m_uiBkColor & 0xFFFFFF));
        SetAttr(style, "mathbackground", colour);
    }
    return m_pBox->GenerateMathML(doc, style, false, false, param);
}

std::string CMlSlot::GenerateQnf(const st_import_param& param) const {
    // Only a slot that carries a background (the MathML reader makes it for
    // one) is written as the template; otherwise its box stands for it.
    if (m_pBox->GetAttribute().m_iBkColorIndex == 0) return CMlTemplate::GenerateQnf(param);
    return "\\T" + GenerateQnfTemplateAttribute(param) + "(" + Dec(m_iTemplateKind) + "){" + m_pBox->GenerateQnf(param) +
           "}";
}

std::string CMlSlot::GenerateLatex(const st_export_param_ltx& param) const {
    if (m_iTemplateKind != EQTEMP_SLOT_SYMBOL) {
        // A box filled with a colour, in LaTeX where colours are written (the
        // colour package's \\colorbox): its text may be light, meant for the
        // dark ground.
        const CMlAttribute& box = m_pBox->GetAttribute();
        const bool latex = param.iDialect == 0 || param.iDialect == 1;
        if (box.m_iBkColorIndex == 0 || !latex || !(param.ulPackages & 0x2)) return m_pBox->GenerateLatex(param);
        // The bare formula's readers take no colour model in brackets.
        const std::string colour =
            param.bWebReaders ? "{" + LatexWebColour(box.m_uiBkColor) + "}" : "[rgb]{" + LatexRgb(box.m_uiBkColor) + "}";
        return "\\colorbox" + colour + "{$" + m_pBox->GenerateLatex(param) + "$}";
    }
    // The symbol-size slot is written at 1.4 times the surrounding size;
    // the box's own record is restored afterwards.
    CMlAttribute big = InheritedAttributeCopy(this);
    big.m_dSize *= 1.4;
    ScopedAttribute scoped(m_pBox, big);
    return m_pBox->GenerateLatex(param);
}

std::string CMlSlot::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    return m_pBox->GenerateAsciiMath(param);
}

std::string CMlSlot::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    return m_pBox->GenerateWolframAlpha(param);
}

void CMlSlot::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}
