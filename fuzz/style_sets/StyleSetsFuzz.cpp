// Reads arbitrary bytes as a style-set file: the settings it holds, put into
// an equation as applying it does, and the name it carries.  A name that is
// accepted must be one a style set may have and must come back the same
// after the text is given that name again (what a rename writes).
#include "app/StyleSetText.h"

#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::optional<EqStyleSettings> settings = ParseStyleSetText(text)) {
        auto eqn = std::make_unique<CEqn>();
        settings->PutInto(*eqn);
        if (eqn->m_LeftArrowGlyph.m_Points != eqn->m_LeftArrowGlyphTbl) std::abort();
        const EqStyleSettings back = EqStyleSettings::FromEquation(*eqn);
        if (back.sumIdx != settings->sumIdx || back.intIdx != settings->intIdx) std::abort();
    }
    if (std::optional<std::string> name = StyleSetNameInText(text)) {
        if (RefuseStyleSetName(*name)) std::abort();
        if (StyleSetNameInText(WithStyleSetName(text, *name)) != name) std::abort();
    }
    return 0;
}
