/*
 * Puts the calling thread in the C locale while a scope object lives, then gives back the locale
 * it had.
 */
#include "foundation/CLocale.h"

#include <locale.h>

namespace qn {

namespace {
locale_t cLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}
} // namespace

CLocaleScope::CLocaleScope() {
    if (locale_t c = cLocale()) m_Previous = uselocale(c);
}

CLocaleScope::~CLocaleScope() {
    if (m_Previous) uselocale(static_cast<locale_t>(m_Previous));
}

} // namespace qn
