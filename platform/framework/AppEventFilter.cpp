/*
 * Keeps one event filter for the Qt application, which Remove and PutBack detach and reattach
 * without remaking it.
 */
#include "platform/framework/AppEventFilter.h"

#include <QApplication>

void AppEventFilter::Install() {
    QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    ++mInstalls;
    // mFilter turns null when the filter is destroyed; installing then makes another.
    if (!mFilter) mFilter = mMake(app);
    PutBack();
}

void AppEventFilter::Remove() {
    if (mFilter && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(mFilter);
    mOn = false;
}

void AppEventFilter::PutBack() {
    if (!mFilter || !QCoreApplication::instance()) return;
    QCoreApplication::instance()->installEventFilter(mFilter);
    mOn = true;
}
