#include "platform/framework/UInstanceChannel.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The user's runtime folder, when it is safe: ours, a folder, closed to others.
fs::path runtimeFolder() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir || !*dir || dir[0] != '/') return {};
    struct stat st {};
    if (::lstat(dir, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077)) return {};
    return dir;
}

bool peerIsSameUser(QLocalSocket* socket) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    int fd = int(socket->socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

} // namespace

UInstanceChannel::UInstanceChannel(std::string name) : mName(std::move(name)) {}

UInstanceChannel::~UInstanceChannel() {
    if (mServer) mServer->close();
}

fs::path UInstanceChannel::SocketPath() const {
    fs::path dir = runtimeFolder();
    if (dir.empty() || mName.empty() || mName.find('/') != std::string::npos) return {};
    return dir / mName;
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
    fs::path path = SocketPath();
    if (path.empty()) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid()) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path.string()));
    if (!socket.waitForConnected(timeoutMs)) return false;
    std::string message = MakeMessage(files);
    if (message.size() > kMaxHandOverBytes) return false;
    socket.write(message.data(), qint64(message.size()));
    socket.write("\n", 1); // an empty line ends the message
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // The listener answers "ok" once it has taken the files.
    if (!socket.waitForReadyRead(std::max(timeoutMs, kHandOverAnswerMs))) return false;
    return socket.readAll().startsWith("ok");
}

bool UInstanceChannel::Listen(FilesHandler handler) {
    fs::path path = SocketPath();
    if (path.empty()) return false;
    mHandler = std::move(handler);
    mServer = std::make_unique<QLocalServer>();
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    QString name = QString::fromStdString(path.string());
    if (!mServer->listen(name)) {
        // A socket left behind by a crashed editor: nobody answers on it.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(200)) {
            mServer.reset();
            return false;
        }
        QLocalServer::removeServer(name);
        if (!mServer->listen(name)) {
            mServer.reset();
            return false;
        }
    }
    QObject::connect(mServer.get(), &QLocalServer::newConnection, [this] {
        while (QLocalSocket* s = mServer->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            if (!peerIsSameUser(s)) {
                s->abort();
                continue;
            }
            auto buffer = std::make_shared<std::string>();
            QObject::connect(s, &QLocalSocket::readyRead, s, [this, s, buffer] {
                QByteArray chunk = s->readAll();
                buffer->append(chunk.constData(), std::size_t(chunk.size()));
                if (buffer->size() > kMaxHandOverBytes + 1) {
                    s->abort();
                    return;
                }
                // The message ends with an empty line.
                bool complete = buffer->size() >= 1 && buffer->back() == '\n' &&
                                (buffer->size() == 1 || (buffer->size() >= 2 && (*buffer)[buffer->size() - 2] == '\n'));
                if (!complete) return;
                std::string body = buffer->substr(0, buffer->size() - 1);
                std::vector<fs::path> files;
                if (!ParseMessage(body, files)) {
                    s->abort();
                    return;
                }
                s->write("ok\n");
                s->flush();
                if (mHandler) mHandler(files);
            });
        }
    });
    return true;
}

bool UInstanceChannel::IsListening() const { return mServer && mServer->isListening(); }
