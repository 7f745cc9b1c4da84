/*
 * Builds the standard dialog controls on Qt widgets. Each constructor hands a new widget to its
 * base class, and the methods cast GetWidget() back to that type, so constructor and casts must
 * change together. User actions come in through Qt signals, which the lambdas turn into
 * ValueChangedByUser or a plain broadcast. Values go the other way through ShowValue, which writes
 * the control's value into the widget with its signals blocked. Tabs and pop-up items count from 1
 * where Qt counts from 0, and a radio group works by listening to its buttons.
 */
#include "platform/framework/StdControls.h"

#include "platform/files/DataPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcutEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Gives a null pixmap both for an ID of 0 or less and for a picture file that is not found, so
// callers need one isNull test at most. ID 128 looks for "pictures/128.png".
QPixmap pictureFor(int id) {
    if (id <= 0) return {};
    auto path = qn::findDataFile("pictures/" + std::to_string(id) + ".png");
    return path ? QPixmap(QString::fromStdString(path->string())) : QPixmap();
}

} // namespace

// ---- push button ----

LStdButton::LStdButton(const SPaneInfo& info, MessageT message, const std::string& title, bool isDefault)
    : LControl(info, new QPushButton(qs(title)), message, 0, 0, 0) {
    auto* b = static_cast<QPushButton*>(GetWidget());
    b->setDefault(isDefault);
    // In a QDialog an auto-default button becomes the default while it has the focus. Turning this
    // off keeps Return on the button made with isDefault.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, [this] { BroadcastValueMessage(); });
}

// The text comes back as it was set, including a "&" that marks the shortcut letter.
std::string LStdButton::GetDescriptor() const { return static_cast<QPushButton*>(GetWidget())->text().toStdString(); }
void LStdButton::SetDescriptor(const std::string& utf8) { static_cast<QPushButton*>(GetWidget())->setText(qs(utf8)); }
// This bypasses the widget, and with it Qt's own refusal of clicks on a disabled button, so the
// enabled state is tested here.
void LStdButton::SimulateHotSpotClick() {
    if (IsEnabled()) BroadcastValueMessage();
}

// ---- picture / text button ----

LButton::LButton(const SPaneInfo& info, MessageT message, int pictureID, const std::string& title, bool toggle)
    : LControl(info, new QToolButton, message, 0, 0, toggle ? 1 : 0), mToggle(toggle) {
    auto* b = static_cast<QToolButton*>(GetWidget());
    b->setText(qs(title));
    QPixmap pm = pictureFor(pictureID);
    // Without a picture the style is left alone: a tool button that has no icon shows its text.
    if (!pm.isNull()) {
        b->setIcon(QIcon(pm));
        b->setIconSize(pm.size());
        b->setToolButtonStyle(title.empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    }
    b->setCheckable(toggle);
    b->setAutoRaise(true);
    // Qt has already flipped a checkable button when clicked arrives, so `checked` is the new
    // state. A button that is no toggle keeps its value and only sends its message.
    QObject::connect(b, &QToolButton::clicked, [this](bool checked) {
        if (mToggle)
            ValueChangedByUser(checked ? 1 : 0);
        else
            BroadcastValueMessage();
    });
}

std::string LButton::GetDescriptor() const { return static_cast<QToolButton*>(GetWidget())->text().toStdString(); }
void LButton::SetDescriptor(const std::string& utf8) { static_cast<QToolButton*>(GetWidget())->setText(qs(utf8)); }
void LButton::SimulateHotSpotClick() {
    if (mToggle)
        SetValue(GetValue() ? 0 : 1);
    else
        BroadcastValueMessage();
}
void LButton::ShowValue() {
    auto* b = static_cast<QToolButton*>(GetWidget());
    QSignalBlocker block(b);
    b->setChecked(GetValue() != 0);
}

// ---- check box ----

namespace {

// A check box whose Alt key ticks it at once.  Qt's own shows the box
// pressed and ticks it a tenth of a second later: Alt and a letter followed
// at once by Return closed the dialog with the box as it was, and the
// choice the user made was lost.
class ImmediateCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Shortcut) {
            const auto* se = static_cast<QShortcutEvent*>(e);
            // The letter is taken from the present text, so it follows SetDescriptor. An ambiguous
            // shortcut, a key other than the mnemonic or a disabled box goes on to Qt's own
            // handling.
            if (!se->isAmbiguous() && se->key() == QKeySequence::mnemonic(text()) && isEnabled()) {
                if (focusPolicy() != Qt::NoFocus) setFocus(Qt::ShortcutFocusReason);
                // click() changes the state before it returns, so the toggled handler has run by
                // the time the next key is handled.
                click();
                return true;
            }
        }
        return QCheckBox::event(e);
    }
};

} // namespace

