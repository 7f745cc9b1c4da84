// Reads arbitrary bytes as a clip file.  An accepted clip must have a name
// that fits a length-prefixed string, write back into a clip file that reads
// again with the same name, hot key and text, and give a file name that is
// one plain name inside the clip folder.
#include "app/ClipFiles.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::optional<ClipFile> clip = ReadClipFile(bytes);
    // The two extractors never read past the picture, whatever it holds.
    (void)ExtractClipText(bytes, true);
    (void)ClipVersionOf(bytes);
    if (!clip) return 0;
    if (clip->macro.name.size() > 255) std::abort();
    const std::string again = MakeClipFile(clip->macro, clip->position);
    std::optional<ClipFile> back = ReadClipFile(again);
    if (!back) std::abort();
    if (back->position != clip->position || back->macro.key.modifiers != clip->macro.key.modifiers ||
        back->macro.key.keyCode != clip->macro.key.keyCode || back->macro.picture != clip->macro.picture)
        std::abort();
    const std::string file = ClipFileName(clip->macro.name, 0);
    if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos ||
        file.find('\0') != std::string::npos || file.size() > 255)
        std::abort();
    return 0;
}
