// Reads arbitrary bytes as the stored rows of the palette-button hot keys
// (the first byte picks which row the rest replaces).
// What is read must be at most the list's limit of entries and write back
// into sound rows that read again the same.
#include "app/HotKeyFile.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::vector<unsigned char> in(data + 1, data + size);
    std::vector<HotKeyEntry> sample(2);
    sample[0].key = HOTKEY{0x0100, 0x2E, 'M'};
    sample[0].item = {20, 5};
    sample[0].picture = "pict";
    std::vector<unsigned char> keys = MakeHotKeyRow(sample), pictures = MakeButtonPictureRow(sample),
                               items = MakePaletteItemRow(sample);
    switch (data[0] % 3) {
    case 0: keys = in; break;
    case 1: pictures = in; break;
    default: items = in; break;
    }
    const std::vector<HotKeyEntry> entries = ReadHotKeyRows(&keys, &pictures, &items).entries;
    if (entries.size() > kMaxHotKeyEntries) std::abort();
    const std::vector<unsigned char> k = MakeHotKeyRow(entries), p = MakeButtonPictureRow(entries),
                                     i = MakePaletteItemRow(entries);
    const HotKeyRows back = ReadHotKeyRows(&k, &p, &i);
    if (!back.damage.empty() || back.entries.size() != entries.size()) std::abort();
    for (std::size_t n = 0; n < entries.size(); ++n)
        if (back.entries[n].picture != entries[n].picture || back.entries[n].item.palette != entries[n].item.palette)
            std::abort();
    return 0;
}