LStdCheckBox::LStdCheckBox(const SPaneInfo& info, MessageT message, const std::string& title, std::int32_t value)
    : LControl(info, new ImmediateCheckBox(qs(title)), message, value, 0, 1) {
    auto* b = static_cast<QCheckBox*>(GetWidget());
    // Set before the connection below is made, so the starting value is not reported as a change
    // by the user.
    b->setChecked(GetValue() != 0);
    QObject::connect(b, &QCheckBox::toggled, [this](bool on) { ValueChangedByUser(on ? 1 : 0); });
}

std::string LStdCheckBox::GetDescriptor() const { return static_cast<QCheckBox*>(GetWidget())->text().toStdString(); }
void LStdCheckBox::SetDescriptor(const std::string& utf8) { static_cast<QCheckBox*>(GetWidget())->setText(qs(utf8)); }
void LStdCheckBox::SimulateHotSpotClick() { SetValue(GetValue() ? 0 : 1); }
void LStdCheckBox::ShowValue() {
    auto* b = static_cast<QCheckBox*>(GetWidget());
    // toggled fires for setChecked as well as for clicks. Without the block, a value set by the
    // program would come back through ValueChangedByUser.
    QSignalBlocker block(b);
    b->setChecked(GetValue() != 0);
}

// ---- disclosure triangle ----

