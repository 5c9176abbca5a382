#pragma once
// HTTP GET for the game's one lookup that leaves the machine. A request is
// started, then advanced by Poll() once per frame from the main loop (an
// end-of-frame hook); nothing ever waits on the network, so a slow or silent
// server costs a frame nothing. The caller watches its PendingRequest until
// done() and reads the Response.
//
// The real client (MakeCurlClient) sits on libcurl's multi interface:
// HTTPS with certificate and host-name checks always on, no redirects
// followed, http and https only, a whole-request time-out and a cap on the
// body's size. Tests run it against real servers on 127.0.0.1.

#include <cstddef>
#include <memory>
#include <string>

namespace platform::http {

struct Request {
    std::string url;
    std::string userAgent;
    double timeoutSeconds = 15.0;
    // A body past this many bytes ends the request as an error.
    std::size_t maxBodyBytes = 4u * 1024u * 1024u;
    // A PEM file of certificates to trust instead of the system's (a private
    // server with its own certificate, the tests' self-signed one). Empty:
    // the system's trusted authorities.
    std::string trustedCertificatesFile;
};

enum class Outcome {
    Pending,
    Answered,   // the server replied; read `status`
    TimedOut,
    TooLarge,
    Failed,     // anything else on the way: refused, cut off, certificate
    Cancelled,
};

struct Response {
    Outcome outcome = Outcome::Pending;
    long status = 0;      // the HTTP status when Answered
    std::string body;     // the whole body when Answered
    std::string error;    // a plain English reason otherwise (and for a 4xx/5xx)

    // Answered with a 2xx status.
    bool Succeeded() const { return outcome == Outcome::Answered && status >= 200 && status < 300; }
};

class PendingRequest {
public:
    virtual ~PendingRequest() = default;
    bool done() const { return response_.outcome != Outcome::Pending; }
    const Response& response() const { return response_; }
    // Stops the transfer; done() turns true at once with Outcome::Cancelled.
    virtual void Cancel() = 0;

protected:
    Response response_;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts a GET; the transfer moves on in Poll(). Never null: a request
    // that cannot even start comes back already done with Outcome::Failed.
    virtual std::shared_ptr<PendingRequest> Get(const Request& request) = 0;
    // Moves every transfer on without waiting and completes the finished ones.
    virtual void Poll() = 0;
    // Transfers started and not yet done.
    virtual int Active() const = 0;
};

std::unique_ptr<HttpClient> MakeCurlClient();

// The game's client (null until one is installed) and the per-frame poll of it.
HttpClient* Shared();
void SetShared(std::unique_ptr<HttpClient> client);
void PollShared();

}  // namespace platform::http
