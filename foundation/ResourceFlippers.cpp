/*
 * Converts resource blocks in place between stored big-endian order and the machine's
 * little-endian order, with one function for each record layout. A constant table pairs
 * four-character types with these functions; the installer walks it once and hands the pairs to
 * the registry, and the public list of types is drawn from the same table. Because swapping bytes
 * twice restores them, one function serves both reading and writing. Sizes are tested before the
 * first swap, so a refused block keeps its bytes as they were.
 */
#include "foundation/ResourceFlippers.h"

#include "foundation/SwapByte.h"

#include <bit>
#include <cstring>
#include <initializer_list>

// The swaps below are made unconditionally, which is right only where native and stored order
// differ; on a big-endian machine they would spoil good data, so the build stops there.
static_assert(std::endian::native == std::endian::little, "the stored forms are converted for a little-endian machine");

using qn::res::fourCC;
using qn::res::kFlipBadSize;
using qn::res::kFlipDone;
using qn::res::kFlipNoData;

namespace {

using Bytes = unsigned char*;

// 'htky': a 32-bit count, then count items of 8 bytes with a 16-bit number at
// item offset 6.  The size is checked in 64 bits so a hostile count cannot
// wrap the product around to the real size.
int32_t flipHotKeyTable(uint32_t, uint32_t, int16_t, void* data, std::size_t size, bool currentlyNative, void*) {
    if (data == nullptr) return kFlipNoData;
    if (size < 4) return kFlipBadSize;
    Bytes p = static_cast<Bytes>(data);
    uint32_t count = 0;
    std::memcpy(&count, p, 4);
    // The count is needed in native order before anything is swapped. Stored bytes 00 00 00 02
    // must be read as 2; the plain copy above would give 33554432. When the block is already
    // native, the copy is right as it stands.
    if (!currentlyNative) count = qn::readBE32(p);
    // A count of 2 needs 4 + 16 = 20 bytes exactly; a longer block is refused as well as a shorter
    // one.
    const uint64_t need = 4 + 8 * uint64_t(count);
    if (uint64_t(size) != need) return kFlipBadSize;
    // From here the count in the block may be in foreign order, so the loop below relies on the
    // local copy. For 2 items it swaps the numbers at offsets 10 and 18.
    qn::swap32At(p);
    for (uint64_t i = 0; i < count; ++i) qn::swap16At(p + 4 + 8 * i + 6);
    return kFlipDone;
}

// 'arrL', 'arrR': an arrow glyph record of 56 bytes, or of 60 with a leading
// format word.
int32_t flipArrowTable(uint32_t, uint32_t, int16_t, void* data, std::size_t size, bool, void*) {
    if (data == nullptr) return kFlipNoData;
    if (size != 56 && size != 60) return kFlipBadSize;
    Bytes p = static_cast<Bytes>(data);
    std::size_t base = 0;
    // The longer form moves the rest of the record up by 4 bytes, so both forms share the offsets
    // below, counted from base.
    if (size == 60) {
        qn::swap32At(p);
        base = 4;
    }
    qn::swap16At(p + base);
    qn::swap16At(p + base + 2);
    qn::swap32At(p + base + 4);
    qn::swap32At(p + base + 8);
    // Ten 32-bit values run to the end of the block: offsets 16 to 52 in the 56-byte form, 20 to
    // 56 in the 60-byte form. The four bytes at base + 12 are not swapped.
    for (std::size_t off = base + 16; off + 4 <= size; off += 4) qn::swap32At(p + off);
    return kFlipDone;
}

// Handles records made of nothing but N 16-bit numbers, with a size of exactly 2 * N bytes. The
// registry takes plain function pointers of one signature, so the small wrappers below each fix N
// for a layout: 8 numbers for two rectangles, 4 for one.
template <std::size_t N>
int32_t flipShorts(void* data, std::size_t size) {
    if (data == nullptr) return kFlipNoData;
    if (size != 2 * N) return kFlipBadSize;
    Bytes p = static_cast<Bytes>(data);
    for (std::size_t i = 0; i < N; ++i) qn::swap16At(p + 2 * i);
    return kFlipDone;
}

int32_t flipOneShort(uint32_t, uint32_t, int16_t, void* data, std::size_t size, bool, void*) {
    return flipShorts<1>(data, size);
}
int32_t flipTwoRects(uint32_t, uint32_t, int16_t, void* data, std::size_t size, bool, void*) {
    return flipShorts<8>(data, size);
}
int32_t flipOneRect(uint32_t, uint32_t, int16_t, void* data, std::size_t size, bool, void*) {
    return flipShorts<4>(data, size);
}
int32_t flipThreeShorts(uint32_t, uint32_t, int16_t, void* data, std::size_t size, bool, void*) {
    return flipShorts<3>(data, size);
}

// 'fnt ', 'gapr': the format word; the rest is single bytes.
int32_t flipLeadingWord(uint32_t, uint32_t, int16_t, void* data, std::size_t size, bool, void*) {
    if (data == nullptr) return kFlipNoData;
    // At least one byte must follow the format word, so a block of just 4 bytes is refused.
    if (size < 5) return kFlipBadSize;
    qn::swap32At(static_cast<Bytes>(data));
    return kFlipDone;
}

int32_t flipImportExport(uint32_t, uint32_t, int16_t, void* data, std::size_t size, bool, void*) {
    if (data == nullptr) return kFlipNoData;
    if (size != 78) return kFlipBadSize;
    Bytes p = static_cast<Bytes>(data);
    // Six 16-bit fields lie at these offsets and one 32-bit field at 40; the remaining bytes of
    // the 78 stay as stored.
    for (std::size_t off : {2, 4, 14, 16, 36, 38}) qn::swap16At(p + off);
    qn::swap32At(p + 40);
    return kFlipDone;
}

// 'intx', 'symx': the format word and one 16-bit index.
int32_t flipSymbolIndex(uint32_t, uint32_t, int16_t, void* data, std::size_t size, bool, void*) {
    if (data == nullptr) return kFlipNoData;
    if (size != 6) return kFlipBadSize;
    Bytes p = static_cast<Bytes>(data);
    qn::swap32At(p);
    qn::swap16At(p + 4);
    return kFlipDone;
}

// 'size' and 'spac': the format word, then N Measurements.
template <std::size_t N>
int32_t flipMeasurements(void* data, std::size_t size) {
    if (data == nullptr) return kFlipNoData;
    if (size != 4 + N * kMeasurementSize) return kFlipBadSize;
    Bytes p = static_cast<Bytes>(data);
    qn::swap32At(p);
    // Steps over the format word, then from record to record. Within a record swapMeasurementBytes
    // changes just the 32-bit value at offset 2.
    for (std::size_t i = 0; i < N; ++i) SwapByte::swapMeasurementBytes(p + 4 + i * kMeasurementSize);
    return kFlipDone;
}
int32_t flipSizeTable(uint32_t, uint32_t, int16_t, void* data, std::size_t size, bool, void*) {
    return flipMeasurements<11>(data, size);
}
int32_t flipSpaceTable(uint32_t, uint32_t, int16_t, void* data, std::size_t size, bool, void*) {
    return flipMeasurements<145>(data, size);
}

// 'styl': the format word, then 36 style records of 80 bytes whose 16-bit
// face sits at record offset 64.
int32_t flipStyleTable(uint32_t, uint32_t, int16_t, void* data, std::size_t size, bool, void*) {
    if (data == nullptr) return kFlipNoData;
    if (size != 4 + 36 * 80) return kFlipBadSize;
    Bytes p = static_cast<Bytes>(data);
    qn::swap32At(p);
    // The first face is at block offset 68 and the last at 4 + 2800 + 64 = 2868, inside the 2884
    // bytes checked above.
    for (std::size_t i = 0; i < 36; ++i) qn::swap16At(p + 4 + 80 * i + 64);
    return kFlipDone;
}

// The layout depends on the resource id, not just the type: 1128 and 1129 hold one 32-bit number,
// while 1130 is 8 bytes that need no conversion and so report success unchanged. Another id, or a
// known id with a different size, is refused.
int32_t flipUserEnvironment(uint32_t, uint32_t, int16_t id, void* data, std::size_t size, bool, void*) {
    if (data == nullptr) return kFlipNoData;
    if ((id == 1128 || id == 1129) && size == 4) {
        qn::swap32At(static_cast<Bytes>(data));
        return kFlipDone;
    }
    if (id == 1130 && size == 8) return kFlipDone;
    return kFlipBadSize;
}

// 'hkys': a compressed hot-key array; only the array stream's element bytes
// (domain 'NVQN') are converted: the 32-bit modifiers at the start of each
// 6-byte element.
int32_t flipHotKeys(uint32_t domain, uint32_t, int16_t, void* data, std::size_t size, bool, void*) {
    if (data == nullptr) return kFlipNoData;
    // A call for the resource as a whole must succeed without touching it, since the block is
    // still compressed and swapping inside it would ruin the stream.
    if (domain != kAppDataDomain) return kFlipDone;
    Bytes p = static_cast<Bytes>(data);
    // The division rounds down, so a partial element at the end is left alone: 20 bytes give 3
    // elements and 2 untouched bytes.
    for (std::size_t i = 0; i < size / 6; ++i) qn::swap32At(p + 6 * i);
    return kFlipDone;
}

// 'kdta': one block of the palette-position list: two 32-bit numbers per
// 8-byte item, converted only for calls from the block list.
int32_t flipKeyData(uint32_t domain, uint32_t, int16_t, void* data, std::size_t size, bool, void*) {
    if (data == nullptr) return kFlipNoData;
    if (domain != kAppDataDomain) return kFlipDone;
    Bytes p = static_cast<Bytes>(data);
    for (std::size_t i = 0; i < size / 8; ++i) {
        qn::swap32At(p + 8 * i);
        qn::swap32At(p + 8 * i + 4);
    }
    return kFlipDone;
}

struct FlipperEntry {
    uint32_t type;
    qn::res::CoreEndianFlipProc proc;
};

// The order here is also the order of kFlippedResourceTypes. A new row means raising the 25 here
// and in that array, its list of entries and its declaration; a size larger than the number of
// rows would leave a row with type 0 and a null function.
constexpr FlipperEntry kFlippers[25] = {
    {fourCC("htky"), flipHotKeyTable},  {fourCC("arrL"), flipArrowTable},      {fourCC("arrR"), flipArrowTable},
    {fourCC("atst"), flipOneShort},     {fourCC("clwl"), flipTwoRects},        {fourCC("mcpl"), flipTwoRects},
    {fourCC("mtbl"), flipTwoRects},     {fourCC("nudg"), flipTwoRects},        {fourCC("szlc"), flipTwoRects},
    {fourCC("uiml"), flipTwoRects},     {fourCC("ewLC"), flipOneRect},         {fourCC("prLC"), flipOneRect},
    {fourCC("ffam"), flipOneShort},     {fourCC("fnt "), flipLeadingWord},     {fourCC("gapr"), flipLeadingWord},
    {fourCC("ImEx"), flipImportExport}, {fourCC("intx"), flipSymbolIndex},     {fourCC("symx"), flipSymbolIndex},
    {fourCC("Sbsv"), flipThreeShorts},  {fourCC("size"), flipSizeTable},       {fourCC("spac"), flipSpaceTable},
    {fourCC("styl"), flipStyleTable},   {fourCC("uenv"), flipUserEnvironment}, {fourCC("hkys"), flipHotKeys},
    {fourCC("kdta"), flipKeyData},
};

// Set by constant initialization, so it already holds false if another file's static initializer
// calls ensureInstalled before this file's own initializers have run.
bool gInstalled = false;

} // namespace

