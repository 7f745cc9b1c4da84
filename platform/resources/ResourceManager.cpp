/*
 * Keeps a process-wide list of open resource files and routes calls to them by reference number or
 * through the current file. Lookups return copies of the bytes, while changes pass through
 * currentForChange before ResourceFile edits its map in memory. Outcomes go into one shared
 * lastError, so ResError has to be read before another call overwrites it. A file must be opened
 * or chosen first, or calls on the current file end in resFNotFound.
 */
#include "platform/resources/ResourceManager.h"

#include <algorithm>
#include <memory>

namespace qn::res {
namespace {

struct OpenFile {
    int16_t refNum;
    bool writable;
    // Held by pointer so that the address given out by resourceFileOf stays valid when the vector
    // grows or another file is closed; it ends when this file closes.
    std::unique_ptr<ResourceFile> file;
};

struct Chain {
    std::vector<OpenFile> files; // in the order opened
    int16_t current = kNoResFile;
    int16_t nextRef = 1;
    int16_t lastError = noErr;
};

Chain& chain() {
    static Chain c;
    return c;
}

// The result points into the vector, so it must not be kept across opening or closing a file.
OpenFile* openFile(int16_t refNum) {
    for (auto& f : chain().files)
        if (f.refNum == refNum) return &f;
    return nullptr;
}

int16_t setError(int16_t err) {
    chain().lastError = err;
    return err;
}

// Sets the error itself before returning null, so callers simply leave in that case.
OpenFile* currentForChange() {
    OpenFile* f = openFile(chain().current);
    if (f == nullptr) {
        setError(resFNotFound);
        return nullptr;
    }
    if (!f->writable) {
        setError(permErr);
        return nullptr;
    }
    return f;
}

// Numbers run from 1 to 32767 and then start at 1 again, skipping those still open. Wrapping by
// hand keeps out 0 and the negative values, among them kNoResFile. After 32767 tries each number
// has been tested once.
int16_t allocRef() {
    Chain& c = chain();
    for (int tries = 0; tries < 32767; ++tries) {
        int16_t ref = c.nextRef;
        c.nextRef = c.nextRef == 32767 ? 1 : int16_t(c.nextRef + 1);
        if (openFile(ref) == nullptr) return ref;
    }
    return kNoResFile;
}

} // namespace

int16_t ResError() { return chain().lastError; }

void CreateResFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        setError(dupFNErr);
        return;
    }
    // Saving an object without resources writes just the 20-byte header with a count of 0. The new
    // file is not opened.
    ResourceFile empty;
    setError(empty.save(path));
}

int16_t OpenResFile(const std::filesystem::path& path, bool writable) {
    std::error_code ec;
    // Resolving the path lets spellings that differ by a link or a ".." match the entry already
    // open, instead of loading a second copy whose save would overwrite the first one's changes.
    std::filesystem::path canon = std::filesystem::weakly_canonical(path, ec);
    if (ec) canon = path;
    for (auto& f : chain().files)
        if (f.file->path() == canon) {
            // The writable argument plays no part here: the file keeps the access it was first
            // opened with.
            chain().current = f.refNum;
            setError(noErr);
            return f.refNum;
        }
    auto file = std::make_unique<ResourceFile>();
    int16_t err = file->load(canon);
    if (err != noErr) {
        setError(err);
        return kNoResFile;
    }
    int16_t ref = allocRef();
    if (ref == kNoResFile) {
        setError(ioErr);
        return kNoResFile;
    }
    chain().files.push_back(OpenFile{ref, writable, std::move(file)});
    chain().current = ref;
    setError(noErr);
    return ref;
}

void UpdateResFile(int16_t refNum) {
    OpenFile* f = openFile(refNum);
    if (f == nullptr) {
        setError(resFNotFound);
        return;
    }
    // Tested before the access check, so a read-only file without changes gives noErr, not
    // permErr.
    if (!f->file->changed()) {
        setError(noErr);
        return;
    }
    if (!f->writable) {
        setError(permErr);
        return;
    }
    setError(f->file->save());
}

void CloseResFile(int16_t refNum) {
    Chain& c = chain();
    auto it = std::find_if(c.files.begin(), c.files.end(), [&](const OpenFile& f) { return f.refNum == refNum; });
    if (it == c.files.end()) {
        setError(resFNotFound);
        return;
    }
    int16_t err = noErr;
    // The file is closed whatever save returns, so err, set at the end, is the only sign that its
    // changes did not reach the disk.
    if (it->writable && it->file->changed()) err = it->file->save();
    bool wasCurrent = c.current == refNum;
    c.files.erase(it);
    // The most recently opened file left takes over, even if it is newer than the closed one: with
    // 1, 2 and 3 open and 2 current, closing 2 makes 3 current.
    if (wasCurrent) c.current = c.files.empty() ? kNoResFile : c.files.back().refNum;
    setError(err);
}

