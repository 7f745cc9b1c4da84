#pragma once
// The look of the equation view's scroll bars: the style the application
// draws with, except that the thumb is a dark block on a light groove, so that
// it reads at a glance as the part that stands for the view (the plain style
// draws a light thumb on a darker groove, which reads the other way round).
#include <QProxyStyle>

class ViewScrollBarStyle : public QProxyStyle {
public:
    // The one style of the view's scroll bars, made with the application.
    static ViewScrollBarStyle* Instance();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    ViewScrollBarStyle() = default;
};
