/*
 * Runs a modal dialog on a private copy of one colour and writes the copy back when the user
 * accepts it under a name that is not empty. The panes hold what the user types, and mCopy holds
 * the colour last read from them or put into them. SetColorValues carries a colour from the copy
 * to the panes, GetColorValues reads it back, and ListenToMessage keeps the two in step, with the
 * sample and the generated name, after each change. While code writes to the panes mFilling is
 * set, so that the messages this causes are not handled as edits by the user.
 */
#include "ui/ColorNameDialog.h"

#include "app/DialogMaker.h"
#include "app/HUnitEditText.h"
#include "foundation/Alerts.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UAnswerService.h"
#include "ui/ColourValues.h"

#include <QColor>
#include <QColorDialog>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr unsigned short kNameDialogLabels = 223;
constexpr unsigned short kNameDialogMessages = 201;
constexpr unsigned short kMsgNameChanged = 73, kMsgNameCut = 74, kMsgNoName = 76;
constexpr PaneIDT kLabelPanes[4] = {2111, 2112, 2113, 2114};
constexpr PaneIDT kUnitPanes[4] = {2115, 2116, 2117, 2118};
// Components are 16-bit with 65535 as full strength, while the fields show bytes or per cents.
// 65535 is 255 * 257, so a byte converts without loss: 128 becomes 32896 and comes back as 128.
constexpr double kFullScale = 65535.0;
constexpr int kByteScale = 255;
// The most a per-cent field (CMYK, grey) takes.
constexpr int kPercentScale = 100;

// Clamps first, so a typed 300 is stored as 255 (65535) and a negative number as 0 instead of
// wrapping round in 16 bits.
std::uint16_t fromByte(long v) {
    return std::uint16_t(std::lround(double(std::clamp(v, 0L, long(kByteScale))) / kByteScale * kFullScale));
}
int toByte(std::uint16_t v) { return int(std::lround(v / kFullScale * kByteScale)); }
std::string labelText(unsigned short i) { return qn::stringListText(kNameDialogLabels, i); }

void setShown(LPane* p, bool shown) {
    if (p) shown ? p->Show() : p->Hide();
}

} // namespace

void CColorNameDlg::FinishCreateSelf() {
    FindPaneByIDT<LEditText>(kPaneColourName);
    FindPaneByIDT<LCaption>(kPaneColourGeneratedName);
    FindPaneByIDT<LStdCheckBox>(kPaneColourGenerate);
    FindPaneByIDT<LStdPopupMenu>(kPaneColourFormat);
    for (int k = 0; k < 4; ++k) {
        FindPaneByIDT<HUnitEditText>(kPaneColourField1 + k);
        FindPaneByIDT<LCaption>(kLabelPanes[k]);
        FindPaneByIDT<LCaption>(kUnitPanes[k]);
    }
    auto* web = FindPaneByIDT<LStdPopupMenu>(kPaneWebColours);
    // Table row i has to become item i + kFirstWebColourItem, since the lookups convert with that
    // offset. The popup must therefore already hold two items when the colours are appended. The
    // number shown in the text counts from 1 and is not the item number.
    for (std::size_t i = 0; i < std::size(CColorTable::kWebColors); ++i) {
        char item[96];
        std::snprintf(item, sizeof item, "%d  %s", int(i + 1), CColorTable::kWebColors[i].name);
        web->AppendItem(item);
    }
    for (PaneIDT p : {kPaneProcess, kPaneSpot, kPaneOverprintAuto, kPaneOverprintOn, kPaneOverprintOff})
        FindPaneByIDT<LStdRadioButton>(p);
    FindPaneByIDT<LCaption>(kPaneColourSample);
    LDialogBox::FinishCreateSelf();
}

// Returns the texts of all four fields, hidden ones too, which may still hold the text of an
// earlier format. The callers use the format to choose which of them count.
std::array<std::string, 4> CColorNameDlg::fieldTexts() const {
    std::array<std::string, 4> t;
    for (int k = 0; k < 4; ++k)
        t[std::size_t(k)] = const_cast<CColorNameDlg*>(this)->FindPaneByID(kPaneColourField1 + k)->GetDescriptor();
    return t;
}

