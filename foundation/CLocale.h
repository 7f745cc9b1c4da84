#pragma once
// Numbers are written and read in the C locale whatever the user's locale
// (the toolkit sets the process locale from the environment).  Wrap every
// printf- or scanf-style call that may format a number in a CLocaleScope.
#include <clocale>

namespace qn {

class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    void* m_Previous = nullptr; // the thread's locale before the scope
};

} // namespace qn
