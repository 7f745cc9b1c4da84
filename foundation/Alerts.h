#pragma once
// Telling the user something: alerts whose text comes from an indexed string
// list, and printf-style alerts.  Every alert goes through the installed alert
// service; the default one writes the message to standard error and answers
// with item 1, the application framework installs the real dialogs.
#include "foundation/Compiler.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace qn {

enum class AlertKind { Note, Caution };

// Alert numbers of the standard alerts.
inline constexpr unsigned short kNoteAlertID = 129;
inline constexpr unsigned short kSayAlertID = 20000;
inline constexpr unsigned short kSayNotifyID = 20001;

struct AlertRequest {
    AlertKind kind = AlertKind::Note;
    unsigned short alertID = 0;
    // The alert's four parameter texts; the message is the first.
    std::array<std::string, 4> params;
};

class AlertService {
public:
    virtual ~AlertService() = default;
    // Shows the alert and returns the number of the item that closed it
    // (1 for the first button).
    virtual short showAlert(const AlertRequest& request) = 0;
    // Shows an alert of one button that does not wait for its answer and
    // takes no keys from the work: for what is said while the user may be
    // typing (keys pressed meanwhile go on to the window they were typed in).
    // By default an alert like any other.
    virtual void showNotice(const AlertRequest& request) { showAlert(request); }
    // A refused command: a short sound.
    virtual void beep() {}
};

// The service alerts go through now.
AlertService& alertService();
// The alerts said before the application framework installed its dialogs (at most the first
// kMaxEarlyAlerts; they went to standard error then), handed over once and forgotten: the
// application shows them when its first window is up.
inline constexpr std::size_t kMaxEarlyAlerts = 8;
std::vector<AlertRequest> takeEarlyAlerts();
// Installs a service (not owned) and returns the previous one; null puts the
// default back.
AlertService* setAlertService(AlertService* service);

} // namespace qn

// The 1,024-byte buffer in which the printf-style alerts of the calling thread build their
// message (other formatters use it as scratch too).
extern thread_local char gAlertText[1024];

// Note alert 129 with text `index` of string list `list`.
short NoteAlertToUser(unsigned short list, unsigned short index);
// Note alert 129 with a message of any length (Mac Roman text; the other alerts cut theirs to
// 254 characters).
short NoteAlertTextToUser(std::string text);
// Caution alert `alertID` with text `index` of string list `list`.
short CautionAlertToUser(unsigned short list, unsigned short index, unsigned short alertID);
// Caution alert `alertID` with a length-prefixed text (null: an empty text).
short CautionAlertToUser(const unsigned char* text, unsigned short alertID);
// Printf-style caution alert 20000 / note alert 20001.  The message is cut to
// 254 characters.  The format must be the program's own text: pass outside
// text as an argument ("%s").
short say_alert(const char* format, ...) QN_PRINTF(1, 2);
short say_notify(const char* format, ...) QN_PRINTF(1, 2);
// A refused command.
void SysBeep(short duration = 1);
