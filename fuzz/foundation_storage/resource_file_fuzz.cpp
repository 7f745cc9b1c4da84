// Parses arbitrary bytes as a resource file; an accepted file must write out
// to an image that parses to the same resources.
#include "foundation/ResourceFlippers.h"
#include "platform/resources/ResourceFile.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResourceFlippersInstaller::ensureInstalled();
    std::vector<unsigned char> in(data, data + size);
    qn::res::ResourceFile f;
    if (f.parse(in.data(), in.size()) != qn::res::noErr) return 0;
    const std::vector<unsigned char> image = f.serialize();
    qn::res::ResourceFile g;
    if (g.parse(image.data(), image.size()) != qn::res::noErr || g.size() != f.size()) std::abort();
    if (g.serialize() != image) std::abort();
    return 0;
}
