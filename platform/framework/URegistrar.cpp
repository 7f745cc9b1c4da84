/*
 * Keeps the table that maps a class identifier to the function creating its pane, and holds the
 * creators for the framework's own classes. CreateObject looks up a spec's identifier and calls
 * the creator, which reads its attributes through the PaneSpec getters and returns a new pane. A
 * malformed number or pane ID throws an error naming the layout line. FrameworkPaneClasses only
 * lists the built-in classes; they can be created once the list has gone through RegisterClasses.
 * The table and the registration counters are shared by the whole program.
 */
#include "platform/framework/URegistrar.h"

#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "platform/framework/DataLines.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LListBox.h"
#include "platform/framework/LMultiPanelView.h"
#include "platform/framework/LScroller.h"
#include "platform/framework/StdControls.h"

namespace {

[[noreturn]] void layoutError(const PaneSpec& spec, const std::string& why) {
    throw FrameworkError(err_BadLayout,
                         "layout line " + std::to_string(spec.line) + " (" + FourCCText(spec.classID) + "): " + why);
}

// Goes up at each RegisterClass, even for an identifier already in the table, and does not drop on
// removal, so it can exceed the table's size.
std::size_t gRegistrations = 0;

std::map<ClassIDT, unsigned>& registrationsById() {
    static std::map<ClassIDT, unsigned> counts;
    return counts;
}

} // namespace

// ---- PaneSpec ----

std::string PaneSpec::Text(const std::string& key, const std::string& fallback) const {
    // A value like @128:3 stands for entry 3 of string list 128: the colon is at position 4, so
    // the parts are 128 and 3. If either part is not a number from 1 to 32767, the value is
    // returned as plain text, with its @ sign.
    auto it = attrs.find(key);
    if (it == attrs.end()) return fallback;
    const std::string& v = it->second;
    if (v.size() > 1 && v[0] == '@') {
        std::size_t colon = v.find(':');
        long list = 0, index = 0;
        if (colon != std::string::npos && qn::framework::ParseInt(v.substr(1, colon - 1), 1, 32767, list) &&
            qn::framework::ParseInt(v.substr(colon + 1), 1, 32767, index))
            return qn::macRomanToUtf8(qn::stringListText((unsigned short)list, (unsigned short)index));
    }
    return v;
}

// Only a written value is checked against lo and hi; the fallback is returned as it is, so it may
// lie outside them.
long PaneSpec::Int(const std::string& key, long fallback, long lo, long hi) const {
    auto it = attrs.find(key);
    if (it == attrs.end()) return fallback;
    long v = 0;
    if (!qn::framework::ParseInt(it->second, lo, hi, v))
        layoutError(*this, key + "=" + it->second + " is not a number from " + std::to_string(lo) + " to " +
                               std::to_string(hi));
    return v;
}

