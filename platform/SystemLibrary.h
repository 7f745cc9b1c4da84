#pragma once
// A system library loaded on first use rather than named by the program: a
// start does not pay for it and for the libraries it brings.  It is opened by
// its versioned name, found by the system's own search (no path of ours), its
// functions bound one by one into a table of pointers typed from its header,
// and kept loaded for the rest of the run.
#include <dlfcn.h>

#include <string>

namespace qn::platform {

class SystemLibrary {
public:
    explicit SystemLibrary(const char* soname) : mHandle(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
        if (!mHandle) {
            const char* error = ::dlerror();
            mOpenError = error ? error : "not found";
        }
    }

    // Sets `fn` to the library's function `name`; null when the library did
    // not open or has no such function.
    template <class Fn>
    void Bind(Fn*& fn, const char* name) {
        fn = mHandle ? reinterpret_cast<Fn*>(::dlsym(mHandle, name)) : nullptr;
        mComplete = mComplete && fn != nullptr;
    }

    bool Opened() const { return mHandle != nullptr; }
    // Why it did not open.
    const std::string& OpenError() const { return mOpenError; }
    // Opened, and every function bound so far found.
    bool Complete() const { return mHandle && mComplete; }

private:
    void* mHandle;
    std::string mOpenError;
    bool mComplete = true;
};

} // namespace qn::platform
