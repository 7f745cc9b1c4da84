#pragma once
// Alerts and beeps recorded instead of shown: the text of each alert in turn
// and the number of beeps.
#include "foundation/Alerts.h"

#include <string>
#include <vector>

class AlertLog : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest& r) override {
        shown.push_back(r.params[0]);
        return 1;
    }
    void beep() override { ++beeps; }
    std::vector<std::string> shown;
    int beeps = 0;
};
