#pragma once
// CEqDocument: one equation document.  It owns the editor (the equation,
// caret, selection and undo stack), remembers the file it came from and the
// file type it is saved under, opens any supported file by its kind, saves
// and exports through one dispatcher, keeps an auto-recovery file and
// prints.  A window is optional: see DocumentWindowLink.h.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppDocument.h"
#include "app/DocumentFactory.h"
#include "app/StyleSetCommands.h"
#include "document/DocumentWindowLink.h"
#include "document/QNFile.h"
#include "foundation/PlatformTypes.h"
#include "model/CEqn.h"
#include "platform/framework/LCommander.h"

class CEq;
class CEqEdit;
class LWindow;
class RecoveryFileLock;
struct RecoveryReading;

// The names of the fonts the document being opened uses and the system
// lacks, comma separated (filled while a document's fonts are checked).
extern std::string g_missing_doc_fonts;

// Document commands beyond the framework's.
inline constexpr CommandT cmd_NewColor = 10422;
inline constexpr CommandT cmd_ColorByIndexFirst = 20000;
inline constexpr CommandT cmd_ColorByIndexLast = 29999;
// File > Export…: the Save As dialog, whose format pop-up picks the kind of file.
inline constexpr CommandT cmd_Export = 32130;
inline constexpr CommandT cmd_ImportTeX = 32150;
inline constexpr CommandT cmd_ImportMathML = 32151;
inline constexpr CommandT cmd_WindowMenuFirst = 10000; // + the window's place in the list

// Messages of string list 201 used by the document.
inline constexpr unsigned short kDocMessages = 201;
inline constexpr unsigned short kMsgUntitled = 1;
inline constexpr unsigned short kMsgFileNotRead = 91;
inline constexpr unsigned short kMsgMissingFonts = 43;
inline constexpr unsigned short kMsgMissingDocFonts = 108;
inline constexpr unsigned short kMsgNoSuchFile = 123;
inline constexpr unsigned short kMsgCannotReadFile = 124;
inline constexpr unsigned short kMsgNoPicture = 57;
inline constexpr unsigned short kMsgOpenFailed = 63;
inline constexpr unsigned short kMsgRecoveredTitle = 65; // "Recovered: " before a recovered document's name
inline constexpr unsigned short kMsgCannotWrite = 66;
inline constexpr unsigned short kMsgNothingToSave = 67;
inline constexpr unsigned short kMsgTooLargeForPage = 68;
inline constexpr unsigned short kMsgTooLargeForPixels = 69;
inline constexpr unsigned short kMsgTooLargeForPict = 93;
inline constexpr unsigned short kMsgRevertConfirm = 0; // the revert question has its own text
inline constexpr unsigned short kCautionAlert = 129;
// Unsaved changes at close or quit: 1 Save, 2 Cancel, 3 Don't Save.
inline constexpr unsigned short kSaveChangesAlert = 134;
inline constexpr short kSaveChangesSave = 1;
inline constexpr short kSaveChangesCancel = 2;
// Revert: 1 Revert, 2 Cancel.
inline constexpr unsigned short kRevertAlert = 135;
inline constexpr short kRevertConfirm = 1;
// A Save As name changed to the chosen format's extension names a file that
// is there already: 1 Replace, 2 Cancel.
inline constexpr unsigned short kReplaceFileAlert = 136;
inline constexpr short kReplaceFileConfirm = 1;
inline constexpr unsigned short kImportMessagesList = 203;
inline constexpr unsigned short kMsgSlowImport = 2;

// How many further windows a file with several TeX or MathML blocks opens.
inline constexpr int kMaxAdditionalBlockWindows = 20;
// Untitled windows are numbered up to this.
inline constexpr int kMaxUntitledNumber = 511;
// A conversion giving fewer bytes of QNF text has failed.
inline constexpr std::size_t kMinConvertedQnf = 10;

class CEqDocument : public LCommander, public AppDocument {
public:
    // A document without a window: untitled, or opened from `file` (when the
    // open fails one alert says so, and the document stays untitled:
    // OpenFailed() tells).
    explicit CEqDocument(LCommander* super = nullptr, const std::filesystem::path* file = nullptr);
    ~CEqDocument() override;

