#include "document/CEqDocument.h"

#include "app/FloatingWindowPlaces.h"

#include "MathMLConvert/core/CMlConvert.h"
#include "actions/CActionMgr.h"
#include "app/AppCommands.h"
#include "app/CEqApp.h"
#include "app/CEqPref.h"
#include "app/DocumentFactory.h"
#include "app/FloatingWindows.h"
#include "document/CFileInspector.h"
#include "document/CLoadQNEPS.h"
#include "document/LFileChooser.h"
#include "document/WidthCheck.h"
#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "model/ColorTable.h"
#include "model/ModelHooks.h"
#include "platform/fonts/FontCatalogue.h"
#include "platform/framework/LApplication.h"
#include "platform/framework/LWindow.h"
#include "tex/TexImport.h"

#include "platform/files/SafeFiles.h"

#include <QRect>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;
using namespace doc_types;

std::string g_missing_doc_fonts;

namespace {

// Cascade of new windows: 15 places, 10 pixels right and 25 down each.
constexpr int kCascadeSteps = 15;
constexpr int kCascadeDx = 10, kCascadeDy = 25;
// The menu bar above a document window's content, allowed for when it is placed.
constexpr int kMenuBarAllowance = 30;
constexpr int kMinWindowWidth = 500, kMinWindowHeight = 150;
// Font slots of a document that name fonts (0 to 2 are the engine's own).
constexpr int kFirstDocFontSlot = 3;
constexpr int kLastDocFontSlot = 15;
// Alternate-name pairs checked when a font is missing.
constexpr int kAlternateNames = 8;
// The missing-font list is cut at this length.
constexpr size_t kMissingListLimit = 121, kMissingListKeep = 119;

std::vector<CEqDocument*>& registry() {
    static std::vector<CEqDocument*> docs;
    return docs;
}

DocumentWindowFactory& windowFactory() {
    static DocumentWindowFactory f;
    return f;
}

std::string list_text(unsigned short list, unsigned short index) {
    return qn::macRomanToUtf8(qn::stringListText(list, index));
}

// A font name is served when a font of that name is installed or a
// metric-compatible stand-in serves it ("Times", "Symbol", "Geneva", ...).
bool font_served(const std::string& name) {
    auto& catalogue = qn::fonts::FontCatalogue::instance();
    return catalogue.isInstalled(name) || !catalogue.aliasTarget(name).empty();
}

// A file the application is asked to open that cannot be read at all (not
// there, no regular file, refused) is reported here, once, and no document
// is made for it.  True when it was reported.
bool reported_unreadable(const fs::path& file) {
    const int fd = qn::files::OpenRegularFile(file);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    const int err = errno;
    const std::string name = qn::utf8ToMacRoman(file.string());
    std::string text;
    if (err == ENOENT || err == ENOTDIR)
        text = qn::fillStringListFormat(qn::stringListText(kDocMessages, kMsgNoSuchFile), {name});
    else
        text = qn::fillStringListFormat(qn::stringListText(kDocMessages, kMsgCannotReadFile),
                                        {name, err == EINVAL ? "it is not a regular file" : std::strerror(err)});
    say_alert("%s", text.c_str());
    return true;
}

} // namespace

CEqDocument::CEqDocument(LCommander* super, const fs::path* file)
    : LCommander(super), mEditor(std::make_unique<CEqEdit>()), mFileType(kQNFF) {
    registry().push_back(this);
    if (file) {
        UseFileColours();
        if (!OpenFile(*file)) {
            mOpenFailed = true;
            if (!mOpenFailureSaid) SayOpenFailed();
            NameNewDoc();
        } else if (!mOpenLoadNotes.empty()) {
            // A damaged or foreign file opens with what could be read; the
            // user is told, in one note, what was left out (as a paste is),
            // however long the file's name makes it.
            qn::AlertRequest r;
            r.kind = qn::AlertKind::Note;
            r.alertID = qn::kSayNotifyID;
            r.params[0] = qn::utf8ToMacRoman(mOpenLoadNotes);
            qn::alertService().showAlert(r);
        }
    } else {
        NameNewDoc();
        mOpenedAsNew = true;
    }
    mEditor->m_ActionMgr->SetLimits(CEqPref::sNumberOfUndoRedo);
    if (CEqPref::sAutoRecoveryON) StartAutoRecovery();
    // Fonts installed or removed since the font menu was made show up in it.
    if (theApp) theApp->RefreshFontMenuIfChanged();
}