void CColorNameDlg::setField(int k, const std::string& text) {
    FindPaneByID(kPaneColourField1 + k)->SetDescriptor(text);
}

// Changes only how the fields look and what they accept; their texts and mCopy stay as they are.
// An unknown format leaves the panes untouched.
void CColorNameDlg::AdjustValues(std::uint16_t format) {
    HUnitEditText* fields[4];
    for (int k = 0; k < 4; ++k) fields[k] = FindPaneByIDT<HUnitEditText>(kPaneColourField1 + k);
    // What each field lets the user type: whole bytes (decimal or
    // hexadecimal) or per cents with a decimal point; never below 0.
    auto limit = [&](int k, std::int32_t most, bool decimalPoint, bool hexadecimal) {
        HUnitEditText* f = fields[k];
        f->SetMinimum(0);
        f->SetMaximum(most);
        f->mNegativesAllowed = false;
        f->mDecimalPointAllowed = decimalPoint;
        f->mHexadecimal = hexadecimal;
    };
    // The numbers index the string list kNameDialogLabels, and 0 hides the label. The position
    // advances for a hidden label too, so each number stays with its own field; units does the
    // same with null texts.
    auto labels = [&](std::initializer_list<int> items) {
        int k = 0;
        for (int item : items) {
            LPane* l = FindPaneByID(kLabelPanes[k]);
            setShown(l, item > 0);
            if (item > 0) l->SetDescriptor(labelText(std::uint16_t(item)));
            ++k;
        }
    };
    auto units = [&](std::initializer_list<const char*> texts) {
        int k = 0;
        for (const char* t : texts) {
            LPane* u = FindPaneByID(kUnitPanes[k++]);
            setShown(u, t != nullptr);
            if (t) u->SetDescriptor(t);
        }
    };
    LPane* web = FindPaneByID(kPaneWebColours);
    LPane* webLabel = FindPaneByID(2126);
    LPane* ink = FindPaneByID(kPaneInkGroup);
    switch (format) {
    case kFormatRGB:
    case kFormatWeb: {
        const bool hex = format == kFormatWeb;
        labels({7, 8, 9, 0});
        units({hex ? "(Hex)" : nullptr, hex ? "(Hex)" : nullptr, hex ? "(Hex)" : nullptr, nullptr});
        for (int k = 0; k < 3; ++k) {
            setShown(fields[k], true);
            limit(k, kByteScale, false, hex);
        }
        // Gray disables this field, so each of the other formats has to enable it again.
        fields[1]->Enable();
        setShown(fields[3], false);
        setShown(web, hex);
        setShown(webLabel, hex);
        ink->Enable();
        break;
    }
    case kFormatCMYK:
        labels({10, 11, 12, 13});
        units({"%", "%", "%", "%"});
        for (int k = 0; k < 4; ++k) {
            setShown(fields[k], true);
            limit(k, kPercentScale, true, false);
        }
        fields[1]->Enable();
        setShown(web, false);
        setShown(webLabel, false);
        ink->Enable();
        break;
    case kFormatGray:
        labels({14, 15, 0, 0});
        units({"%", "%", nullptr, nullptr});
        limit(0, kPercentScale, true, false);
        limit(1, kPercentScale, true, false);
        setShown(fields[0], true);
        setShown(fields[1], true);
        // Gray has one free value, the ink in the first field. The second shows the lightness
        // worked out from it, and is therefore shown but not open to typing.
        fields[1]->Disable();
        setShown(fields[2], false);
        setShown(fields[3], false);
        setShown(web, false);
        setShown(webLabel, false);
        // A gray colour has no process or spot choice: GetColorValues stores kind 0 for it without
        // reading the buttons.
        ink->Disable();
        break;
    default: break;
    }
}

