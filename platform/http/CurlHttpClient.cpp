/*
 * Runs HTTP GETs through libcurl's multi interface without blocking the caller. Get() sets up an
 * easy handle inside a Transfer, queues it and does a first Poll(); polling then moves bytes
 * through Write() into the response until Finish() settles the outcome. The active_ map and the
 * caller share ownership of a Transfer, so a request runs on even when the caller drops its
 * pointer. Calls belong on one thread, since just curl's global set-up is guarded.
 */
#include <curl/curl.h>

#include <map>
#include <mutex>
#include <utility>

#include "platform/http/HttpClient.h"

namespace platform::http {

namespace {

class CurlClient;

// One request and its easy handle, which the destructor frees. The handle must have left the multi
// handle by then; active_ sees to that by holding a reference for as long as the handle is queued.
class Transfer final : public PendingRequest {
public:
    Transfer(CurlClient* owner, std::size_t cap) : owner_(owner), cap_(cap) { errorBuffer_[0] = '\0'; }
    ~Transfer() override;

    void Cancel() override;

    // Called by the client.
    CURL* easy = nullptr;
    void Finish(CURLcode code);
    void FailToStart(std::string why) {
        response_.outcome = Outcome::Failed;
        response_.error = std::move(why);
    }
    // Runs while the client is being destroyed: clearing owner_ keeps a caller who still holds the
    // request from reaching the dead client.
    void Abandon() {
        owner_ = nullptr;
        if (!done()) {
            response_.outcome = Outcome::Cancelled;
            response_.error = "the request was stopped";
        }
    }
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self);
    char* ErrorBuffer() { return errorBuffer_; }

private:
    CurlClient* owner_;
    std::size_t cap_;
    bool tooLarge_ = false;
    char errorBuffer_[CURL_ERROR_SIZE];
};

class CurlClient final : public HttpClient {
public:
    CurlClient() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
    }
    // The order matters: easy handles leave the multi handle first, then clear() may destroy
    // Transfers and free those handles, and the multi handle goes last.
    ~CurlClient() override {
        for (auto& [easy, transfer] : active_) {
            curl_multi_remove_handle(multi_, easy);
            transfer->Abandon();
        }
        active_.clear();
        curl_multi_cleanup(multi_);
    }

    std::shared_ptr<PendingRequest> Get(const Request& request) override;

    void Poll() override {
        if (active_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Removing the handle below invalidates msg, so the handle and result are copied out
            // first.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it = active_.find(easy);
            if (it == active_.end()) continue;
            // Taken out before the erase because the map may hold the last reference, and Finish()
            // still needs the object.
            std::shared_ptr<Transfer> transfer = std::move(it->second);
            active_.erase(it);
            curl_multi_remove_handle(multi_, easy);
            transfer->Finish(code);
        }
    }

    int Active() const override { return static_cast<int>(active_.size()); }

    void Remove(CURL* easy) {
        if (auto it = active_.find(easy); it != active_.end()) {
            curl_multi_remove_handle(multi_, easy);
            active_.erase(it);
        }
    }

private:
    CURLM* multi_ = nullptr;
    std::map<CURL*, std::shared_ptr<Transfer>> active_;
};

Transfer::~Transfer() {
    if (easy) curl_easy_cleanup(easy);
}

// A call after completion returns at done() and leaves the finished response as it was.
void Transfer::Cancel() {
    if (done()) return;
    response_.outcome = Outcome::Cancelled;
    response_.error = "the request was stopped";
    // The client holds the last other reference; keep this one alive until
    // the handle is out of its multi handle.
    if (owner_) {
        CurlClient* owner = owner_;
        owner_ = nullptr;
        owner->Remove(easy);
    }
}

// curl calls this with each piece of the body during curl_multi_perform. The size is checked
// before appending: with a cap of 100 and 90 bytes held, 10 more fit, while 11 set tooLarge_ and
// end the transfer.
std::size_t Transfer::Write(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const std::size_t n = size * count;
    if (t->response_.body.size() + n > t->cap_) {
        t->tooLarge_ = true;
        return 0;  // makes curl end the transfer with a write error
    }
    t->response_.body.append(data, n);
    return n;
}

void Transfer::Finish(CURLcode code) {
    owner_ = nullptr;
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response_.outcome = Outcome::Answered;
        response_.status = status;
        // A 404 still counts as Answered and keeps its body; the error text comes on top.
        if (status < 200 || status >= 300) response_.error = "HTTP status " + std::to_string(status);
        return;
    }
    response_.body.clear();
    // tooLarge_ is tested first because the abort from Write() arrives as a plain write error.
    // CURLE_FILESIZE_EXCEEDED covers a length the server announced up front.
    if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        response_.outcome = Outcome::TooLarge;
        response_.error = "the reply is larger than " + std::to_string(cap_) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        response_.outcome = Outcome::TimedOut;
        response_.error = "no complete reply in time";
    } else {
        response_.outcome = Outcome::Failed;
        response_.error = errorBuffer_[0] != '\0' ? std::string(errorBuffer_) : std::string(curl_easy_strerror(code));
    }
}

std::shared_ptr<PendingRequest> CurlClient::Get(const Request& request) {
    auto transfer = std::make_shared<Transfer>(this, request.maxBodyBytes);
    CURL* easy = curl_easy_init();
    if (!easy) {
        transfer->FailToStart("the HTTP library could not start a request");
        return transfer;
    }
    transfer->easy = easy;
    // 2.5 seconds becomes 2500 ms; zero or a negative value takes 15 seconds.
    const long timeoutMs = request.timeoutSeconds > 0 ? static_cast<long>(request.timeoutSeconds * 1000.0) : 15000L;
    bool ok = true;
    auto set = [&ok](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
    set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs));
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs));
    set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes)));
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write));
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get()));
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->ErrorBuffer()));
    if (!request.userAgent.empty()) set(curl_easy_setopt(easy, CURLOPT_USERAGENT, request.userAgent.c_str()));
    // Clearing CAPATH keeps curl from also accepting authorities in its default certificate
    // directory.
    if (!request.trustedCertificatesFile.empty()) {
        set(curl_easy_setopt(easy, CURLOPT_CAINFO, request.trustedCertificatesFile.c_str()));
        set(curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr));
    }
    if (!ok) {
        transfer->FailToStart("the HTTP library refused the request's settings");
        return transfer;
    }
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        transfer->FailToStart("the HTTP library could not queue the request");
        return transfer;
    }
    // Must precede Poll(), which returns at once on an empty map and looks finished handles up in
    // it. The request may already be done when Get() returns.
    active_.emplace(easy, transfer);
    // The first step (name lookup starts, the connection opens) happens now,
    // without waiting; the rest in the next polls.
    Poll();
    return transfer;
}

std::unique_ptr<HttpClient>& SharedSlot() {
    static std::unique_ptr<HttpClient> client;
    return client;
}

}  // namespace

std::unique_ptr<HttpClient> MakeCurlClient() { return std::make_unique<CurlClient>(); }

HttpClient* Shared() { return SharedSlot().get(); }
// Replacing the client destroys the old one, which cancels its unfinished requests. After a null,
// PollShared() does nothing.
void SetShared(std::unique_ptr<HttpClient> client) { SharedSlot() = std::move(client); }
void PollShared() {
    if (auto* c = Shared()) c->Poll();
}

}  // namespace platform::http
