#pragma once
// The preference resource file "Quillnote Deskmate 9.3.pref" in the user's
// configuration folder, and the application's class-wide settings it holds.
// Every setting is read once at start (a missing, wrongly sized or
// out-of-range resource gives its factory value) and written back whenever
// it changed: on idle (SaveIfChanged) and at quit, each time atomically
// (temporary file + rename).  A file that cannot be written is reported once.
#include "foundation/PlatformTypes.h"
#include "platform/resources/ResourceFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

inline constexpr const char* kPrefFileName = "Quillnote Deskmate 9.3.pref";
inline constexpr FourCharCode kAppCreator = qn_fourcc("NVQN");
inline constexpr std::int16_t kPrefID = 5335;
inline constexpr std::int16_t kPrefID2 = 5336;
// The note (string list 201) that a damaged preferences file was kept beside the new one:
// the file, why it could not be read, the name it was kept under.
inline constexpr unsigned short kMsgPrefKeptAside = 17;
// The sFontMenuOption value that makes the font menus hierarchical (families
// with their faces as submenus, copied into the style rows' font pop-ups).
inline constexpr std::int16_t kFontMenuOptionHierarchical = 1;

// The floating windows' shown flags (sFloatWinState).
enum FloatWindow : int {
    kFloatMainToolbar = 0,
    kFloatUserToolbar,
    kFloatMacroWindow,
    kFloatColourWindow,
    kFloatNudgeWindow,
    kFloatTornOffPalettes,
    kFloatSizeWindow,
    kFloatWindowCount
};

// A saved window place: where the user last put it, then the bounds last set.
struct WindowPlace {
    Rect place{0, 0, 0, 0};
    Rect bounds{0, 0, 0, 0};
};

class CPreference {
public:
    CPreference(std::filesystem::path folder, std::string name, FourCharCode creator);
    virtual ~CPreference() = default;
    virtual bool Write_Preference() { return true; }
    virtual bool Read_Preference() { return true; }

    // Whether a file is open (read-write or read-only).
    bool IsOpen() const { return mOpen; }
    bool IsReadOnly() const { return mReadOnly; }
    const std::filesystem::path& FilePath() const { return mPath; }
    // A file that was missing when opened is written now, unless a write
    // came first; false when it cannot be (the user is told once).
    bool WriteMissingFile();
    qn::res::ResourceFile& File() { return mFile; }

protected:
    // Opens or creates the file; shows message 201/15, 16 or 18 as the case is.
    bool Open_Preference();

    qn::res::ResourceFile mFile;
    std::filesystem::path mPath;
    std::string mName;
    FourCharCode mCreator;
    bool mOpen = false;
    bool mReadOnly = false;
    bool mMissing = false; // opened where no file was; none written yet
};

class CEqPref : public CPreference {
public:
    // Opens `folder`/kPrefFileName (the user's configuration folder when
    // `folder` is empty) and reads every setting.
    explicit CEqPref(const std::filesystem::path& folder = {});
    // Writes the settings.
    ~CEqPref() override;

    bool Read_Preference() override;
    bool Write_Preference() override;
    // Writes the file when a setting differs from what was last written;
    // false when a needed write failed (reported once per run).
    bool SaveIfChanged();
    // Puts every setting back to its factory value (tests, damaged files).
    static void SetFactorySettings();
    // Hands every setting to the engine (the settings table); called after
    // every read.
    static void PublishModelPrefs();
    // The resources the file holds, each as "type/id" (such as "kpsl/5335").
    static std::vector<std::string> StoredKeys();
    // The bytes the settings would be stored as (what SaveIfChanged compares).
    std::vector<unsigned char> SettingsImage();

    // The user's configuration folder for the program: $XDG_CONFIG_HOME/quillnote
    // (or ~/.config/quillnote).
    static std::filesystem::path DefaultFolder();

    // ---- settings ----
    static inline std::int16_t sNumberOfUndoRedo = 999;
    static inline std::uint8_t sPrefWinTab = 1;
    static inline std::uint8_t sShowOlderFormatAlert = 1;
    static inline std::uint8_t sShowNewerFormatAlert = 1;