// mCopy is set before the panes because the web lookup and the sample at the end read it. The old
// value of mFilling is put back instead of false, so that a caller which is itself filling the
// panes stays protected.
void CColorNameDlg::SetColorValues(const COLOR_UNIT& c) {
    const bool wasFilling = mFilling;
    mFilling = true;
    mCopy = c;
    FindPaneByIDT<LControl>(kPaneColourFormat)->SetValue(c.model);
    const std::uint16_t k0 = c.components[0], k1 = c.components[1], k2 = c.components[2], k3 = c.components[3];
    auto percent = [](std::uint16_t v) { return float2str(float(v * 100.0 / kFullScale), 0); };
    auto hex = [](std::uint16_t v) {
        char s[8];
        std::snprintf(s, sizeof s, "%02X", toByte(v));
        return std::string(s);
    };
    switch (c.model) {
    case kFormatRGB:
        setField(0, std::to_string(toByte(k0)));
        setField(1, std::to_string(toByte(k1)));
        setField(2, std::to_string(toByte(k2)));
        break;
    case kFormatCMYK:
        setField(0, percent(k0));
        setField(1, percent(k1));
        setField(2, percent(k2));
        setField(3, percent(k3));
        break;
    case kFormatGray:
        // The component of a gray is its lightness, with 0 as black, but the first field shows
        // ink. A component of 16384 gives about 75 here and 25 in the second field.
        setField(0, float2str(float(100.0 - k0 * 100.0 / kFullScale), 0));
        setField(1, percent(k0));
        break;
    case kFormatWeb:
        setField(0, hex(k0));
        setField(1, hex(k1));
        setField(2, hex(k2));
        break;
    default: break;
    }
    // For gray the radio buttons keep their last state. Otherwise a kind other than spot shows as
    // process, and an overprint mode other than 2 or 3 shows as automatic.
    if (c.model != kFormatGray) {
        FindPaneByIDT<LControl>(c.kind == kSpotColour ? kPaneSpot : kPaneProcess)->SetValue(1);
        FindPaneByIDT<LControl>(c.overprint == 3   ? kPaneOverprintOn
                                : c.overprint == 2 ? kPaneOverprintOff
                                                   : kPaneOverprintAuto)
            ->SetValue(1);
    }
    AdjustValues(c.model);
    if (c.model == kFormatWeb) lookUpWebColour();
    showSample();
    while (HasMessage()) TakeMessage();
    // The queue was emptied while the flag was still set, so messages left over from filling the
    // panes do not reach the dialog loop as if the user had caused them.
    mFilling = wasFilling;
}

// Overwrites only the format, ink, overprint, screen colour and the components the format uses;
// the name and the identifier in the colour stay. Text that is no number counts as 0, and values
// out of range are clamped.
void CColorNameDlg::GetColorValues(COLOR_UNIT& c) const {
    auto* self = const_cast<CColorNameDlg*>(this);
    const auto f = fieldTexts();
    auto real = [](const std::string& s) { return qn::parseDouble(s).value_or(0.0); };
    c.model = std::uint16_t(self->FindPaneByIDT<LControl>(kPaneColourFormat)->GetValue());
    if (c.model == kFormatGray) {
        const double g = std::clamp(real(f[0]), 0.0, 100.0);
        // Turns ink back into lightness: 75 % ink gives 0.25 * 65535 = 16383.75, stored as 16384.
        // The screen colour takes the same value three times.
        const auto v = std::uint16_t(std::lround((1.0 - g / 100.0) * kFullScale));
        c.components[0] = v;
        c.rgb[0] = c.rgb[1] = c.rgb[2] = v;
        c.kind = 0;
        c.overprint = 1;
        return;
    }
    c.kind = self->FindPaneByIDT<LControl>(kPaneProcess)->GetValue() ? kProcessColour : kSpotColour;
    switch (c.model) {
    case kFormatRGB:
        for (int k = 0; k < 3; ++k)
            c.components[k] = c.rgb[k] = fromByte(std::strtol(f[std::size_t(k)].c_str(), nullptr, 10));
        break;
    case kFormatCMYK: {
        for (int k = 0; k < 4; ++k)
            c.components[k] =
                std::uint16_t(std::lround(std::clamp(real(f[std::size_t(k)]), 0.0, 100.0) / 100.0 * kFullScale));
        // The CMYK components cannot be shown directly, so the screen colour is computed from
        // them. For RGB and Web the components are the screen colour themselves.
        const auto rgb = ConvertCMYKtoRGB(c.components[0], c.components[1], c.components[2], c.components[3]);
        for (int k = 0; k < 3; ++k) c.rgb[k] = rgb[std::size_t(k)];
        break;
    }
    case kFormatWeb:
        // The digits are read as hexadecimal: "80" is 128 and is stored as 32896.
        for (int k = 0; k < 3; ++k)
            c.components[k] = c.rgb[k] =
                fromByte(std::min(std::strtol(f[std::size_t(k)].c_str(), nullptr, 16), long(kByteScale)));
        break;
    default: break;
    }
    c.overprint = self->FindPaneByIDT<LControl>(kPaneOverprintOn)->GetValue()    ? 3
                  : self->FindPaneByIDT<LControl>(kPaneOverprintOff)->GetValue() ? 2
                                                                                 : 1;
}

