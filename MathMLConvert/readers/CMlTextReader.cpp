#include "MathMLConvert/readers/CMlTextReader.h"
#include "MathMLConvert/core/MlBoldGreek.h"

#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlTemplate.h"
#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlTopEquation.h"

#include <array>
#include <cctype>

namespace {

bool isAsciiAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A slot's font name may name a face at its end ("Times Italic").  When the
// face asked for already holds that face, the bits go (the font gives it);
// otherwise the word goes from the name, so the face is not applied twice.
void SettleFaceWord(CMlAttribute& look) {
    struct FaceWord {
        const char* word;
        int bits;
    };
    static const std::array<FaceWord, 3> kWords = {{
        {"Bold Italic", ML_FACE_BOLD | ML_FACE_ITALIC},
        {"Italic", ML_FACE_ITALIC},
        {"Bold", ML_FACE_BOLD},
    }};
    for (const FaceWord& w : kWords) {
        const std::string word = w.word;
        const std::string& name = look.m_strFontName;
        if (name.size() < word.size() || name.compare(name.size() - word.size(), word.size(), word) != 0) continue;
        if (look.m_iFace != ML_FACE_UNSET && (look.m_iFace & w.bits) == w.bits)
            look.m_iFace &= ~w.bits;
        else
            look.m_strFontName.DropEnd(word.size());
        return;
    }
}

} // namespace

CMlAttribute CMlTextReader::GetCharacterAttribute(const std::string& text, const CMlAttribute& attribute) const {
    int slot = ML_SLOT_CHARACTER;
    const bool alphabet =
        attribute.m_bExist && attribute.m_iStyle >= ML_STYLE_DOUBLE_STRUCK && attribute.m_iStyle <= ML_STYLE_MONOSPACE;
    if (alphabet || (!text.empty() && isAsciiAlpha(text[0])))
        slot = ML_SLOT_VARIABLE;
    else if (!text.empty() && isDigit(text[0]))
        slot = ML_SLOT_NUMBER;
    // A quoted text keeps the text style.
    const bool textStyle = attribute.m_bExist && attribute.m_iStyle == ML_STYLE_TEXT;
    if (textStyle) slot = ML_SLOT_TEXT;
    CMlAttribute look = m_aStyleAttribute[slot];
    if (textStyle) look.m_iStyle = ML_STYLE_TEXT;
    if (alphabet) {
        look.m_iStyle = attribute.m_iStyle;
        look.m_iFontIndex = -1;
        look.m_iFace = ML_FACE_NONE;
    }
    // Letters given the variable style keep it: no function's name is
    // looked for among them.
    if (attribute.m_bExist && attribute.m_iStyle == ML_STYLE_VARIABLE && slot == ML_SLOT_VARIABLE && !alphabet)
        look.m_iStyle = ML_STYLE_VARIABLE;
    // A function's name given the function style keeps it: the editor would
    // look for a shorter name in it.
    if (attribute.m_bExist && attribute.m_iStyle == ML_STYLE_FUNCTION && !alphabet && !textStyle)
        look.m_iStyle = ML_STYLE_FUNCTION;
    if (attribute.m_bExist && attribute.m_iFace != ML_FACE_UNSET) look.m_iFace = attribute.m_iFace;
    if (attribute.m_bExist && attribute.m_iColorIndex != 0) {
        look.m_uiColor = attribute.m_uiColor;
        look.m_iColorIndex = attribute.m_iColorIndex;
    }
    SettleFaceWord(look);
    look.m_bExist = true;
    if (look == m_aStyleAttribute[slot] && look.m_iNudgeX == 0 && look.m_iNudgeY == 0)
        look.m_bExist = false;
    else if (look.m_dSize == m_aStyleAttribute[slot].m_dSize)
        look.m_dSize = -1; // the size of where it stands: a script's in a script
    // A face nobody asked for is the slot's own (a coloured letter stays italic).
    if (look.m_bExist && !(attribute.m_bExist && attribute.m_iFace != ML_FACE_UNSET) && !alphabet &&
        look.m_iFace == m_aStyleAttribute[slot].m_iFace)
        look.m_iFace = ML_FACE_UNSET;
    // A bold letter without the italic ("bb A") is upright, as the LaTeX
    // reader's "\\mathbf" letters are: its record names a font of its own,
    // which the editor reads as upright.
    if (m_bBoldUpright && look.m_bExist && slot == ML_SLOT_VARIABLE && !alphabet && look.m_iFace >= ML_FACE_PLAIN &&
        (look.m_iFace & ML_FACE_BOLD) != 0 && (look.m_iFace & ML_FACE_ITALIC) == 0)
        look.m_iFontIndex = m_pPreference->GetFontNameIndex(look.m_strFontName, true);
    return look;
}

void CMlTextReader::CreateCharacter(const std::string& text, const CMlAttribute& attribute, CMlTemplate* parent) const {
    auto* leaf = new CMlCharacter(text, false, 0);
    parent->AddChild(leaf);
    leaf->SetAttribute(GetCharacterAttribute(text, attribute));
}

void CMlTextReader::CreateSymbol(int id, int spacing, const CMlAttribute& attribute, CMlTemplate* parent) const {
    auto* leaf = new CMlSymbol(id, spacing);
    parent->AddChild(leaf);
    CMlAttribute look = attribute;
    const bool boldUpright = mlcore::BoldUprightFace(look);
    if (look.m_bExist) {
        int slot = ML_SLOT_CHARACTER;
        if (CMlEntities::IsUpperGreek(id))
            slot = ML_SLOT_UPPER_GREEK;
        else if (CMlEntities::IsLowerGreek(id))
            slot = ML_SLOT_LOWER_GREEK;
        mlcore::HoldGreekSlant(look, id);
        if (look.IsEqualSizeFaceColor(m_aStyleAttribute[slot]))
            look.m_bExist = false;
        else if (look.m_dSize == m_aStyleAttribute[slot].m_dSize)
            look.m_dSize = -1;
    }
    if (boldUpright) mlcore::HoldBoldUprightGreek(look, id, *m_pPreference);
    leaf->SetAttribute(look);
}

CMlAttribute CMlTextReader::PrepareRoot() {
    CMlAttribute root = m_aStyleAttribute[ML_SLOT_VARIABLE];
    root.m_bExist = true;
    m_pTopEquation->SetAttribute(root);
    CMlAttribute reading = root;
    reading.m_bExist = false;
    reading.m_iStyle = -1;
    reading.m_iFace = ML_FACE_UNSET;
    return reading;
}
