#pragma once
// The byte-order converters of the program's own resource types, registered
// with the flipper registry of the resource store for the domain 'rsrc'
// before main runs.  The resource store calls them when it reads or writes a
// resource of one of these types; the stored arrays and block lists call them
// for their element bytes with the domain 'NVQN'.
//
// Every flipper returns 0 when done, -4940 for a null data pointer and -4942
// (nothing converted) when the size does not fit the type.
#include "platform/resources/CoreEndian.h"

#include <cstddef>
#include <cstdint>

// The program's creator code: the data domain of calls from arrays and lists.
inline constexpr uint32_t kAppDataDomain = qn::res::fourCC("NVQN");

class ResourceFlippersInstaller {
public:
    ResourceFlippersInstaller();
    // Registers the flippers once; later calls do nothing.  Code that reads
    // resource files without going through the stored arrays calls it (or
    // refers to sResFlipperInstaller) so that the registration is linked in.
    static void ensureInstalled();
};

// The one installer object; its construction registers the flippers.
extern ResourceFlippersInstaller sResFlipperInstaller;

namespace qn {
// The resource types in the order of registration (25 entries).
extern const uint32_t kFlippedResourceTypes[25];
} // namespace qn
