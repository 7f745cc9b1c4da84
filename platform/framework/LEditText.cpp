/*
 * Wraps Qt's one-line and multi-line editors as controls whose content is the widget's text. The
 * numeric methods of the one-line field parse or format that text on each call, so the value kept
 * by LControl is not what they read. Typing broadcasts through a Qt signal, while SetDescriptor
 * blocks the signals and broadcasts once itself.
 */
#include "platform/framework/LEditText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// The patterns also accept unfinished input such as an empty field, "-" or "1.", since a number
// passes through these while it is typed. None has no pattern and so no check.
QString patternFor(EditFilter f) {
    switch (f) {
    case EditFilter::Integer: return QStringLiteral("[0-9]*");
    case EditFilter::SignedInteger: return QStringLiteral("-?[0-9]*");
    case EditFilter::Decimal: return QStringLiteral("-?[0-9]*\\.?[0-9]*");
    case EditFilter::Printing: return QStringLiteral("[^\\x00-\\x1F\\x7F]*");
    case EditFilter::None: break;
    }
    return {};
}

} // namespace

LEditText::LEditText(const SPaneInfo& info, MessageT message, const std::string& text, int maxChars, EditFilter filter)
    : LControl(info, new QLineEdit, message, 0, INT32_MIN, INT32_MAX), mMaxChars(maxChars > 0 ? maxChars : 255),
      mFilter(filter) {
    auto* e = static_cast<QLineEdit*>(GetWidget());
    e->setMaxLength(mMaxChars);
    QString pattern = patternFor(filter);
    // The validator holds back typing only; text set from code is not refused by it.
    if (!pattern.isEmpty()) e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    e->setText(QString::fromStdString(text));
    QObject::connect(e, &QLineEdit::textEdited, [this] { BroadcastValueMessage(); });
}

bool LEditText::PassesFilter(const std::string& utf8, EditFilter filter) {
    QString pattern = patternFor(filter);
    if (pattern.isEmpty()) return true;
    // The whole text must match: unanchored, "[0-9]*" would find a match in "12a" too.
    QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(QString::fromStdString(utf8)).hasMatch();
}

std::string LEditText::GetDescriptor() const { return static_cast<QLineEdit*>(GetWidget())->text().toStdString(); }

void LEditText::SetDescriptor(const std::string& utf8) {
    auto* e = static_cast<QLineEdit*>(GetWidget());
    {
        QSignalBlocker block(e);
        e->setText(QString::fromStdString(utf8).left(mMaxChars));
    }
    // Sent even when the text is the same as before, unlike LControl::SetValue.
    BroadcastValueMessage();
}

// Reads the leading whole number and ignores what follows: "12abc" gives 12 and "3.7" gives 3.
// Text with no number at its start, or one outside 32 bits, gives 0.
std::int32_t LEditText::GetValue() const {
    std::string t = GetDescriptor();
    long v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || v < INT32_MIN || v > INT32_MAX) return 0;
    return std::int32_t(v);
}

void LEditText::SetValue(std::int32_t value) { SetDescriptor(std::to_string(value)); }

// Stricter than GetValue: the whole text must be one number, so "1.5x" is refused. On failure the
// output is left as it was.
bool LEditText::GetNumber(double& out) const {
    std::string t = GetDescriptor();
    if (t.empty()) return false;
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars also reads "inf" and "nan", which the finite test turns away.
    if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Decimals are held to 0 to 10, and a number too long for the buffer becomes "0". With 3 decimals,
// 2.5 is written "2.500" and cut to "2.5", and 3 goes from "3.000" to "3"; with 0 decimals there
// is no point, so 100 keeps its zeros.
void LEditText::SetNumber(double value, int decimals) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::clamp(decimals, 0, 10));
    std::string s = ec == std::errc() ? std::string(buf, p) : std::string("0");
    // Trailing zeros after the point say nothing.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    SetDescriptor(s);
}

void LEditText::SelectAll() {
    auto* e = static_cast<QLineEdit*>(GetWidget());
    e->selectAll();
    e->setFocus();
}

LTextEditView::LTextEditView(const SPaneInfo& info, MessageT message, const std::string& text, bool readOnly)
    : LControl(info, new QPlainTextEdit, message, 0, 0, 0) {
    auto* e = static_cast<QPlainTextEdit*>(GetWidget());
    e->setPlainText(QString::fromStdString(text));
    e->setReadOnly(readOnly);
    // Connected after the first text is set, so building the view does not broadcast.
    QObject::connect(e, &QPlainTextEdit::textChanged, [this] { BroadcastValueMessage(); });
}

std::string LTextEditView::GetDescriptor() const {
    return static_cast<QPlainTextEdit*>(GetWidget())->toPlainText().toStdString();
}

void LTextEditView::SetDescriptor(const std::string& utf8) {
    auto* e = static_cast<QPlainTextEdit*>(GetWidget());
    {
        // textChanged also fires for changes made by code, so without the block listeners would be
        // told twice.
        QSignalBlocker block(e);
        e->setPlainText(QString::fromStdString(utf8));
    }
    BroadcastValueMessage();
}
