/*
 * Builds alert requests from string lists, plain text or printf formats and passes them to the
 * installed service. Until one is set, and again after null is set, a built-in service prints the
 * message and answers 1. It also keeps the earliest requests, which takeEarlyAlerts hands over.
 */
#include "foundation/Alerts.h"

#include "foundation/CLocale.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

thread_local char gAlertText[1024];

namespace qn {

namespace {

// Until the application framework installs its dialogs, alerts are written
// to standard error and answered with the first item; they are kept for the
// application to show once it can.
class StderrAlertService final : public AlertService {
public:
    short showAlert(const AlertRequest& request) override {
        // Only the printed copy is converted from Mac Roman; the kept request stays as it came,
        // for the real dialogs.
        std::string text = macRomanToUtf8(request.params[0]);
        std::fprintf(stderr, "%s: %s\n", request.kind == AlertKind::Caution ? "Caution" : "Note", text.c_str());
        if (kept.size() < kMaxEarlyAlerts) kept.push_back(request);
        return 1;
    }

    std::vector<AlertRequest> kept;
};

StderrAlertService gDefaultAlerts;
AlertService* gAlerts = &gDefaultAlerts;

short show(AlertKind kind, unsigned short alertID, std::string message) {
    AlertRequest request;
    request.kind = kind;
    request.alertID = alertID;
    // An alert's parameter text holds at most 254 characters.
    if (message.size() > 254) message.resize(254);
    request.params[0] = std::move(message);
    return alertService().showAlert(request);
}

short showFormatted(AlertKind kind, unsigned short alertID, const char* format, va_list args) QN_VPRINTF(3);

short showFormatted(AlertKind kind, unsigned short alertID, const char* format, va_list args) {
    if (!format) format = "";
    {
        CLocaleScope cLocale;
        // Arguments must not point into gAlertText, since vsnprintf may not read from the buffer
        // it writes.
        std::vsnprintf(gAlertText, sizeof gAlertText, format, args);
    }
    // The buffer becomes a length byte and text in place, so at most 255 characters come back out.
    // They are copied to a string before the service runs, so a further say_alert on this thread
    // cannot spoil the message.
    c2pas(gAlertText);
    auto* p = reinterpret_cast<unsigned char*>(gAlertText);
    return show(kind, alertID, std::string(reinterpret_cast<const char*>(p + 1), p[0]));
}

} // namespace

AlertService& alertService() { return *gAlerts; }

std::vector<AlertRequest> takeEarlyAlerts() {
    // Reads the built-in service directly, so it works after another one is installed. The clear()
    // is needed because a moved-from vector need not be empty.
    std::vector<AlertRequest> out = std::move(gDefaultAlerts.kept);
    gDefaultAlerts.kept.clear();
    return out;
}

AlertService* setAlertService(AlertService* service) {
    AlertService* previous = gAlerts;
    gAlerts = service ? service : &gDefaultAlerts;
    // The built-in service is reported as null, so that passing the result back to setAlertService
    // restores it.
    return previous == &gDefaultAlerts ? nullptr : previous;
}

} // namespace qn

short NoteAlertToUser(unsigned short list, unsigned short index) {
    return qn::show(qn::AlertKind::Note, qn::kNoteAlertID, qn::stringListText(list, index));
}

short NoteAlertTextToUser(std::string text) {
    qn::AlertRequest request;
    request.kind = qn::AlertKind::Note;
    request.alertID = qn::kNoteAlertID;
    request.params[0] = std::move(text);
    // Goes round show, which would cut the text to 254 characters.
    return qn::alertService().showAlert(request);
}

short CautionAlertToUser(unsigned short list, unsigned short index, unsigned short alertID) {
    return qn::show(qn::AlertKind::Caution, alertID, qn::stringListText(list, index));
}

short CautionAlertToUser(const unsigned char* text, unsigned short alertID) {
    std::string message;
    // The first byte is the length; a null text still shows the alert, with an empty message.
    if (text) message.assign(reinterpret_cast<const char*>(text + 1), text[0]);
    return qn::show(qn::AlertKind::Caution, alertID, std::move(message));
}

short say_alert(const char* format, ...) {
    va_list args;
    va_start(args, format);
    short item = qn::showFormatted(qn::AlertKind::Caution, qn::kSayAlertID, format, args);
    va_end(args);
    return item;
}

short say_notify(const char* format, ...) {
    va_list args;
    va_start(args, format);
    short item = qn::showFormatted(qn::AlertKind::Note, qn::kSayNotifyID, format, args);
    va_end(args);
    return item;
}

void SysBeep(short) { qn::alertService().beep(); }
