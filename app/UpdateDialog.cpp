/*
 * Runs one check from start to finish: it builds the server setting from CPref, asks
 * CLatestVersion, stores the time, lets JudgeUpdate choose the message and, if there is something
 * to show, runs the dialog until OK or Cancel. The network request finishes before the dialog is
 * built, so the caller waits for it. Settings live in two places: the server and the time of the
 * check in CPref, the automatic-check switch in CEqPref.
 */
#include "app/UpdateDialog.h"

#include "app/CEqPref.h"
#include "app/CPref.h"
#include "app/UpdateCheck.h"
#include "foundation/LaunchURL.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/StdControls.h"

#include <cstdio>
#include <ctime>

namespace {

constexpr ResIDT kUpdateDialogLayout = 1010;
constexpr PaneIDT kDownloadButton = 1001;
constexpr PaneIDT kAutomaticCheckBox = 1002;
constexpr PaneIDT kMessageCaption = 1003;
constexpr PaneIDT kBuildCaption = 1004;
constexpr MessageT msg_OpenDownloadPage = 1000;
constexpr MessageT msg_OpenReleaseNotes = 1001;
constexpr short kDownloadAddress = 1;
constexpr short kReleaseNotesAddress = 9;
constexpr std::size_t kMinAddressLength = 6;
// The update-check texts (list 204): no server set, so nothing was asked.
constexpr short kUpdateDialogTexts = 204;
constexpr short kNoServerText = 12;

void openAddress(short index) {
    std::string a = qn::stringListText(2310, index);
    // An entry shorter than six characters, an empty one included, opens nothing.
    if (a.size() >= kMinAddressLength) LaunchURL(a.c_str(), long(a.size()));
}

} // namespace

void CheckLatestVersion(bool silent) {
    CPref* prefs = CPref::GetDefault();
    UpdateServer server;
    server.host = prefs->UpdateHost();
    server.port = std::uint16_t(prefs->UpdatePort());
    server.path = prefs->UpdatePath();
    LatestVersion v;
    int result = CLatestVersion::GetUpdate(server, kUpdatePlatform, kUpdateProduct, v);
    // Stored whatever the result, even when no server is set, and in seconds since 1904, the scale
    // of UpdateCheckDue.
    prefs->SetLastUpdateCheck(MacSecondsFromUnix(std::time(nullptr)));
    UpdateVerdict verdict = JudgeUpdate(result, v, silent);
    // Without a server nothing was asked: the dialog says so instead of
    // blaming the connection.
    if (server.host.empty())
        verdict.message = qn::macRomanToUtf8(qn::stringListText(kUpdateDialogTexts, kNoServerText));
    // The text for a missing server leaves show as it was, so a silent check without a server
    // still ends here.
    if (!verdict.show) return;
    StDialogHandler handler(kUpdateDialogLayout, nullptr);
    LDialogBox* d = handler.GetDialog();
    auto* download = d->FindPaneByIDT<LStdButton>(kDownloadButton);
    auto* automatic = d->FindPaneByIDT<LStdCheckBox>(kAutomaticCheckBox);
    d->FindPaneByIDT<LCaption>(kMessageCaption)->SetDescriptor(verdict.message);
    char line[512];
    std::snprintf(line, sizeof line, "%s\n%s  %s  build %d\n%s%02d/%02d/%04d.",
                  qn::macRomanToUtf8(qn::stringListText(204, 5)).c_str(), kUpdateProduct, "v9.33", kThisBuild,
                  qn::macRomanToUtf8(qn::stringListText(204, 6)).c_str(), 11, 20, 2017);
    d->FindPaneByIDT<LCaption>(kBuildCaption)->SetDescriptor(line);
    if (!verdict.newer) download->Hide();
    automatic->SetValue(CEqPref::sCheckUpdate);
    MessageT m = msg_Nothing;
    // The page buttons open an address and the loop goes on; only OK or Cancel ends it.
    while (m != msg_OK && m != msg_Cancel) {
        m = handler.DoDialog();
        if (m == msg_OpenDownloadPage)
            openAddress(kDownloadAddress);
        else if (m == msg_OpenReleaseNotes)
            openAddress(kReleaseNotesAddress);
    }
    // Cancel changes nothing; OK keeps the automatic-check box.
    if (m == msg_OK) CEqPref::sCheckUpdate = automatic->GetValue() != 0 ? 1 : 0;
}
