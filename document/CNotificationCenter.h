#pragma once
// The notification centre: a process-wide registry pairing notification
// names with observers.  Observers register under a name, are told every
// notification posted under it (in the order they registered) and remove
// themselves before they go away, so that a post never reaches a dead one.
#include <string>
#include <vector>

class CObserver {
public:
    virtual ~CObserver();
    // A notification: its name, its sender and its data.
    virtual void listener(const char* /*name*/, void* /*sender*/, void* /*data*/) {}
};

class CNotificationCenter {
public:
    virtual ~CNotificationCenter() = default;

    // The single centre, made empty on first use.
    static CNotificationCenter* getDefaultCenter();
    // Deletes the single centre (when there is one); a later request makes a new one.
    static void destroy();

    // Adds the pair (a repeated pair gives a second entry); null or unnamed pairs are refused.
    void addObserver(CObserver* observer, const char* name);
    // Removes every entry of the observer (under any name).
    void removeObserver(CObserver* observer);
    // Tells every observer registered under `name`, in registration order.
    // Observers may add or remove entries while being told.
    void postNotification(const char* name, void* sender = nullptr, void* data = nullptr);

    std::size_t count() const { return mEntries.size(); }
    const std::string& nameAt(std::size_t i) const { return mEntries[i].name; }
    CObserver* observerAt(std::size_t i) const { return mEntries[i].observer; }

private:
    struct Entry {
        std::string name;
        CObserver* observer;
    };
    std::vector<Entry> mEntries;
};