    static inline WindowPlace sMainToolbarLocation{}, sUserToolbarLocation{}, sMathClipWinLocation{},
        sColorWindowLocation{}, sNudgeWindowLocation{}, sSizeWindowLocation{};
    static inline std::uint8_t sMathClipWinShowMoreInfo = 1;
    static inline std::array<std::uint8_t, kFloatWindowCount> sFloatWinState{1, 1, 1, 1, 1, 1, 1};
    static inline Rect sPrefWinLocation{0, 0, 0, 0};
    static inline std::uint8_t sRootAlignDefault = 0;
    static inline std::uint8_t sLargeOpAlignDefault = 0;
    static inline std::uint8_t sFenceAlignDefault = 3;
    static inline std::uint8_t sFenceAlignDefaultVLine = 0;
    static inline std::array<std::uint8_t, 3> sScriptBoxAlignDefault{0, 0, 0};
    static inline std::array<std::int16_t, 3> sScriptBoxBaseShiftDefaultValueSuper{0, 0, 0};
    static inline std::array<std::int16_t, 3> sScriptBoxBaseShiftDefaultValueSub{20, 20, 20};
    static inline Rect sNewWinLocation{0, 0, 0, 0};
    static inline std::uint8_t sRemberWinLoc = 0;
    static inline std::uint8_t sRemberWinSize = 0;
    static inline std::uint8_t sKindOfSpace = 5;
    static inline std::uint8_t sKindOfSpace_Shift = 6;
    static inline std::uint8_t sKindOfSpace_Ctrl = 0;
    static inline std::uint8_t sViewRateStatus = 4;
    static inline std::int16_t sCopyRateStatus = 200;
    static inline std::int16_t sExportRateStatus = 200;
    static inline std::uint8_t sGroupButtonsStatus = 1;
    static inline std::uint8_t sToolbarStatus = 0;
    static inline std::uint8_t sAutoRecoveryON = 1;
    static inline std::uint8_t sZippyShortcutKeyON = 1;
    static inline std::uint8_t sCursorMove = 1;
    static inline std::uint8_t sPreferredFontSizeUnit = 2;
    static inline std::int16_t sAutoApplyStyle = 31;
    static inline std::int16_t sFontMenuOption = 0;
    static inline std::uint8_t sMinBoxHeight = 1;
    static inline std::uint8_t sAlertDifferentFormat = 0;
    static inline std::uint8_t sKeepSelection = 1;
    static inline std::uint8_t sCheckMissingFonts = 1;
    static inline std::uint8_t sAutoSaveWhenSuspended = 0;
    static inline std::uint8_t sCheckUpdate = 1;
    static inline std::uint8_t sPreferredSizeInfoUnit = 2;
    static inline std::uint8_t sTurnOffAntiAlias = 0;
    // View options kept in the preferences domain (CPref).
    static inline std::uint8_t sRembemberShowOptions = 0;
    static inline std::uint8_t sShowCursor = 1, sShowCurrentCharInfo = 1, sShowEmptyBox = 1, sShowControl = 1;
    static inline std::uint8_t sShowBaseline = 0, sShowBounds = 0, sShowFrames = 0, sShowNudgedParts = 0;
    static inline std::uint8_t sShowNestLevel = 0, sShowMaxWidthLine = 0, sShowBoldLargeSymbol = 0;
    static inline std::uint8_t sShowCenterLine = 0, sShowMasterBaseline = 0, sShowMasterCenterLine = 0;
    // Torn-off palettes as saved (18 records of 12 bytes each).
    static inline std::array<std::uint8_t, 216> sTemTOWinList{};
    static inline std::array<std::uint8_t, 216> sSymTOWinList{};

private:
    void ReadSettings();
    void ReadAdditionalSettings();
    void ReadPrefsItems();
    void WriteAll(qn::res::ResourceFile& file);
    std::vector<unsigned char> mLastWritten;
    bool mWarnedWrite = false;
};