void CEqDocument::UseFileColours() {
    delete mEditor->m_ColorTable;
    mEditor->m_ColorTable = new CColorTable;
}

CEqDocument::~CEqDocument() {
    DeleteAutoRecoveryFile();
    mAdditional.clear();
    if (mFile) mFile->CloseDataFork();
    mFile.reset();
    // The window goes before the editor it shows.
    mWindow.reset();
    mEditor.reset();
    auto& docs = registry();
    docs.erase(std::remove(docs.begin(), docs.end(), this), docs.end());
}

CEqDocument* CEqDocument::MakeWindowed(LCommander* super, const fs::path* file) {
    auto* doc = new CEqDocument(super, file);
    doc->mSelfOwned = true;
    doc->ShowInWindow(file ? WindowPlace::FromFile : WindowPlace::New);
    return doc;
}

void CEqDocument::ShowInWindow(WindowPlace place) {
    InitialWindow();
    PlaceWindow(place);
    // The further blocks of the file were read before this window existed:
    // their windows open now, behind the first block's.
    WindowAdditional();
    LWindow* w = GetWindow();
    if (!w) return;
    w->SetDescriptor(WindowTitle());
    // Showing a document window selects it (brings it to the front and
    // activates it) once.
    w->Show();
    const QNF_LOADED* loaded = mEditor ? mEditor->OwnLoaded() : nullptr;
    if (place == WindowPlace::Recovered && loaded && loaded->hasWinLocation) {
        // The recovery file names the frame of the window's content: shown
        // (its menu bar laid out), the window is put so that its content
        // stands there again.
        const QPoint inset = w->GetGlobalBounds().topLeft() - w->GetPlaceBounds().topLeft();
        w->MoveTo(QPoint(loaded->winLocation[1], loaded->winLocation[0]) - inset);
    }
}

void CEqDocument::WindowAdditional() {
    if (!GetWindow()) return;
    std::vector<std::unique_ptr<CEqDocument>> additional = std::move(mAdditional);
    mAdditional.clear();
    for (std::unique_ptr<CEqDocument>& owned : additional) {
        // A document of the application from now on, as every windowed one.
        CEqDocument* doc = owned.release();
        doc->SetSuperCommander(GetSuperCommander());
        doc->mSelfOwned = true;
        doc->InitialWindow();
        doc->PlaceWindow(WindowPlace::New);
        if (LWindow* w = doc->GetWindow()) {
            w->SetDescriptor(doc->mTitle);
            w->Show();
        }
    }
}

void CEqDocument::SetWindowFactory(DocumentWindowFactory factory) { windowFactory() = std::move(factory); }

DocumentWindowFactory& CEqDocument::WindowFactoryInForce() { return windowFactory(); }

void CEqDocument::InstallDocumentFactory() {
    DocumentFactory f;
    f.open = [](const fs::path& file, bool print, LCommander* super) {
        // An open document of the same file is brought to the front.
        for (CEqDocument* d : AllDocuments())
            if (d->UsesFileSpec(file) && d->GetWindow()) {
                d->GetWindow()->Select();
                if (print) d->DoPrint();
                return true;
            }
        if (reported_unreadable(file)) return false;
        // A file that does not open leaves no window behind: its one alert
        // said why.
        auto opened = std::make_unique<CEqDocument>(super, &file);
        if (opened->OpenFailed()) return false;
        CEqDocument* doc = opened.release();
        doc->mSelfOwned = true;
        doc->ShowInWindow(WindowPlace::FromFile);
        // The fonts the document names that this system lacks are reported
        // (substitutes put in where the editor has them).
        if (CEqPref::sCheckMissingFonts) {
            doc->check_quillnote_doc_fonts();
            // The floating windows are drawn again over where the alert stood.
            if (theApp) theApp->ObeyCommand(cmd_RedrawFloatingWindows, nullptr);
        }
        if (print) doc->DoPrint();
        return true;
    };
    f.recover = [](const fs::path& file, LCommander* super) { return MakeRecovered(super, file); };
    f.makeNew = [](LCommander* super) { return MakeWindowed(super, nullptr)->GetWindow(); };
    RegisterDocumentFactory(std::move(f));
}

const std::vector<CEqDocument*>& CEqDocument::AllDocuments() { return registry(); }

void CEqDocument::InitialWindow() {
    if (!windowFactory() || mWindow) return;
    mWindow = windowFactory()(*this);
    if (mWindow && mWindow->GetWindow()) {
        mWindow->TitleChanged(WindowTitle());
        mWindow->ContentInstalled();
    }
}

