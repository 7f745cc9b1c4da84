#include "platform/framework/BackingStorePages.h"

#include "foundation/ResidentPages.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

namespace qn::framework {

void MakeBackingStorePages(QWidget* window) {
    if (!window || !window->isWindow() || !window->isVisible() || !window->testAttribute(Qt::WA_WState_Created)) return;
    QBackingStore* store = window->backingStore();
    if (!store || window->size().isEmpty()) return;
    // The size the first drawing gives it, so that the drawing keeps this store.
    if (store->size() != window->size()) store->resize(window->size());
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) return;
    // constBits() does not detach the image from the shared memory.
    const auto* image = static_cast<const QImage*>(device);
    if (!image->isNull()) qn::memory::MakeResident(image->constBits(), std::size_t(image->sizeInBytes()));
}

} // namespace qn::framework
