/*
 * Splits a help address into a file and a part and shows that page in the help window; an address
 * without the help prefix goes to LaunchURL instead.
 */
#include "app/HelpPages.h"

#include "app/HelpWindow.h"
#include "foundation/Alerts.h"
#include "foundation/LaunchURL.h"
#include "platform/files/DataPaths.h"

namespace {

constexpr const char* kHelpScheme = "help:";
constexpr const char* kHelpFolder = "help/";

} // namespace

bool OpenHelpAddress(const std::string& address) {
    // Searching backwards from position 0 matches the prefix at the very start only.
    if (address.rfind(kHelpScheme, 0) != 0) return LaunchURL(address.c_str(), long(address.size())) == 0;
    const std::string rest = address.substr(std::char_traits<char>::length(kHelpScheme));
    const std::size_t hash = rest.find('#');
    // "help:index.html#keys" gives "index.html" and "keys". Without a '#', hash is npos, so substr
    // takes all the text and the part stays empty.
    const std::string file = rest.substr(0, hash);
    const std::string part = hash == std::string::npos ? std::string() : rest.substr(hash + 1);
    const auto page = qn::findDataFile(kHelpFolder + file);
    if (!page) {
        say_notify("%s", "The help page installed with the program cannot be found. Please install the program again.");
        return false;
    }
    // The page is shown inside the editor: a web browser is not needed.
    std::string why;
    if (!ShowHelpPage(*page, part, &why)) {
        say_notify("The help page could not be shown: %s.", why.c_str());
        return false;
    }
    return true;
}
