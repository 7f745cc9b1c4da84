/*
 * Carries out the style-set work for one document: applying, saving, overwriting, renaming,
 * deleting and making default, plus the dispatch of the style-set commands. Settings travel as
 * text in a style-set file and as EqStyleSettings parsed from it, and reach the document through
 * ApplyStyleSettings. The constructor takes the snapshot that Cancel goes back to, so a CStyleSet
 * has to be built before anything is applied. The dialog loop works on its own list, rescanned
 * after a save, rename or delete; the application's shared list catches up once the dialog has
 * ended.
 */
#include "app/CStyleSet.h"

#include "app/CEqApp.h"
#include "app/CStyleSetDlg.h"
#include "app/CStyleSetManager.h"
#include "app/StyleSetTarget.h"
#include "foundation/Alerts.h"
#include "model/ModelHooks.h"
#include "platform/framework/StDialogHandler.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// Names compared as the user sees them: without regard to case and diacritics.
bool sameName(const std::string& a, const std::string& b) { return FoldForCompare(a, true) == FoldForCompare(b, true); }

// Returns a pointer into `list`, valid until the list is refilled, or null. When several names
// fold alike, the first entry wins.
const StyleSetEntry* findByName(const std::vector<StyleSetEntry>& list, const std::string& name) {
    for (const StyleSetEntry& e : list)
        if (sameName(e.name, name)) return &e;
    return nullptr;
}

// Runs a name dialog until it gives an acceptable new name or is cancelled.
// `check` says whether a name is taken: 0 free, 1 unchanged (close quietly),
// 2 taken by another style set.
template <class Check, class Use>
void runNameDialog(short layout, LCommander* super, const std::string& oldName, Check&& check, Use&& use) {
    // The handler owns the loop's dialog for the whole call, so a refused name leaves the dialog
    // open with the typed text still in it.
    StDialogHandler handler(layout, super);
    auto* dialog = dynamic_cast<CStyleSetNameDialog*>(handler.GetDialog());
    if (!dialog) return;
    if (!oldName.empty()) dialog->setOldName(oldName);
    dialog->Show();
    for (;;) {
        MessageT m = handler.DoDialog();
        if (m == msg_Cancel) return;
        // Messages other than OK and Cancel don't end the dialog; the loop waits for the next one.
        if (m != msg_OK) continue;
        std::string name = dialog->getStyleSetName();
        if (name.empty()) {
            SysBeep();
            continue;
        }
        if (RefuseStyleSetName(name)) {
            NoteAlertToUser(201, kMsgStyleSetNameRefused);
            continue;
        }
        // The name is checked for being empty and then for being refused before `check` runs,
        // because `check` scans the folder and `use` writes to it.
        const int taken = check(name);
        if (taken == 1) return;
        if (taken == 2) {
            NoteAlertToUser(201, kMsgStyleSetNameTaken);
            continue;
        }
        // `use` decides whether the dialog closes: true ends it, false asks for another name.
        if (use(name)) return;
    }
}

} // namespace

CStyleSet::CStyleSet(StyleSetTarget* document, LCommander* super) : mDocument(document), mSuper(super) {
    // A null document, or one without an equation to read, leaves mHasSnapshot false, and
    // RestoreSnapshot then does nothing.
    if (CEqn* ed = mDocument ? StyleSetEquation(*mDocument) : nullptr) {
        mSnapshot = EqStyleSettings::FromEquation(*ed);
        mHasSnapshot = true;
    }
}

int CStyleSet::getStyleSetList(std::vector<StyleSetEntry>& out) const {
    // A failed scan empties `out`, so callers never work with entries left from an earlier or
    // partial scan.
    if (!ScanStyleSets(StyleSetFolder(), out)) out.clear();
    return int(out.size());
}

bool CStyleSet::setStyleSet(const std::string& text) {
    std::optional<EqStyleSettings> s = CStyleSetManager::ParseStyleSet(text);
    if (!s || !mDocument) return false;
    return ApplyStyleSettings(*mDocument, *s);
}

