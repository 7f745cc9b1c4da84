#pragma once
// Opening a web address in the user's browser.  The address is handed to a
// launcher as an argument vector ("xdg-open", address), never through a
// shell.  Only http, https and mailto addresses of printable ASCII characters
// (spaces and other characters percent-encoded) up to kMaxWebAddressLength
// bytes are opened; a local file is opened by a file address made here from
// its absolute path.
#include "foundation/PlatformTypes.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qn {

inline constexpr std::size_t kMaxWebAddressLength = 65536;
// LaunchURL's result when no program could be started.
inline constexpr OSStatus kLaunchFailedErr = -10810;

// True when the address may be opened (see above).
bool isSafeWebAddress(std::string_view address);
// Percent-encodes every byte outside the unreserved set (letters, digits,
// "-", ".", "_", "~") for use as a query value.
std::string percentEncode(std::string_view bytes);

class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // Starts the program of argv[0] with the arguments; 0 when it started.
    virtual OSStatus launch(const std::vector<std::string>& argv) = 0;
};

// The default launcher: posix_spawnp, the child reaped in the background.
class SpawnLauncher final : public UrlLauncher {
public:
    OSStatus launch(const std::vector<std::string>& argv) override;
};

UrlLauncher& urlLauncher();
// Installs a launcher (not owned) and returns the previous one; null puts the
// default back.
UrlLauncher* setUrlLauncher(UrlLauncher* launcher);

} // namespace qn

// Opens the address (`length` bytes of `text`) in the browser: 0 when the
// browser was started, kParamErr for a null, empty, overlong or unsafe
// address, kLaunchFailedErr when no program could be started.
OSStatus LaunchURL(const char* text, long length);
// The same with a length-prefixed text.
OSStatus LaunchURL(const unsigned char* text);
// Opens a regular file, given by its absolute path, in the browser, at the
// part named `fragment` (letters, digits, "-" and "_"; empty for the top):
// 0 when the browser was started, kParamErr for another path or fragment,
// kLaunchFailedErr when no program could be started.
OSStatus LaunchLocalFile(const std::filesystem::path& file, std::string_view fragment = {});