void CEqDocument::PlaceWindow(WindowPlace where) {
    LWindow* w = GetWindow();
    if (!w) return;
    int n = 0;
    for (CEqDocument* d : registry())
        if (d->GetWindow()) ++n;
    const int k = (std::max(n, 1) - 1) % kCascadeSteps;
    QRect bounds = w->GetGlobalBounds();
    // The first window stands at the left below the toolbars, narrowed on a
    // small screen so that the floating windows find room beside it; the
    // next ones cascade from there.
    const QRect first =
        FirstDocumentWindowPlace(FirstPlaceScreen(), bounds.size() + QSize(0, kMenuBarAllowance), w->GetWidget());
    QRect place(first.left() + kCascadeDx * k, first.top() + kCascadeDy * k, first.width(),
                std::min(bounds.height(), first.height() - kMenuBarAllowance));
    // The remembered frame (top, left, bottom, right).
    Rect frame = CEqPref::sNewWinLocation;
    if (where == WindowPlace::FromFile) {
        const auto& loaded = CEqn::LastLoaded().winLocation;
        frame = Rect{loaded[0], loaded[1], loaded[2], loaded[3]};
    } else if (where == WindowPlace::Recovered) {
        const QNF_LOADED* loaded = mEditor ? mEditor->OwnLoaded() : nullptr;
        frame = loaded && loaded->hasWinLocation ? Rect{loaded->winLocation[0], loaded->winLocation[1],
                                                        loaded->winLocation[2], loaded->winLocation[3]}
                                                 : Rect{};
    }
    const bool known = frame.top || frame.left || frame.bottom || frame.right;
    // Work that comes back after a crash comes back where it was left.
    const bool recovered = where == WindowPlace::Recovered;
    if ((CEqPref::sRemberWinLoc || recovered) && known) place.moveTopLeft(QPoint(frame.left, frame.top));
    if ((CEqPref::sRemberWinSize || recovered) && known)
        place.setSize(QSize(std::max(frame.right - frame.left, kMinWindowWidth),
                            std::max(frame.bottom - frame.top, kMinWindowHeight)));
    w->DoSetBounds(place);
}

LWindow* CEqDocument::GetWindow() const { return mWindow ? mWindow->GetWindow() : nullptr; }

void CEqDocument::SetTitle(const std::string& utf8) {
    mTitle = utf8;
    const std::string shown = WindowTitle();
    if (mWindow) mWindow->TitleChanged(shown);
    if (theApp && GetWindow()) theApp->RenameMenu(GetWindow(), shown);
}

std::string CEqDocument::WindowTitle() const {
    return mRecovered ? list_text(kDocMessages, kMsgRecoveredTitle) + mTitle : mTitle;
}

bool CEqDocument::IsModified() const { return mEditor && (mEditor->m_EdFlags & ED_FLAG_MODIFIED); }

bool CEqDocument::BecomeRecovered() {
    // The recovery file is not the user's document: it goes to the Trash
    // after this, so the work is untitled and unsaved, under the name the
    // document had when the file was written.
    const std::string name = mEditor && mEditor->m_Loaded ? mEditor->m_Loaded->docName : std::string();
    mFile.reset();
    mSpecified = false;
    mRecovered = true;
    if (name.empty())
        NameNewDoc();
    else
        SetTitle(name);
    if (!mEditor) return false;
    mEditor->m_EdFlags |= ED_FLAG_MODIFIED | ED_FLAG_RECOVERY;
    // Nothing of it is saved: no undo brings it back to a saved state.
    mEditor->m_SavedContent.reset();
    if (mWindow) mWindow->SetDirty(true);
    // Its own recovery file holds the work before the old file goes, also
    // when auto-recovery was turned off since (until the work is saved).
    StartAutoRecovery();
    return SaveAutoRecoveryFile() && mRecoveryFile;
}

void CEqDocument::MarkClean() {
    if (mEditor) mEditor->ed_mark_saved();
    if (mWindow) mWindow->SetDirty(false);
}

std::string CEqDocument::GetDescriptor() const {
    if (mSpecified && mFile) {
        std::string name = mFile->CopyName();
        if (!name.empty()) return name;
    }
    return mTitle;
}

