#pragma once
#include "app/StyleSetTarget.h"
#include "platform/framework/LWindow.h"
#include "tests/app/TestEditor.h"

namespace qntest {

// A document window as the style sets and the preferences dialog see it,
// shown in front.
class TestDocument : public LWindow, public StyleSetTarget {
public:
    TestDocument();
    CEqEdit* StyleSetEditor() override { return editor.get(); }
    void StyleSettingsChanged() override { ++changes; }
    EqStyleSettings Settings() const { return EqStyleSettings::FromEquation(*ed); }
    CActionMgr& Mgr() { return ActionsOf(*editor); }

    EditorPtr editor;
    CEqn* ed;
    int changes = 0;
};

} // namespace qntest