// Empty parts are kept: a||b gives three items and a| gives two. A missing or empty attribute
// gives no items at all. An @ reference is not looked up here, unlike in Text.
std::vector<std::string> PaneSpec::List(const std::string& key) const {
    std::vector<std::string> out;
    auto it = attrs.find(key);
    if (it == attrs.end() || it->second.empty()) return out;
    const std::string& v = it->second;
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = v.find('|', start);
        out.push_back(v.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

// Zero means the attribute is absent; one that is present but unreadable throws.
PaneIDT PaneSpec::PaneID(const std::string& key) const {
    auto it = attrs.find(key);
    if (it == attrs.end()) return 0;
    FourCharCode c = 0;
    if (!ParseFourCC(it->second, c)) layoutError(*this, key + "=" + it->second + " is not a pane ID");
    return PaneIDT(c);
}

SPaneInfo PaneSpec::Info() const {
    SPaneInfo info;
    info.paneID = paneID;
    info.left = left;
    info.top = top;
    info.width = width;
    info.height = height;
    info.visible = Int("visible", 1, 0, 1) != 0;
    info.enabled = Int("enabled", 1, 0, 1) != 0;
    return info;
}

// ---- registry ----

std::map<ClassIDT, URegistrar::Entry>& URegistrar::table() {
    // A local static is made at its first use, so classes can be registered from other static
    // initializers whatever their order.
    static std::map<ClassIDT, Entry> t;
    return t;
}

// A second registration of an identifier replaces the first, so the last one wins. A null name is
// stored as empty text, since a std::string cannot be made from null.
void URegistrar::RegisterClass(ClassIDT id, PaneCreator creator, const char* className) {
    table()[id] = Entry{std::move(creator), className ? className : ""};
    ++gRegistrations;
    ++registrationsById()[id];
}

void URegistrar::RegisterClasses(const std::vector<PaneClass>& classes) {
    for (const PaneClass& c : classes) RegisterClass(c.id, c.make, c.className);
}

void URegistrar::UnregisterClass(ClassIDT id) { table().erase(id); }

// Sets the entry as RegisterClass does but leaves both counters alone, so restoring a class does
// not count as a new registration.
void URegistrar::PutBack(ClassIDT id, PaneCreator creator, const char* className) {
    table()[id] = Entry{std::move(creator), className ? className : ""};
}

std::string URegistrar::ClassNameOf(ClassIDT id) {
    const auto it = table().find(id);
    return it == table().end() ? std::string() : it->second.className;
}

// Uses find rather than the index operator, so that asking does not add an entry. The count
// outlives UnregisterClass.
unsigned URegistrar::RegistrationsOf(ClassIDT id) {
    const auto it = registrationsById().find(id);
    return it == registrationsById().end() ? 0 : it->second;
}
bool URegistrar::IsRegistered(ClassIDT id) { return table().count(id) != 0; }
std::size_t URegistrar::CountRegistered() { return table().size(); }
std::size_t URegistrar::CountRegistrations() { return gRegistrations; }

std::vector<ClassIDT> URegistrar::RegisteredIDs() {
    std::vector<ClassIDT> ids;
    for (const auto& [id, c] : table()) ids.push_back(id);
    return ids;
}

// The pane comes back as a plain pointer that the caller must delete or hand to a parent, as
// UReanimator::Build does.
LPane* URegistrar::CreateObject(const PaneSpec& spec, BuildContext& context) {
    auto it = table().find(spec.classID);
    if (it == table().end()) layoutError(spec, "no class registered for this identifier");
    return it->second.make(spec, context);
}

// ---- the framework's classes ----

namespace {

// Without msg the message number is the pane's own ID, so pane 900 gets message 900.
MessageT messageOf(const PaneSpec& s) { return MessageT(s.Int("msg", s.paneID, INT32_MIN, INT32_MAX)); }

EditFilter filterOf(const PaneSpec& s) {
    std::string f = s.Text("filter");
    if (f.empty()) return EditFilter::None;
    if (f == "int") return EditFilter::Integer;
    if (f == "sint") return EditFilter::SignedInteger;
    if (f == "dec") return EditFilter::Decimal;
    if (f == "print") return EditFilter::Printing;
    layoutError(s, "unknown filter " + f);
}

// The strings attribute wins when items is given too. String lists count from 1, hence the loop's
// bounds; the fallback 0 is not used, because strings is known to be present.
std::vector<std::string> itemsOf(const PaneSpec& s) {
    if (s.Has("strings")) {
        long list = s.Int("strings", 0, 1, 32767);
        std::vector<std::string> items;
        int n = qn::stringListCount((unsigned short)list);
        for (int i = 1; i <= n; ++i)
            items.push_back(qn::macRomanToUtf8(qn::stringListText((unsigned short)list, (unsigned short)i)));
        return items;
    }
    return s.List("items");
}

// The kind attribute overrides the kind passed in, and it must be settled before resize is read,
// whose default depends on it: a dlog line with kind=document is resizable unless it says
// resize=0.
SWindowInfo windowInfo(const PaneSpec& s, WindowKind kind) {
    SWindowInfo w;
    w.pane = s.Info();
    w.title = s.Text("title");
    std::string k = s.Text("kind");
    if (k == "floating")
        kind = WindowKind::Floating;
    else if (k == "modal")
        kind = WindowKind::Modal;
    else if (k == "document")
        kind = WindowKind::Document;
    else if (!k.empty())
        layoutError(s, "unknown window kind " + k);
    w.kind = kind;
    w.closeBox = s.Int("closebox", 1, 0, 1) != 0;
    w.resizable = s.Int("resize", kind == WindowKind::Document ? 1 : 0, 0, 1) != 0;
    return w;
}

LPane* makeView(const PaneSpec& s, BuildContext&) { return new LView(s.Info()); }
LPane* makePane(const PaneSpec& s, BuildContext&) { return new LPane(s.Info()); }

// The kind decides the class: a wind line with kind=modal gives an LDialogBox, and only then are
// default and cancel read.
LPane* makeWindow(const PaneSpec& s, BuildContext& c) {
    SWindowInfo info = windowInfo(s, WindowKind::Document);
    if (info.kind == WindowKind::Modal) {
        auto* d = new LDialogBox(info, c.superCommander);
        d->SetDefaultButton(s.PaneID("default"));
        d->SetCancelButton(s.PaneID("cancel"));
        return d;
    }
    return new LWindow(info, c.superCommander);
}

LPane* makeDialog(const PaneSpec& s, BuildContext& c) {
    auto* d = new LDialogBox(windowInfo(s, WindowKind::Modal), c.superCommander);
    d->SetDefaultButton(s.PaneID("default"));
    d->SetCancelButton(s.PaneID("cancel"));
    return d;
}

LPane* makeStdButton(const PaneSpec& s, BuildContext&) {
    return new LStdButton(s.Info(), messageOf(s), s.Text("title"), s.Int("default", 0, 0, 1) != 0);
}

LPane* makeButton(const PaneSpec& s, BuildContext&) {
    return new LButton(s.Info(), messageOf(s), int(s.Int("pict", 0, 0, 32767)), s.Text("title"),
                       s.Int("toggle", 0, 0, 1) != 0);
}

// Differs from makeButton in two ways: the picture number is fixed at 0, so a pict attribute is
// ignored, and toggle is on unless turned off.
LPane* makeTextButton(const PaneSpec& s, BuildContext&) {
    return new LButton(s.Info(), messageOf(s), 0, s.Text("title"), s.Int("toggle", 1, 0, 1) != 0);
}

LPane* makeCheckBox(const PaneSpec& s, BuildContext&) {
    return new LStdCheckBox(s.Info(), messageOf(s), s.Text("title"), std::int32_t(s.Int("value", 0, 0, 1)));
}

LPane* makeDisclosure(const PaneSpec& s, BuildContext&) {
    return new LDisclosureTriangle(s.Info(), messageOf(s), s.Text("title"), std::int32_t(s.Int("value", 1, 0, 1)));
}

LPane* makeRadio(const PaneSpec& s, BuildContext&) {
    return new LStdRadioButton(s.Info(), messageOf(s), s.Text("title"), std::int32_t(s.Int("value", 0, 0, 1)));
}

// Stores the button IDs only, since buttons further down the layout are not built yet when the
// group is made.
LPane* makeRadioGroup(const PaneSpec& s, BuildContext&) {
    auto* g = new LRadioGroup(s.Info(), messageOf(s));
    for (const std::string& id : s.List("buttons")) {
        FourCharCode c = 0;
        if (!ParseFourCC(id, c)) {
            // layoutError throws, and Build has not yet received the pointer, so the group must be
            // deleted first.
            delete g;
            layoutError(s, "bad button ID " + id);
        }
        g->mPendingIDs.push_back(PaneIDT(c));
    }
    return g;
}

LPane* makeArrows(const PaneSpec& s, BuildContext&) {
    return new LLittleArrows(s.Info(), messageOf(s), std::int32_t(s.Int("value", 0, INT32_MIN, INT32_MAX)),
                             std::int32_t(s.Int("min", 0, INT32_MIN, INT32_MAX)),
                             std::int32_t(s.Int("max", 100, INT32_MIN, INT32_MAX)));
}

LPane* makeSlider(const PaneSpec& s, BuildContext&) {
    return new LSlider(s.Info(), messageOf(s), std::int32_t(s.Int("value", 0, INT32_MIN, INT32_MAX)),
                       std::int32_t(s.Int("min", 0, INT32_MIN, INT32_MAX)),
                       std::int32_t(s.Int("max", 100, INT32_MIN, INT32_MAX)));
}

LPane* makeTabs(const PaneSpec& s, BuildContext&) {
    return new LTabsControl(s.Info(), messageOf(s), itemsOf(s), std::int32_t(s.Int("value", 1, 1, 1000)));
}

LPane* makePopup(const PaneSpec& s, BuildContext&) {
    return new LStdPopupMenu(s.Info(), messageOf(s), itemsOf(s), std::int32_t(s.Int("value", 1, 0, 32767)));
}

LPane* makeEditText(const PaneSpec& s, BuildContext&) {
    return new LEditText(s.Info(), messageOf(s), s.Text("text"), int(s.Int("max", 255, 1, 32767)), filterOf(s));
}

LPane* makeTextView(const PaneSpec& s, BuildContext&) {
    return new LTextEditView(s.Info(), messageOf(s), s.Text("text"), s.Int("readonly", 0, 0, 1) != 0);
}

LPane* makeCaption(const PaneSpec& s, BuildContext&) { return new LCaption(s.Info(), s.Text("text")); }
LPane* makeGroupBox(const PaneSpec& s, BuildContext&) { return new LGroupBox(s.Info(), s.Text("title")); }
LPane* makePicture(const PaneSpec& s, BuildContext&) { return new LPicture(s.Info(), int(s.Int("pict", 0, 0, 32767))); }
// Takes two messages; the second comes from dbl and falls back to msg_Nothing, not to the pane ID.
LPane* makeListBox(const PaneSpec& s, BuildContext&) {
    return new LListBox(s.Info(), messageOf(s), MessageT(s.Int("dbl", msg_Nothing, INT32_MIN, INT32_MAX)), itemsOf(s));
}
LPane* makeScroller(const PaneSpec& s, BuildContext&) { return new LScroller(s.Info()); }
LPane* makeSeparator(const PaneSpec& s, BuildContext&) { return new LSeparator(s.Info()); }

} // namespace

// Lies outside the unnamed namespace and is not in the rows of FrameworkPaneClasses, so it has to
// be registered separately. The panels attribute lists layout numbers, such as 1901|1902, which
// are stored here without being read or built.
LPane* MakeMultiPanelView(const PaneSpec& s, BuildContext&) {
    auto* v = new LMultiPanelView(s.Info());
    for (const std::string& id : s.List("panels")) {
        long n = 0;
        if (!qn::framework::ParseInt(id, 1, 32767, n)) {
            delete v;
            layoutError(s, "bad panel layout " + id);
        }
        v->mPanelLayouts.push_back(ResIDT(n));
    }
    v->mSwitchPaneID = s.PaneID("switch");
    return v;
}

std::vector<PaneClass> FrameworkPaneClasses() {
    struct Row {
        const char* id;
        const char* className;
        LPane* (*make)(const PaneSpec&, BuildContext&);
    };
    // Rows may share a creator: popb and popm both use makePopup, so they differ only in name.
    // Each id needs four characters, because the loop below reads exactly that many.
    static const Row rows[] = {
        {"view", "LView", makeView},
        {"wind", "LWindow", makeWindow},
        {"prnt", "LPrintout", makeView},
        {"plac", "LPlaceHolder", makeView},
        {"pane", "LPane", makePane},
        {"lbox", "LListBox", makeListBox},
        {"dlog", "LDialogBox", makeDialog},
        {"butn", "LButton", makeButton},
        {"popb", "LPopupButton", makePopup},
        {"pbut", "LStdButton", makeStdButton},
        {"rbut", "LStdRadioButton", makeRadio},
        {"cbox", "LStdCheckBox", makeCheckBox},
        {"tabg", "LTabGroup", makeView},
        {"tabs", "LTabsControl", makeTabs},
        {"etxt", "LEditText", makeEditText},
        {"larr", "LLittleArrows", makeArrows},
        {"pict", "LPicture", makePicture},
        {"radg", "LRadioGroup", makeRadioGroup},
        {"gbox", "LGroupBox", makeGroupBox},
        {"ascr", "LActiveScroller", makeScroller},
        {"popm", "LStdPopupMenu", makePopup},
        {"txtv", "LTextEditView", makeTextView},
        {"txbt", "LTextButton", makeTextButton},
        {"capt", "LCaption", makeCaption},
        {"rdbt", "LRadioButton", makeRadio},
        {"cicn", "LCicnButton", makeButton},
        {"tbgv", "LTabGroupView", makeView},
        {"slid", "LSlider", makeSlider},
        {"sepl", "LSeparatorLine", makeSeparator},
        {"dtri", "LDisclosureTriangle", makeDisclosure},
    };
    std::vector<PaneClass> out;
    for (const Row& r : rows) {
        FourCharCode c = 0;
        // Packs in the same order as parseClassID in UReanimator.cpp, so wind is 0x77696E64 on
        // both sides and the lookup matches.
        for (int i = 0; i < 4; ++i) c = (c << 8) | static_cast<unsigned char>(r.id[i]);
        out.push_back({c, r.className, r.make});
    }
    return out;
}
