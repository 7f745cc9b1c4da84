#include "platform/framework/Events.h"

#include "foundation/TextConvert.h"

#include <QKeyEvent>

#include <chrono>

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();

struct KeyMapping {
    int qtKey;
    std::uint16_t code;
};

// Virtual key codes of the keys the program tests or that carry commands.
constexpr KeyMapping kKeyCodes[] = {
    {Qt::Key_A, 0},          {Qt::Key_S, 1},          {Qt::Key_D, 2},
    {Qt::Key_F, 3},          {Qt::Key_H, 4},          {Qt::Key_G, 5},
    {Qt::Key_Z, 6},          {Qt::Key_X, 7},          {Qt::Key_C, 8},
    {Qt::Key_V, 9},          {Qt::Key_B, 11},         {Qt::Key_Q, 12},
    {Qt::Key_W, 13},         {Qt::Key_E, 14},         {Qt::Key_R, 15},
    {Qt::Key_Y, 16},         {Qt::Key_T, 17},         {Qt::Key_1, 18},
    {Qt::Key_2, 19},         {Qt::Key_3, 20},         {Qt::Key_4, 21},
    {Qt::Key_6, 22},         {Qt::Key_5, 23},         {Qt::Key_Equal, 24},
    {Qt::Key_9, 25},         {Qt::Key_7, 26},         {Qt::Key_Minus, 27},
    {Qt::Key_8, 28},         {Qt::Key_0, 29},         {Qt::Key_BracketRight, 30},
    {Qt::Key_O, 31},         {Qt::Key_U, 32},         {Qt::Key_BracketLeft, 33},
    {Qt::Key_I, 34},         {Qt::Key_P, 35},         {Qt::Key_Return, 36},
    {Qt::Key_L, 37},         {Qt::Key_J, 38},         {Qt::Key_Apostrophe, 39},
    {Qt::Key_K, 40},         {Qt::Key_Semicolon, 41}, {Qt::Key_Backslash, 42},
    {Qt::Key_Comma, 43},     {Qt::Key_Slash, 44},     {Qt::Key_N, 45},
    {Qt::Key_M, 46},         {Qt::Key_Period, 47},    {Qt::Key_Tab, 48},
    {Qt::Key_Backtab, 48},   {Qt::Key_Space, 49},     {Qt::Key_QuoteLeft, 50},
    {Qt::Key_Backspace, 51}, {Qt::Key_Enter, 76},     {Qt::Key_Escape, 53},
    {Qt::Key_Control, 55},   {Qt::Key_Shift, 56},     {Qt::Key_CapsLock, 57},
    {Qt::Key_Alt, 58},       {Qt::Key_Meta, 59},      {Qt::Key_F5, 96},
    {Qt::Key_F6, 97},        {Qt::Key_F7, 98},        {Qt::Key_F3, 99},
    {Qt::Key_F8, 100},       {Qt::Key_F9, 101},       {Qt::Key_F11, 103},
    {Qt::Key_F10, 109},      {Qt::Key_F12, 111},      {Qt::Key_Help, 114},
    {Qt::Key_Insert, 114},   {Qt::Key_Home, 115},     {Qt::Key_PageUp, 116},
    {Qt::Key_Delete, 117},   {Qt::Key_F4, 118},       {Qt::Key_End, 119},
    {Qt::Key_F2, 120},       {Qt::Key_PageDown, 121}, {Qt::Key_F1, 122},
    {Qt::Key_Left, 123},     {Qt::Key_Right, 124},    {Qt::Key_Down, 125},
    {Qt::Key_Up, 126},
};

// Caps Lock in the native modifier state of a key event (X's LockMask).
constexpr std::uint32_t kNativeLockBit = 0x2;

} // namespace

std::uint32_t TickCount() {
    auto elapsed = std::chrono::steady_clock::now() - kProcessStart;
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() * 60 / 1000);
}

EventRecord KeyEvent::record() const {
    EventRecord r;
    r.what = autoRepeat ? autoKey : keyDown;
    r.message = (std::uint32_t(keyCode & 0xFF) << 8) | charCode;
    r.when = TickCount();
    r.modifiers = modifiers;
    return r;
}

std::uint16_t VirtualKeyForQtKey(int qtKey) {
    for (const auto& m : kKeyCodes)
        if (m.qtKey == qtKey) return m.code;
    return 0xFFFF;
}

std::uint16_t ModifiersFromQt(unsigned qtModifiers) {
    std::uint16_t m = 0;
    if (qtModifiers & Qt::ControlModifier) m |= kCmdKeyBit;
    if (qtModifiers & Qt::ShiftModifier) m |= kShiftKeyBit;
    if (qtModifiers & Qt::AltModifier) m |= kOptionKeyBit;
    if (qtModifiers & Qt::MetaModifier) m |= kControlKeyBit;
    return m;
}

KeyEvent TranslateKeyEvent(const QKeyEvent& event) {
    KeyEvent k;
    k.keyCode = VirtualKeyForQtKey(event.key());
    k.modifiers = ModifiersFromQt(unsigned(event.modifiers()));
    // Qt has no modifier for Caps Lock; the key's own state has it (X's lock
    // bit, which xkb under Wayland shares), and the shortcuts that differ with
    // Caps Lock on read it.
    if (event.nativeModifiers() & kNativeLockBit) k.modifiers |= kAlphaLockBit;
    k.autoRepeat = event.isAutoRepeat();
    QString text = event.text();
    // With Ctrl held, X gives the ASCII control code as the text of keys such
    // as H, I, [, \, ] and / (Ctrl+H is Backspace, Ctrl+I Tab, Ctrl+[ Escape);
    // the shortcuts read the key itself, so its printable character is taken
    // from the key (shifted keys already come as their shifted symbol).
    const bool control = text.size() == 1 && (text[0].unicode() < 0x20 || text[0].unicode() == 0x7F);
    if ((control || text.isEmpty()) && (event.modifiers() & Qt::ControlModifier) && event.key() >= 0x20 &&
        event.key() <= 0x7E) {
        QChar c(event.key());
        if (c.isLetter()) c = (event.modifiers() & Qt::ShiftModifier) ? c.toUpper() : c.toLower();
        text = QString(c);
    }
    k.text = text.toStdString();
    if (!text.isEmpty()) {
        char32_t c = text.toUcs4().value(0);
        k.character = c;
        std::string mac = qn::utf8ToMacRoman(k.text);
        if (mac.size() == 1 && (mac[0] != '?' || k.text == "?")) k.charCode = static_cast<std::uint8_t>(mac[0]);
    } else {
        // Keys without text still carry their traditional character codes.
        switch (event.key()) {
        case Qt::Key_Left: k.charCode = 0x1C; break;
        case Qt::Key_Right: k.charCode = 0x1D; break;
        case Qt::Key_Up: k.charCode = 0x1E; break;
        case Qt::Key_Down: k.charCode = 0x1F; break;
        case Qt::Key_Home: k.charCode = 0x01; break;
        case Qt::Key_End: k.charCode = 0x04; break;
        case Qt::Key_PageUp: k.charCode = 0x0B; break;
        case Qt::Key_PageDown: k.charCode = 0x0C; break;
        case Qt::Key_Delete: k.charCode = 0x7F; break;
        // Shift+Tab comes as its own key, with no text, but is Tab with Shift.
        case Qt::Key_Tab:
        case Qt::Key_Backtab: k.charCode = '\t'; break;
        default: break;
        }
    }
    return k;
}
