/*
 * Keeps one lazily made registry of name and observer pairs and hands each posted notification to
 * the entries whose name matches. An observer's destructor takes its entries out, looking at the
 * registry without creating it, so it does nothing once destroy() has run.
 */
#include "document/CNotificationCenter.h"

#include <algorithm>
#include <memory>

namespace {
std::unique_ptr<CNotificationCenter>& centre() {
    static std::unique_ptr<CNotificationCenter> c;
    return c;
}
} // namespace

CObserver::~CObserver() {
    // An observer that forgot to remove itself is removed here.
    if (centre()) centre()->removeObserver(this);
}

CNotificationCenter* CNotificationCenter::getDefaultCenter() {
    if (!centre()) centre() = std::make_unique<CNotificationCenter>();
    return centre().get();
}

void CNotificationCenter::destroy() { centre().reset(); }

void CNotificationCenter::addObserver(CObserver* observer, const char* name) {
    if (!observer || !name) return;
    mEntries.push_back(Entry{name, observer});
}

void CNotificationCenter::removeObserver(CObserver* observer) {
    std::erase_if(mEntries, [observer](const Entry& e) { return e.observer == observer; });
}

void CNotificationCenter::postNotification(const char* name, void* sender, void* data) {
    if (!name) return;
    // A copy: an observer may change the registry while it is told.
    std::vector<Entry> entries = mEntries;
    for (const Entry& e : entries) {
        if (e.name != name) continue;
        // Looked up in the live registry, since an earlier listener may have removed, or even
        // deleted, this observer. Entries added during the post are not in the copy and wait for
        // the next one.
        bool stillThere = std::any_of(mEntries.begin(), mEntries.end(),
                                      [&](const Entry& x) { return x.observer == e.observer && x.name == e.name; });
        if (stillThere) e.observer->listener(name, sender, data);
    }
}