bool CStyleSet::makeDefault(const std::string& text) {
    std::optional<EqStyleSettings> s = CStyleSetManager::ParseStyleSet(text);
    if (!s) return false;
    // The defaults are set before the document is touched, and they are set even when there is no
    // document; the result tells only whether the text parsed.
    s->MakeDefaults();
    if (mDocument) ApplyStyleSettings(*mDocument, *s);
    return true;
}

std::optional<std::string> CStyleSet::StyleSetTextOfDocument(const std::string& name) const {
    CEqn* ed = mDocument ? StyleSetEquation(*mDocument) : nullptr;
    if (!ed) return std::nullopt;
    // The settings block carries the style set's name: the hooks in force while it is
    // written are the composed ones with that name (the composed hook is left as it is).
    qn_model::ModelHooks named = qn_model::hooks();
    // The lambda refers to the caller's `name`, so it must not outlive this call; `named` and
    // `scope` are locals and end with it.
    named.styleSetName = [&name] { return name; };
    qn_model::ScopedModelHooks scope(named);
    HString info, settings;
    // If either block fails, no text is returned, so a half-built style set is never written to a
    // file.
    if (!ed->eq_save_information(info) || !ed->eq_save_setting(settings, EQCOLOR_SAVE_ALL)) return std::nullopt;
    return info.str() + settings.str();
}

bool CStyleSet::saveStyleSetOfDocument(const std::string& name) {
    fs::path folder = StyleSetFolder();
    fs::path file = StyleSetFileFor(folder, name);
    std::optional<std::string> text = StyleSetTextOfDocument(name);
    // The text is built before anything is written, so a document that can't supply it leaves an
    // existing file untouched.
    if (folder.empty() || file.empty() || !text) return false;
    if (!WriteStyleSetFile(file, *text)) {
        SysBeep();
        NoteAlertToUser(201, kMsgStyleSetNotSaved);
        return false;
    }
    return true;
}

void CStyleSet::saveCurrentStyleSet() {
    if (!mDocument) return;
    runNameDialog(
        kSaveStyleSetLayout, mSuper, std::string(),
        [&](const std::string& name) {
            // The folder is scanned afresh at each OK, so a file added or removed while the dialog
            // is open counts. The fold in findByName makes "notes" clash with an existing "Notes".
            std::vector<StyleSetEntry> list;
            getStyleSetList(list);
            return findByName(list, name) ? 2 : 0;
        },
        [&](const std::string& name) {
            saveStyleSetOfDocument(name);
            return true;
        });
}

void CStyleSet::renameSelected(const StyleSetEntry& entry) {
    if (!mDocument) return;
    runNameDialog(
        kRenameStyleSetLayout, mSuper, entry.name,
        [&](const std::string& name) {
            // Only the identical spelling counts as unchanged. Renaming "Notes" to "notes" goes
            // on: findByName finds the entry itself, its file equals entry.file, and the result is
            // 0, so a change of case alone is allowed.
            if (sameName(name, entry.name) && name == entry.name) return 1;
            std::vector<StyleSetEntry> list;
            getStyleSetList(list);
            const StyleSetEntry* other = findByName(list, name);
            return other && other->file != entry.file ? 2 : 0;
        },
        [&](const std::string& name) {
            if (!RenameStyleSetFile(entry, StyleSetFolder(), name)) NoteAlertToUser(201, kMsgStyleSetNotRenamed);
            return true;
        });
}

void CStyleSet::RestoreSnapshot() {
    if (!mHasSnapshot || !mDocument) return;
    ApplyStyleSettings(*mDocument, mSnapshot);
}

