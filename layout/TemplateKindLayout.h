// The layout's record of each template kind (see TemplateKindLayout.cpp).
#pragma once

#include "layout/CEqLayout.h"

namespace qnlayout {

struct TemplateKindLayout {
    EQTEMP kind;
    const char* slotRoles;         // one letter per slot, in slot order
    short leftClass;               // spacing class towards the neighbour on the left
    short rightClass;              // spacing class towards the neighbour on the right
    void (*fix)(CEqLayout&, CEq*); // places the parts once the slots are laid out
};

// The row's form of a placing function of CEqLayout.
template <void (CEqLayout::*F)(CEq*)>
void fixer(CEqLayout& lay, CEq* node) {
    (lay.*F)(node);
}

extern const TemplateKindLayout kTemplateKindLayout[EQTEMP_COUNT];

} // namespace qnlayout
