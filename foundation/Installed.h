#pragma once
// A value the shell gives the engine that is not a callable (a table):
// installed by the composition root and counted like a hook (see
// foundation/Hook.h), read by the engine through get().
#include <utility>

namespace qn {

template <class T>
class Installed {
public:
    const T& get() const { return mValue; }
    void install(T value) {
        mValue = std::move(value);
        ++mInstalls;
    }
    // How many times a value was installed.
    unsigned installs() const { return mInstalls; }
    // The test's switch: empties it and gives back what it held, and puts
    // that back later; neither counts as an install.
    T takeAside() { return std::exchange(mValue, T{}); }
    void putBack(T value) { mValue = std::move(value); }

private:
    T mValue{};
    unsigned mInstalls = 0;
};

} // namespace qn
