#pragma once
// The user toolbar: a floating window with one strip of buttons, the palette
// items the user registered (UserItems), and a Trash well at its right end.
// A click inserts the item into the front document through the editor's
// user-item entry (the same palette path as a palette click); Command alone
// (Control on Linux keyboards) removes it after a question; Control and
// Shift with '1'-'9', '0', 'a'-'z' insert the first 36.  The strip is the
// drop area of palette buttons: torn-off palettes' cells dropped on it are
// registered where they fall, its own buttons dragged along it are
// reordered, and a button dragged onto the Trash well is removed.
#include "document/PaletteRows.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LWindow.h"
#include "ui/UserItems.h"

#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

namespace qn_palette {

class UserToolbarStrip;

class LUserToolbar : public LWindow, public DocumentToolbars, public LPeriodical {
public:
    LUserToolbar();
    ~LUserToolbar() override;

    // The one user toolbar of the run (null before it is made).
    static LUserToolbar* Get();

    UserToolbarStrip* Strip() const { return mStrip; }
    QWidget* TrashWidget() const { return mTrash; }

    // Inserts item n into the front document; true when something was inserted.
    bool Button_Do(int n);
    // Removes item n after the question (answer 2 cancels); true when removed.
    bool Button_Do_Delete(int n);

    // The key labels ('1'-'9', '0', 'a'-'z' on the first 36 buttons) show
    // while Control is held without Command or Option (Shift may be held:
    // Control-Shift with the key inserts the button), and while the "Zippy
    // Key" preference is on.  `modifiers`: the keys held now.
    void FollowModifiersForLabels(std::uint16_t modifiers);
    bool LabelsShown() const;
    // Looks at the keyboard now and then for the labels.
    void SpendTime(const EventRecord& event) override;

    // ---- DocumentToolbars ----
    bool HandleKeyPress(const KeyEvent& key) override;
    // The main toolbar's refreshes (when there is one).
    void ReactivateMainToolbar() override { UpdateAll(); }
    void UpdateAll() override;
    void updateStyleSetPopup() override;

    // The close box only hides; quitting closes it without a question.
    void DoClose() override;
    bool AttemptClose() override { return true; }
    bool ObeyCommand(CommandT command, void* ioParam) override;
    // Shows the window when hidden and hides it when shown (its shown flag follows).
    void ShowHide();

private:
    void relayout();
    UserToolbarStrip* mStrip = nullptr;
    QWidget* mTrash = nullptr;
    LPane* mTrashPane = nullptr;
    // The items as last seen (an item added at the end is scrolled to).
    std::vector<UserItem> mSeenItems;
};

// The drop slot under a point of the strip: 0..count (count: after the last).
int DropSlotAt(int h, int count);
// A button's rectangle in the strip.
QRect UserButtonRect(int k);

// Makes the user toolbar (at launch) and shows it when its shown flag is set.
LUserToolbar* MakeUserToolbar();

} // namespace qn_palette