void CStyleSet::doStyleSetDlg() {
    if (!mDocument) return;
    std::vector<StyleSetEntry> list;
    getStyleSetList(list);
    StDialogHandler handler(kStyleSetDialogLayout, mSuper);
    auto* dialog = dynamic_cast<CStyleSetDlg*>(handler.GetDialog());
    if (!dialog) return;
    dialog->Show();
    dialog->setStyleSetList(list);

    // Gives the entry of the selected row, or null. With 3 style sets, rows 0 to 2 are entries and
    // row 3 is the factory row, so index 3 fails the size test, as does -1 for no selection. The
    // pointer goes into `list` and is stale after refill.
    auto selected = [&]() -> const StyleSetEntry* {
        int i = dialog->getSelectedIndex();
        return i >= 0 && std::size_t(i) < list.size() ? &list[std::size_t(i)] : nullptr;
    };
    // Both lists must change together, because a row number of the dialog is used as an index into
    // `list`. Filling the dialog also clears its selection.
    auto refill = [&] {
        getStyleSetList(list);
        dialog->setStyleSetList(list);
    };
    auto apply = [&]() {
        // The factory row has no entry, so it is handled before selected() is asked. mApplied is
        // set only when a change was made, and tells Cancel whether there is something to undo.
        if (dialog->factorySelected()) {
            if (ApplyStyleSettings(*mDocument, EqStyleSettings::FromFactory())) mApplied = true;
            return;
        }
        const StyleSetEntry* e = selected();
        std::optional<std::string> text = e ? ReadStyleSetFile(e->file) : std::nullopt;
        if (text && setStyleSet(*text)) mApplied = true;
    };

    for (;;) {
        MessageT m = handler.DoDialog();
        switch (m) {
        case msg_SaveCurrentStyleSet:
            saveCurrentStyleSet();
            refill();
            break;
        case msg_OverwriteStyleSet:
            if (const StyleSetEntry* e = selected()) {
                // The document's settings are written under the entry's present name and into its
                // present file, so the list needs no refill.
                std::optional<std::string> text = StyleSetTextOfDocument(e->name);
                if (!text || !WriteStyleSetFile(e->file, *text)) NoteAlertToUser(201, kMsgStyleSetNotSaved);
            }
            break;
        case msg_RenameStyleSet:
            if (const StyleSetEntry* e = selected()) {
                // A copy, so the entry stays whole whatever happens to `list` until the rename is
                // done.
                StyleSetEntry entry = *e;
                renameSelected(entry);
                refill();
            }
            break;
        case msg_DeleteStyleSet:
            if (const StyleSetEntry* e = selected()) {
                if (CautionAlertToUser(201, kMsgDeleteStyleSet, kDeleteStyleSetAlert) == 1) {
                    std::error_code ec;
                    // The error_code form doesn't throw when the file can't be removed; the rescan
                    // then lists whatever the folder still holds.
                    fs::remove(e->file, ec);
                    refill();
                }
            }
            break;
        case msg_MakeDefaultStyleSet:
            if (dialog->factorySelected()) {
                EqStyleSettings factory = EqStyleSettings::FromFactory();
                factory.MakeDefaults();
                ApplyStyleSettings(*mDocument, factory);
            } else if (const StyleSetEntry* e = selected())
                if (std::optional<std::string> text = ReadStyleSetFile(e->file)) makeDefault(*text);
            break;
        case msg_ApplyStyleSet: apply(); break;
        // OK applies the selected row and closes, while Apply leaves the dialog open.
        case msg_OK: apply(); return;
        case msg_Cancel:
            // Without an earlier apply the document is left alone, so a plain Cancel doesn't
            // restore anything.
            if (mApplied) RestoreSnapshot();
            return;
        default: break;
        }
    }
}

bool ObeyStyleSetCommand(StyleSetTarget& document, long command, void* ioParam, LCommander* super) {
    switch (command) {
    case cmd_StyleSetDialog: {
        {
            CStyleSet set(&document, super);
            set.doStyleSetDlg();
        }
        // The inner block ends the CStyleSet first. The rescan follows however the dialog was
        // closed, since files may have been saved, renamed or deleted before a Cancel.
        if (theApp) theApp->GetStyleSetManager().updateStyleSetList();
        return true;
    }
    case cmd_DefaultStyleSet: ApplyStyleSettings(document, EqStyleSettings::FromDefaults()); return true;
    case cmd_FactoryStyleSet: ApplyStyleSettings(document, EqStyleSettings::FromFactory()); return true;
    case cmd_StyleSetByName:
        // ioParam is read as a null-terminated name and looked up in the shared list. An unknown
        // name changes nothing, yet the command still counts as handled.
        if (ioParam && theApp)
            if (auto s = theApp->GetStyleSetManager().SettingsOfStyleSet(static_cast<const char*>(ioParam)))
                ApplyStyleSettings(document, *s);
        return true;
    default: return false;
    }
}