QNF_WINDOW CEqDocument::SavedWindowFacts() const {
    QNF_WINDOW facts;
    facts.title = mTitle;
    if (const LWindow* w = GetWindow()) {
        const QRect r = w->GetGlobalBounds();
        facts.hasFrame = true;
        facts.top = r.top();
        facts.left = r.left();
        facts.bottom = r.top() + r.height();
        facts.right = r.left() + r.width();
    } else if (const QNF_LOADED* loaded = mEditor ? mEditor->OwnLoaded() : nullptr; loaded && loaded->hasWinLocation) {
        // A document without a window (a batch conversion's) keeps the place
        // its text was read with.
        facts.hasFrame = true;
        facts.top = loaded->winLocation[0];
        facts.left = loaded->winLocation[1];
        facts.bottom = loaded->winLocation[2];
        facts.right = loaded->winLocation[3];
    }
    return facts;
}

bool CEqDocument::UsesFileSpec(const fs::path& file) const { return mFile && mFile->UsesSpecifier(file); }

void CEqDocument::NameNewDoc() {
    std::string base = list_text(kDocMessages, kMsgUntitled);
    if (base.empty()) base = "untitled";
    auto taken = [&](const std::string& title) {
        for (CEqDocument* d : registry())
            if (d != this && d->mTitle == title) return true;
        return false;
    };
    std::string title = base;
    if (taken(title)) {
        title = base + " " + std::to_string(kMaxUntitledNumber);
        for (int i = 2; i < kMaxUntitledNumber; ++i)
            if (!taken(base + " " + std::to_string(i))) {
                title = base + " " + std::to_string(i);
                break;
            }
    }
    SetTitle(title);
}

void CEqDocument::InstallTree(CEq* root) {
    mEditor->eq_load_style_copy();
    mEditor->SetContent(root, 1);
    if (mWindow) mWindow->ContentInstalled();
}

bool CEqDocument::NoteMissingDocFont(const std::string& name) {
    if (name.empty() || font_served(name)) return true;
    if (g_missing_doc_fonts.size() >= kMissingListLimit) return false; // cut already
    if ((", " + g_missing_doc_fonts + ", ").find(", " + name + ", ") != std::string::npos) return true;
    if (!g_missing_doc_fonts.empty()) g_missing_doc_fonts += ", ";
    g_missing_doc_fonts += name;
    if (g_missing_doc_fonts.size() >= kMissingListLimit) {
        g_missing_doc_fonts.resize(kMissingListKeep);
        g_missing_doc_fonts += "...";
        return false;
    }
    return true;
}

void CEqDocument::SayOpenFailed() {
    if (mUnreadBecause.empty()) {
        NoteAlertToUser(kDocMessages, kMsgOpenFailed);
        return;
    }
    const std::string text = qn::fillStringListFormat(qn::stringListText(kDocMessages, kMsgFileNotRead),
                                                      {qn::utf8ToMacRoman(mUnreadBecause)});
    say_alert("%s", qn::macRomanToUtf8(text).c_str());
}

std::string CEqDocument::MissingDocFontsText() {
    // The equation is drawn with the font the catalogue gives names it does
    // not know: the system's default font.
    auto& catalogue = qn::fonts::FontCatalogue::instance();
    std::string standIn = catalogue.familyName(qn::fonts::kApplicationFamily);
    if (standIn.empty()) standIn = "another font";
    return qn::fillStringListFormat(qn::stringListText(kDocMessages, kMsgMissingDocFonts),
                                    {g_missing_doc_fonts, qn::utf8ToMacRoman(standIn)});
}

bool CEqDocument::check_quillnote_doc_fonts() {
    // The names the file's text carries that no font serves now.
    g_missing_doc_fonts.clear();
    for (const std::string& name : mFileMissingFonts)
        if (!NoteMissingDocFont(name)) break;
    bool missing = !g_missing_doc_fonts.empty();
    for (int slot = kFirstDocFontSlot; slot <= kLastDocFontSlot; ++slot) {
        uint8_t* cell = mEditor->m_EqFontTbl[slot];
        const std::string name = pstr_get(cell);
        if (name.empty() || font_served(name)) continue;
        bool replaced = false;
        for (int i = 0; i < kAlternateNames && !replaced; ++i)
            if (name == pstr_get(g_AlternateQNFontTbl[i])) {
                const std::string partner = pstr_get(g_AlternateQNFontTbl[i ^ 1]);
                if (font_served(partner)) {
                    pstr_set(cell, partner);
                    replaced = true;
                }
            }
        if (replaced) continue;
        missing = true;
        bool listed = false;
        for (int s = kFirstDocFontSlot; s < slot; ++s)
            if (pstr_get(mEditor->m_EqFontTbl[s]) == name) listed = true;
        if (!listed && !NoteMissingDocFont(name)) break;
    }
    if (!missing) return true;
    if (CEqn::missing_fonts_question_pending()) {
        // The user is about to be asked about the program's own fonts (or is
        // being asked): what this note would say may no longer hold once the
        // question is answered.  It is worked out again then.
        CEqDocument* self = this;
        CEqn::after_missing_fonts_question([self] {
            const auto& open = registry();
            if (std::find(open.begin(), open.end(), self) == open.end()) return; // closed meanwhile
            if (!self->check_quillnote_doc_fonts() && theApp)
                theApp->ObeyCommand(cmd_RedrawFloatingWindows, nullptr);
        });
        return false;
    }
    qn::AlertRequest r;
    r.kind = qn::AlertKind::Caution;
    r.alertID = qn::kNoteAlertID;
    r.params[0] = MissingDocFontsText();
    qn::alertService().showAlert(r);
    return false;
}