// Works from the panes and not from mCopy, so the name follows what is shown at the moment. The
// popup item becomes a table row, item 3 being row 0; an item before the first colour is passed as
// -1, for no web colour.
std::string CColorNameDlg::GenerateColorName() const {
    auto* self = const_cast<CColorNameDlg*>(this);
    const auto format = std::uint16_t(self->FindPaneByIDT<LControl>(kPaneColourFormat)->GetValue());
    const bool spot = self->FindPaneByIDT<LControl>(kPaneSpot)->GetValue() != 0;
    const int webItem = self->FindPaneByIDT<LControl>(kPaneWebColours)->GetValue();
    return GeneratedColourName(format, fieldTexts(), spot,
                               webItem >= kFirstWebColourItem ? webItem - kFirstWebColourItem : -1);
}

// The result is in Mac Roman, the encoding in which colour names are stored, and lengths are
// counted in its bytes. It may be empty, which the caller has to check. A generated name is only
// cut, while a typed one is cleaned as well, so both alerts can follow one another.
std::string CColorNameDlg::GetColorName() const {
    auto* self = const_cast<CColorNameDlg*>(this);
    std::string name;
    bool replaced = false, cut = false;
    if (self->FindPaneByIDT<LControl>(kPaneColourGenerate)->GetValue()) {
        name = GenerateColorName();
        if (name.size() > kMaxColourNameLength) {
            name.resize(kMaxColourNameLength);
            cut = true;
        }
    } else {
        name = CleanColourName(qn::utf8ToMacRoman(self->FindPaneByID(kPaneColourName)->GetDescriptor()), replaced, cut);
        if (replaced) NoteAlertToUser(kNameDialogMessages, kMsgNameChanged);
    }
    if (cut) NoteAlertToUser(kNameDialogMessages, kMsgNameCut);
    return name;
}

void CColorNameDlg::showSample() {
    LPane* sample = FindPaneByID(kPaneColourSample);
    QWidget* w = sample ? sample->GetWidget() : nullptr;
    if (!w) return;
    QPalette p = w->palette();
    // The shift keeps the high byte of each 16-bit value, so 65535 gives 255 and 32896 gives 128.
    p.setColor(QPalette::Window, QColor::fromRgb(mCopy.rgb[0] >> 8, mCopy.rgb[1] >> 8, mCopy.rgb[2] >> 8));
    // Without this Qt does not fill a child widget with its palette's window colour, and the
    // sample would not show.
    w->setAutoFillBackground(true);
    w->setPalette(p);
    w->update();
}

// Does nothing while the generate box is off, so the message cases can call it after a change
// without testing the box themselves.
void CColorNameDlg::showGenerated() {
    if (FindPaneByIDT<LControl>(kPaneColourGenerate)->GetValue())
        FindPaneByID(kPaneColourGeneratedName)->SetDescriptor(qn::macRomanToUtf8(GenerateColorName()));
}

