/*
 * Reads and writes the numbers of a unit field, including the pica form in which "1p6" means 1
 * pica and 6 points. A validator on the Qt line edit sends each proposed text to Acceptable, which
 * checks the characters, parses the text with ParseUnitNumber and tests the result against the
 * field's limits. The unit comes from the popup when the field has one, and is points otherwise.
 */
#include "document/HUnitEditText.h"

#include "foundation/HUnit.h"
#include "foundation/TextConvert.h"
#include "platform/framework/StdControls.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The base size of per cent while typing: 12 points.
constexpr float kTypingBase = 12.0f;
constexpr float kPointsPerPica = 12.0f;
constexpr std::size_t kMaxReadChars = 255;

// Accepts a leading number and ignores what follows it, as strtod does; out is untouched on
// failure.
bool readDecimal(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return false;
    out = float(v);
    return true;
}

// Refuses, as the user types, what the field could not hold.
class UnitValidator : public QValidator {
public:
    UnitValidator(const HUnitEditText* field, QObject* parent) : QValidator(parent), mField(field) {}
    State validate(QString& text, int&) const override {
        // Invalid, rather than Intermediate, makes the line edit drop the keystroke at once.
        return mField->Acceptable(text.toStdString()) ? Acceptable : Invalid;
    }

private:
    const HUnitEditText* mField;
};

} // namespace

// Empty text counts as 0. A failed parse returns false and leaves value as it was.
bool ParseUnitNumber(const std::string& textIn, float& value) {
    const std::string text = textIn.substr(0, kMaxReadChars);
    if (text.empty()) {
        value = 0;
        return true;
    }
    std::size_t p = text.find('p');
    if (p == std::string::npos) p = text.find('P');
    if (p != std::string::npos && p + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[p + 1]))) {
        float whole = 0, points = 0;
        // A failed read leaves 0, so "p6" gives 0 + 6/12 = 0.5, and "1p6" gives 1.5.
        readDecimal(text.substr(0, p), whole);
        readDecimal(text.substr(p + 1), points);
        value = whole + points / kPointsPerPica;
        return true;
    }
    if (p != std::string::npos && p + 1 == text.size()) {
        // "1p": whole picas and no points.
        float whole = 0;
        if (!readDecimal(text.substr(0, p), whole) && p != 0) return false;
        value = whole;
        return true;
    }
    return readDecimal(text, value);
}

std::string UnitNumberText(float value, int digits, char unit) {
    if (unit == kUnitPica) {
        const int w = int(value);
        const int p = int(std::lround((value - float(w)) * kPointsPerPica));
        // The pica form is used only if it reproduces the value to four decimals. 1.5 becomes
        // "1p6"; 1.3 would round to 1p4, which is 1.3333, so it is written as a decimal.
        if (std::lround((float(w) + float(p) / kPointsPerPica) * 10000.0f) == std::lround(value * 10000.0f)) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%0dp%0d", w, p);
            return buf;
        }
    }
    return float2str(value, unsigned(std::clamp(digits, 0, 9)));
}

HUnitEditText::HUnitEditText(const SPaneInfo& info, MessageT message, const std::string& text, int maxChars)
    : LEditText(info, message, text, maxChars, EditFilter::None) {
    // The line edit is the validator's parent and deletes it; the validator only borrows the
    // field.
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) e->setValidator(new UnitValidator(this, e));
}

char HUnitEditText::Unit() const { return mUnitPopup ? char(mUnitPopup->GetValue()) : char(kUnitPoint); }

void HUnitEditText::GetValueFromText(float& value) const {
    // Starts from the caller's number, so text that does not parse keeps it; the overload below
    // starts from 0 instead.
    float v = value;
    if (ParseUnitNumber(GetDescriptor(), v)) value = v;
}

float HUnitEditText::GetValueFromText() const {
    float v = 0;
    GetValueFromText(v);
    return v;
}

void HUnitEditText::SetTextFromValue(float value, int digits, char unit) {
    SetDescriptor(UnitNumberText(value, digits, unit));
}

bool HUnitEditText::Acceptable(const std::string& text) const {
    const bool picas = Unit() == kUnitPica;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) continue;
        if (c == '.' && mAllowDecimalPoint) continue;
        if (c == '-' && i == 0 && GetMinValue() < 0) continue;
        if ((c == 'p' || c == 'P') && mUnitPopup && picas) continue;
        return false;
    }
    float value = 0;
    // Unfinished input such as a lone "-" does not parse and is judged as 0, so typing can go on.
    if (!ParseUnitNumber(text, value)) value = 0;
    float measure = value;
    // With a popup the limits are in per cent, so the value is converted first; without one they
    // apply to the number as typed.
    if (mUnitPopup) {
        HUnit u(Unit(), value);
        u.convert_unit(kUnitPercent, kTypingBase);
        measure = u.value();
    }
    const std::int32_t lo = GetMinValue(), hi = GetMaxValue();
    // A limit of 0 means no limit. With a maximum of 100 and no popup, "250" is refused.
    if (value >= 0) return !((hi != 0 && measure > float(hi)) || (lo != 0 && measure < float(lo)));
    return mAllowNegative && !(lo != 0 && measure < float(lo));
}

// In the spec "max" is the text length, while "maxvalue" and "min" bound the number and are set
// only when present.
LPane* MakeUnitEditText(const PaneSpec& s, BuildContext&) {
    auto* f = new HUnitEditText(s.Info(), MessageT(s.Int("msg", s.paneID, INT32_MIN, INT32_MAX)), s.Text("text"),
                                int(s.Int("max", 32, 1, 255)));
    if (s.Has("maxvalue")) f->SetMaxValue(std::int32_t(s.Int("maxvalue", 0, INT32_MIN, INT32_MAX)));
    if (s.Has("min")) f->SetMinValue(std::int32_t(s.Int("min", 0, INT32_MIN, INT32_MAX)));
    return f;
}