bool CEqDocument::ObeyCommand(CommandT command, void* ioParam) {
    if (IsWidthCheckedSaveCommand(command) && mEditor && !ConfirmSaveOfWideEquation(*mEditor)) return false;
    switch (command) {
    case cmd_Save: return DoSave();
    case cmd_SaveAs:
    case cmd_Export: return AskSaveAs(nullptr);
    case cmd_Print: DoPrint(); return true;
    case cmd_Revert: DoRevert(); return true;
    case cmd_Close: AttemptClose(true); return true;
    case cmd_ImportTeX: ImportTeXFiles(); return true;
    case cmd_ImportMathML: return ImportMathMLFiles();
    case cmd_NewColor:
        // The colour window asks for the colour and adds it to this document.
        if (LWindow* colours = GetFloatingWindow(kFloatColourWindow))
            colours->ObeyCommand(cmd_NewColor, ioParam);
        else
            SysBeep(1);
        return true;
    default: break;
    }
    if (command >= cmd_ColorByIndexFirst && command <= cmd_ColorByIndexLast) {
        const unsigned index = unsigned(command - cmd_ColorByIndexFirst);
        COLOR_UNIT unit{};
        if (mEditor && mEditor->m_ColorTable && mEditor->m_ColorTable->getByIndex(index, &unit) == 0) {
            if (mEditor->m_Blocking) mEditor->EEq_Color(unit.uid);
            // What is typed next and what the builders make take the colour.
            mEditor->m_CurrentColorId = unit.uid;
            mEditor->m_CurrentColor = unit.uid;
            if (mWindow) mWindow->Refresh();
        }
        return true;
    }
    return LCommander::ObeyCommand(command, ioParam);
}

