#pragma once
// An alert service for the hot-key and macro tests: it counts the alerts
// shown and answers each with `answer`, and puts the previous service back
// when it goes.
#include "foundation/Alerts.h"

namespace qnhotkey_test {

class CountingAlerts : public qn::AlertService {
public:
    CountingAlerts() : m_Previous(qn::setAlertService(this)) {}
    ~CountingAlerts() override { qn::setAlertService(m_Previous); }
    CountingAlerts(const CountingAlerts&) = delete;
    CountingAlerts& operator=(const CountingAlerts&) = delete;
    short showAlert(const qn::AlertRequest&) override {
        ++shown;
        return answer;
    }
    short answer = 1;
    int shown = 0;

private:
    qn::AlertService* m_Previous;
};

} // namespace qnhotkey_test
