// Reads arbitrary bytes as a sequence of palette-button drops on the user
// toolbar: 16 bytes of drag data and one byte for the drop slot each.  A
// drop from a torn-off palette registers the item, one from the toolbar
// moves it (odd slot byte) or throws it in the Trash well (even).  Whatever
// comes, the list holds at most its 100 usable items, none twice, and drag
// data written for a decoded drop decodes to the same drop.
#include "drawing/EquationRenderer.h"
#include "ui/PaletteDragRecords.h"
#include "ui/PaletteGeometry.h"
#include "ui/UserItems.h"

#include <QByteArray>

#include <cstdlib>
#include <set>
#include <utility>

using namespace qn_palette;

// The engine is prepared as the editor's start prepares it.  The first
// item's picture opens the system's font configuration, which keeps what it
// read for the life of the process: opened once here, so that the leak check
// of each input sees only what that input did.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qndraw::prepare_engine();
    for (int item = 0; item < 64; ++item)
        if (IsUsableItem(0, item)) {
            UserItems::Shared().Insert(0, item, -1);
            break;
        }
    UserItems::Shared().Clear();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UserItems& items = UserItems::Shared();
    items.Clear();
    constexpr size_t kDrop = 17;
    for (size_t at = 0; at + kDrop <= size && at < kDrop * 512; at += kDrop) {
        const QByteArray bytes(reinterpret_cast<const char*>(data + at), 16);
        const auto drop = DecodePaletteButton(bytes);
        if (!drop) continue;
        const auto again = DecodePaletteButton(EncodePaletteButton(*drop));
        if (!again || again->palette != drop->palette || again->item != drop->item || again->source != drop->source)
            std::abort();
        const int slot = int(data[at + 16]) - 8; // some slots before the first
        if (drop->source == kFromTornOffPalette) {
            items.Insert(drop->palette, drop->item, slot);
        } else if (slot & 1) {
            items.Move(drop->item, slot / 2);
        } else {
            items.Remove(drop->item);
        }
        if (items.Count() < 0 || items.Count() > kMaxUserItems) std::abort();
        std::set<std::pair<int, int>> seen;
        for (int i = 0; i < items.Count(); ++i) {
            const auto u = items.At(i);
            if (!u || !IsUsableItem(u->palette, u->item) || !seen.insert({u->palette, u->item}).second) std::abort();
        }
    }
    return 0;
}
