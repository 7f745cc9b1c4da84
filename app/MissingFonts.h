#pragma once
// Missing fonts at launch: the user is told which of the editor's own font
// families are not installed and may activate them for this process or
// install them into the user's font folder.  Only the program's own font
// folder is ever activated or copied; failures are reported; the process
// never ends because of fonts.
//
// A missing font that is not the editor's own (a document's font made the
// default) cannot be installed from here: a second question says so, says
// what to do instead, and lets the user stop the question for those fonts.
// A name a metric-compatible stand-in serves is not missing.
#include <filesystem>
#include <string>
#include <vector>

inline constexpr unsigned short kMissingFontsAlert = 140;
// The question about fonts that are not the editor's own.
inline constexpr short kOtherFontsDialog = 1009;
inline constexpr int kOtherFontsMessagePane = 1001;
inline constexpr int kOtherFontsStopAskingPane = 1002;
// The most names the "do not ask again" list keeps.
inline constexpr std::size_t kMaxNotAskedFonts = 64;
inline constexpr const char* kInstalledFontsFolder = "Quillnote Deskmate Fonts";
inline constexpr std::size_t kMaxMissingNamesText = 120;

enum class MissingFontsChoice { Install = 1, Activate = 2, GoOn = 3 };

class MissingFonts {
public:
    // `names`: the missing families.  Those the program's font folder holds
    // are offered for installing (shown joined by ", ", cut after 120
    // characters); the others are told apart, but those the user asked not
    // to be asked about again and those a stand-in serves.
    explicit MissingFonts(const std::vector<std::string>& names);

    // Asks about the program's own fonts (and does what the user chose),
    // then tells about the others.  False when the user went on without the
    // program's own fonts, or their folder is not there (nothing is asked
    // then: the caller says which fonts are missing).
    bool ShowAlert();
    const std::string& Message() const { return mMessage; }
    const std::vector<std::string>& OwnFonts() const { return mOwn; }
    const std::vector<std::string>& OtherFonts() const { return mOther; }

    // The families the program's font folder holds.
    static std::vector<std::string> OwnFamilies();
    // Whether the program's font folder holds a family of that name.
    static bool IsOwnFont(const std::string& name);
    // The fonts the user asked not to be asked about again, and adding to them.
    static std::vector<std::string> NotAsked();
    static void StopAsking(const std::vector<std::string>& names);

    // The program's own font folder (the generated fonts); empty when none.
    static std::filesystem::path LocateFontsFolder();
    // The user's font folder ($XDG_DATA_HOME/fonts, else ~/.local/share/fonts).
    static std::filesystem::path UserFontsFolder();
    // Registers the fonts of `folder` for this process; false when refused.
    static bool ActivateFonts(const std::filesystem::path& folder);
    // Copies `folder` into the user's font folder (an old copy is replaced
    // whole: the new copy is made beside it, the old one goes to the Trash
    // and the new one is renamed into its place); false on failure.
    static bool InstallFonts(const std::filesystem::path& folder);

    // The names joined as the alert shows them.
    static std::string JoinNames(const std::vector<std::string>& names);

private:
    // Tells about the fonts that are not the program's own (the dialog).
    void tellOtherFonts();

    std::vector<std::string> mOwn, mOther;
    bool mFolderMissing = false;
    std::string mMessage;
};
