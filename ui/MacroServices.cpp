#include "ui/MacroServices.h"

#include "app/FloatingWindows.h"

#include "actions/ActionHooks.h"
#include "app/AppCommands.h"
#include "app/CEqPref.h"
#include "app/ClipFiles.h"
#include "app/HotKeyFile.h"
#include "app/ShellCommands.h"
#include "app/PrefPictures.h"
#include "document/PictComments.h"
#include "editor/CEqEdit.h"
#include "editor/EditorPalettes.h"
#include "editor/EditorMacros.h"
#include "editor/EditorServices.h"
#include "export/EquationPicture.h"
#include "export/PictFile.h"
#include "platform/framework/LWindow.h"
#include "ui/HotKeyLists.h"
#include "ui/KeyCodeMap.h"
#include "ui/MacroWindow.h"
#include "ui/QuietEditing.h"

#include <memory>

namespace {

constexpr const char* kQnfMarker = "QNCL35##########";
constexpr std::size_t kMarkerBytes = 16;
constexpr std::size_t kEndRunBytes = 10;
constexpr std::size_t kPictFileHeader = 512;
// Button pictures are drawn at the equation's normal size.
constexpr int kButtonPictureRate = 100;

// The QNF text a macro comment carries.
std::optional<std::string> qnfOfComment(const std::string& comment) {
    if (comment.size() < kMarkerBytes + kEndRunBytes || comment.compare(0, kMarkerBytes, kQnfMarker) != 0)
        return std::nullopt;
    std::string text = DecodeClipText35(comment.substr(kMarkerBytes, comment.size() - kMarkerBytes - kEndRunBytes));
    if (text.empty()) return std::nullopt;
    return text;
}

} // namespace

std::optional<std::string> MacroNodePicture(CEqEdit& eqn, CEq* node, const std::string* qnfComment) {
    if (!node) return std::nullopt;
    // The node is drawn again from its text, laid out at the editor's rate,
    // so that the document's own equation is never touched.
    std::optional<std::string> qnf = qnfComment ? qnfOfComment(*qnfComment) : std::nullopt;
    if (!qnf) return std::nullopt;
    std::string error;
    auto rec = qn::exporter::record_equation(*qnf, eqn.m_ViewRate, false, &error);
    if (!rec.picture) return std::nullopt;
    auto r = qn::exporter::pict_from_picture(*rec.picture, {});
    if (!r.ok() || r.data.size() <= kPictFileHeader) return std::nullopt;
    std::vector<PicComment> comments;
    comments.push_back({kPicCommentQnf, *qnfComment});
    comments.push_back({kPicCommentQnf, qn_editor::baseline_comment(node)});
    if (!InsertPictComments(r.data, comments)) return std::nullopt;
    return r.data.substr(kPictFileHeader);
}

void InstallHotKeyAndMacroServices() {
    // The macro window is one of the application's floating windows: made at
    // launch, placed, shown, hidden and put back in its factory place with them.
    SetFloatingWindowMaker(
        kFloatMacroWindow,
        [](LCommander*) -> LWindow* {
            CMathClipWindow* w = MacroWindow(true);
            // Its information area as the user last left it.
            w->showMoreInfo(CEqPref::sMathClipWinShowMoreInfo == 1);
            return w;
        },
        [] {
            if (CMathClipWindow* w = MacroWindow(false)) w->UpdateRSAdd();
        });
    qn_editor::keyCodeMap().install(FactoryKeyCodeMap());
    SetShellCommand(cmd_HotKeys, [](LCommander* super) { return RunHotKeyDialog(super); });
    qn_editor::host().nodePicture = &MacroNodePicture;
    // (The user toolbar's entries reach the editor through the palette shell.)
    auto& a = qn_actions::hooks();
    a.macroText = [](long index) -> std::optional<std::string> {
        const auto& list = qn_editor::macroHotKeys();
        if (index < 0 || unsigned(index) >= list.Count()) return std::nullopt;
        const std::string& qnf = list.At(unsigned(index)).qnf;
        if (qnf.empty()) return std::nullopt;
        return qnf;
    };
}

QImage MacroImage(const qn_editor::Macro& macro, int rate, bool* damaged) {
    if (damaged) *damaged = false;
    if (macro.qnf.empty()) return {};
    // A clip's text is the user's own file: its format version is not asked
    // about, and a damaged text is told by the caller, once for all clips.
    qn_palette::QuietEditing quiet;
    const bool wasFromClips = CEqn::fromClipsWindow;
    CEqn::fromClipsWindow = true;
    QImage image = EquationPicture(macro.qnf, rate);
    CEqn::fromClipsWindow = wasFromClips;
    if (damaged) *damaged = quiet.Silenced() > 0;
    return image;
}

namespace {

// The QNF text of a palette item inserted into an empty equation.
std::optional<std::string> paletteItemText(int palette, int item) {
    if (palette < 0 || palette >= qn_editor::kPaletteCount || item < 0 || item >= CEqEdit::ed_palette_item_count(palette))
        return std::nullopt;
    // A scratch equation: the item's questions are not asked, its notes not shown.
    qn_palette::QuietEditing quiet;
    try {
        auto e = std::make_unique<CEqEdit>();
        do_info_t info;
        if (!CEqEdit::Do(e.get(), short(palette), short(item), &info)) return std::nullopt;
        return e->eq_save_all_text();
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

QImage PaletteItemImage(int palette, int item, int rate) {
    const std::optional<std::string> qnf = paletteItemText(palette, item);
    return qnf ? EquationPicture(*qnf, rate) : QImage();
}

std::optional<std::string> PaletteItemPicture(int palette, int item) {
    const std::optional<std::string> qnf = paletteItemText(palette, item);
    if (!qnf) return std::nullopt;
    std::string error;
    auto rec = qn::exporter::record_equation(*qnf, kButtonPictureRate, false, &error);
    if (!rec.picture) return std::nullopt;
    auto r = qn::exporter::pict_from_picture(*rec.picture, {});
    if (!r.ok() || r.data.size() <= kPictFileHeader) return std::nullopt;
    return r.data.substr(kPictFileHeader);
}

bool RegisterPaletteShortcut(int palette, int item) {
    auto& list = qn_editor::buttonHotKeys();
    if (list.Count() >= kMaxHotKeyEntries || list.SearchItem(palette, item)) return false;
    std::optional<std::string> picture = PaletteItemPicture(palette, item);
    if (!picture) return false;
    list.Append(HOTKEY{}, {palette, item}, std::move(*picture));
    return true;
}
