// Fuzz target: QNF text read into an equation, written again and read back;
// the text read back gives the same objects (kinds, sub-kinds and character
// codes, in the same places): saving and opening a document loses or adds
// none.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/QnfTwoByteForm.h"
#include "fuzz/FuzzObjects.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "model/QnfText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CEqn* reader = new CEqn;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CEq* root = reader->eq_load(text, 0);
    if (!root) return 0;
    CEqn first;
    first.SetContent(root, 0);
    first.eq_load_style_copy();
    const std::string saved = first.eq_save_all_text();
    CEqn second;
    CEq* again = second.eq_load(saved, 0);
    if (!again) {
        fprintf(stderr, "A saved document does not open again:\n%s\n", saved.c_str());
        abort();
    }
    // A two-byte run is read pair by pair as it stands.  A pair that cannot
    // stand in a run is written as its number, which reads as the character
    // it is: a Latin one when it has a Mac Roman code, '?' when it is no
    // character (a surrogate half, say).
    auto sameCharacter = [](const CEq* a, const CEq* b) {
        if (a->m_Type != EQ_CHAR || a->m_SubType != EQCHAR_TWOBYTE || qn::qnf_two_byte_fits_run(a->m_Code) ||
            b->m_Type != EQ_CHAR)
            return false;
        if (!qn::is_two_byte_value(a->m_Code)) return b->m_Code == '?';
        return b->m_SubType == EQCHAR_ENGLISH && b->m_Code >= 128 && b->m_Code <= 255 &&
               qnf::mac_roman_to_unicode(static_cast<uint8_t>(b->m_Code)) == a->m_Code;
    };
    const std::string d = qnfuzz::first_difference(first.m_Root, again, "root", sameCharacter);
    if (!d.empty()) {
        fprintf(stderr, "Saved and opened again, %s:\n%s\n", d.c_str(), saved.c_str());
        abort();
    }
    eq_dispose_all(again);
    return 0;
}
