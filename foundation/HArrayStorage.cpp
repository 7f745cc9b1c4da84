// Shared, non-template parts of the growable array's stored form: checking a
// stream header and moving compressed streams in and out of the current
// resource file.
#include "foundation/HArray.h"

namespace qn {

bool checkArrayStream(const unsigned char* stream, std::size_t size, std::size_t elementSize, ArrayStreamInfo& info) {
    if (stream == nullptr || size < kArrayHeadSize || elementSize == 0) return false;
    info.capacity = readBE32(stream);
    info.count = readBE32(stream + 4);
    info.grow = readBE32(stream + 8);
    info.sorted = stream[12] != 0 ? 1 : 0;
    info.blockBytes = size - kArrayHeadSize;
    if (info.count > info.capacity) return false;
    if (info.capacity == 0) return true; // an array without storage
    // A grow step of 0 would divide by zero when the array grows; an absurd
    // one would make the next append ask for gigabytes.
    if (info.grow == 0 || info.grow > kMaxArrayGrowStep) return false;
    // 64-bit product: a 32-bit capacity times the element size cannot wrap.
    const uint64_t need = uint64_t(info.capacity) * uint64_t(elementSize);
    if (need > uint64_t(info.blockBytes)) return false;
    if (info.blockBytes > std::size_t(kMaxBlockSize)) return false;
    return true;
}

std::optional<std::vector<unsigned char>> readCompressedResource(uint32_t type, int16_t id) {
    ResourceFlippersInstaller::ensureInstalled();
    std::optional<std::vector<unsigned char>> raw = qn::res::Get1Resource(type, id);
    if (!raw || raw->size() > UINT32_MAX) return std::nullopt;
    Handle expanded = unzip(reinterpret_cast<char*>(raw->data()), unsigned(raw->size()));
    if (expanded == nullptr) return std::nullopt;
    HStHandle guard(expanded);
    const long total = GetHandleSize(expanded);
    if (total < 10) return std::nullopt;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(*expanded);
    return std::vector<unsigned char>(p, p + (total - 10));
}

std::optional<std::vector<unsigned char>> zipToBytes(const unsigned char* data, std::size_t size) {
    if (size > UINT32_MAX) return std::nullopt;
    Handle packed = zip(reinterpret_cast<char*>(const_cast<unsigned char*>(data)), unsigned(size));
    if (packed == nullptr) return std::nullopt;
    HStHandle guard(packed);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(*packed);
    return std::vector<unsigned char>(p, p + GetHandleSize(packed));
}

bool replaceResource(uint32_t type, int16_t id, const unsigned char* name, std::vector<unsigned char> bytes) {
    ResourceFlippersInstaller::ensureInstalled();
    std::string resName;
    if (name != nullptr) resName.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    qn::res::ResourceFile* file = qn::res::resourceFileOf(qn::res::CurResFile());
    if (file == nullptr) return false;
    // Keep the old resource until the new one is in place.
    std::optional<qn::res::Resource> old;
    if (const qn::res::Resource* r = file->find(type, id)) old = *r;
    if (old) {
        qn::res::RemoveResource(type, id);
        if (qn::res::ResError() != qn::res::noErr) return false;
    }
    qn::res::AddResource(std::move(bytes), type, id, resName);
    if (qn::res::ResError() != qn::res::noErr) {
        if (old) qn::res::AddResource(std::move(old->data), type, id, old->name);
        return false;
    }
    qn::res::WriteResource(type, id);
    return qn::res::ResError() == qn::res::noErr;
}

void removeResourceIfAny(uint32_t type, int16_t id) {
    if (qn::res::Get1Resource(type, id)) qn::res::RemoveResource(type, id);
}

bool storeStream(uint32_t type, int16_t id, const unsigned char* name, std::vector<unsigned char> stream,
                 bool compressed) {
    if (compressed) {
        std::optional<std::vector<unsigned char>> packed = zipToBytes(stream.data(), stream.size());
        if (!packed) return false;
        stream = std::move(*packed);
    }
    return replaceResource(type, id, name, std::move(stream));
}

signed char compareElementText(const unsigned char* a, const unsigned char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = a[i], cb = b[i];
        // The sign of the difference, not the difference cut to 8 bits: a
        // difference of 128 or more must not turn into a negative result.
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) break;
    }
    return 0;
}

} // namespace qn
