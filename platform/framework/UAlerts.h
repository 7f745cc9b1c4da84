#pragma once
// Alerts on screen: the framework's alert service shows the foundation's
// alert requests (texts from the string lists, Mac Roman) in message boxes
// whose buttons come from the data file "alerts/alerts.txt":
//
//   <alert ID> note|caution|stop "first button" "second button" ...
//
// An alert not listed there has one button, "OK".  With a scripted answer
// service installed, the answer comes from it and nothing is shown.
#include "foundation/Alerts.h"

#include <string>
#include <vector>

struct AlertButtons {
    qn::AlertKind kind = qn::AlertKind::Note;
    std::vector<std::string> buttons; // UTF-8, first = item 1
};

// The button set of an alert.
AlertButtons AlertButtonsFor(unsigned short alertID);
// The item Escape and the window's close answer: the button "Cancel" where
// there is one, otherwise the last.
int AlertEscapeItem(const AlertButtons& buttons);
// The buttons' texts with an underlined letter each ('&' before the first
// letter no earlier button took), for Alt+letter.
std::vector<std::string> AlertButtonLabels(const std::vector<std::string>& texts);

class QtAlertService : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest& request) override;
    // A window of the alert's look, not modal and not taking the keyboard
    // when shown; it goes when its button is clicked (or Return pressed in
    // it once it was given the keyboard).
    void showNotice(const qn::AlertRequest& request) override;
    void beep() override;
};

// Installs the framework's alert service (the composition root does this at
// start), and how many times it was installed.
void InstallQtAlertService();
unsigned QtAlertServiceInstalls();