LDisclosureTriangle::LDisclosureTriangle(const SPaneInfo& info, MessageT message, const std::string& title,
                                         std::int32_t value)
    : LControl(info, new QToolButton, message, value, 0, 1) {
    auto* b = static_cast<QToolButton*>(GetWidget());
    b->setText(qs(title));
    b->setToolButtonStyle(title.empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setCheckable(true);
    // Tab reaches the triangle, but a mouse click on it leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::TabFocus);
    // Sets the first arrow direction. Called from a constructor, this runs this class's ShowValue,
    // even for an object of a derived class.
    ShowValue();
    QObject::connect(b, &QToolButton::clicked, [this](bool on) {
        ValueChangedByUser(on ? 1 : 0);
        // The click itself changes only the checked state; the arrow is turned here, from the
        // value the control now holds.
        ShowValue();
    });
}

std::string LDisclosureTriangle::GetDescriptor() const {
    return static_cast<QToolButton*>(GetWidget())->text().toStdString();
}
void LDisclosureTriangle::SetDescriptor(const std::string& utf8) {
    static_cast<QToolButton*>(GetWidget())->setText(qs(utf8));
}
void LDisclosureTriangle::SimulateHotSpotClick() { SetValue(GetValue() ? 0 : 1); }
void LDisclosureTriangle::ShowValue() {
    auto* b = static_cast<QToolButton*>(GetWidget());
    QSignalBlocker block(b);
    b->setChecked(GetValue() != 0);
    b->setArrowType(GetValue() ? Qt::DownArrow : Qt::RightArrow);
}

// ---- radio button and group ----

LStdRadioButton::LStdRadioButton(const SPaneInfo& info, MessageT message, const std::string& title, std::int32_t value)
    : LControl(info, new QRadioButton(qs(title)), message, value, 0, 1) {
    auto* b = static_cast<QRadioButton*>(GetWidget());
    // Qt would otherwise make radio buttons with the same parent exclusive by itself and refuse to
    // clear the one that is on. LRadioGroup has to be able to set any button to 0.
    b->setAutoExclusive(false);
    b->setChecked(GetValue() != 0);
    // A click turns a radio button on, never off.
    QObject::connect(b, &QRadioButton::clicked, [this] { ValueChangedByUser(1); });
}

std::string LStdRadioButton::GetDescriptor() const {
    return static_cast<QRadioButton*>(GetWidget())->text().toStdString();
}
void LStdRadioButton::SimulateHotSpotClick() { SetValue(1); }
void LStdRadioButton::ShowValue() {
    auto* b = static_cast<QRadioButton*>(GetWidget());
    QSignalBlocker block(b);
    b->setChecked(GetValue() != 0);
}

// The value is a pane ID and not a quantity, so the limits span the whole 32-bit range. The group
// passes no widget of its own, and one that exists all the same is hidden.
LRadioGroup::LRadioGroup(const SPaneInfo& info, MessageT message)
    : LControl(info, nullptr, message, 0, INT32_MIN, INT32_MAX) {
    if (GetWidget()) GetWidget()->hide();
}

void LRadioGroup::AddRadio(LStdRadioButton* radio) {
    // A null pointer or a button already in the group is ignored, so no button is listened to
    // twice through here.
    if (!radio || std::find(mRadios.begin(), mRadios.end(), radio) != mRadios.end()) return;
    mRadios.push_back(radio);
    radio->AddListener(this);
    if (radio->GetValue()) {
        // The group's value still names the earlier button at this point, which is how it is
        // found. If 5 is on and button 6 joins switched on, 5 is set to 0 and the value becomes 6.
        if (LStdRadioButton* cur = GetCurrentRadio(); cur && cur != radio) {
            StListenerOff off(this);
            cur->SetValue(0);
        }
        // The base version records the ID directly. The group's own SetValue only turns a button
        // on and leaves the recording to ListenToMessage.
        LControl::SetValue(radio->GetPaneID());
    }
}

// A button counts as current only if the group's value names it and it is itself on, so null is
// returned when no button is on.
LStdRadioButton* LRadioGroup::GetCurrentRadio() const {
    for (LStdRadioButton* r : mRadios)
        if (r->GetPaneID() == GetValue() && r->GetValue()) return r;
    return nullptr;
}

// An ID that belongs to none of the buttons changes nothing, so the group cannot be cleared this
// way.
void LRadioGroup::SetValue(std::int32_t paneID) {
    for (LStdRadioButton* r : mRadios)
        if (r->GetPaneID() == paneID) r->SetValue(1); // our listener switches the others off and records the value
}

// The message does not tell which button sent it, so ioParam is read as the sender's new 32-bit
// value and the buttons are searched. With value 5 and button 6 just turned on, the search skips 5
// and finds 6; 5 is then set to 0 and 6 recorded. A message from the button that is already
// current finds nothing and ends there.
void LRadioGroup::ListenToMessage(MessageT, void* ioParam) {
    if (mSwitching || !ioParam || *static_cast<std::int32_t*>(ioParam) == 0) return;
    // Find which radio turned on: the one whose value is 1 and is not the current.
    LStdRadioButton* on = nullptr;
    for (LStdRadioButton* r : mRadios)
        if (r->GetValue() && r->GetPaneID() != GetValue()) on = r;
    if (!on) return;
    // Setting the others to 0 can send messages back into this method; the flag makes it ignore
    // them until the switch is done.
    mSwitching = true;
    for (LStdRadioButton* r : mRadios)
        if (r != on) r->SetValue(0);
    mSwitching = false;
    // Recorded last, so whoever hears of the group's change finds the other buttons already off.
    LControl::SetValue(on->GetPaneID());
}

// Climbs to the outermost view before searching, so the named buttons may stand anywhere in the
// layout and not just beside the group. The list is emptied afterwards, so a second call adds
// nothing. A group without a superview keeps its list.
void LRadioGroup::FinishCreateSelf() {
    LView* top = GetSuperView();
    while (top && top->GetSuperView()) top = top->GetSuperView();
    if (!top) return;
    for (PaneIDT id : mPendingIDs) AddRadio(top->FindPaneByIDT<LStdRadioButton>(id));
    mPendingIDs.clear();
}

// ---- little arrows ----

LLittleArrows::LLittleArrows(const SPaneInfo& info, MessageT message, std::int32_t value, std::int32_t min,
                             std::int32_t max)
    : LControl(info, new QWidget, message, value, min, max) {
    auto* box = new QVBoxLayout(GetWidget());
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* up = new QToolButton;
    auto* down = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    // An arrow held down sends clicked again and again, so the value keeps stepping.
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    // The arrows step the field beside them: a click leaves the keyboard in
    // that field, and Tab goes from it straight to the next field.
    up->setFocusPolicy(Qt::NoFocus);
    down->setFocusPolicy(Qt::NoFocus);
    box->addWidget(up);
    box->addWidget(down);
    QObject::connect(up, &QToolButton::clicked, [this] { ValueChangedByUser(GetValue() + 1); });
    QObject::connect(down, &QToolButton::clicked, [this] { ValueChangedByUser(GetValue() - 1); });
}

// ---- slider ----

LSlider::LSlider(const SPaneInfo& info, MessageT message, std::int32_t value, std::int32_t min, std::int32_t max)
    : LControl(info, new QSlider(Qt::Horizontal), message, value, min, max) {
    auto* s = static_cast<QSlider*>(GetWidget());
    // The range must come before the value: a new QSlider runs from 0 to 99 and would cut a value
    // of 150 down to 99.
    s->setRange(GetMinValue(), GetMaxValue());
    s->setValue(GetValue());
    QObject::connect(s, &QSlider::valueChanged, [this](int v) { ValueChangedByUser(v); });
}

void LSlider::ShowValue() {
    auto* s = static_cast<QSlider*>(GetWidget());
    // Covers setRange too, since a narrower range can move the slider and emit valueChanged.
    QSignalBlocker block(s);
    s->setRange(GetMinValue(), GetMaxValue());
    s->setValue(GetValue());
}

// ---- tabs ----

LTabsControl::LTabsControl(const SPaneInfo& info, MessageT message, const std::vector<std::string>& titles,
                           std::int32_t value)
    : LControl(info, new QTabBar, message, value, 1, std::max<std::int32_t>(1, std::int32_t(titles.size()))) {
    auto* t = static_cast<QTabBar*>(GetWidget());
    // Adding the first tab to an empty bar selects it and emits currentChanged, so the handler is
    // connected only after the tabs and the starting value are set.
    for (const auto& s : titles) t->addTab(qs(s));
    t->setCurrentIndex(GetValue() - 1);
    QObject::connect(t, &QTabBar::currentChanged, [this](int i) { ValueChangedByUser(i + 1); });
}

void LTabsControl::ShowValue() {
    auto* t = static_cast<QTabBar*>(GetWidget());
    QSignalBlocker block(t);
    t->setCurrentIndex(GetValue() - 1);
}

// ---- pop-up menu ----

namespace {
// An item "-" is a separator line: it keeps its item number, as in the
// menus, and cannot be chosen.
void addPopupItem(QComboBox* c, const std::string& text) {
    // A separator takes up an index in the combo box like any item: in "Cut", "-", "Paste" the
    // last one is item 3.
    if (text == "-")
        c->insertSeparator(c->count());
    else
        c->addItem(qs(text));
}
} // namespace

LStdPopupMenu::LStdPopupMenu(const SPaneInfo& info, MessageT message, const std::vector<std::string>& items,
                             std::int32_t value)
    : LControl(info, new QComboBox, message, items.empty() ? 0 : value, items.empty() ? 0 : 1,
               std::int32_t(items.size())) {
    auto* c = static_cast<QComboBox*>(GetWidget());
    for (const auto& s : items) addPopupItem(c, s);
    // An empty menu has value 0, which gives index -1, Qt's "nothing chosen".
    c->setCurrentIndex(GetValue() - 1);
    // activated comes only from a choice by the user, also when the same item is chosen again;
    // setCurrentIndex does not emit it.
    QObject::connect(c, &QComboBox::activated, [this](int i) { ValueChangedByUser(i + 1); });
}

int LStdPopupMenu::CountItems() const { return static_cast<QComboBox*>(GetWidget())->count(); }

void LStdPopupMenu::SetItems(const std::vector<std::string>& items) {
    auto* c = static_cast<QComboBox*>(GetWidget());
    {
        QSignalBlocker block(c);
        c->clear();
        for (const auto& s : items) addPopupItem(c, s);
    }
    SetMinValue(items.empty() ? 0 : 1);
    SetMaxValue(std::int32_t(items.size()));
    // Clearing lost the combo box's choice, and adding to an empty box selects its first entry, so
    // the control's value has to be shown again.
    ShowValue();
}

void LStdPopupMenu::AppendItem(const std::string& utf8) {
    auto* c = static_cast<QComboBox*>(GetWidget());
    {
        QSignalBlocker block(c);
        addPopupItem(c, utf8);
    }
    // The maximum goes up first: for the first item of an empty menu the limits pass from 0..0 to
    // 0..1 and then to 1..1, so the minimum never exceeds the maximum.
    SetMaxValue(c->count());
    if (GetMinValue() < 1) SetMinValue(1);
    ShowValue();
}

// Items run from 1 to the count; a number outside that gives an empty string.
std::string LStdPopupMenu::GetItemText(int item) const {
    auto* c = static_cast<QComboBox*>(GetWidget());
    return item >= 1 && item <= c->count() ? c->itemText(item - 1).toStdString() : std::string();
}

void LStdPopupMenu::SetItemText(int item, const std::string& utf8) {
    auto* c = static_cast<QComboBox*>(GetWidget());
    if (item >= 1 && item <= c->count()) c->setItemText(item - 1, qs(utf8));
}

void LStdPopupMenu::SetItemEnabled(int item, bool enabled) {
    auto* c = static_cast<QComboBox*>(GetWidget());
    // A QComboBox uses a QStandardItemModel unless given another model; with another kind the call
    // does nothing. A disabled item stays in the list and keeps its number, but the user cannot
    // choose it.
    auto* model = qobject_cast<QStandardItemModel*>(c->model());
    if (model && item >= 1 && item <= c->count())
        if (QStandardItem* it = model->item(item - 1)) it->setEnabled(enabled);
}

// The mark is the item's icon, so marking replaces any icon and unmarking removes it. Its colour
// is fixed when it is drawn; after a palette change the item must be marked again.
void LStdPopupMenu::SetItemMarked(int item, bool marked) {
    auto* c = static_cast<QComboBox*>(GetWidget());
    if (item < 1 || item > c->count()) return;
    if (!marked) {
        c->setItemIcon(item - 1, QIcon());
        return;
    }
    // A check mark drawn in the pop-up's text colour, before the item's text.
    const int side = c->iconSize().height();
    const qreal ratio = c->devicePixelRatioF();
    // Sized in device pixels but painted in logical ones: a side of 16 at ratio 2 makes a 32 by 32
    // pixmap that is still drawn on as 16 by 16.
    QPixmap mark(int(side * ratio), int(side * ratio));
    mark.setDevicePixelRatio(ratio);
    mark.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into an icon.
        QPainter p(&mark);
        p.setPen(c->palette().color(QPalette::Text));
        p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QString(QChar(0x2713)));
    }
    c->setItemIcon(item - 1, QIcon(mark));
}

