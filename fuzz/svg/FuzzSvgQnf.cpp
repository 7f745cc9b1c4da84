// The reader of the QNF data that an SVG document carries, and the decoding
// of what it finds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "svg/SvgExport.h"
#include "svg/SvgGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string web;
    (void)svg_generator::getQnfDataFromSVG(text, web);
    (void)qnf_from_svg(std::move(text));
    return 0;
}
