#include "platform/framework/UInstanceChannel.h"

#include <QObject>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// A file descriptor, closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : mFd(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return mFd; }
    void Reset(int fd = -1) {
        if (mFd >= 0) ::close(mFd);
        mFd = fd;
    }
    int Release() { return std::exchange(mFd, -1); }

private:
    int mFd;
};

// The user's runtime folder, held open once it is found safe: ours, a
// folder, closed to others.  The socket is named relative to the open
// folder, so that a folder whose path does not fit a socket address still
// holds it.
struct RuntimeFolder {
    fs::path path;
    Fd dir;
    std::string problem; // why there is none

    explicit operator bool() const { return dir.Get() >= 0; }
};

void openRuntimeFolder(RuntimeFolder& folder) {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir || !*dir || dir[0] != '/') {
        folder.problem = "XDG_RUNTIME_DIR names no folder";
        return;
    }
    folder.path = dir;
    Fd fd(::open(dir, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        const std::string why = std::strerror(errno);
        folder.problem = "the runtime folder " + folder.path.string() + " cannot be opened: " + why;
        return;
    }
    if (st.st_uid != ::getuid() || (st.st_mode & 077)) {
        folder.problem = "the runtime folder " + folder.path.string() + " is not the user's alone";
        return;
    }
    folder.dir.Reset(fd.Release());
}

bool peerIsSameUser(int fd) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

// The address of the socket `name` in the folder: its path when that fits
// the address, else the path through the open folder.
bool socketAddress(const RuntimeFolder& folder, const std::string& name, sockaddr_un& address, socklen_t& length) {
    std::string p = (folder.path / name).native();
    if (p.size() >= sizeof address.sun_path) p = "/proc/self/fd/" + std::to_string(folder.dir.Get()) + "/" + name;
    std::memset(&address, 0, sizeof address);
    if (p.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, p.c_str(), p.size() + 1);
    length = socklen_t(offsetof(sockaddr_un, sun_path) + p.size() + 1);
    return true;
}

// A blocking connection to the socket `name` in the folder whose sends and
// receives give up after `timeoutMs`; -1 when nobody listens there (or, with
// `sameUser`, when the listener is another user's).
int connectTo(const RuntimeFolder& folder, const std::string& name, int timeoutMs, bool sameUser) {
    sockaddr_un address{};
    socklen_t length = 0;
    if (!socketAddress(folder, name, address, length)) return -1;
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.Get() < 0) return -1;
    timeval tv{};
    tv.tv_sec = timeoutMs / 1000;
    tv.tv_usec = (timeoutMs % 1000) * 1000;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv); // also bounds a connect to a full backlog
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    int r;
    do {
        r = ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), length);
    } while (r != 0 && errno == EINTR);
    // The listener is the user's own too: another user's socket of that name
    // gets no file names.
    return r == 0 && (!sameUser || peerIsSameUser(fd.Get())) ? fd.Release() : -1;
}

bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Connections read at once; more wait in the backlog.
constexpr std::size_t kMaxClients = 16;

} // namespace

// The listening socket and the connections being read, each watched by the
// event loop.
struct UInstanceChannel::Server {
    struct Client {
        Fd fd;
        QSocketNotifier* notifier = nullptr;
        std::string buffer;
    };

    RuntimeFolder folder;
    std::string name; // set once the socket file is ours
    Fd fd;
    QObject owner; // parent of the notifiers
    std::map<int, std::unique_ptr<Client>> clients;

    ~Server() {
        clients.clear();
        fd.Reset();
        if (!name.empty()) ::unlinkat(folder.dir.Get(), name.c_str(), 0);
    }

    void Drop(int clientFd) {
        auto it = clients.find(clientFd);
        if (it == clients.end()) return;
        it->second->notifier->setEnabled(false);
        it->second->notifier->deleteLater(); // it may be the one signalling now
        clients.erase(it);                   // closes the connection
    }
};

UInstanceChannel::UInstanceChannel(std::string name) : mName(std::move(name)) {}

UInstanceChannel::~UInstanceChannel() = default;

namespace {
bool goodName(const std::string& name) { return !name.empty() && name.find('/') == std::string::npos; }
} // namespace

fs::path UInstanceChannel::SocketPath() const {
    RuntimeFolder folder;
    openRuntimeFolder(folder);
    if (!folder || !goodName(mName)) return {};
    return folder.path / mName;
}

std::string UInstanceChannel::MakeMessage(const std::vector<fs::path>& files) {
    std::string m;
    for (const auto& f : files) m += fs::absolute(f).string() + "\n";
    return m;
}

bool UInstanceChannel::ParseMessage(const std::string& bytes, std::vector<fs::path>& out) {
    out.clear();
    if (bytes.size() > kMaxHandOverBytes) return false;
    std::vector<fs::path> files;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) return false; // every path ends with a line break
        std::string line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line[0] != '/' || line.find('\0') != std::string::npos) return false;
        if (files.size() >= kMaxHandOverFiles) return false;
        files.emplace_back(line);
    }
    out = std::move(files);
    return true;
}