namespace qn {
// The table itself is private to this file, so its types are copied out here. They are
// compile-time constants, which makes the array usable during static initialization too.
const uint32_t kFlippedResourceTypes[25] = {
    kFlippers[0].type,  kFlippers[1].type,  kFlippers[2].type,  kFlippers[3].type,  kFlippers[4].type,
    kFlippers[5].type,  kFlippers[6].type,  kFlippers[7].type,  kFlippers[8].type,  kFlippers[9].type,
    kFlippers[10].type, kFlippers[11].type, kFlippers[12].type, kFlippers[13].type, kFlippers[14].type,
    kFlippers[15].type, kFlippers[16].type, kFlippers[17].type, kFlippers[18].type, kFlippers[19].type,
    kFlippers[20].type, kFlippers[21].type, kFlippers[22].type, kFlippers[23].type, kFlippers[24].type,
};
} // namespace qn

void ResourceFlippersInstaller::ensureInstalled() {
    if (gInstalled) return;
    // Set before the loop, so a call made while registration is under way returns at once.
    gInstalled = true;
    for (const FlipperEntry& e : kFlippers)
        qn::res::CoreEndianInstallFlipper(qn::res::kResourceDomain, e.type, e.proc, nullptr);
}

ResourceFlippersInstaller::ResourceFlippersInstaller() { ensureInstalled(); }

// Defining the object at namespace scope runs its constructor during start-up. If ensureInstalled
// was called earlier, the constructor finds the flag set and registers nothing twice.
ResourceFlippersInstaller sResFlipperInstaller;
