#include "platform/framework/UAlerts.h"

#include "foundation/TextConvert.h"
#include "platform/files/DataPaths.h"
#include "platform/framework/DataLines.h"
#include "platform/framework/UAnswerService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace {

const std::map<unsigned short, AlertButtons>& alertTable() {
    static const std::map<unsigned short, AlertButtons> table = [] {
        std::map<unsigned short, AlertButtons> t;
        auto path = qn::findDataFile("alerts/alerts.txt");
        if (!path) return t;
        std::string error;
        auto lines = qn::framework::ReadDataFile(*path, &error);
        if (!lines) return t;
        for (const auto& l : *lines) {
            long id = 0;
            if (l.words.size() < 3 || !qn::framework::ParseInt(l.words[0], 1, 65535, id)) continue;
            AlertButtons b;
            b.kind = l.words[1] == "note" ? qn::AlertKind::Note : qn::AlertKind::Caution;
            for (std::size_t i = 2; i < l.words.size() && b.buttons.size() < 8; ++i) b.buttons.push_back(l.words[i]);
            t[(unsigned short)id] = b;
        }
        return t;
    }();
    return table;
}

} // namespace

AlertButtons AlertButtonsFor(unsigned short alertID) {
    auto it = alertTable().find(alertID);
    if (it != alertTable().end()) return it->second;
    AlertButtons b;
    b.buttons = {"OK"};
    return b;
}

short QtAlertService::showAlert(const qn::AlertRequest& request) {
    if (AnswerService* s = GetAnswerService()) return s->AnswerAlert(request);
    AlertButtons b = AlertButtonsFor(request.alertID);
    QMessageBox box;
    box.setIcon(request.kind == qn::AlertKind::Note ? QMessageBox::Information : QMessageBox::Warning);
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(QString::fromStdString(qn::macRomanToUtf8(request.params[0])));
    std::vector<QPushButton*> buttons;
    for (std::size_t i = 0; i < b.buttons.size(); ++i)
        buttons.push_back(
            box.addButton(QString::fromStdString(b.buttons[i]),
                          i == 0 ? QMessageBox::AcceptRole
                                 : (i + 1 == b.buttons.size() ? QMessageBox::RejectRole : QMessageBox::ActionRole)));
    if (!buttons.empty()) box.setDefaultButton(buttons[0]);
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return short(i + 1);
    // Closed without a button: the last one (Cancel where there is one).
    return short(buttons.empty() ? 1 : buttons.size());
}

void QtAlertService::beep() { QApplication::beep(); }

void InstallQtAlertService() {
    static QtAlertService service;
    qn::setAlertService(&service);
}
