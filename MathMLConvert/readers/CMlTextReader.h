#pragma once
// What the AsciiMath and the spoken-text readers share: the reader frame,
// the nesting counter, and the making of character and symbol leaves with
// the look that their style slots decide.
#include "MathMLConvert/mathml/CMlReaderFrame.h"

#include <string>

class CMlTemplate;

class CMlTextReader : public CMlReaderFrame {
public:
    explicit CMlTextReader(const st_import_param& param) : CMlReaderFrame(param) {}

    // The look of a character leaf holding `text`: the slot of its kind
    // (letters, digits, others; a special alphabet takes the letter slot),
    // with the face the attribute asks for; unset when it only repeats the
    // slot.
    CMlAttribute GetCharacterAttribute(const std::string& text, const CMlAttribute& attribute) const;
    // Appends one character leaf holding the whole text.
    void CreateCharacter(const std::string& text, const CMlAttribute& attribute, CMlTemplate* parent) const;
    // Appends a symbol leaf; its look is left unset when it repeats the slot
    // of its kind (capital Greek, small Greek, others).
    void CreateSymbol(int id, int spacing, const CMlAttribute& attribute, CMlTemplate* parent) const;

protected:
    // The read's root attribute on the root, and the attribute the reading
    // starts from (nothing set).
    CMlAttribute PrepareRoot();

    int m_iDepth = 0;
    // Whether the format's bold letters are upright (AsciiMath's "bb" is
    // LaTeX's "\\mathbf"); spoken "bold" says nothing of the slant.
    bool m_bBoldUpright = false;
};
