// The readers of the QNF data that EPS, GIF, PNG and JPEG files carry.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "export/EmbeddedQnf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)qn::exporter::qnf_from_picture_bytes(bytes);
    (void)qn::exporter::qnf_from_eps_text(bytes);
    (void)qn::exporter::qnf_from_gif(bytes);
    (void)qn::exporter::qnf_from_png(bytes);
    (void)qn::exporter::qnf_from_jpeg(bytes);
    return 0;
}
