#pragma once
// An application-wide event filter (the menus' keys, the key-repeat guard,
// the wheel): installed on the Qt application by the composition root, and
// counted like a hook, so that the composition's check sees a filter left
// out or installed twice.  The check's test switch takes it off and puts it
// back.
#include <QObject>
#include <QPointer>

#include <functional>

class AppEventFilter {
public:
    // `make` makes the filter, a child of the application, on its first install.
    explicit AppEventFilter(std::function<QObject*(QObject* application)> make) : mMake(std::move(make)) {}
    AppEventFilter(const AppEventFilter&) = delete;
    AppEventFilter& operator=(const AppEventFilter&) = delete;

    // Installs the filter on the application (nothing without a Qt
    // application); every call counts.
    void Install();
    bool IsInstalled() const { return mOn && mFilter; }
    unsigned Installs() const { return mInstalls; }
    // Takes the filter off the application, keeping it for PutBack.
    void Remove();
    void PutBack();

private:
    std::function<QObject*(QObject*)> mMake;
    QPointer<QObject> mFilter;
    bool mOn = false;
    unsigned mInstalls = 0;
};
