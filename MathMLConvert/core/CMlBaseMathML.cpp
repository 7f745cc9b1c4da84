// What every element shares for writing MathML: the content-markup wrapper,
// the mstyle element of a formatting change, the attribute texts, entity and
// character references and warning comments.
#include "MathMLConvert/core/CMlBase.h"
#include "MathMLConvert/core/CMlComment.h"
#include "MathMLConvert/core/CMlNumberText.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlTemplate.h"
#include "foundation/CMlError.h"

#include <cstdio>
#include <string>

std::string CMlBase::GetColor() const {
    char text[16];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(m_Attribute.m_uiColor & 0xFFFFFF));
    return text;
}

std::string CMlBase::GetFontSize() const {
    double size = m_Attribute.m_dSize;
    if (!(size > -1.0e9 && size < 1.0e9)) size = 0;
    std::string unit = m_Attribute.m_strSizeUnit.empty() ? std::string("pt") : m_Attribute.m_strSizeUnit;
    // MathML has no Q and spells the inch "in": such a size is written in
    // points, which one decimal gives closely.
    if (unit == "inch" || unit == "q") {
        size = CMlPreference::PointsOfSize(size, unit);
        unit = "pt";
    }
    // A whole number (most sizes) is written without the conversion's
    // cost; it gives the same "12.0".
    std::string text = size >= 1.0 && size == static_cast<double>(static_cast<long>(size))
                           ? std::to_string(static_cast<long>(size)) + ".0"
                           : MlFixedText(size, 1);
    return text + unit;
}

std::string CMlBase::GetFontFace() const {
    const int32_t face = m_Attribute.m_iFace;
    if (face < 0) return {};
    const bool bold = (face & ML_FACE_BOLD) != 0;
    const bool italic = (face & ML_FACE_ITALIC) != 0;
    if (bold && italic) return "bold-italic";
    if (bold) return "bold";
    if (italic) return "italic";
    return {};
}

bool CMlBase::GenerateMathML(CMlXMLDocument&, CMlXMLElement&, bool, bool, const st_export_param&) const { return true; }

#if __has_include("foundation/CMlXMLDocument.h")
#include "foundation/CMlXMLDocument.h"

CMlXMLElement CMlBase::MakePresentationSementics(bool bContent, CMlXMLDocument& document, CMlXMLElement& parent) const {
    if (!bContent) return parent;
    CMlXMLElement semantics = document.AppendElement(parent, "semantics");
    document.AppendElement(semantics, "apply");
    CMlXMLElement annotation = document.AppendElement(semantics, "annotation-xml");
    annotation.SetAttribute("encoding", "MathML-Presentation");
    return annotation;
}

CMlXMLElement CMlBase::MakePresentationSementicsStyle(bool bContent, CMlXMLDocument& document,
                                                      CMlXMLElement& parent) const {
    CMlXMLElement target = MakePresentationSementics(bContent, document, parent);
    bool colorChanged = false, sizeChanged = false, faceChanged = false;
    CheckAttributeChange(colorChanged, sizeChanged, faceChanged, false);
    // A phantom's colour is no colour: the row writing it has put it into
    // an "mphantom" (CMlTemplate::GenerateMathML).
    if (!bContent && IsPhantomContent()) colorChanged = false;
    if (!colorChanged && !sizeChanged) return target;
    CMlXMLElement style = document.AppendElement(target, "mstyle");
    if (colorChanged && m_Attribute.m_uiColor != 0) style.SetAttribute("mathcolor", GetColor());
    if (sizeChanged && m_Attribute.m_dSize > 0 && m_Attribute.m_strSizeUnit != "%")
        style.SetAttribute("mathsize", GetFontSize());
    if (faceChanged && m_Attribute.m_iFace != 0) {
        const std::string face = GetFontFace();
        if (!face.empty()) style.SetAttribute("mathvariant", face);
    }
    return style;
}