    // The document the application opens: made on the heap, shown in a
    // window from the registered factory (headless when none is registered),
    // deleted when it is closed.
    static CEqDocument* MakeWindowed(LCommander* super, const std::filesystem::path* file);
    // The document the application makes for a file a crash left in the
    // recovery folder: windowed where the file's window stood, recovered
    // (BecomeRecovered).  A damaged QNF file gives what can be read of it
    // (`lost` says what could not be); the document keeps the file itself as
    // its recovery file when it cannot write one of its own.  nullopt, and
    // no document, when nothing of the file can be read.
    static std::optional<RecoveredDocument> MakeRecovered(LCommander* super, const std::filesystem::path& file);
    // Reads a recovery file's QNF text into this document: all of it or,
    // when it is damaged, what can be read (`lost` then says what could not,
    // and `partial` whether fewer boxes or characters came back than the
    // file holds); false, and the document as it was, when nothing can.  No
    // alert is shown while it is read.
    bool ReadRecoveryText(const std::string& text, std::string& lost, bool& partial);
    // Reads a QNF text that may be damaged into this document: all of it or
    // what can be read (the text as it is, or the salvage's beginning that
    // holds most); `reading` says how much of what the text holds that is.
    // False, and the document as it was, when nothing can be read.  No
    // alert is shown while it is read.
    bool ReadDamagedQnf(const std::string& text, RecoveryReading& reading);
    static void SetWindowFactory(DocumentWindowFactory factory);
    // The window factory in force (the composition check reads it).
    static DocumentWindowFactory& WindowFactoryInForce();
    // Registers MakeWindowed as the application's way of opening documents.
    static void InstallDocumentFactory();
    // Every live document, oldest first.
    static const std::vector<CEqDocument*>& AllDocuments();

    // ---- state ----
    CEqEdit* GetEditor() const { return mEditor.get(); }
    DocumentWindowLink* GetWindowLink() const { return mWindow.get(); }
    LWindow* GetWindow() const;
    const std::string& GetTitle() const { return mTitle; }
    void SetTitle(const std::string& utf8);
    FourCharCode GetFileType() const { return mFileType; }
    void SetFileType(FourCharCode type) { mFileType = type; }
    QNFile* GetCurrentFile() const { return mFile.get(); }
    bool IsSpecified() const { return mSpecified; }
    bool IsOpenedAsNew() const { return mOpenedAsNew; }
    // The file given at the making did not open (and the user was told).
    bool OpenFailed() const { return mOpenFailed; }
    // Modified since saved (the editor's change flag).
    bool IsModified() const override;
    // What the application saves when it goes to the background: a document
    // with a file of its own, in the format of that file.
    bool HasFile() const override { return mSpecified && mFile; }
    FourCharCode FileType() const override { return mFileType; }
    // Clears the modified state and the window's mark.
    void MarkClean();
    // Turns a document opened from an auto-recovery file into untitled,
    // modified work under the name the file carries (its window marked
    // "Recovered: "): it forgets the file, so Save asks where, and writes
    // the work into a recovery file of its own at once, so that it stays
    // recoverable until it is saved or given up.  False when that file could
    // not be written (said once).
    bool BecomeRecovered();
    bool IsRecovered() const { return mRecovered; }
    // The file's name when the document is specified, else the title.
    std::string GetDescriptor() const;
    // What the document's saved and recovery texts name as their window:
    // this document's title and its window's place, whichever window is in
    // front (without a window, the place its own text was read with, if any).
    QNF_WINDOW SavedWindowFacts() const;
    bool UsesFileSpec(const std::filesystem::path& file) const;
    // Documents made for the further blocks of a TeX or MathML file while this
    // document has no window; they get windows when it gets one (with a window
    // they are windowed documents at once).
    const std::vector<std::unique_ptr<CEqDocument>>& AdditionalDocuments() const { return mAdditional; }

