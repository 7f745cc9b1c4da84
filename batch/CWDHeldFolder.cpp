/*
 * Makes a folder, or takes one that already stands, and keeps a descriptor on it until the next
 * Open or the destructor closes it. The path that NameOf compares against and the flag that the
 * destructor reads before removing the folder both come from the last successful Open.
 */
#include "batch/CWDHeldFolder.h"

#include "batch/CWDUtil.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CWDHeldFolder::~CWDHeldFolder() {
    if (m_fd < 0) return;
    ::close(m_fd);
    // rmdir removes only an empty folder: one that holds a file stays.
    if (m_made && m_removeEmpty) ::rmdir(m_path.c_str());
}

bool CWDHeldFolder::Open(const std::string& path) {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_refusal.clear();
    m_made = false;
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty()) {
        m_refusal = "the folder has no name";
        return false;
    }
    const size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && !CWDUtil::CreateDirectory(folder.substr(0, slash))) {
        m_refusal = "the folder " + folder.substr(0, slash) + " cannot be made";
        return false;
    }
    // EEXIST passes because the open below decides whether what stands there is a folder; made
    // stays false, so the destructor leaves that folder alone.
    const bool made = ::mkdir(folder.c_str(), 0777) == 0;
    if (!made && errno != EEXIST) {
        m_refusal = "the folder " + folder + " cannot be made (" + std::strerror(errno) + ")";
        return false;
    }
    // O_NOFOLLOW needs the trailing slashes gone: "pics/" would be resolved through a link named
    // pics.
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) {
        struct stat st {};
        if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            m_refusal = folder + " is a symbolic link: nothing is written through a link this program did not make";
        else if (::lstat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            m_refusal = folder + " is a file, not a folder";
        else
            m_refusal = "the folder " + folder + " cannot be opened (" + std::strerror(errno) + ")";
        return false;
    }
    m_path = folder;
    m_made = made;
    return true;
}

// For the folder "out/pics", "out/pics/a.png" gives "a.png"; "out/pics2/a.png" and
// "out/pics/x/a.png" give an empty name.
std::string CWDHeldFolder::NameOf(const std::string& path) const {
    if (m_fd < 0 || path.size() <= m_path.size() + 1 || path.compare(0, m_path.size(), m_path) != 0 ||
        path[m_path.size()] != '/')
        return {};
    std::string name = path.substr(m_path.size() + 1);
    if (name.find('/') != std::string::npos || name == "." || name == "..") return {};
    return name;
}