int LStdPopupMenu::FindItem(const std::string& utf8) const {
    // findText matches the whole text and its case by default and gives the first match, so of two
    // equal items the lower number is returned.
    int i = static_cast<QComboBox*>(GetWidget())->findText(qs(utf8));
    return i < 0 ? 0 : i + 1;
}

void LStdPopupMenu::ShowValue() {
    auto* c = static_cast<QComboBox*>(GetWidget());
    QSignalBlocker block(c);
    c->setCurrentIndex(GetValue() - 1);
}

// ---- static panes ----

LCaption::LCaption(const SPaneInfo& info, const std::string& text) : LPane(info, new QLabel(qs(text))) {
    static_cast<QLabel*>(GetWidget())->setWordWrap(true);
}

std::string LCaption::GetDescriptor() const { return static_cast<QLabel*>(GetWidget())->text().toStdString(); }
void LCaption::SetDescriptor(const std::string& utf8) { static_cast<QLabel*>(GetWidget())->setText(qs(utf8)); }

LGroupBox::LGroupBox(const SPaneInfo& info, const std::string& title) : LView(info, new QGroupBox(qs(title))) {}

std::string LGroupBox::GetDescriptor() const { return static_cast<QGroupBox*>(GetWidget())->title().toStdString(); }
void LGroupBox::SetDescriptor(const std::string& utf8) { static_cast<QGroupBox*>(GetWidget())->setTitle(qs(utf8)); }

LPicture::LPicture(const SPaneInfo& info, int pictureID) : LView(info, new QLabel), mPictureID(0) {
    // Within this constructor the call reaches LPicture's own version, even when a derived class
    // overrides it.
    SetPictureID(pictureID);
}

void LPicture::SetPictureID(int id) {
    // The ID is kept even when no picture is found; the label is then emptied.
    mPictureID = id;
    static_cast<QLabel*>(GetWidget())->setPixmap(pictureFor(id));
}

LSeparator::LSeparator(const SPaneInfo& info) : LPane(info, new QFrame) {
    auto* f = static_cast<QFrame*>(GetWidget());
    // The longer side decides the direction: 200 by 2 gives a horizontal line, 2 by 200 a vertical
    // one, and equal sides a horizontal one.
    f->setFrameShape(info.width >= info.height ? QFrame::HLine : QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
}
