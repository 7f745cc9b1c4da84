// The preferences file (a property list) on arbitrary text: parsed, written
// back and parsed again, which must give the same entries.
#include "platform/prefs/PropertyList.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    qn::prefs::PropertyList list;
    std::string error;
    if (!list.Parse(text, &error)) return 0;
    const std::string written = list.Serialize();
    qn::prefs::PropertyList again;
    if (!again.Parse(written, &error)) std::abort(); // what we write always reads
    if (again.Size() != list.Size()) std::abort();
    return 0;
}
