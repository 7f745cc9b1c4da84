#pragma once
// Broadcasters and listeners: a control tells its listeners its message (by
// default its pane ID) whenever its value changes, by the user or by code.
#include "platform/framework/FrameworkTypes.h"

#include <vector>

class LBroadcaster;

class LListener {
public:
    LListener() = default;
    virtual ~LListener();
    LListener(const LListener&) = delete;
    LListener& operator=(const LListener&) = delete;

    virtual void ListenToMessage(MessageT message, void* ioParam) = 0;

    // While not listening, broadcasts reach this listener but are dropped.
    void StartListening() { mListening = true; }
    void StopListening() { mListening = false; }
    bool IsListening() const { return mListening; }

private:
    friend class LBroadcaster;
    std::vector<LBroadcaster*> mBroadcasters;
    bool mListening = true;
};

class LBroadcaster {
public:
    LBroadcaster() = default;
    virtual ~LBroadcaster();
    LBroadcaster(const LBroadcaster&) = delete;
    LBroadcaster& operator=(const LBroadcaster&) = delete;

    void AddListener(LListener* listener);
    void RemoveListener(LListener* listener);
    bool HasListener(const LListener* listener) const;
    // Tells every listening listener; a listener may remove itself, others or
    // the broadcaster's other listeners while it is told.
    void BroadcastMessage(MessageT message, void* ioParam = nullptr);

    void StartBroadcasting() { mBroadcasting = true; }
    void StopBroadcasting() { mBroadcasting = false; }

private:
    friend class LListener;
    std::vector<LListener*> mListeners;
    bool mBroadcasting = true;
    bool* mAlive = nullptr; // set while broadcasting, cleared when destroyed
};

// Stops a listener listening for the life of the scope (code that changes a
// control value and must not run its own handler).
class StListenerOff {
public:
    explicit StListenerOff(LListener* l) : mListener(l), mWas(l && l->IsListening()) {
        if (l) l->StopListening();
    }
    ~StListenerOff() {
        if (mListener && mWas) mListener->StartListening();
    }
    StListenerOff(const StListenerOff&) = delete;
    StListenerOff& operator=(const StListenerOff&) = delete;

private:
    LListener* mListener;
    bool mWas;
};
