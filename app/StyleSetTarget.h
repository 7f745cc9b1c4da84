#pragma once
// What the style sets and the preferences dialog need of a document: the
// editor of its equation (with its undo manager) and a redraw after a change.
// The document window implements this; the style-set code finds the front
// document through the front regular window.
#include "app/StyleSettings.h"

class CEqEdit;

class StyleSetTarget {
public:
    virtual ~StyleSetTarget() = default;
    // The editor of the document's equation view; null while it has none.
    virtual CEqEdit* StyleSetEditor() = 0;
    // After the settings changed: lay the whole equation out again, redraw it
    // and mark the document changed.
    virtual void StyleSettingsChanged() = 0;
};

// The target's equation (its editor), or null while it has none.  (Code
// that includes the framework's headers cannot include the editor's, whose
// event record has the same name: it reaches the equation through this.)
CEqn* StyleSetEquation(StyleSetTarget& target);

// The front regular window as a style-set target, or null.
StyleSetTarget* FrontStyleSetTarget();

// Puts `settings` into the target's equation as one undoable step (sizes,
// spacing, styles, gap rules, fonts, signs and arrows together) and redraws.
// Nothing happens, and false is returned, when the equation already has
// these settings, or when there is no equation.
bool ApplyStyleSettings(StyleSetTarget& target, const EqStyleSettings& settings);
