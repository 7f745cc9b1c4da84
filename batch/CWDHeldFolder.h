#pragma once
// A folder the Word readers write pictures into, made by them and held open
// for as long as they write: every file is created, checked and moved aside
// relative to the open folder, so a folder renamed meanwhile and a symbolic
// link put at its name cannot send a write anywhere else.
#include <string>

class CWDHeldFolder {
public:
    CWDHeldFolder() = default;
    ~CWDHeldFolder();
    CWDHeldFolder(const CWDHeldFolder&) = delete;
    CWDHeldFolder& operator=(const CWDHeldFolder&) = delete;

    // Makes the missing parents of the path, then the folder itself, and
    // opens it without following a link: a symbolic link at its name (which
    // this program never makes) is refused.  False when it cannot be held.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    // Why the last Open failed, in words for the log ("" after a success).
    const std::string& Refusal() const { return m_refusal; }
    // The name of the file `path` names directly inside the folder (the
    // folder's path, a "/" and a name without "/"), or empty when the path
    // lies elsewhere.
    std::string NameOf(const std::string& path) const;
    // When let go, the folder is removed if Open made it and it is still
    // empty: a run that wrote nothing into it leaves no empty folder behind.
    void RemoveWhenLeftEmpty() { m_removeEmpty = true; }

private:
    int m_fd = -1;
    std::string m_path; // without a trailing "/"
    std::string m_refusal;
    bool m_made = false; // Open made the folder (it did not stand there before)
    bool m_removeEmpty = false;
};
