#include "model/MathLetterLook.h"

#include "model/CEq.h"
#include "model/EqTypes.h"
#include "model/FoundationGlue.h"
#include "model/NodeFactory.h"

namespace qn_model {

// As the readers give them: an alphabet's letters in its style, with a face
// of their own only where they are bold or slanted; a bold upright Latin
// letter in the upright bold member of its style's family (the font field
// set, with no name); a bold italic one bold on its style's italic.  A symbol
// and a Greek letter keep their styles (an equation has no sans-serif
// Greek) and take the bold and slant.
//
// The look is the character's whole look: a face the node was made with
// (the caret's) is not kept beside it.
void apply_math_letter_look(CEq* n, const qn::MathLetter& look) {
    n->m_Flags &= ~uint32_t(EQF_FACE);
    set_font_face(n->m_CharInfo, 0);
    // A small Greek letter is slanted in its style (its slant is the
    // style's, as the readers hold it): upright and bold (𝛂) it is drawn, as
    // a Latin one, in the upright bold member of the family.  The capitals,
    // ∂, ∇ and the dotless ı and ȷ are upright in theirs: a slant is theirs
    // to keep (𝛺, 𝜴).
    const bool smallGreek = n->m_SubType == EQCHAR_SYMBOL && eq_greek_symbol(n->m_Code, true);
    const bool slant = look.italic && n->m_SubType != EQCHAR_ENGLISH && !smallGreek;
    const int16_t face = static_cast<int16_t>((look.bold ? 1 : 0) | (look.italic && !smallGreek ? 2 : 0));
    if (look.alphabet >= 0 && n->m_SubType == EQCHAR_ENGLISH && look.plain < 0x80) {
        n->m_Style = static_cast<EQSTYLE>(look.alphabet);
        n->m_Flags |= EQF_STYLE;
    } else if (!look.bold && !slant) {
        return;
    } else if (!look.italic && (n->m_SubType == EQCHAR_ENGLISH || smallGreek)) {
        n->m_Flags |= EQF_FONT;
        n->m_CharInfo.name = HFontName();
    }
    // A plain letter of an alphabet has no face of its own.
    if (face == 0) return;
    set_font_face(n->m_CharInfo, face);
    n->m_Flags |= EQF_FACE;
}

} // namespace qn_model
