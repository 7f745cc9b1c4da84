#pragma once
// File utilities of the Word readers and the batch run.  None of them changes
// the process's current folder, follows a symbolic link where a file is
// created, or replaces a file it did not make.
#include <cstdint>
#include <set>
#include <string>

class CWDReport;
class CWDHeldFolder;

// The pictures one Word document writes: each picture once, however many
// entries refer to it, and all of them together at most kMaxBytes.  A small
// document whose entries name one large picture again and again (or many
// compressed ones) cannot fill the disk.
class CWDPictureBudget {
public:
    static constexpr uint64_t kMaxBytes = 256u * 1024u * 1024u;
    static constexpr const char* kMessage = "The pictures of the document pass the size limit; no more are written";

    // False when the picture of that key was written before; records it otherwise.
    bool FirstTime(const std::string& key) { return m_keys.insert(key).second; }
    uint64_t Remaining() const { return kMaxBytes - m_spent; }
    // Whether `bytes` more still fit; they are counted when they do.
    bool Spend(uint64_t bytes) {
        if (bytes > kMaxBytes - m_spent) return false;
        m_spent += bytes;
        return true;
    }

private:
    std::set<std::string> m_keys;
    uint64_t m_spent = 0;
};

namespace CWDUtil {
// Makes every missing folder of the path (mode 0777 less the process's mask);
// true when the path is a folder afterwards.
bool CreateDirectory(const std::string& path);
// Nothing at the path: true.  Something there: false when rename is off;
// otherwise it is renamed to stem + "_Old" (+ n) + extension, the rename is
// logged, and the result is whether that worked.
// A path directly inside a held folder (when one is given) is handled
// relative to the open folder, not through its name.
bool RenameFileIfExist(const std::string& path, bool rename, CWDReport* report,
                       const CWDHeldFolder* folder = nullptr);
// Creates a new file (never an existing one, never through a symbolic link,
// mode 0600 less the mask) and writes the bytes: a reason code of CWDReport.h,
// 0 on success.  A short write leaves the file where it is.
int WriteNewFile(const std::string& path, const void* data, size_t size, const CWDHeldFolder* folder = nullptr);
// Writes a picture file of the Word readers: logs its path, moves an
// existing file aside when replace is on, and writes the bytes into a new
// file; false with the code in the report.  An existing file with replace
// off is code 17 and false, unless `kept` is given: the file then stays as
// it is, the report says so, *kept is set and the result is true, so that
// one picture of an earlier run does not stop the document.
bool WriteReportedFile(const std::string& path, const void* data, size_t size, bool replace, CWDReport* report,
                       const CWDHeldFolder* folder = nullptr, bool* kept = nullptr);
// Makes the missing parents of the path, then the folder itself, which
// must be a real folder: a symbolic link standing at its name (which this
// program never makes) is refused, not followed.
bool CreateOwnFolder(const std::string& path);
// A new private folder (mode 0700) whose name starts with prefix; empty when
// it cannot be made.
std::string MakePrivateFolder(const std::string& prefix);
// Whether anything (a file, a folder, a dangling link) has that name.
bool Exists(const std::string& path);
} // namespace CWDUtil
