#pragma once

// The instance of T of the calling thread, made on the thread's first use and
// destroyed when the thread ends.  The conversion engine's error and warning
// records live here: two conversions running on two threads each see only
// their own errors and warnings.
template <typename T>
class CMlSingleton {
public:
    static T* GetInstance() {
        thread_local T instance;
        return &instance;
    }

protected:
    CMlSingleton() = default;
};
