// Reads arbitrary bytes as a stored array stream (the expanded resource) of
// hot keys and of 32-bit numbers; an accepted stream must give a consistent
// array whose stream reads back the same.
#include "foundation/HArray.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

template <class T>
void exercise(uint32_t type, const uint8_t* data, size_t size) {
    HArray<T> a;
    std::vector<unsigned char> in(data, data + size);
    a.ReadStream(type, 1, in.data(), in.size());
    if (a.GetCount() > a.GetCapacity()) std::abort();
    if (a.GetCapacity() != 0 && uint64_t(get_handle_size(a.GetDataHandle())) < uint64_t(a.GetCapacity()) * sizeof(T))
        std::abort();
    for (unsigned i = 0; i < a.GetCount(); ++i) {
        T e;
        if (!a.Get(long(i), &e)) std::abort();
    }
    if (a.GetCapacity() != 0) {
        std::vector<unsigned char> again = a.MakeStream(type, 1);
        HArray<T> b;
        if (b.ReadStream(type, 1, again.data(), again.size()) != a.GetCount()) std::abort();
    }
    T extra{};
    try {
        a.Append(&extra, 1);
    } catch (unsigned int) {
        // Out of memory is an ordinary result of growing a very large array.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using HotKey = unsigned char[6];
    exercise<HotKey>(qn::res::fourCC("hkys"), data, size);
    exercise<unsigned int>(qn::res::fourCC("tstu"), data, size);
    return 0;
}