bool CMlBase::GenerateMovedMathML(CMlXMLDocument& document, CMlXMLElement& parent, bool bContent, bool bRow,
                                  const st_export_param& param) const {
    const CMlAttribute& a = m_Attribute;
    // (A construct's nudge may stand without the rest of its formatting.)
    if (bContent || (a.m_iNudgeX == 0 && a.m_iNudgeY == 0))
        return GenerateMathML(document, parent, bContent, bRow, param);
    // The lengths are written so that the MathML reader, which multiplies by
    // the same units per em, gets the same nudge back.  A nudge down is a
    // negative voffset.
    CMlXMLElement moved = document.AppendElement(parent, "mpadded");
    if (a.m_iNudgeX != 0) moved.SetAttribute("lspace", CMlAttribute::NudgeToLength(a.m_iNudgeX, "em") + "em");
    if (a.m_iNudgeY != 0)
        moved.SetAttribute("voffset",
                           CMlAttribute::NudgeToLength(CMlAttribute::OppositeNudge(a.m_iNudgeY), "em") + "em");
    return GenerateMathML(document, moved, bContent, bRow, param);
}

void CMlBase::AppendEntityReference(const std::string& name, CMlXMLDocument& document, CMlXMLElement& parent) const {
    if (name == "?") {
        document.AppendText(parent, "?");
    } else if (name.compare(0, 2, "#x") == 0) {
        // "&#x...;", made on the stack for the usual short reference.
        char room[32];
        if (name.size() + 2 <= sizeof room) {
            room[0] = '&';
            name.copy(room + 1, name.size());
            room[name.size() + 1] = ';';
            document.AppendText(parent, std::string_view(room, name.size() + 2));
        } else {
            document.AppendText(parent, "&" + name + ";");
        }
    } else {
        parent.AppendChild(document.CreateEntityReference(name));
    }
}

void CMlBase::AppendWarningComment(const std::string& text, int32_t number, CMlXMLDocument& document,
                                   CMlXMLElement& parent) const {
    parent.AppendChild(document.CreateComment(text + " : " + std::to_string(number)));
}

bool CMlTemplate::GenerateMathML(CMlXMLDocument& document, CMlXMLElement& parent, bool bContent, bool bRow,
                                 const st_export_param& param) const {
    if (m_vecChildren.empty()) {
        CMlXMLElement target = MakePresentationSementics(bContent, document, parent);
        document.AppendElement(target, "mspace");
        return true;
    }
    CMlXMLElement target = parent;
    if (bRow && m_vecChildren.size() >= 2) {
        target = document.AppendElement(parent, bContent ? "apply" : "mrow");
    }
    for (const CMlBase* child : m_vecChildren) {
        // Content in the phantom colour is invisible and keeps its room: an
        // "mphantom", not text in white (a reader would still say it).  The
        // leaves make their own.  A nudge does not move what is not drawn.
        if (!bContent && child->AsTemplate() && child->IsPhantomContent()) {
            CMlXMLElement phantom = document.AppendElement(target, "mphantom");
            if (!child->GenerateMathML(document, phantom, bContent, bRow, param)) return false;
            continue;
        }
        if (!child->GenerateMovedMathML(document, target, bContent, bRow, param)) return false;
    }
    return true;
}

bool CMlComment::GenerateMathML(CMlXMLDocument& document, CMlXMLElement& parent, bool, bool,
                                const st_export_param&) const {
    parent.AppendChild(document.CreateComment(m_strComment));
    return true;
}

#else
// Until the XML document wrapper is part of the build, the MathML writers
// report that they cannot write rather than pretending to.

bool CMlTemplate::GenerateMathML(CMlXMLDocument&, CMlXMLElement&, bool, bool, const st_export_param&) const {
    SetMlError(ML_ERR_PARSE, "CMlTemplate::GenerateMathML no XML document");
    return false;
}

bool CMlComment::GenerateMathML(CMlXMLDocument&, CMlXMLElement&, bool, bool, const st_export_param&) const {
    SetMlError(ML_ERR_PARSE, "CMlComment::GenerateMathML no XML document");
    return false;
}

#endif