void CEqDocument::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, std::uint16_t& outMark,
                                    unsigned char* outName) {
    switch (command) {
    case cmd_Save: outEnabled = mEditor != nullptr; return;
    case cmd_SaveAs:
    case cmd_Export:
    case cmd_Print:
    case cmd_ImportTeX:
    case cmd_ImportMathML:
    case cmd_NewColor: outEnabled = true; return;
    case cmd_Revert: outEnabled = mSpecified && mFile && IsModified(); return;
    case cmd_Close: outEnabled = true; return;
    default: break;
    }
    if (command >= cmd_ColorByIndexFirst && command <= cmd_ColorByIndexLast) {
        if (!mEditor || !mEditor->m_ColorTable) return;
        const unsigned index = unsigned(command - cmd_ColorByIndexFirst);
        COLOR_UNIT unit{};
        outUsesMark = true;
        outEnabled = mEditor->m_ColorTable->getByIndex(index, &unit) == 0;
        outMark = outEnabled && unit.uid == mEditor->m_CurrentColorId ? 18 : 0;
        return;
    }
    LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

bool CEqDocument::AttemptClose(bool ask) {
    const LApplication* app = LApplication::GetApplication();
    if (ask && IsModified() && app && app->IsTerminating()) {
        // The program is being ended (a termination signal): nobody is asked;
        // the changes stay in the recovery file, which the next start offers.
        KeepAutoRecoveryFile();
        ask = false;
    }
    if (ask && IsModified()) {
        qn::AlertRequest r;
        r.kind = qn::AlertKind::Caution;
        r.alertID = kSaveChangesAlert;
        r.params[0] = "Save changes to \"" + GetDescriptor() + "\" before closing?";
        const short answer = qn::alertService().showAlert(r);
        if (answer == kSaveChangesCancel) return false;
        if (answer == kSaveChangesSave && !DoSave()) return false;
    }
    // The close is decided: the changes are saved or given up, and a crash
    // from here on must not bring them back.
    DeleteAutoRecoveryFile();
    if (mOpenedAsNew && GetWindow()) {
        const QRect g = GetWindow()->GetPlaceBounds();
        CEqPref::sNewWinLocation = Rect{int16_t(g.top()), int16_t(g.left()), int16_t(g.bottom()), int16_t(g.right())};
    }
    if (mSelfOwned) delete this;
    return true;
}

bool CEqDocument::DoRevert() {
    if (!mFile || !mSpecified) return false;
    qn::AlertRequest r;
    r.kind = qn::AlertKind::Caution;
    r.alertID = kRevertAlert;
    r.params[0] = "Discard the changes to \"" + GetDescriptor() + "\" and read the file again?";
    if (qn::alertService().showAlert(r) != kRevertConfirm) return false;
    std::string text, error;
    if (!QNFile::ReadWhole(mFile->GetPath(), text, kMaxDocumentFileBytes, &error)) {
        say_alert("%s", error.c_str());
        return false;
    }
    // Only QNF documents are read again; other kinds convert as on opening.
    std::optional<std::string> qnf;
    if (mFileType == kQNFF)
        qnf = text;
    else
        qnf = CLoadQNEPS::ConvertPICTClipToQNFM(text);
    if (!qnf) qnf = CLoadQNEPS::load(std::string_view(text));
    // A document kept as SVG or as text is read as it was opened.
    if (!qnf) qnf = ConvertedText(text, mFileType);
    bool loaded = qnf && LoadQnfText(*qnf);
    // The TeX dialect is read into a tree of its own, as on opening.
    if (!loaded && mFileType == kTEXT) loaded = LoadTeXDialect(text);
    if (!loaded) {
        NoteAlertToUser(kDocMessages, kMsgOpenFailed);
        return false;
    }
    mEditor->m_ActionMgr->Clear();
    MarkClean();
    // The changes given up are gone from the recovery file too; it is made
    // again with the next change.
    DeleteAutoRecoveryFile();
    mEditor->m_EdFlags &= uint8_t(~ED_FLAG_RECOVERY);
    if (mWindow) mWindow->Refresh();
    return true;
}

CEqDocument* CEqDocument::MakeImportDocument() {
    // Imports open documents of the application (windowed when this one is).
    if (mWindow) return MakeWindowed(GetSuperCommander(), nullptr);
    mAdditional.push_back(std::make_unique<CEqDocument>(this, nullptr));
    return mAdditional.back().get();
}

void CEqDocument::ShowImported(std::unique_ptr<CEqDocument> doc) {
    if (!mWindow) {
        doc->SetSuperCommander(this);
        mAdditional.push_back(std::move(doc));
        return;
    }
    CEqDocument* shown = doc.release();
    shown->mSelfOwned = true;
    shown->ShowInWindow(WindowPlace::New);
}

void CEqDocument::ImportTeXFiles() {
    TexImportHost host;
    host.chooseFiles = [] {
        HConditionalDialogs::LFileChooser chooser;
        chooser.SetTitle(list_text(200, 3));
        std::string kind = "TeX", plugin;
        std::vector<std::string> files;
        if (chooser.AskOpenFile(kind, plugin))
            for (const auto& f : chooser.GetFileList()) files.push_back(f.string());
        return files;
    };
    host.openDocument = [this](CEq* tree) {
        // As a TeX file opened with Open: the default style, the caret at the end.
        MakeImportDocument()->InstallDialectTree(tree);
        return true;
    };
    host.report = [](const std::string& message) { say_alert("%s", message.c_str()); };
    CImportTeX(std::move(host)).import();
}

bool CEqDocument::ImportMathMLFiles() {
    HConditionalDialogs::LFileChooser chooser;
    chooser.SetTitle(list_text(200, 3));
    std::string kind = "MathML", plugin;
    if (!chooser.AskOpenFile(kind, plugin)) return true;
    for (const fs::path& file : chooser.GetFileList()) {
        std::string text;
        if (!QNFile::ReadWhole(file, text, kMaxDocumentFileBytes, nullptr)) return false;
        // Made without a window, so that a file that does not import leaves
        // none behind.
        auto doc = std::make_unique<CEqDocument>(GetSuperCommander(), nullptr);
        if (!doc->OpenMathML(file, text)) return false;
        ShowImported(std::move(doc));
    }
    return true;
}
