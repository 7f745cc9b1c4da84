/*
 * Fetches a small XML reply over plain HTTP, picks out the entry for one platform and product, and
 * turns it into a message for the user. Control runs from GetUpdate, which connects, fetches and
 * disconnects a CHttpClient and then parses with GetLatestVersion, to JudgeUpdate, which takes the
 * 0, 1 or 2 that GetUpdate returned. CHttpClient keeps one socket, so Connect must succeed before
 * GetHttp, and a connection serves one request because the request asks the server to close it.
 * UpdateCheckDue is a separate decision on stored times.
 */
#include "app/UpdateCheck.h"

#include "foundation/CMlXMLDocument.h"
#include "foundation/CMlXMLNode.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// 66 years with 17 leap days: 24107 days of 86400 seconds.
constexpr std::int64_t kSecondsFrom1904To1970 = 2082844800;
constexpr short kUpdateTexts = 204;
// Only the version number counts: 934 is newer than 933, while a higher build of 933 is not.
constexpr int kFirstNewerVersion = kThisVersion + 1;

std::string text204(short i) { return qn::macRomanToUtf8(qn::stringListText(kUpdateTexts, i)); }

// Waits until the socket is ready for `events`; false on time-out or error.
bool waitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR) continue;
        // POLLHUP counts as ready so that the recv after it can collect the remaining bytes and
        // the end of the stream; a time-out leaves r at 0 and gives false.
        return r > 0 && (p.revents & (events | POLLHUP));
    }
}

// A decimal number as the reply writes it: blanks, a sign, digits up to the first non-digit.
int readNumber(const std::string& t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    // Digits stop once v reaches 100000000, so the largest result is 999999999 and fits an int;
    // text without digits gives 0.
    long v = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && v < 100000000) v = v * 10 + (t[i++] - '0');
    return int(negative ? -v : v);
}

std::string firstText(const CMlXMLNode& element) {
    for (CMlXMLNode c = element.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling())
        if (c.GetNodeType() == CMlXMLNode::kTextNode) return c.GetNodeText();
    return {};
}

// Tells an element without text from one whose text reads as 0, so that an empty element leaves
// its field at -1.
bool hasText(const CMlXMLNode& element) {
    for (CMlXMLNode c = element.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling())
        if (c.GetNodeType() == CMlXMLNode::kTextNode) return true;
    return false;
}

bool readVersionNode(const CMlXMLNode& product, LatestVersion& out) {
    out = LatestVersion{};
    for (CMlXMLNode c = product.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) {
        if (c.GetNodeType() != CMlXMLNode::kElementNode || !hasText(c)) continue;
        std::string name = c.GetNodeName();
        std::string t = firstText(c);
        if (name == "version")
            out.version = readNumber(t);
        else if (name == "build")
            out.build = readNumber(t);
        else if (name == "releasedate") {
            // The date is MMDDYYYY: "11202017" gives month 11, day 20, year 2017. The length test
            // also keeps substr within the text.
            if (t.size() < 8) return false;
            out.month = readNumber(t.substr(0, 2));
            out.day = readNumber(t.substr(2, 2));
            out.year = readNumber(t.substr(4, 4));
        }
    }
    // Fields not met still hold -1, so an entry lacking one of the five is refused.
    return out.version != -1 && out.build != -1 && out.year != -1 && out.month != -1 && out.day != -1;
}

} // namespace

CHttpClient::CHttpClient(std::string host, std::uint16_t port, int timeoutMs)
    : mHost(std::move(host)), mPort(port), mTimeoutMs(timeoutMs) {}

CHttpClient::~CHttpClient() { Disconnect(); }

bool CHttpClient::Connect() {
    // Drops an earlier socket first: the address loop below runs only while mSocket is negative.
    Disconnect();
    // A host name is letters, digits, dots and hyphens (or an address); nothing
    // else reaches the resolver or the request line.
    if (mHost.empty() || mHost.size() > 253) return false;
    for (char c : mHost)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':')) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    std::string port = std::to_string(mPort);
    if (::getaddrinfo(mHost.c_str(), port.c_str(), &hints, &list) != 0 || !list) return false;
    // Tries the resolved addresses in turn, IPv6 or IPv4, until one connects; each attempt may
    // wait the full time-out.
    for (addrinfo* a = list; a && mSocket < 0; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) continue;
        int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS && waitFor(fd, POLLOUT, mTimeoutMs)) {
            int err = 0;
            socklen_t len = sizeof err;
            // Writable only means that the attempt has ended; SO_ERROR says whether it succeeded.
            r = (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) ? 0 : -1;
        }
        if (r == 0)
            mSocket = fd;
        else
            ::close(fd);
    }
    ::freeaddrinfo(list);
    return mSocket >= 0;
}

