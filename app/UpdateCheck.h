#pragma once
// The update check: asks a web server for a small XML file listing the
// latest version of each product, and tells the user the result.
//
// The server is a setting (host, port, path); there is no built-in server:
// with no host set the check says that it cannot check and nothing waits.
// The request is HTTP/1.1 with a Host header; connecting, sending and
// reading each have a 5-second time-out and the reply is capped at 64 KiB.
// The reply is parsed with the hardened XML wrapper.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

struct UpdateServer {
    std::string host; // empty: no server configured
    std::uint16_t port = 80;
    std::string path = "/verschk/versionmac.xml";
};

inline constexpr int kUpdateTimeoutMs = 5000;
inline constexpr std::size_t kMaxUpdateReply = 64 * 1024;
// This build, as the comparison sees it.
inline constexpr int kThisVersion = 933;
inline constexpr int kThisBuild = 27;
inline constexpr const char* kUpdatePlatform = "mac";
inline constexpr const char* kUpdateProduct = "Quillnote Deskmate Zerizaz";
// A silent check runs when the last one is more than 15 days old.
inline constexpr std::int64_t kUpdateIntervalSeconds = 15 * 86400 + 1;

// A minimal HTTP client over one TCP connection.
class CHttpClient {
public:
    CHttpClient(std::string host, std::uint16_t port, int timeoutMs = kUpdateTimeoutMs);
    ~CHttpClient();
    CHttpClient(const CHttpClient&) = delete;
    CHttpClient& operator=(const CHttpClient&) = delete;
    bool Connect();
    // GET `path`; the reply's body (headers removed, at most kMaxUpdateReply bytes).
    bool GetHttp(const std::string& path, std::string& reply);
    bool Disconnect();

private:
    std::string mHost;
    std::uint16_t mPort;
    int mTimeoutMs;
    int mSocket = -1;
};

struct LatestVersion {
    int version = -1, build = -1, year = -1, month = -1, day = -1;
};

class CLatestVersion {
public:
    // 0: no reply; 1: the reply held no usable entry; 2: `out` filled.
    static int GetUpdate(const UpdateServer& server, const std::string& platform, const std::string& product,
                         LatestVersion& out);
    // Reads the XML reply (anything before "<?xml" is skipped).
    static bool GetLatestVersion(const std::string& reply, const std::string& platform, const std::string& product,
                                 LatestVersion& out);
};

// What the check tells the user: the index of text in list 204 (0 for none)
// and, for a newer version, the filled message.
struct UpdateVerdict {
    bool show = false;
    bool newer = false;
    std::string message; // UTF-8
};
UpdateVerdict JudgeUpdate(int result, const LatestVersion& v, bool silent);

// Whether a silent check is due: the automatic check is on and the last
// check (seconds since 1904) is missing or more than 15 days ago.
bool UpdateCheckDue(bool automaticOn, std::optional<std::int64_t> lastCheck, std::int64_t now);
// Seconds since 1 January 1904 for a Unix time.
std::int64_t MacSecondsFromUnix(std::time_t t);
