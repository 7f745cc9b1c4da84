#include "MathMLConvert/elements/MlTextRuns.h"

#include "MathMLConvert/core/CMlTemplate.h"
#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/CMlUnicode.h"
#include "MathMLConvert/elements/MlRowJoins.h"
#include "foundation/TextConvert.h"

#include <vector>

namespace mlelem {

namespace {

bool TextStyle(const CMlBase& element) {
    const CMlAttribute& a = element.GetAttribute();
    return a.m_bExist && a.m_iStyle == ML_STYLE_TEXT;
}

// Whether the element is a two-byte run: its face is the text style's own.
bool TwoByte(const CMlBase* element) {
    return element->GetType() == ML_TYPE_CHARACTER && static_cast<const CMlCharacter*>(element)->m_bWord;
}

// The text of a piece of a text, UTF-8; false for anything else.
bool TextPiece(const CMlBase* element, std::string& text) {
    if (!element || !TextStyle(*element)) return false;
    if (element->GetType() == ML_TYPE_CHARACTER) {
        const auto* run = static_cast<const CMlCharacter*>(element);
        if (run->m_iMathStruct != 0 || run->m_strText.empty()) return false;
        text = run->m_strText;
        return true;
    }
    const auto* unicode = dynamic_cast<const CMlUnicode*>(element);
    // Only a character: a code that is none is left for its writer to refuse.
    if (!unicode || unicode->m_iSpacing != 0 || unicode->m_usCode < 0x20 || unicode->m_usCode == 0x7F ||
        (unicode->m_usCode >= 0xD800 && unicode->m_usCode <= 0xDFFF) || unicode->m_usCode >= 0xFFFE)
        return false;
    text.clear();
    qn::appendUtf8(text, static_cast<char32_t>(unicode->m_usCode));
    return true;
}

// Whether the element is a plain run of a \C command.
bool PlainRun(const CMlBase* element) { return element->GetType() == ML_TYPE_CHARACTER && !TwoByte(element); }

bool TextJoinsNext(const std::vector<CMlBase*>& row, size_t i) {
    if (i + 1 >= row.size()) return false;
    std::string a, b;
    if (!TextPiece(row[i], a) || !TextPiece(row[i + 1], b)) return false;
    // Two plain runs are two texts: the editor's save would have made them one.
    if (PlainRun(row[i]) && PlainRun(row[i + 1])) return false;
    // A face of none is the style's own, which is also the face a two-byte
    // run of the text style is given.
    const auto look = [](const CMlBase* piece) {
        CMlAttribute a = piece->GetAttribute();
        if (a.m_iFace == ML_FACE_NONE || TwoByte(piece)) a.m_iFace = ML_FACE_UNSET;
        return a;
    };
    // A nudged piece moves alone: neither it nor the piece after it joins.
    const auto still = [](const CMlBase* piece) {
        const CMlAttribute& a = piece->GetAttribute();
        return a.m_iNudgeX == 0 && a.m_iNudgeY == 0;
    };
    return look(row[i]) == look(row[i + 1]) && still(row[i]) && still(row[i + 1]);
}

void JoinTextRow(CMlTemplate& row) {
    const std::vector<bool> joins = RowJoins(row.Children(), TextJoinsNext);
    if (joins.empty()) return;
    const std::vector<CMlBase*> children = row.Children();
    row.RemoveAllChildren();
    CMlCharacter* open = nullptr; // the text the next piece joins
    for (size_t i = 0; i < children.size(); ++i) {
        std::string text;
        if (open) {
            TextPiece(children[i], text);
            open->m_strText += text;
            // Characters of other scripts in it keep the text a typed one.
            open->m_bWord = open->m_bWord || TwoByte(children[i]);
            delete children[i];
        } else if (joins[i] && children[i]->GetType() != ML_TYPE_CHARACTER) {
            // A text that begins with a character given by its number.
            TextPiece(children[i], text);
            auto* run = new CMlCharacter(text, false, 0);
            run->SetAttribute(children[i]->GetAttribute());
            delete children[i];
            row.AddChild(run);
        } else {
            row.AddChild(children[i]);
        }
        if (!joins[i])
            open = nullptr;
        else if (!open)
            open = static_cast<CMlCharacter*>(row.GetChild(row.GetNumOfChildren() - 1));
    }
}

} // namespace

void JoinTextRuns(CMlTemplate& root) { ForEachRow(root, JoinTextRow); }

} // namespace mlelem