void CColorNameDlg::lookUpWebColour() {
    // Packs the screen colour as 0xRRGGBB, the form of the table values. The integer division is
    // exact for multiples of 257, as made by fromByte; other values are rounded down, so 32895
    // gives 127.
    const std::uint32_t rgb = std::uint32_t(mCopy.rgb[0] * 255 / 65535) << 16 |
                              std::uint32_t(mCopy.rgb[1] * 255 / 65535) << 8 |
                              std::uint32_t(mCopy.rgb[2] * 255 / 65535);
    const int row = CColorTable::GetWebColorFirstIndexFromValue(rgb);
    auto* web = FindPaneByIDT<LStdPopupMenu>(kPaneWebColours);
    // The old mark is removed and forgotten before the new search, because both early returns
    // below must leave no item marked.
    if (mMarkedWebItem >= kFirstWebColourItem) web->SetItemMarked(mMarkedWebItem, false);
    mMarkedWebItem = 0;
    const bool wasFilling = mFilling;
    mFilling = true;
    // Item 1 stands for a colour that is not in the web table.
    web->SetValue(row >= 0 ? row + kFirstWebColourItem : 1);
    mFilling = wasFilling;
    // Another name of the same colour (Cyan beside Aqua, Grey beside Gray)
    // is check-marked.
    if (row < 0) return;
    const int second = CColorTable::GetWebColorNextIndexFromValue(row + 1, rgb);
    if (second < 0) return;
    mMarkedWebItem = second + kFirstWebColourItem;
    web->SetItemMarked(mMarkedWebItem, true);
}

void CColorNameDlg::ListenToMessage(MessageT message, void* ioParam) {
    if (mFilling) return;
    switch (message) {
    case kPaneColourGenerate: {
        const bool on = FindPaneByIDT<LControl>(kPaneColourGenerate)->GetValue() != 0;
        LPane* name = FindPaneByID(kPaneColourName);
        LPane* made = FindPaneByID(kPaneColourGeneratedName);
        // The typed name is only hidden and disabled, not cleared, so it is there again when the
        // box is switched off.
        on ? name->Disable() : name->Enable();
        setShown(name, !on);
        setShown(made, on);
        showGenerated();
        return;
    }
    case kPaneColourFormat: {
        const auto to = std::uint16_t(FindPaneByIDT<LControl>(kPaneColourFormat)->GetValue());
        // The conversion runs on a second copy. If it is refused, mCopy still has the old format,
        // and the popup can be set back from it.
        COLOR_UNIT c = mCopy;
        if (!ChangeColourFormat(c, to)) {
            SysBeep(1);
            mFilling = true;
            FindPaneByIDT<LControl>(kPaneColourFormat)->SetValue(mCopy.model);
            mFilling = false;
            return;
        }
        SetColorValues(c);
        showGenerated();
        return;
    }
    case kPaneWebColours: {
        const int item = FindPaneByIDT<LControl>(kPaneWebColours)->GetValue();
        const int row = item - kFirstWebColourItem;
        // Items 1 and 2 give the rows -2 and -1 and leave the colour as it was.
        if (row >= 0 && row < int(std::size(CColorTable::kWebColors))) {
            const std::uint32_t v = CColorTable::kWebColors[row].value;
            const int bytes[3] = {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)};
            // With the flag clear, the first field written could come back as an edit and read the
            // other two before they are filled. As the messages are ignored, mCopy is set by hand
            // in the loop: 0xFF8000 gives the texts FF, 80 and 00 and the values 65535, 32896 and
            // 0.
            mFilling = true;
            for (int k = 0; k < 3; ++k) {
                char s[8];
                std::snprintf(s, sizeof s, "%02X", bytes[k]);
                setField(k, s);
                mCopy.rgb[k] = mCopy.components[k] = fromByte(bytes[k]);
            }
            mFilling = false;
            showSample();
        }
        showGenerated();
        return;
    }
    case kPaneProcess:
    case kPaneSpot: showGenerated(); return;
    // The overprint mode goes into the copy at once, because SetColorValues sets the buttons from
    // the colour it is given, for instance after a change of format.
    case kPaneOverprintAuto: mCopy.overprint = 1; return;
    case kPaneOverprintOn: mCopy.overprint = 3; return;
    case kPaneOverprintOff: mCopy.overprint = 2; return;
    case kPaneColourPicker: {
        // The system's colour chooser; a scripted run has none.
        if (GetAnswerService()) return;
        const QColor chosen = QColorDialog::getColor(
            QColor::fromRgb(mCopy.rgb[0] >> 8, mCopy.rgb[1] >> 8, mCopy.rgb[2] >> 8), GetWidget());
        // An invalid colour means that the chooser was cancelled, and nothing changes.
        if (!chosen.isValid()) return;
        COLOR_UNIT c = mCopy;
        const std::uint16_t rgb[3] = {std::uint16_t(chosen.red() * 257), std::uint16_t(chosen.green() * 257),
                                      std::uint16_t(chosen.blue() * 257)};
        // The chosen colour arrives as RGB. It is entered as such and then converted to the format
        // the dialog was in, so that picking a colour does not switch the format.
        const std::uint16_t format = c.model;
        c.model = kFormatRGB;
        for (int k = 0; k < 3; ++k) c.rgb[k] = c.components[k] = rgb[k];
        if (format != kFormatRGB) ChangeColourFormat(c, format);
        SetColorValues(c);
        showGenerated();
        return;
    }
    default: break;
    }
    if (message >= kPaneColourField1 && message < kPaneColourField1 + 4) {
        // Any one field changing reads all of them again, so the copy and its screen colour are
        // complete before the lookup and the sample use them.
        GetColorValues(mCopy);
        if (mCopy.model == kFormatGray) {
            // The lightness follows the ink; written quietly (its own
            // message would come back here).
            mFilling = true;
            FindPaneByID(kPaneColourField1 + 1)
                ->SetDescriptor(float2str(float(mCopy.components[0] * 100.0 / kFullScale), 2));
            mFilling = false;
        }
        if (mCopy.model == kFormatWeb) lookUpWebColour();
        showSample();
        showGenerated();
        return;
    }
    LDialogBox::ListenToMessage(message, ioParam);
}

