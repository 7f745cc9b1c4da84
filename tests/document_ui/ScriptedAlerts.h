#pragma once
// Alerts answered from a queue (item 1 once it runs dry) and recorded, for
// the life of one object; beeps counted.
#include "foundation/Alerts.h"

#include <deque>
#include <vector>

namespace dut {

class ScriptedAlerts : public qn::AlertService {
public:
    ScriptedAlerts() : m_Previous(qn::setAlertService(this)) {}
    ~ScriptedAlerts() override { qn::setAlertService(m_Previous); }
    ScriptedAlerts(const ScriptedAlerts&) = delete;
    ScriptedAlerts& operator=(const ScriptedAlerts&) = delete;

    short showAlert(const qn::AlertRequest& r) override {
        seen.push_back(r);
        if (answers.empty()) return 1;
        const short a = answers.front();
        answers.pop_front();
        return a;
    }
    void beep() override { ++beeps; }

    std::deque<short> answers;
    std::vector<qn::AlertRequest> seen;
    int beeps = 0;

private:
    qn::AlertService* m_Previous;
};

} // namespace dut
