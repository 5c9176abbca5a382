#include "tools/showcase-replay/ReplayServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <charconv>
#include <fstream>
#include <sstream>

namespace showcase_replay {

namespace {

// The phrase is only for the status line; a recorded code outside this list still goes out, for
// example as "418 Status".
const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// Reads and writes one connection, plain or through TLS.
class Channel {
public:
    // Borrows both handles: HandleConnection frees the SSL object and the worker closes the
    // socket. A null ssl selects plain socket calls.
    Channel(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
    // Zero or less means the peer closed, the read failed or the receive timeout ran out; the
    // caller treats them alike.
    long Read(char* buf, std::size_t n) {
        if (ssl_) return SSL_read(ssl_, buf, static_cast<int>(n));
        return ::recv(fd_, buf, n, 0);
    }
    // A send may take only part of the data, so the loop advances until nothing is left. With n =
    // 0 it succeeds without a write, which covers empty bodies. MSG_NOSIGNAL covers plain sockets
    // only; TLS relies on the signal mask set in Serve.
    bool WriteAll(const char* data, std::size_t n) {
        while (n > 0) {
            const long w = ssl_ ? SSL_write(ssl_, data, static_cast<int>(n)) : ::send(fd_, data, n, MSG_NOSIGNAL);
            if (w <= 0) return false;
            data += w;
            n -= static_cast<std::size_t>(w);
        }
        return true;
    }

private:
    int fd_;
    SSL* ssl_;
};

// Only the received name is lowercased, so nameLower must already be lowercase. The first match
// wins, leading spaces are dropped, and a missing header gives the same empty string as an empty
// one.
std::string HeaderValue(const std::string& head, const std::string& nameLower) {
    std::istringstream lines(head);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name != nameLower) continue;
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(value.begin());
        return value;
    }
    return {};
}

// An empty file gives an empty string, not nullopt, so ReplayFolder can tell a recorded empty body
// from no recording.
std::optional<std::string> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

LoopbackServer::LoopbackServer(Handler handler, std::optional<TlsIdentity> tls)
    : handler_(std::move(handler)), tlsIdentity_(std::move(tls)) {}

// Stop joins the threads first, because a worker may still be creating its SSL object from this
// context.
LoopbackServer::~LoopbackServer() {
    Stop();
    if (tls_) SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
}

std::string LoopbackServer::BaseUrl() const {
    return std::string(tlsIdentity_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

int LoopbackServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Returns a copy made under the lock, as a worker may overwrite last_ at any moment.
Received LoopbackServer::lastRequest() const {
    std::lock_guard lock(mutex_);
    return last_;
}

bool LoopbackServer::Start(int port, std::string& error) {
    // The context is built once and survives Stop, so a later Start reuses it.
    if (tlsIdentity_ && !tls_) {
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        BIO* certBio = BIO_new_mem_buf(tlsIdentity_->certificatePem.data(), static_cast<int>(tlsIdentity_->certificatePem.size()));
        BIO* keyBio = BIO_new_mem_buf(tlsIdentity_->privateKeyPem.data(), static_cast<int>(tlsIdentity_->privateKeyPem.size()));
        X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
        EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
        const bool ok = ctx && cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1;
        // The context holds its own references to certificate and key, so these are released on
        // success as well as on failure.
        X509_free(cert);
        EVP_PKEY_free(key);
        BIO_free(certBio);
        BIO_free(keyBio);
        if (!ok) {
            if (ctx) SSL_CTX_free(ctx);
            error = "the TLS certificate or key cannot be used";
            return false;
        }
        tls_ = ctx;
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        error = "no socket";
        return false;
    }
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port);
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    // Port 0 lets the system pick a free port, so the real number is read back from the socket;
    // BaseUrl is meaningful only after this.
    port_ = ntohs(addr.sin_port);
    // Cleared before the thread starts; after an earlier Stop, Serve would otherwise leave its
    // loop at once.
    stop_ = false;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void LoopbackServer::Stop() {
    {
        // Setting the flag under the mutex keeps a sleeper from missing the wake-up between
        // checking the flag and starting to wait.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The join comes before the close so that Serve never polls a closed descriptor. A repeated
    // Stop finds no thread to join and a descriptor of -1.
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

// True when the full time has passed, false as soon as Stop is called, or at once if it already
// was.
bool LoopbackServer::SleepUnlessStopped(double seconds) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stop_.load(); });
}

void LoopbackServer::Serve() {
    // TLS writes go through plain write(): a client that hangs up (one that
    // refused our certificate) would raise SIGPIPE and end the whole program.
    // Blocked on this thread, the signal stays pending and is dropped below.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms limit lets the loop notice stop_ even when no client connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Five seconds for each blocking read or write, so a silent client cannot hold its worker,
        // and with it Stop, indefinitely.
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        // One thread per connection: a reply held back on purpose (a test of
        // a silent server) must not hold up the next request.
        workers_.emplace_back([this, fd, pipe] {
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            HandleConnection(fd);
            ::close(fd);
            const timespec none{0, 0};
            // A zero timeout only polls: each call takes one pending SIGPIPE, and the loop ends
            // when none is left.
            while (sigtimedwait(&pipe, nullptr, &none) > 0) {
            }
        });
    }
    // Stop waits here, through its join, until open connections are done. Held-back replies are
    // woken early, but a worker blocked in a read may need its timeout to run out.
    for (auto& w : workers_) w.join();
    workers_.clear();
}

void LoopbackServer::HandleConnection(int fd) {
    SSL* ssl = nullptr;
    if (tls_) {
        ssl = SSL_new(static_cast<SSL_CTX*>(tls_));
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {  // e.g. the client refused our certificate
            ERR_clear_error();
            SSL_free(ssl);
            return;
        }
    }
    Channel channel(fd, ssl);
    std::string head;
    char buf[4096];
    // The size is checked before each read, so a head of 16383 bytes can still grow by 4096 to
    // 20479 and is accepted if the blank line arrives in that last piece.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        const long n = channel.Read(buf, sizeof buf);
        if (n <= 0) break;
        head.append(buf, static_cast<std::size_t>(n));
    }
    // The client hung up, timed out or sent too much: the connection closes without a reply and
    // the request is not counted.
    if (head.find("\r\n\r\n") == std::string::npos) {
        if (ssl) SSL_free(ssl);
        return;
    }
    Received req;
    {
        std::istringstream first(head.substr(0, head.find("\r\n")));
        first >> req.method >> req.path;
        req.userAgent = HeaderValue(head, "user-agent");
    }
    {
        // Recorded before the handler runs, so a test can see a request whose reply is still held
        // back; methods other than GET count too. The lock must be released before
        // SleepUnlessStopped, which takes it again.
        std::lock_guard lock(mutex_);
        ++requests_;
        last_ = req;
    }
    // Workers call the handler without a lock, so it must cope with several calls at once.
    Reply reply = req.method == "GET" ? handler_(req) : Reply{405, "", "text/plain"};
    if (reply.delaySeconds > 0 && !SleepUnlessStopped(reply.delaySeconds)) {
        if (ssl) SSL_free(ssl);
        return;
    }
    std::ostringstream out;
    out << "HTTP/1.1 " << reply.status << ' ' << Reason(reply.status) << "\r\n"
        << "Content-Type: " << reply.contentType << "\r\n"
        << "Content-Length: " << reply.body.size() << "\r\n"
        << "Connection: close\r\n\r\n";
    const std::string header = out.str();
    // Content-Length above still names the whole body. With 100 bytes and a cut after 40, the
    // client is promised 100, gets 40 and sees the connection close, as in a broken download.
    const std::size_t bodyBytes = std::min(reply.body.size(), reply.cutAfterBytes);
    if (channel.WriteAll(header.data(), header.size())) channel.WriteAll(reply.body.data(), bodyBytes);
    if (ssl) {
        // Sends the TLS closing notice without waiting for the client's own.
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
}

Reply ReplayFolder(const std::filesystem::path& folder, const Received& request) {
    constexpr std::string_view prefix = "/api/uid/";
    const std::string& path = request.path;
    const std::string id = path.starts_with(prefix) ? path.substr(prefix.size()) : std::string();
    // Digits alone rule out slashes and dots, so the id cannot lead out of the folder. A trailing
    // slash or a query, as in "/api/uid/123?x", also gets the 404.
    const bool digits = !id.empty() && id.size() <= 20 &&
                        std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (!digits) return Reply{404, R"({"message":"not found"})"};
    Reply reply;
    const auto body = ReadFile(folder / (id + ".json"));
    const auto status = ReadFile(folder / (id + ".status"));
    // Either file is enough: a body alone keeps Reply's default status, and a status alone keeps
    // its default body.
    if (!body && !status) return Reply{404, R"({"message":"no recorded reply for this id"})"};
    if (body) reply.body = *body;
    if (status) {
        std::string text = *status;
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        int code = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
        // The whole text must be one number in range. "404" with a trailing newline is trimmed and
        // accepted, while "404 x", an empty file or "99" yields the 500 reply.
        if (ec != std::errc() || end != text.data() + text.size() || code < 100 || code > 599)
            return Reply{500, R"({"message":"bad recorded status"})"};
        reply.status = code;
    }
    return reply;
}

}  // namespace showcase_replay
