// The web form of a QNF text: compressed, then written as framed 6-bit text.
#include "foundation/CompressedBlock.h"
#include "foundation/HString.h"
#include "foundation/Memory.h"
#include "foundation/SixBitText.h"

Handle MakeQNFWebData(HString& text) { return MakeQNFWebData(text, kZipLevel); }

// The caller owns the returned block; the compressed one is freed by its guard on every path.
Handle MakeQNFWebData(HString& text, int level) {
    const std::string_view chars = text.view();
    if (chars.size() > UINT32_MAX) return nullptr;
    Handle packed = zip(const_cast<char*>(chars.data()), unsigned(chars.size()), level);
    if (packed == nullptr) return nullptr;
    HStHandle packedGuard(packed);
    const long packedSize = GetHandleSize(packed);
    // Keeps the size within int for the cast below.
    if (packedSize > long(INT32_MAX / 2)) return nullptr;
    const long room = sixBitLength(packedSize) + 9;
    Handle web = NewHandleClear(room);
    if (web == nullptr) return nullptr;
    // Both blocks stay pinned while the encoder works on their raw addresses.
    HLock(packed);
    HLock(web);
    const int n = make6BitWebData(reinterpret_cast<unsigned char*>(*packed), reinterpret_cast<unsigned char*>(*web),
                                  int(packedSize));
    HUnlock(web);
    HUnlock(packed);
    // Trims the block to the n bytes written, after unpinning because resizing may move it.
    // MemError must be read before another block call replaces its result.
    SetHandleSize(web, n);
    if (MemError() != 0 || n == 0) {
        DisposeHandle(web);
        return nullptr;
    }
    return web;
}
