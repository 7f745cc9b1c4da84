#pragma once
// Whether a window shows every text of its labels, check boxes, radio
// buttons, push buttons and pop-up menus whole: each text's width (and a
// wrapped label's height) against the room its control gives it.  A control
// hidden in the window (a panel not shown) is left out; show each panel in
// turn to check it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QWidget>

#include "platform/framework/LMultiPanelView.h"
#include "platform/framework/LWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace qntest {

// The text as drawn: a mnemonic's "&" left out ("&&" is one "&").
inline QString ShownText(QString text) {
    text.replace("&&", QString(QChar(1)));
    text.remove('&');
    text.replace(QChar(1), "&");
    return text;
}

// One line per control whose text does not fit: its kind, its text, the
// width (or height) the text needs and the room it has.
inline std::vector<std::string> CutTexts(QWidget* top) {
    std::vector<std::string> cut;
    auto report = [&](const char* kind, const QString& text, int need, int has) {
        cut.push_back(std::string(kind) + " \"" + text.toStdString() + "\" needs " + std::to_string(need) +
                      " px, has " + std::to_string(has));
    };
    QList<QWidget*> all = top->findChildren<QWidget*>();
    all.prepend(top);
    for (QWidget* w : all) {
        if (w != top && !w->isVisibleTo(top)) continue;
        const QFontMetrics fm(w->font());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text)) continue;
            const QRect room = label->contentsRect();
            if (label->wordWrap()) {
                const int need = label->heightForWidth(label->width());
                if (need > label->height()) report("wrapped label", text, need, label->height());
                // One word longer than the line is cut as well.
                for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                    if (fm.horizontalAdvance(word) > room.width())
                        report("word of a label", word, fm.horizontalAdvance(word), room.width());
            } else {
                for (const QString& line : ShownText(text).split('\n')) {
                    const int need = fm.horizontalAdvance(line);
                    if (need > room.width()) report("label", line, need, room.width());
                }
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            const QString text = ShownText(button->text());
            if (text.isEmpty()) continue;
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            opt.icon = button->icon();
            opt.iconSize = button->iconSize();
            QStyle::SubElement contents = QStyle::SE_PushButtonContents;
            const char* kind = "button";
            if (qobject_cast<QCheckBox*>(button)) {
                contents = QStyle::SE_CheckBoxContents;
                kind = "check box";
            } else if (qobject_cast<QRadioButton*>(button)) {
                contents = QStyle::SE_RadioButtonContents;
                kind = "radio button";
            } else if (!qobject_cast<QPushButton*>(button)) {
                continue; // tool buttons show pictures
            }
            const QRect room = button->style()->subElementRect(contents, &opt, button);
            const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            const int need = fm.horizontalAdvance(text) + iconWidth;
            if (need > room.width()) report(kind, text, need, room.width());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const QString text = combo->currentText();
            if (text.trimmed().isEmpty() || combo->isEditable()) continue;
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.currentText = text;
            opt.currentIcon = combo->itemIcon(combo->currentIndex());
            opt.iconSize = combo->iconSize();
            const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
            const int iconWidth = opt.currentIcon.isNull() ? 0 : opt.iconSize.width() + 4;
            const int need = fm.horizontalAdvance(text) + iconWidth;
            if (need > room.width()) report("pop-up menu", text, need, room.width());
        }
    }
    return cut;
}

// The same for a window of the framework, with every panel of each of its
// multi-panel views shown in turn (and the panel shown before put back).
inline std::vector<std::string> WindowCutTexts(LWindow& window) {
    std::vector<LMultiPanelView*> views;
    std::function<void(LView&)> walk = [&](LView& v) {
        for (LPane* p : v.GetSubPanes()) {
            if (auto* m = dynamic_cast<LMultiPanelView*>(p)) views.push_back(m);
            if (auto* sub = dynamic_cast<LView*>(p)) walk(*sub);
        }
    };
    walk(window);
    std::vector<std::string> cut;
    auto look = [&](const std::string& where) {
        for (const std::string& c : CutTexts(window.GetWidget())) cut.push_back(where + c);
    };
    if (views.empty()) look("");
    for (LMultiPanelView* v : views) {
        const std::int32_t shown = v->GetValue();
        for (int n = 1; n <= v->CountPanels(); ++n) {
            v->SetValue(n);
            look("panel " + std::to_string(n) + ": ");
        }
        v->SetValue(shown);
    }
    return cut;
}

} // namespace qntest
