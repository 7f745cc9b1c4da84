#pragma once
// Buttons and panes of the system's windows that are more than the
// framework's:
//
// CTextButton ('tXBt'): a text button that shows its title with an extra
// face (bold, italic, underline; the layout's "facemask") while it is on, and
// tells its listeners its value message, with no parameter, when clicked.
//
// CBevelButton ('Dbut'): a button of the macro window on which a macro of
// the macro window can be dropped; it tells its listeners message 68200 with
// the dropped macro's number.
//
// CColorPane ('cpan'): the colour window's pane, which accepts a dragged
// colour item and changes nothing.
#include "platform/framework/StdControls.h"
#include "platform/framework/URegistrar.h"

#include <QColor>

#include <cstdint>

class QMimeData;

inline constexpr MessageT msg_MacroDropped = 68200;
inline constexpr ClassIDT kTextButtonClassID = qn_fourcc("tXBt");
inline constexpr ClassIDT kBevelButtonClassID = qn_fourcc("Dbut");
inline constexpr ClassIDT kColorPaneClassID = qn_fourcc("cpan");

// Face bits of the face mask.
enum : std::uint16_t { kFaceBold = 1, kFaceItalic = 2, kFaceUnderline = 4 };

class CTextButton : public LButton {
public:
    CTextButton(const SPaneInfo& info, MessageT message, const std::string& title, std::uint16_t faceMask);
    std::uint16_t FaceMask() const { return mFaceMask; }
    // The face the title is drawn with now.
    std::uint16_t CurrentFace() const;
    void ClickSelf(const SMouseDownEvent& event) override;

protected:
    void ShowValue() override;

private:
    std::uint16_t mFaceMask;
};

class CBevelButton : public LButton {
public:
    CBevelButton(const SPaneInfo& info, MessageT message, int pictureID, const std::string& title);
    // Only a macro of the macro window may be dropped.
    static bool ItemIsAcceptable(const QMimeData& data);
    // Reads the macro's number and tells the listeners (68200 with a pointer
    // to the 32-bit number); an item without data tells nothing.  True when told.
    bool ReceiveDragItem(const QMimeData& data);
};

class CColorPane : public LPane {
public:
    explicit CColorPane(const SPaneInfo& info);
    static bool ItemIsAcceptable(const QMimeData& data);
    // Reads the colour item; the pane changes nothing with it.
    bool ReceiveDragItem(const QMimeData& data);
    // The swatch it shows, framed in black: a colour (red, green, blue) or none.
    void SetSwatch(bool shown, int red = 0, int green = 0, int blue = 0);
    void DrawSelf(QPainter& painter) override;

private:
    bool mSwatchSet = false; // nothing is drawn before the first swatch
    QColor mColour;          // invalid: no colour, the frame alone
};

LPane* MakeTextButton(const PaneSpec& spec, BuildContext& context);
LPane* MakeBevelButton(const PaneSpec& spec, BuildContext& context);
LPane* MakeColorPane(const PaneSpec& spec, BuildContext& context);