    // ---- opening ----
    bool OpenFile(const std::filesystem::path& file);
    // What the load of the QNF file last opened left out or replaced (the
    // notes of CEqn::LastLoadNotes, one a line); empty when it read it all.
    // A document made with its file says them; batch conversion logs them.
    const std::string& OpenLoadNotes() const { return mOpenLoadNotes; }
    // The QNF file last opened was damaged and opened with what could be
    // read of it (OpenLoadNotes says what could not): the document is not
    // tied to the file, so Save asks where and the file stays as it is.
    bool OpenedDamaged() const { return mOpenedDamaged; }
    // Gives the editor a new, empty colour table, for the colours of a file
    // about to be opened (a new document's table holds the user's colours).
    void UseFileColours();
    void NameNewDoc();
    // Installs a loaded tree in the editor (settings of the last load, layout,
    // the window's image).
    void InstallTree(CEq* root);
    // Loads QNF text into the editor and installs it; false when it does not load.
    bool LoadQnfText(const std::string& qnf, bool mathmlDefaults = false);
    // True when every font the document names (its font slots and the fonts
    // its text names) is installed, after the alternate names; otherwise the
    // missing ones are listed in g_missing_doc_fonts and shown in one alert
    // that also names the font standing in for them.  While the question
    // about the program's own missing fonts is pending, the alert waits for
    // its answer and then names only the fonts still missing (none once the
    // user made the program's fonts usable).
    bool check_quillnote_doc_fonts();
    // Adds a font name to g_missing_doc_fonts unless a font serves it or it
    // is listed; false once the list is full (cut, "..." appended).
    static bool NoteMissingDocFont(const std::string& name);
    // The text (Mac Roman, as alerts take it) of the missing-fonts alert for
    // the names in g_missing_doc_fonts.
    static std::string MissingDocFontsText();

    // ---- commands ----
    bool ObeyCommand(CommandT command, void* ioParam) override;
    void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, std::uint16_t& outMark,
                           unsigned char* outName) override;
    // Asks to save a modified document (when `ask`), then closes it; false
    // when the user cancelled or the save failed.
    bool AttemptClose(bool ask = true);
    // Reads the file again after the user confirmed; false when there is no
    // file, the user declined or the file no longer loads (nothing changes then).
    bool DoRevert();

    // ---- saving (DocumentSave.cpp) ----
    // Writes the document as `type` to `file`; true when written.
    bool Plug_In_DoAESave(const std::filesystem::path& file, FourCharCode type);
    // The bytes of the document as `type`; nullopt (with the message shown)
    // when they cannot be made.
    std::optional<std::string> MakeFileData(FourCharCode type);
    bool DoSave() override;
    bool AskSaveAs(std::filesystem::path* chosen = nullptr);
    // The save request of a script or the system for a file: written only
    // where the user chose (the document's own file, or `userChosen`).
    bool DoAESave(const std::filesystem::path& file, FourCharCode type, bool userChosen);
    // Pictures (PICT and EPS) of this document drawn in grey instead of
    // colour, whatever the EPS colour mode (the batch converter's grey outputs).
    void SetGreyOutput(bool grey) { mGreyOutput = grey; }

    // ---- printing (DocumentPrint.cpp) ----
    // Prints through the print dialog; false when nothing was printed.
    bool DoPrint();
    // Prints pages first..last into a PDF file (no dialog); false when
    // nothing was printed (a range past page 1 prints nothing).
    bool PrintToPdf(const std::filesystem::path& pdf, int firstPage = 1, int lastPage = 1);

    // ---- auto-recovery (DocumentRecovery.cpp) ----
    // The document keeps a recovery file from now on: made by its first
    // recovery save (a document never changed leaves none behind).
    void StartAutoRecovery();
    static std::string MakeAutoRecoveryFileName(const std::tm& time, uint32_t ticks);
    // Writes the recovery file when the equation changed (or its window moved,
    // once the file exists) since the last recovery save; false when a write
    // failed (said once per document; the document goes on without).
    bool SaveAutoRecoveryFile();
    // The recovery save of every document that has one due and whose last
    // recovery save (or failed try) is older than `minTicks`.
    static void SaveAllAutoRecoveryFiles(uint32_t minTicks);
    // The ticks until SaveAllAutoRecoveryFiles(minTicks) has a document to
    // write; none while no document has changes to keep.
    static std::optional<uint32_t> TicksUntilAutoRecoverySave(uint32_t minTicks);
    QNFile* GetRecoveryFile() const { return mRecoveryFile.get(); }
    // Deletes the recovery file from disk.
    void DeleteAutoRecoveryFile();
    // Writes the recovery file up to the last change and keeps it past the
    // document's close (the program is being ended without asking).
    void KeepAutoRecoveryFile();
    // Where recovery files live ("AutoRecovery" in the user data folder).
    static std::filesystem::path AutoRecoveryFolder();
    // A recovered document saved to a file is an ordinary one again: its
    // recovery file follows the auto-recovery setting from now on.
    void LeaveRecovered();

