/*
 * Links broadcasters and listeners both ways through raw pointers. Adding and removing change both
 * lists together, and each destructor takes its object out of the other side's lists, so no
 * dangling pointer stays behind. A broadcast walks a copy, since listeners may change the list
 * meanwhile.
 */
#include "platform/framework/LBroadcaster.h"

#include <algorithm>

namespace {
template <typename T>
void eraseAll(std::vector<T*>& v, const T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
} // namespace

LListener::~LListener() {
    std::vector<LBroadcaster*> bs = mBroadcasters;
    for (LBroadcaster* b : bs) b->RemoveListener(this);
}

LBroadcaster::~LBroadcaster() {
    if (mAlive) *mAlive = false;
    for (LListener* l : mListeners) eraseAll(l->mBroadcasters, this);
}

void LBroadcaster::AddListener(LListener* listener) {
    if (!listener || HasListener(listener)) return;
    mListeners.push_back(listener);
    listener->mBroadcasters.push_back(this);
}

void LBroadcaster::RemoveListener(LListener* listener) {
    if (!listener) return;
    eraseAll(mListeners, listener);
    eraseAll(listener->mBroadcasters, this);
}

bool LBroadcaster::HasListener(const LListener* listener) const {
    return std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end();
}

void LBroadcaster::BroadcastMessage(MessageT message, void* ioParam) {
    if (!mBroadcasting) return;
    // This flag lives on the stack, so it can be read after a listener has destroyed the
    // broadcaster; a nested broadcast passes the news outward through the previous flag.
    bool alive = true;
    bool* outer = mAlive;
    mAlive = &alive;
    std::vector<LListener*> snapshot = mListeners;
    for (LListener* l : snapshot) {
        // The copy may still hold a listener that an earlier one removed or destroyed.
        if (!HasListener(l)) continue;
        if (l->IsListening()) l->ListenToMessage(message, ioParam);
        if (!alive) {
            // The broadcaster was destroyed by a listener: stop at once.
            if (outer) *outer = false;
            return;
        }
    }
    mAlive = outer;
}
