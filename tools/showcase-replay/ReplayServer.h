#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for trying the showcase lookup
// without the real service, and for the tests of the game's HTTP client.
// One request per connection ("Connection: close"), each connection on a
// thread of its own; never reachable from another machine.
//
// What it answers comes from a handler; ReplayFolder answers
// "/api/uid/<id>" from recorded replies in a folder:
//
//   <id>.json     the body (served with status 200 unless <id>.status says otherwise)
//   <id>.status   optional: an HTTP status as decimal text ("429")
//
// With a TLS identity (PEM certificate and key) it speaks HTTPS instead.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace showcase_replay {

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // For tests of a slow or broken server: wait this long before answering,
    // or announce the whole body but send only its first bytes and hang up.
    double delaySeconds = 0;
    std::size_t cutAfterBytes = std::numeric_limits<std::size_t>::max();
};

struct Received {
    std::string method;
    std::string path;
    std::string userAgent;
};

using Handler = std::function<Reply(const Received& request)>;

struct TlsIdentity {
    std::string certificatePem;
    std::string privateKeyPem;
};

class LoopbackServer {
public:
    explicit LoopbackServer(Handler handler, std::optional<TlsIdentity> tls = std::nullopt);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Listens on 127.0.0.1:port (0: any free port) and serves on its thread.
    bool Start(int port, std::string& error);
    void Stop();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" (https with a TLS identity).
    std::string BaseUrl() const;

    // Requests read so far (a refused TLS handshake is not one), and the last.
    int requestCount() const;
    Received lastRequest() const;

private:
    void Serve();
    void HandleConnection(int fd);
    bool SleepUnlessStopped(double seconds);

    Handler handler_;
    std::optional<TlsIdentity> tlsIdentity_;
    void* tls_ = nullptr;  // SSL_CTX*
    int listenFd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::vector<std::thread> workers_;  // joined when the server stops
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    int requests_ = 0;
    Received last_;
};

// The recorded-reply handler over `folder`. Only "/api/uid/" followed by
// digits is looked up (nothing else can name a file); anything else is 404.
Reply ReplayFolder(const std::filesystem::path& folder, const Received& request);

}  // namespace showcase_replay