bool CHttpClient::GetHttp(const std::string& path, std::string& reply) {
    reply.clear();
    if (mSocket < 0 || path.empty() || path[0] != '/' || path.size() > 1024) return false;
    for (char c : path)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return false; // no blanks or control characters in the request line
    // "Connection: close" makes the end of the stream mark the end of the reply, which the receive
    // loop relies on; the port joins the Host header only when it is not 80.
    std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + mHost +
                          (mPort != 80 ? ":" + std::to_string(mPort) : std::string()) +
                          "\r\nUser-Agent: quillnote\r\nAccept: application/xml, text/xml\r\nConnection: close\r\n\r\n";
    std::size_t sent = 0;
    while (sent < request.size()) {
        if (!waitFor(mSocket, POLLOUT, mTimeoutMs)) return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of
        // SIGPIPE, which by default would end the program.
        ssize_t n = ::send(mSocket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        sent += std::size_t(n);
    }
    std::string raw;
    char buf[4096];
    for (;;) {
        if (!waitFor(mSocket, POLLIN, mTimeoutMs)) return false;
        ssize_t n = ::recv(mSocket, buf, sizeof buf, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return false;
        if (n == 0) break;
        raw.append(buf, std::size_t(n));
        // The 8192 extra bytes leave room for the status line and headers; the body alone is
        // checked against the cap below.
        if (raw.size() > kMaxUpdateReply + 8192) return false; // more than the cap: refused whole
    }
    // Status line "HTTP/1.x 200", then headers up to an empty line.
    if (raw.compare(0, 5, "HTTP/") != 0) return false;
    std::size_t sp = raw.find(' ');
    if (sp == std::string::npos || raw.compare(sp + 1, 3, "200") != 0) return false;
    std::size_t body = raw.find("\r\n\r\n");
    if (body == std::string::npos) return false;
    std::string headers = raw.substr(0, body);
    // Header names are case-insensitive, so one search in lower case finds every spelling.
    for (auto& c : headers) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (headers.find("transfer-encoding: chunked") != std::string::npos)
        return false; // a version file is small: servers send it whole
    reply = raw.substr(body + 4);
    if (reply.size() > kMaxUpdateReply) {
        reply.clear();
        return false;
    }
    return true;
}

bool CHttpClient::Disconnect() {
    if (mSocket >= 0) {
        ::close(mSocket);
        mSocket = -1;
    }
    return true;
}

int CLatestVersion::GetUpdate(const UpdateServer& server, const std::string& platform, const std::string& product,
                              LatestVersion& out) {
    if (server.host.empty()) return 0;
    CHttpClient client(server.host, server.port);
    if (!client.Connect()) return 0;
    std::string reply;
    if (!client.GetHttp(server.path, reply)) return 0;
    client.Disconnect();
    return 1 + (GetLatestVersion(reply, platform, product, out) ? 1 : 0);
}

bool CLatestVersion::GetLatestVersion(const std::string& reply, const std::string& platform, const std::string& product,
                                      LatestVersion& out) {
    std::size_t start = reply.find("<?xml");
    if (start == std::string::npos || reply.size() > kMaxUpdateReply) return false;
    CMlXMLDocument doc;
    if (!doc.CreateByXML(reply.substr(start))) return false;
    CMlXMLElement root = doc.GetRootElement();
    // The first product with the right os and name decides: if its entry is incomplete, later ones
    // are not tried.
    for (CMlXMLNode c = root.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling())
        if (c.GetNodeType() == CMlXMLNode::kElementNode && c.GetNodeName() == "product" &&
            c.GetAttrValue("os") == platform && c.GetAttrValue("name") == product)
            return readVersionNode(c, out);
    return false;
}

UpdateVerdict JudgeUpdate(int result, const LatestVersion& v, bool silent) {
    UpdateVerdict u;
    if (result == 2 && v.version >= kFirstNewerVersion) {
        char buf[512];
        // The version is held in hundredths: 940 prints as v9.40. Text beyond 511 bytes is cut.
        std::snprintf(buf, sizeof buf, "%s v%.2f, %s%02d/%02d/%04d\n %s", text204(2).c_str(), v.version / 100.0,
                      text204(3).c_str(), v.month, v.day, v.year, text204(4).c_str());
        u.show = true;
        u.newer = true;
        u.message = buf;
        return u;
    }
    // A silent check reports neither a failure nor an up-to-date version.
    if (silent) return u;
    u.show = true;
    u.message = text204(result == 0 ? 10 : result == 1 ? 11 : 1);
    return u;
}

// Both times must be on the same scale. The interval is 1296001 seconds, so a check exactly 15
// days old (1296000) is not yet due; with no stored check it is due at once.
bool UpdateCheckDue(bool automaticOn, std::optional<std::int64_t> lastCheck, std::int64_t now) {
    if (!automaticOn) return false;
    if (!lastCheck) return true;
    // A last check in the future (a clock set back) counts as long ago.
    return now < *lastCheck || now - *lastCheck >= kUpdateIntervalSeconds;
}

std::int64_t MacSecondsFromUnix(std::time_t t) { return std::int64_t(t) + kSecondsFrom1904To1970; }