private:
    // Where a new window stands: the cascade (or the remembered place), the
    // place its file names (as the settings allow), or the place its
    // recovery file names whatever the settings.
    enum class WindowPlace { New, FromFile, Recovered };
    void ShowInWindow(WindowPlace place);
    // Makes a new recovery file holding `text` under a free name: 0, or an
    // errno value with nothing left behind.
    int CreateAutoRecoveryFile(std::string_view text);
    // Says once per document that the recovery file could not be made or written.
    void SayRecoveryFailed(bool creating, int err);
    bool RecoverySaveDue() const;
    // Takes `file`, the recovery file this document came back from, as its own.
    void AdoptRecoveryFile(const std::filesystem::path& file);
    // The title as the window shows it (marked while recovered).
    std::string WindowTitle() const;
    void InitialWindow();
    void PlaceWindow(WindowPlace where);
    bool ReadAsText(const std::filesystem::path& file, std::string& out);
    bool InstallConverted(const std::string& qnf, const std::filesystem::path& file);
    // The QNF text of a file's content for the kinds that opening converts
    // from text (an SVG picture, AsciiMath, spoken text, LaTeX, MathML), read
    // as opening reads them; none for other kinds or when it does not convert.
    static std::optional<std::string> ConvertedText(const std::string& text, FourCharCode type);
    bool OpenTeX(const std::filesystem::path& file, const std::string& text);
    bool OpenMathML(const std::filesystem::path& file, const std::string& text);
    bool LoadTeXDialect(const std::string& tex);
    // Gives a tree read from the TeX dialect to the editor as a document's
    // content: everything in the default style, the caret at the end, laid out.
    void InstallDialectTree(CEq* root);
    // OpenFile's reading, by the file's kind.
    bool ReadFileContent(const std::filesystem::path& file);
    // Loads a QNF file's text: as it is, or, when it is damaged, what can be
    // read of it (OpenLoadNotes then says what could not); false when
    // nothing can.
    bool ReadOpenedQnf(const std::string& text, const std::filesystem::path& file);
    // Says once why the file given at the document's making did not open.
    void SayOpenFailed();
    CEqDocument* MakeAdditional(const std::string& title);
    // Gives each additional document a window of its own (a document of the
    // application from then on); nothing while this one has no window.
    void WindowAdditional();
    CEqDocument* MakeImportDocument();
    // A document an import filled, made without a window: shown as a
    // document of the application (or kept as an additional one while this
    // one has no window).
    void ShowImported(std::unique_ptr<CEqDocument> doc);
    void ImportTeXFiles();
    bool ImportMathMLFiles();
    void ShowWarnings();
    void ReportImportError();

    std::unique_ptr<CEqEdit> mEditor;
    std::unique_ptr<DocumentWindowLink> mWindow;
    std::unique_ptr<QNFile> mFile;
    std::unique_ptr<QNFile> mRecoveryFile;
    // Held while the recovery file is this document's: another editor on
    // the same home leaves the file alone.
    std::shared_ptr<RecoveryFileLock> mRecoveryLock;
    std::vector<std::unique_ptr<CEqDocument>> mAdditional;
    std::string mTitle;
    FourCharCode mFileType;
    uint32_t mLastRecoverySave = 0;
    // The window facts the recovery file was last written with.
    QNF_WINDOW mRecoveryWindow;
    bool mSpecified = false;
    bool mOpenedAsNew = false;
    bool mOpenFailed = false;
    // The open's failure was said already (the import's own error).
    bool mOpenFailureSaid = false;
    bool mSelfOwned = false;
    bool mRecoveryWanted = false;     // the document keeps a recovery file
    bool mRecoveryErrorShown = false; // a failed recovery save is reported once
    bool mGreyOutput = false;
    // Why the file's bytes could not be read ("it is not a regular file"),
    // when that is why it did not open.
    std::string mUnreadBecause;
    std::string mOpenLoadNotes;
    bool mOpenedDamaged = false;
    // The fonts the opened file's own text names (its font records) that the
    // system lacked when it was read, each once.
    std::vector<std::string> mFileMissingFonts;
    bool mRecovered = false; // opened from a recovery file and not saved since
};
