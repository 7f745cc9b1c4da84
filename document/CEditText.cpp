/*
 * Connects Qt's events on two kinds of text field to their panes. An event filter on the field's
 * widget translates each key event and calls back into the pane; the pane's answer decides whether
 * the widget still sees the press. CEditText only broadcasts and lets the press through, while
 * CCaption looks up its macro target for each key and can consume it. The two Make functions at
 * the end build the panes from a layout's PaneSpec.
 */
#include "document/CEditText.h"

#include "document/MacroHotKeys.h"
#include "platform/framework/Events.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

#include <functional>

namespace {

// Virtual key codes of the confirming keys.
constexpr std::uint16_t kReturnKey = 0x24;
constexpr std::uint16_t kTabKey = 0x30;
constexpr std::uint16_t kEnterKey = 0x4C;

// Hands a line edit's key presses and clicks to its pane first.  A field
// that takes keys before the shortcuts (`takesKey` answers true) accepts the
// shortcut override Qt sends before a press, so that no menu item's
// shortcut fires and the press itself comes to the field.
class FieldEvents : public QObject {
public:
    // The parent owns the filter, so it goes when the widget does. An empty callback switches its
    // branch of the filter off: CCaption passes no click handler, and CEditText no takesKey.
    FieldEvents(QObject* parent, std::function<bool(const KeyEvent&)> key, std::function<void()> click,
                std::function<bool(const KeyEvent&)> takesKey = nullptr)
        : QObject(parent), mKey(std::move(key)), mClick(std::move(click)), mTakesKey(std::move(takesKey)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && mTakesKey) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (mTakesKey(TranslateKeyEvent(*key))) {
                key->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress && mKey) {
            if (mKey(TranslateKeyEvent(*static_cast<QKeyEvent*>(event)))) return true;
        } else if (event->type() == QEvent::MouseButtonPress && mClick) {
            // The field takes the click first (caret, selection), then the pane hears of it.
            const bool handled = QObject::eventFilter(watched, event);
            // The queued call runs from the event loop, after the widget has handled this press.
            // With the filter as its context, Qt drops the call if the field is destroyed first.
            QMetaObject::invokeMethod(
                this, [c = mClick] { c(); }, Qt::QueuedConnection);
            return handled;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const KeyEvent&)> mKey;
    std::function<void()> mClick;
    std::function<bool(const KeyEvent&)> mTakesKey;
};

// A missing or empty "filter" means no filtering, but an unknown word throws, so a misspelt layout
// entry is not silently accepted.
EditFilter filterOf(const PaneSpec& s) {
    const std::string f = s.Text("filter");
    if (f == "int") return EditFilter::Integer;
    if (f == "sint") return EditFilter::SignedInteger;
    if (f == "dec") return EditFilter::Decimal;
    if (f == "print") return EditFilter::Printing;
    if (!f.empty()) throw FrameworkError(err_BadLayout, "unknown filter " + f);
    return EditFilter::None;
}

} // namespace

// The callbacks hold a bare pointer to this pane, so they must not run once it is gone. They call
// virtual methods, so an override in a subclass is reached.
CEditText::CEditText(const SPaneInfo& info, MessageT message, const std::string& text, int maxChars, EditFilter filter)
    : LEditText(info, message, text, maxChars, filter) {
    if (QWidget* w = GetWidget())
        w->installEventFilter(new FieldEvents(
            w, [this](const KeyEvent& k) { return HandleKeyPress(k); }, [this] { Clicked(); }));
}

bool CEditText::HandleKeyPress(const KeyEvent& key) {
    if (key.keyCode == kReturnKey || key.keyCode == kTabKey || key.keyCode == kEnterKey)
        BroadcastMessage(msg_EditFieldConfirmed, this);
    return false;
}

void CEditText::Clicked() { BroadcastMessage(msg_EditFieldClicked, this); }

CCaption::CCaption(const SPaneInfo& info, const std::string& text)
    : LEditText(info, MessageT(info.paneID), text, 255, EditFilter::None) {
    if (QWidget* w = GetWidget())
        w->installEventFilter(new FieldEvents(
            w, [this](const KeyEvent& k) { return HandleKeyPress(k); }, nullptr,
            [this](const KeyEvent& k) { return TakesKey(k); }));
}

bool CCaption::TakesKey(const KeyEvent& key) const {
    MacroHotKeyTarget* target = FindMacroHotKeyTarget(*this);
    return target && MacroFieldTakesKey(key.record(), target->SelectedMacro());
}

// False leaves the key to the field, as when no target is found or the outcome is PassedOn; every
// other outcome consumes it, so it types nothing.
bool CCaption::HandleKeyPress(const KeyEvent& key) {
    MacroHotKeyTarget* target = FindMacroHotKeyTarget(*this);
    if (!target) return false;
    std::string shown;
    const HotKeyOutcome outcome = AssignMacroHotKey(key.record(), target->SelectedMacro(), &shown);
    switch (outcome) {
    case HotKeyOutcome::PassedOn: return false;
    case HotKeyOutcome::Stored:
        // The caption shows the new text before the target is told of the change.
        SetDescriptor(shown);
        target->MacroHotKeyChanged(true);
        return true;
    case HotKeyOutcome::Cleared: target->MacroHotKeyChanged(false); return true;
    case HotKeyOutcome::NeedsModifier:
    case HotKeyOutcome::NotAHotKey: target->ShowHotKeyHint(MacroHotKeyHint(outcome)); return true;
    default: return true;
    }
}

// Without "msg" the pane's own ID serves as its message, so pane 12 sends 12; without "max" the
// limit is 255 characters.
LPane* MakeEditText(const PaneSpec& s, BuildContext&) {
    return new CEditText(s.Info(), MessageT(s.Int("msg", s.paneID, INT32_MIN, INT32_MAX)), s.Text("text"),
                         int(s.Int("max", 255, 1, 32767)), filterOf(s));
}

LPane* MakeCaption(const PaneSpec& s, BuildContext&) { return new CCaption(s.Info(), s.Text("text")); }
