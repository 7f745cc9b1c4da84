#pragma once
// Edit fields: one line of text with an optional key filter (whole numbers,
// signed whole numbers, decimal numbers in the C locale) and a length limit.
// Changes broadcast the value message; GetValue reads the text as a number.
#include "platform/framework/LControl.h"

enum class EditFilter { None, Integer, SignedInteger, Decimal, Printing };

class LEditText : public LControl {
public:
    LEditText(const SPaneInfo& info, MessageT message, const std::string& text, int maxChars, EditFilter filter);

    std::string GetDescriptor() const override;
    // Sets the text (cut to the length limit) and broadcasts.
    void SetDescriptor(const std::string& utf8) override;
    // The text as a whole number (0 when it is not one); SetValue writes the number.
    std::int32_t GetValue() const override;
    void SetValue(std::int32_t value) override;
    // The text as a decimal number in the C locale; false when it is not one.
    bool GetNumber(double& out) const;
    void SetNumber(double value, int decimals);
    EditFilter GetFilter() const { return mFilter; }
    int GetMaxChars() const { return mMaxChars; }
    // Selects the whole text and gives it the keyboard focus.
    void SelectAll();

    // Whether a text passes the field's filter (what a user could type).
    static bool PassesFilter(const std::string& utf8, EditFilter filter);

private:
    int mMaxChars;
    EditFilter mFilter;
};

// A multi-line text view ('txtv').
class LTextEditView : public LControl {
public:
    LTextEditView(const SPaneInfo& info, MessageT message, const std::string& text, bool readOnly);
    std::string GetDescriptor() const override;
    void SetDescriptor(const std::string& utf8) override;
};
