#pragma once
// Missing product fonts: the user is told which of the editor's own font
// families are not installed and may activate them for this process or
// install them into the user's font folder.  Only the program's own font
// folder is ever activated or copied; failures are reported; the process
// never ends because of fonts.
#include <filesystem>
#include <string>
#include <vector>

inline constexpr unsigned short kMissingFontsAlert = 140;
inline constexpr const char* kInstalledFontsFolder = "Quillnote Deskmate Fonts";
inline constexpr std::size_t kMaxMissingNamesText = 120;

enum class MissingFontsChoice { Install = 1, Activate = 2, GoOn = 3 };

class MissingFonts {
public:
    // `names`: the missing families, shown joined by ", " (cut after 120 characters).
    explicit MissingFonts(const std::vector<std::string>& names);

    // Runs the alert and does what the user chose; true when the fonts were handled.
    bool ShowAlert();
    const std::string& Message() const { return mMessage; }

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
    std::string mMessage;
};
