#pragma once
// The edit fields of the system's layouts.
//
// CEditText ('etxt', in place of the framework's field): tells its listeners
// when the user clicks it (message 1014) and when Return, Tab or Enter is
// pressed in it (message 1015, before the field handles the key), each with
// the field as the parameter, so that a dialog can act on a field the user
// left or confirmed.
//
// CCaption ('cAPt'): the macro window's field in which a key combination is
// typed to become the selected macro's hot key (MacroHotKeys.h).
#include "platform/framework/LEditText.h"
#include "platform/framework/URegistrar.h"

struct KeyEvent;

inline constexpr MessageT msg_EditFieldClicked = 1014;
inline constexpr MessageT msg_EditFieldConfirmed = 1015;
inline constexpr ClassIDT kEditTextClassID = qn_fourcc("etxt");
inline constexpr ClassIDT kCaptionClassID = qn_fourcc("cAPt");

class CEditText : public LEditText {
public:
    CEditText(const SPaneInfo& info, MessageT message, const std::string& text, int maxChars, EditFilter filter);

    // A key press in the field: Return, Tab and Enter broadcast 1015 first.
    // False: the field's own handling goes on.
    virtual bool HandleKeyPress(const KeyEvent& key);
    // A click in the field (after the field took it): broadcasts 1014.
    virtual void Clicked();
};

class CCaption : public LEditText {
public:
    CCaption(const SPaneInfo& info, const std::string& text);
    // A key press while the field has the keyboard: see MacroHotKeys.h.  True
    // when the key was taken (nothing else then handles it).
    bool HandleKeyPress(const KeyEvent& key);
    // Whether a key is the field's before any menu shortcut is matched.
    bool TakesKey(const KeyEvent& key) const;
};

LPane* MakeEditText(const PaneSpec& spec, BuildContext& context);
LPane* MakeCaption(const PaneSpec& spec, BuildContext& context);
