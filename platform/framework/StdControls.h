#pragma once
// The standard controls: push, picture and text buttons, check boxes, radio
// buttons and radio groups, little arrows, sliders, tabs, pop-up menus,
// captions, group boxes, pictures and separators.
#include "platform/framework/LControl.h"
#include "platform/framework/LView.h"

#include <string>
#include <vector>

class QAbstractButton;

// A push button: a click broadcasts its message (its value does not change).
class LStdButton : public LControl {
public:
    LStdButton(const SPaneInfo& info, MessageT message, const std::string& title, bool isDefault = false);
    std::string GetDescriptor() const override;
    void SetDescriptor(const std::string& utf8) override;
    void SimulateHotSpotClick() override;
};

// A flat button with an icon or a picture from the data folder
// ("pictures/<id>.png"); `toggle` makes it keep an on/off value.
class LButton : public LControl {
public:
    LButton(const SPaneInfo& info, MessageT message, int pictureID, const std::string& title, bool toggle);
    std::string GetDescriptor() const override;
    void SetDescriptor(const std::string& utf8) override;
    void SimulateHotSpotClick() override;

protected:
    void ShowValue() override;

private:
    bool mToggle;
};

// A check box: value 0 or 1.
class LStdCheckBox : public LControl {
public:
    LStdCheckBox(const SPaneInfo& info, MessageT message, const std::string& title, std::int32_t value);
    std::string GetDescriptor() const override;
    void SetDescriptor(const std::string& utf8) override;
    void SimulateHotSpotClick() override;

protected:
    void ShowValue() override;
};

// A disclosure triangle: value 1 open (pointing down), 0 closed (pointing
// right); a click turns it over and reports the new value.
class LDisclosureTriangle : public LControl {
public:
    LDisclosureTriangle(const SPaneInfo& info, MessageT message, const std::string& title, std::int32_t value);
    std::string GetDescriptor() const override;
    void SetDescriptor(const std::string& utf8) override;
    void SimulateHotSpotClick() override;

protected:
    void ShowValue() override;
};

// A radio button: value 0 or 1; a radio group keeps one of its buttons on.
class LStdRadioButton : public LControl {
public:
    LStdRadioButton(const SPaneInfo& info, MessageT message, const std::string& title, std::int32_t value);
    std::string GetDescriptor() const override;
    void SimulateHotSpotClick() override;

protected:
    void ShowValue() override;
};

// Keeps one radio button of a set on.  Its value is the pane ID of the
// button that is on; it broadcasts its own message when that changes.
class LRadioGroup : public LControl, public LListener {
public:
    LRadioGroup(const SPaneInfo& info, MessageT message);
    void AddRadio(LStdRadioButton* radio);
    LStdRadioButton* GetCurrentRadio() const;
    void SetValue(std::int32_t paneID) override;
    void ListenToMessage(MessageT message, void* ioParam) override;
    // The pane IDs of the buttons the layout named; joined when the layout is built.
    std::vector<PaneIDT> mPendingIDs;

protected:
    void FinishCreateSelf() override;

private:
    std::vector<LStdRadioButton*> mRadios;
    bool mSwitching = false;
};

// Two small arrows that step a value up and down between min and max.
class LLittleArrows : public LControl {
public:
    LLittleArrows(const SPaneInfo& info, MessageT message, std::int32_t value, std::int32_t min, std::int32_t max);
    void StepUp() { SetValue(GetValue() + 1); }
    void StepDown() { SetValue(GetValue() - 1); }
};

class LSlider : public LControl {
public:
    LSlider(const SPaneInfo& info, MessageT message, std::int32_t value, std::int32_t min, std::int32_t max);

protected:
    void ShowValue() override;
};

// Tabs: value is the chosen tab, from 1.
class LTabsControl : public LControl {
public:
    LTabsControl(const SPaneInfo& info, MessageT message, const std::vector<std::string>& titles, std::int32_t value);

protected:
    void ShowValue() override;
};

// A pop-up menu: value is the chosen item, from 1 (0 only while it has no items).
class LStdPopupMenu : public LControl {
public:
    LStdPopupMenu(const SPaneInfo& info, MessageT message, const std::vector<std::string>& items, std::int32_t value);
    int CountItems() const;
    void SetItems(const std::vector<std::string>& items);
    void AppendItem(const std::string& utf8);
    std::string GetItemText(int item) const;
    void SetItemText(int item, const std::string& utf8);
    void SetItemEnabled(int item, bool enabled);
    // A check mark beside an item other than the chosen one (the chosen
    // item shows its own).
    void SetItemMarked(int item, bool marked);
    // The 1-based item with this text, 0 when none.
    int FindItem(const std::string& utf8) const;

protected:
    void ShowValue() override;
};

// Static text.
class LCaption : public LPane {
public:
    LCaption(const SPaneInfo& info, const std::string& text);
    std::string GetDescriptor() const override;
    void SetDescriptor(const std::string& utf8) override;
};

// A framed box with a title that holds panes.
class LGroupBox : public LView {
public:
    LGroupBox(const SPaneInfo& info, const std::string& title);
    std::string GetDescriptor() const override;
    void SetDescriptor(const std::string& utf8) override;
};

// A picture from the data folder ("pictures/<id>.png"); empty when missing.
// A class that draws its pictures itself overrides SetPictureID (and calls
// it from its own constructor: the base one shows the data folder's).
class LPicture : public LView {
public:
    LPicture(const SPaneInfo& info, int pictureID);
    int GetPictureID() const { return mPictureID; }
    virtual void SetPictureID(int id);

protected:
    void SetPictureIDOnly(int id) { mPictureID = id; }

private:
    int mPictureID;
};

class LSeparator : public LPane {
public:
    explicit LSeparator(const SPaneInfo& info);
};
