#include "app/HUnitEditText.h"

#include "app/PrefPanels.h"
#include "foundation/Alerts.h"
#include "foundation/HUnit.h"
#include "platform/framework/StdControls.h"

#include <QEvent>
#include <QLineEdit>
#include <QValidator>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr float kMeasureBase = 12.0f; // points: the base the limits are measured against
constexpr std::size_t kMaxCheckedText = 256;
constexpr int kPointsPerPica = 12;

// Lets through what the field accepts; a refused edit of the user beeps.
class UnitValidator : public QValidator {
public:
    UnitValidator(HUnitEditText& field, QLineEdit* edit) : QValidator(edit), mField(field), mShown(edit->text()) {
        QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { mShown = text; });
    }
    State validate(QString& input, int&) const override {
        if (mField.AcceptsTypedText(input.toStdString())) return Acceptable;
        // Qt also asks about the text already there (text the program wrote
        // is not held to the limits): only a refused change beeps.
        if (input != mShown) SysBeep();
        return Invalid;
    }

private:
    HUnitEditText& mField;
    QString mShown; // the text the field shows
};

// Tells the field when its widget gets the keyboard.
class TargetWatcher : public QObject {
public:
    TargetWatcher(HUnitEditText& field, QObject* parent) : QObject(parent), mField(field) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) mField.BeTarget();
        if (event->type() == QEvent::FocusOut) mField.DontBeTarget();
        return false;
    }

private:
    HUnitEditText& mField;
};

// The whole number written before and after the first 'p' (or 'P').
bool picasAndPoints(const std::string& text, float& out) {
    std::size_t p = text.find('p');
    if (p == std::string::npos) p = text.find('P');
    if (p == std::string::npos) return false;
    const long picas = std::strtol(text.substr(0, p).c_str(), nullptr, 10);
    const long points = std::strtol(text.substr(p + 1).c_str(), nullptr, 10);
    out = float(double(picas) + double(points) / kPointsPerPica);
    return true;
}

} // namespace

float UnitFieldMeasure(float value, char unit) {
    HUnit u(unit, value);
    u.convert_unit(kUnitPercent, kMeasureBase);
    return u.value();
}

HUnitEditText::HUnitEditText(const SPaneInfo& info, MessageT message, const std::string& text, int maxChars)
    : LEditText(info, message, text, maxChars, EditFilter::None) {
    auto* e = static_cast<QLineEdit*>(GetWidget());
    auto* validator = new UnitValidator(*this, e);
    mValidator = validator;
    e->setValidator(validator);
    mWatcher = new TargetWatcher(*this, e);
    e->installEventFilter(mWatcher);
}

HUnitEditText::~HUnitEditText() {
    // The widget outlives this part of the field: it must not call back
    // (a focus change while the window closes, for one).
    if (auto* e = static_cast<QLineEdit*>(GetWidget())) {
        e->removeEventFilter(mWatcher);
        e->setValidator(nullptr);
    }
    delete mWatcher.data();
    delete mValidator.data();
}

LStdPopupMenu* HUnitEditText::SetPopMenu(LStdPopupMenu* popup) {
    mPopup = popup;
    return popup;
}

bool HUnitEditText::PopupShowsPicas() const { return mPopup && mPopup->GetValue() == kUnitPica; }

bool HUnitEditText::AcceptsTypedText(const std::string& text) const {
    if (text.size() > kMaxCheckedText || int(text.size()) > GetMaxChars()) return false;
    int points = 0, letters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') continue;
        if (mHexadecimal && std::isxdigit(static_cast<unsigned char>(c))) continue;
        if (c == '.' && mDecimalPointAllowed && !mHexadecimal && ++points == 1) continue;
        if (c == '-' && i == 0 && mMinimum < 0) continue;
        if ((c == 'p' || c == 'P') && PopupShowsPicas() && ++letters == 1) continue;
        return false;
    }
    // The value typed so far.
    float value = 0;
    if (PopupShowsPicas() && picasAndPoints(text, value)) {
    } else if (mHexadecimal) {
        value = float(std::strtol(text.c_str(), nullptr, 16));
    } else {
        value = float(std::strtod(text.c_str(), nullptr));
    }
    if (!std::isfinite(value)) return false;
    const float measure = Measure(value);
    if (value >= 0) {
        if (mMaximum != 0 && measure > float(mMaximum)) return false;
        // A minimum above 0 is checked when the field is left: the first
        // digits of an allowed number are often below it.
        if (mMinimum < 0 && measure < float(mMinimum)) return false;
        return true;
    }
    if (!mNegativesAllowed) return false;
    return mMinimum == 0 || measure >= float(mMinimum);
}

bool HUnitEditText::GetValueFromText(float& value) const {
    const std::string text = GetDescriptor().substr(0, 255);
    if (text.empty()) return false;
    std::size_t p = text.find('p');
    if (p == std::string::npos) p = text.find('P');
    if (p != std::string::npos && p + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[p + 1]))) {
        const double picas = p ? std::strtod(text.substr(0, p).c_str(), nullptr) : 0.0;
        const double points = std::strtod(text.c_str() + p + 1, nullptr);
        value = float(picas + points / kPointsPerPica);
        return true;
    }
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v)) return false;
    value = float(v);
    return true;
}

float HUnitEditText::GetValueFromText() const {
    float v = 0;
    return GetValueFromText(v) ? v : 0.0f;
}

void HUnitEditText::SetTextFromValue(float value, int digits, char unit) {
    if (unit != kUnitPica && mHexadecimal) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%X", unsigned(long(value)));
        SetDescriptor(buf);
        return;
    }
    if (unit == kUnitPica || digits == 4) {
        SetDescriptor(UnitFieldText(value, unit));
        return;
    }
    SetNumber(double(value), digits);
}

float HUnitEditText::Measure(float value) const {
    return mPopup ? UnitFieldMeasure(value, char(mPopup->GetValue())) : value;
}

void HUnitEditText::BeTarget() {
    mTextAtTarget = GetDescriptor();
    HUnitEditText* self = this;
    BroadcastMessage(msg_UnitFieldTarget, self);
}

bool HUnitEditText::DontBeTarget() {
    float value = 0;
    if (mMinimum <= 0 || !GetValueFromText(value) || value < 0 || Measure(value) >= float(mMinimum)) return true;
    // Below the minimum: refused, and the text of before comes back.
    SysBeep();
    SetDescriptor(mTextAtTarget);
    return false;
}

LPane* MakeUnitEditText(const PaneSpec& s, BuildContext&) {
    auto* f = new HUnitEditText(s.Info(), MessageT(s.Int("msg", s.paneID, INT32_MIN, INT32_MAX)), s.Text("text"),
                                int(s.Int("max", 255, 1, 32767)));
    if (s.Has("maxvalue")) f->SetMaximum(std::int32_t(s.Int("maxvalue", 0, INT32_MIN, INT32_MAX)));
    if (s.Has("min")) f->SetMinimum(std::int32_t(s.Int("min", 0, INT32_MIN, INT32_MAX)));
    return f;
}
