#include "document/ViewScrollBarStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionSlider>

ViewScrollBarStyle* ViewScrollBarStyle::Instance() {
    // Goes with the application (the bars that use it go with their windows before).
    static QPointer<ViewScrollBarStyle> style;
    if (!style) {
        style = new ViewScrollBarStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

void ViewScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QPalette& palette = bar->palette;
    // The groove: light, framed.
    const QRect groove = subControlRect(control, bar, SC_ScrollBarGroove, widget);
    painter->save();
    painter->fillRect(groove, palette.color(QPalette::Base));
    painter->setPen(palette.color(QPalette::Midlight));
    painter->drawRect(groove.adjusted(0, 0, -1, -1));
    painter->restore();
    // The arrows as the style draws them.
    QStyleOptionSlider arrows(*bar);
    arrows.subControls &= ~(SC_ScrollBarGroove | SC_ScrollBarSlider | SC_ScrollBarAddPage | SC_ScrollBarSubPage);
    QProxyStyle::drawComplexControl(control, &arrows, painter, widget);
    // The thumb: a dark block, darker while it is held; none when there is
    // nothing to scroll.
    if (bar->maximum <= bar->minimum || !(bar->subControls & SC_ScrollBarSlider)) return;
    const QRect thumb = subControlRect(control, bar, SC_ScrollBarSlider, widget).adjusted(1, 1, -1, -1);
    const bool held = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
    painter->fillRect(thumb, palette.color(held ? QPalette::Dark : QPalette::Mid));
}
