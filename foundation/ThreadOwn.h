#pragma once
// A thread's own object of a large kind (a memo of kept texts or tables),
// made on the heap at the thread's first use and freed when the thread ends.
//
// Every thread of the process, the ones Qt and the other libraries start
// included, gets the program's whole block of thread-local data, written out
// when the thread is made: a memo of kilobytes kept there costs each of those
// threads fresh pages it never uses.  Kept this way it costs a pointer.
#include <memory>

namespace qn {

// `T` must be a type of the one place that keeps it: the object is shared by
// every use of the same `T` on a thread.
template <typename T>
T& ThreadOwn() {
    thread_local std::unique_ptr<T> own;
    if (!own) own = std::make_unique<T>();
    return *own;
}

} // namespace qn
