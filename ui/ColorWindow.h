#pragma once
// The colour window ('clrw', layout 1802): the application's colours and the
// front document's side by side; new, edit, delete, copy between the lists,
// colour the selection, and the box, frame and equation backgrounds.  The
// panel under the lists shows the colour in use and the backgrounds.
#include "platform/framework/LPeriodical.h"
#include "ui/FloatingWindow.h"

#include <cstdint>
#include <string>
#include "platform/framework/URegistrar.h"

#include "model/ColorTable.h"

class CColorListBox;
class CEqEdit;

inline constexpr ResIDT kColorWindowLayout = 1802;
enum ColorWindowPane : PaneIDT {
    kColourNew = 1000,
    kColourEdit = 1001,
    kColourDelete = 1002,
    kColourApply = 1003,
    kColourBoxBackground = 1005,
    kColourFullBackground = 1006,
    kColourToDocument = 1010,
    kColourToApplication = 1011,
    kColourNameText = 1030,
    kColourValuesText = 1031,
    kColourSwatch = 1034, // the colour pane: a swatch of the colour in use
    kColourBoxText = 1032,
    kColourFullText = 1033,
};
// Messages of the lists.
enum ColorListMessage : MessageT {
    msg_ApplicationListClick = 1022,
    msg_DocumentListClick = 1023,
    msg_ApplicationListDouble = 1026,
    msg_DocumentListDouble = 1027,
};
inline constexpr PaneIDT kApplicationList = PaneIDT(qn_fourcc("apcl"));
inline constexpr PaneIDT kDocumentList = PaneIDT(qn_fourcc("docl"));

// The values line of the panel for a colour ("RGB: 255, 0, 0   Process").
std::string ColourValuesText(const COLOR_UNIT& colour);

class CColorWindow : public FloatingWindow, public LPeriodical {
public:
    CColorWindow(const SWindowInfo& info, LCommander* super);

    void ListenToMessage(MessageT message, void* ioParam) override;
    // Follows the front document: its table in the document list, the panel.
    void SpendTime(const EventRecord& event) override;
    // Shown already following the front document, as its first idle pass
    // would leave it, so that its first picture is the one that stays.
    void Show() override;
    void updateColorListBox();
    void updateButtons();
    void updatePanel();
    // The buttons and the panel set again when what the front document shows
    // them (its colour in use, its box, frame and backgrounds) changed since
    // they were last set; a change elsewhere (a template put in another
    // editor, such as one drawing a palette's picture) sets nothing.
    void followFrontDocument();
    // A new colour of the front document (the document's new-colour command).
    void newColor();
    // The colour menu lists the front document's colours.
    void updateColorMenu();
    bool ObeyCommand(CommandT command, void* ioParam) override;
    int ActiveList() const { return mActive; }
    CColorListBox* ApplicationList() const { return mAppList; }
    CColorListBox* DocumentList() const { return mDocList; }

protected:
    void FinishCreateSelf() override;

private:
    // What the buttons and the panel are made from: the front equation, its
    // colour in use, the backgrounds and those colours as the table holds
    // them.  They are set again only when one of these changed.
    struct Shown {
        CEqEdit* editor = nullptr;
        CColorTable* table = nullptr;
        std::uint32_t current = 0;
        const void* box = nullptr;
        std::uint32_t boxBackground = 0;
        const void* frame = nullptr;
        std::uint32_t frameBackground = 0;
        int frameShape = 0;
        std::uint32_t equationBackground = 0;
        // The table's colours for the colour in use and the box's and the
        // frame's or the equation's background (unknown: zeros).
        COLOR_UNIT colours[3] = {};
        bool operator==(const Shown& other) const;
    };
    Shown shownNow() const;
    CColorTable* activeTable() const;
    CColorListBox* activeList() const;
    void newInList();
    // A new process colour named in the colour name dialog, appended to the
    // document's list (`toDocument`) or to the list shown, and selected; a
    // name already taken (or, for the document, an empty one) asks again.
    void appendNamedColour(bool toDocument);
    void editSelected();
    void deleteSelected();
    void apply();
    // Copies the selected application colour into the document and selects
    // it there; false when nothing could be copied.
    bool copyToDocument();
    void copyToApplication();
    void boxBackground();
    void fullBackground();
    // The identifier of the document list's selection, checked for use as a
    // background; false (after telling the user) when it cannot be one.
    bool backgroundColour(std::uint32_t& uid);
    void redrawDocument();
    template <class F>
    void quietly(F&& f) {
        const bool was = mQuiet;
        mQuiet = true;
        f();
        mQuiet = was;
    }

    CColorListBox* mAppList = nullptr;
    CColorListBox* mDocList = nullptr;
    int mActive = 1;
    CEqEdit* mShownEditor = nullptr;
    CColorTable* mShownTable = nullptr;
    unsigned mShownCount = 0;
    // What the colour menu was last filled from.
    CColorTable* mMenuTable = nullptr;
    std::string mMenuKey;
    bool mMenuFilled = false;
    // Rows selected by the window itself are no user's click.
    bool mQuiet = false;
    Shown mShown;
    bool mShownValid = false;
};

PaneClass ColorWindowClass();