void UseResFile(int16_t refNum) {
    if (openFile(refNum) == nullptr) {
        setError(resFNotFound);
        return;
    }
    chain().current = refNum;
    setError(noErr);
}

int16_t CurResFile() {
    setError(noErr);
    return chain().current;
}

ResourceFile* resourceFileOf(int16_t refNum) {
    OpenFile* f = openFile(refNum);
    return f ? f->file.get() : nullptr;
}

std::optional<ResBytes> Get1Resource(uint32_t type, int16_t id) {
    OpenFile* f = openFile(chain().current);
    if (f == nullptr) {
        setError(resFNotFound);
        return std::nullopt;
    }
    if (const Resource* r = f->file->find(type, id)) {
        setError(noErr);
        return r->data;
    }
    setError(resNotFound);
    return std::nullopt;
}

std::optional<ResBytes> GetResource(uint32_t type, int16_t id) {
    Chain& c = chain();
    bool searching = false;
    for (auto it = c.files.rbegin(); it != c.files.rend(); ++it) {
        // Files newer than the current one are passed over: with 1, 2 and 3 open and 2 current, 3
        // is skipped, then 2 and 1 are searched.
        if (it->refNum == c.current) searching = true;
        if (!searching) continue;
        if (const Resource* r = it->file->find(type, id)) {
            setError(noErr);
            return r->data;
        }
    }
    setError(c.current == kNoResFile ? resFNotFound : resNotFound);
    return std::nullopt;
}

std::optional<ResBytes> Get1NamedResource(uint32_t type, const std::string& name) {
    OpenFile* f = openFile(chain().current);
    if (f == nullptr) {
        setError(resFNotFound);
        return std::nullopt;
    }
    if (const Resource* r = f->file->findNamed(type, name)) {
        setError(noErr);
        return r->data;
    }
    setError(resNotFound);
    return std::nullopt;
}

std::optional<std::string> Get1ResourceName(uint32_t type, int16_t id) {
    OpenFile* f = openFile(chain().current);
    const Resource* r = f ? f->file->find(type, id) : nullptr;
    setError(r ? noErr : (f ? resNotFound : resFNotFound));
    if (!r) return std::nullopt;
    return r->name;
}

int16_t Count1Resources(uint32_t type) {
    OpenFile* f = openFile(chain().current);
    if (f == nullptr) {
        setError(resFNotFound);
        return 0;
    }
    setError(noErr);
    // A type can have up to 65536 IDs, so the count is capped before the cast, which could
    // otherwise give a negative number.
    return int16_t(std::min<std::size_t>(f->file->ids(type).size(), 32767));
}

std::vector<int16_t> Get1ResourceIDs(uint32_t type) {
    OpenFile* f = openFile(chain().current);
    if (f == nullptr) {
        setError(resFNotFound);
        return {};
    }
    setError(noErr);
    return f->file->ids(type);
}

void AddResource(ResBytes data, uint32_t type, int16_t id, const std::string& name) {
    if (OpenFile* f = currentForChange()) setError(f->file->add(type, id, name, std::move(data)));
}

void SetResourceData(uint32_t type, int16_t id, ResBytes data) {
    if (OpenFile* f = currentForChange()) setError(f->file->setData(type, id, std::move(data)));
}

void RemoveResource(uint32_t type, int16_t id) {
    if (OpenFile* f = currentForChange()) setError(f->file->remove(type, id));
}

void WriteResource(uint32_t type, int16_t id) {
    OpenFile* f = currentForChange();
    if (f == nullptr) return;
    if (f->file->find(type, id) == nullptr) {
        setError(resNotFound);
        return;
    }
    // type and id only have to name an existing resource; save writes the whole file, so pending
    // changes to other resources go out as well.
    setError(f->file->changed() ? f->file->save() : int16_t(noErr));
}

// nextRef is not reset, so new files continue the numbering instead of starting at 1 again.
void CloseAllResFilesWithoutSaving() {
    chain().files.clear();
    chain().current = kNoResFile;
    setError(noErr);
}

} // namespace qn::res
