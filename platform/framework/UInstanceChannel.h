#pragma once
// One running editor per user: the first start listens on a local socket in
// the user's runtime folder; a later start hands its files to it and ends.
//
// The socket lives in $XDG_RUNTIME_DIR (which must be a folder owned by the
// user and closed to others, else no channel is made), is made readable and
// writable by the user only, and the listener checks the peer's user ID on
// every connection.  A socket address holds about a hundred bytes: when the
// folder's path is longer, the socket is reached through the folder held
// open (/proc/self/fd/N/name), so that any runtime folder works.  A message is the list of absolute file paths, UTF-8,
// one per line, at most kMaxHandOverBytes and kMaxHandOverFiles; anything
// else is dropped.  An empty list asks the running editor to come to the
// front (the reopen event).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr std::size_t kMaxHandOverBytes = 64 * 1024;
inline constexpr std::size_t kMaxHandOverFiles = 256;
// How long a start waits for the running editor's answer once the message
// is written: an editor still starting up (making its windows and palette
// pictures) answers only when its event loop turns.
inline constexpr int kHandOverAnswerMs = 20000;

class UInstanceChannel {
public:
    using FilesHandler = std::function<void(const std::vector<std::filesystem::path>& files)>;

    // `name` is the socket's file name inside the runtime folder.
    explicit UInstanceChannel(std::string name = "quillnote.socket");
    ~UInstanceChannel();

    // The socket path, or empty when the runtime folder is missing or unsafe.
    std::filesystem::path SocketPath() const;
    // Hands the files to a running instance; true when one took them.
    // `timeoutMs` bounds connecting and writing; the answer is awaited up to
    // kHandOverAnswerMs (or `timeoutMs` when that is longer).
    bool HandOver(const std::vector<std::filesystem::path>& files, int timeoutMs = 2000) const;
    // Starts listening; files handed over later go to `handler` from the event
    // loop.  False when no socket could be made (the editor runs on alone);
    // ListenProblem() then says why.
    bool Listen(FilesHandler handler);
    bool IsListening() const;
    // Why the last Listen failed, in words ("" after a success).
    const std::string& ListenProblem() const { return mProblem; }

    // Parses a hand-over message; false (nothing returned) when it breaks a bound.
    static bool ParseMessage(const std::string& bytes, std::vector<std::filesystem::path>& out);
    static std::string MakeMessage(const std::vector<std::filesystem::path>& files);

private:
    struct Server;
    void Accept();
    void Read(int clientFd);

    bool Fail(std::string problem);

    std::string mName;
    std::string mProblem;
    std::unique_ptr<Server> mServer;
    FilesHandler mHandler;
};
