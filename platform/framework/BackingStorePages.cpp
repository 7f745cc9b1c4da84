#include "platform/framework/BackingStorePages.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace qn::framework {

void MakeBackingStorePages(QWidget* window) {
#ifdef MADV_POPULATE_WRITE
    if (!window || !window->isWindow() || !window->isVisible() || !window->testAttribute(Qt::WA_WState_Created)) return;
    QBackingStore* store = window->backingStore();
    if (!store || window->size().isEmpty()) return;
    // The size the first drawing gives it, so that the drawing keeps this store.
    if (store->size() != window->size()) store->resize(window->size());
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) return;
    auto* image = static_cast<QImage*>(device);
    if (image->isNull()) return;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return;
    const std::uintptr_t page = std::uintptr_t(pageSize);
    // bits() of a const image does not detach it from the shared memory.
    const uchar* bits = static_cast<const QImage*>(image)->constBits();
    const std::uintptr_t begin = (std::uintptr_t(bits) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(bits) + std::uintptr_t(image->sizeInBytes())) & ~(page - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)window;
#endif
}

} // namespace qn::framework
