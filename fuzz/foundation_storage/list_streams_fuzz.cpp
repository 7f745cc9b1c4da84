// Reads arbitrary bytes as the stored forms of the block list (palette
// positions, converted per 8-byte item) and the string list.
#include "foundation/HHandleMgr.h"
#include "foundation/HStrMgr.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> in(data, data + size);
    {
        HHandleMgr blocks;
        const unsigned n = blocks.ReadListStream(qn::res::fourCC("kdta"), 5335, in.data(), in.size());
        if (n != blocks.GetCount()) std::abort();
        std::vector<unsigned char> again;
        if (n != 0) {
            if (!blocks.MakeListStream(qn::res::fourCC("kdta"), 5335, again)) std::abort();
            HHandleMgr back;
            if (back.ReadListStream(qn::res::fourCC("kdta"), 5335, again.data(), again.size()) != n) std::abort();
        }
    }
    {
        HStrMgr strings;
        const unsigned n = strings.ReadListStream(in.data(), in.size());
        if (n != strings.GetCount()) std::abort();
        strings.Sort();
        std::vector<unsigned char> again;
        if (n != 0 && !strings.MakeListStream(again)) std::abort();
    }
    return 0;
}
