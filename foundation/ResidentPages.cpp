#include "foundation/ResidentPages.h"

#include <atomic>
#include <cerrno>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace qn::memory {

namespace {

// Asks the system to fault a range in for writing (Linux 5.14 on); older C
// libraries do not name it.
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23;
#endif

} // namespace

bool MakeResident(const void* from, std::size_t bytes) noexcept {
    static std::atomic<bool> unknown{false};
    if (!from || !bytes || unknown.load(std::memory_order_relaxed)) return false;
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(from) & ~(page - 1);
    const std::uintptr_t stop = (reinterpret_cast<std::uintptr_t>(from) + bytes + page - 1) & ~(page - 1);
    if (madvise(reinterpret_cast<void*>(start), stop - start, kPopulateWrite) == 0) return true;
    if (errno == EINVAL) unknown.store(true, std::memory_order_relaxed);
    return false;
}

} // namespace qn::memory