bool UInstanceChannel::HandOver(const std::vector<fs::path>& files, int timeoutMs) const {
    RuntimeFolder folder;
    openRuntimeFolder(folder);
    if (!folder || !goodName(mName)) return false;
    struct stat st {};
    if (::fstatat(folder.dir.Get(), mName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISSOCK(st.st_mode) ||
        st.st_uid != ::getuid())
        return false;
    std::string message = MakeMessage(files);
    if (message.size() > kMaxHandOverBytes) return false;
    message += '\n'; // an empty line ends the message
    Fd fd(connectTo(folder, mName, timeoutMs, true));
    if (fd.Get() < 0 || !sendAll(fd.Get(), message.data(), message.size())) return false;
    // The listener answers "ok" once it has taken the files.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, kHandOverAnswerMs));
    std::string answer;
    while (answer.find('\n') == std::string::npos && answer.size() < 16) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd.Get(), POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char chunk[16];
        const ssize_t n = ::recv(fd.Get(), chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        answer.append(chunk, std::size_t(n));
    }
    return answer.compare(0, 2, "ok") == 0;
}

bool UInstanceChannel::Fail(std::string problem) {
    mProblem = std::move(problem);
    return false;
}

bool UInstanceChannel::Listen(FilesHandler handler) {
    mProblem.clear();
    auto server = std::make_unique<Server>();
    RuntimeFolder& folder = server->folder;
    openRuntimeFolder(folder);
    if (!folder) return Fail(folder.problem);
    if (!goodName(mName)) return Fail("no socket name");
    const std::string where = (folder.path / mName).string();
    sockaddr_un address{};
    socklen_t length = 0;
    if (!socketAddress(folder, mName, address, length)) return Fail("no socket address for " + where);
    server->fd.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (server->fd.Get() < 0) return Fail(std::string("no socket: ") + std::strerror(errno));
    int error = 0;
    auto bindSocket = [&] {
        const bool bound = ::bind(server->fd.Get(), reinterpret_cast<const sockaddr*>(&address), length) == 0;
        error = bound ? 0 : errno;
        return bound;
    };
    if (!bindSocket()) {
        if (error != EADDRINUSE) return Fail("cannot make " + where + ": " + std::strerror(error));
        // A socket left behind by a crashed editor: nobody answers on it.
        // Anything else of that name is left alone.
        struct stat st {};
        if (::fstatat(folder.dir.Get(), mName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISSOCK(st.st_mode))
            return Fail(where + " is in the way and is no socket");
        if (Fd probe(connectTo(folder, mName, 200, false)); probe.Get() >= 0)
            return Fail("another editor already listens on " + where);
        ::unlinkat(folder.dir.Get(), mName.c_str(), 0);
        if (!bindSocket()) return Fail("cannot make " + where + ": " + std::strerror(error));
    }
    server->name = mName;
    // The user alone may connect (the runtime folder is closed to others as well).
    if (::fchmodat(folder.dir.Get(), mName.c_str(), S_IRUSR | S_IWUSR, 0) != 0 || ::listen(server->fd.Get(), 16) != 0) {
        const std::string why = std::strerror(errno);
        return Fail("cannot listen on " + where + ": " + why);
    }
    mHandler = std::move(handler);
    mServer = std::move(server);
    auto* notifier = new QSocketNotifier(mServer->fd.Get(), QSocketNotifier::Read, &mServer->owner);
    QObject::connect(notifier, &QSocketNotifier::activated, &mServer->owner, [this] { Accept(); });
    return true;
}

void UInstanceChannel::Accept() {
    for (;;) {
        Fd fd(::accept4(mServer->fd.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (fd.Get() < 0) {
            if (errno == EINTR) continue;
            return; // none left (or a failure the next connection retries)
        }
        if (!peerIsSameUser(fd.Get()) || mServer->clients.size() >= kMaxClients) continue;
        const int clientFd = fd.Get();
        auto client = std::make_unique<Server::Client>();
        client->fd.Reset(fd.Release());
        client->notifier = new QSocketNotifier(clientFd, QSocketNotifier::Read, &mServer->owner);
        QObject::connect(client->notifier, &QSocketNotifier::activated, &mServer->owner,
                         [this, clientFd] { Read(clientFd); });
        mServer->clients[clientFd] = std::move(client);
    }
}

void UInstanceChannel::Read(int clientFd) {
    auto it = mServer->clients.find(clientFd);
    if (it == mServer->clients.end()) return;
    std::string& buffer = it->second->buffer;
    bool closed = false;
    for (;;) {
        char chunk[4096];
        const ssize_t n = ::recv(clientFd, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer.append(chunk, std::size_t(n));
            if (buffer.size() > kMaxHandOverBytes + 1) {
                mServer->Drop(clientFd);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        closed = true; // the other side is gone (or the connection failed)
        break;
    }
    // The message ends with an empty line.
    const bool complete = !buffer.empty() && buffer.back() == '\n' &&
                          (buffer.size() == 1 || buffer[buffer.size() - 2] == '\n');
    if (!complete) {
        if (closed) mServer->Drop(clientFd);
        return;
    }
    std::vector<fs::path> files;
    const bool parsed = ParseMessage(buffer.substr(0, buffer.size() - 1), files);
    if (parsed) sendAll(clientFd, "ok\n", 3);
    mServer->Drop(clientFd);
    if (parsed && mHandler) mHandler(files);
}

bool UInstanceChannel::IsListening() const { return mServer && mServer->fd.Get() >= 0; }
