#pragma once
// Byte-order converters ("flippers") registered per data domain and resource
// type.  The resource store calls the converter of a resource's type when it
// reads the resource from a file (big-endian to native) and when it writes it
// (native to big-endian); the stored arrays and block lists call the same
// converters for their element bytes with their own domain.
#include <cstddef>
#include <cstdint>

namespace qn::res {

// Four-character code, first character in the most significant byte.
constexpr uint32_t fourCC(const char (&s)[5]) {
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
           uint32_t(uint8_t(s[3]));
}

// The domain the resource store passes to a flipper.
inline constexpr uint32_t kResourceDomain = fourCC("rsrc");

// Flipper results.
inline constexpr int32_t kFlipDone = 0;
inline constexpr int32_t kFlipNoData = -4940;  // null data pointer
inline constexpr int32_t kFlipBadSize = -4942; // size does not fit the type; nothing converted
inline constexpr int32_t kFlipParamErr = -50;

// data: the bytes to convert in place; size: their number; currentlyNative:
// true when the bytes are in native order and are to become big-endian, false
// for the reverse; refCon: the value given at registration.
using CoreEndianFlipProc = int32_t (*)(uint32_t dataDomain, uint32_t dataType, int16_t id, void* data, std::size_t size,
                                       bool currentlyNative, void* refCon);

// Registers (or replaces) the flipper of `type` in `domain`.  A null proc
// removes the registration.  Returns 0, or kFlipParamErr for a zero domain.
int32_t CoreEndianInstallFlipper(uint32_t domain, uint32_t type, CoreEndianFlipProc proc, void* refCon);

// Looks the flipper of `type` in `domain` up.  Returns 0 and fills proc and
// refCon (either may be null) when one is registered, else kFlipParamErr with
// *proc set to null.
int32_t CoreEndianGetFlipper(uint32_t domain, uint32_t type, CoreEndianFlipProc* proc, void** refCon);

// Calls the flipper registered for `type` in the resource domain, passing
// `callerDomain` as the data domain.  Returns 0 without touching the bytes
// when no flipper is registered; otherwise the flipper's status.
int32_t flipWithRegistered(uint32_t callerDomain, uint32_t type, int16_t id, void* data, std::size_t size,
                           bool currentlyNative);

} // namespace qn::res