PaneClass ColorNameDialogClass() { return {qn_fourcc("COLN"), "CColorNameDlg", MakeModalDialog<CColorNameDlg>}; }

// Returns false and leaves the colour untouched when the user cancels or the framework throws a
// FrameworkError while the dialog is built or run.
bool RunColorNameDialog(COLOR_UNIT& colour) {
    try {
        StDialogHandler handler(kColorNameLayout, nullptr);
        auto* d = dynamic_cast<CColorNameDlg*>(handler.GetDialog());
        ThrowIfNil(d, "colour dialog");
        d->FindPaneByIDT<LControl>(kPaneColourGenerate)->SetValue(0);
        d->FindPaneByID(kPaneColourGeneratedName)->Hide();
        d->SetColorValues(colour);
        // The name is a length byte followed by that many Mac Roman bytes, so a first byte of 0
        // means there is no name to show.
        if (colour.name[0])
            d->FindPaneByID(kPaneColourName)
                ->SetDescriptor(
                    qn::macRomanToUtf8(std::string(reinterpret_cast<const char*>(colour.name + 1), colour.name[0])));
        while (d->HasMessage()) d->TakeMessage();
        for (;;) {
            const MessageT m = handler.DoDialog();
            if (m == msg_Cancel) return false;
            // Other messages that end a DoDialog call keep the dialog open, as does an empty name
            // further down.
            if (m != msg_OK) continue;
            const std::string name = d->GetColorName();
            if (name.empty()) {
                NoteAlertToUser(kNameDialogMessages, kMsgNoName);
                continue;
            }
            COLOR_UNIT& c = d->Edited();
            color_set_name(c, name.data(), name.size());
            // The panes are read once more, so that the result holds what they show on OK even if
            // an edit has not reached mCopy. This does not disturb the name set just before.
            d->GetColorValues(c);
            colour = c;
            return true;
        }
    } catch (const FrameworkError& e) {
        std::fprintf(stderr, "quillnote: colour dialog: %s\n", e.what());
        return false;
    }
}
