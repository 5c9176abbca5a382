// The game's HTTP client against real servers on 127.0.0.1: a plain one and
// an HTTPS one with a certificate made for the test.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/http/BaseUrl.h"
#include "platform/http/HttpClient.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/SelfSignedCert.h"
#include "tools/showcase-replay/ReplayServer.h"

namespace {

using platform::http::Outcome;
using showcase_replay::LoopbackServer;
using showcase_replay::Received;
using showcase_replay::Reply;

// Polls as the frame loop would until the request is done (a generous
// wall-clock bound; the test never depends on how fast it is).
const platform::http::Response& Wait(platform::http::HttpClient& client, platform::http::PendingRequest& req) {
    // The returned response belongs to the request, so the caller must keep the request alive
    // while reading it. A timeout here is a non-fatal failure: the response is still returned, and
    // the checks after it run on an unfinished request.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!req.done() && std::chrono::steady_clock::now() < until) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(req.done()) << "the request never finished";
    return req.response();
}

platform::http::Request Get(const std::string& url) {
    platform::http::Request r;
    r.url = url;
    r.userAgent = "Glimmerfold/9.9.9 (test)";
    return r;
}

class HttpClientTest : public ::testing::Test {
protected:
    // Starts a new server in place of any earlier one. Port 0 lets the system choose a free port,
    // so tests run side by side without clashing, and BaseUrl is to be read after this call.
    void Serve(std::function<Reply(const Received&)> handler) {
        server = std::make_unique<LoopbackServer>(std::move(handler));
        std::string error;
        ASSERT_TRUE(server->Start(0, error)) << error;
    }
    std::unique_ptr<platform::http::HttpClient> client = platform::http::MakeCurlClient();
    std::unique_ptr<LoopbackServer> server;
};

TEST_F(HttpClientTest, GetsTheBodyAndNamesTheGame) {
    Serve([](const Received&) { return Reply{200, R"({"uid":"512345678"})"}; });
    auto req = client->Get(Get(server->BaseUrl() + "/api/uid/512345678"));
    const auto& res = Wait(*client, *req);
    EXPECT_EQ(res.outcome, Outcome::Answered) << res.error;
    EXPECT_TRUE(res.Succeeded());
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, R"({"uid":"512345678"})");
    // Looks at what the server received, which shows that the path and user agent really went over
    // the wire.
    const Received seen = server->lastRequest();
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.path, "/api/uid/512345678");
    EXPECT_EQ(seen.userAgent, "Glimmerfold/9.9.9 (test)");
    // A finished request no longer counts as active, even while the test still holds it.
    EXPECT_EQ(client->Active(), 0);
}

TEST_F(HttpClientTest, ErrorStatusesAreAnsweredButNotSuccessful) {
    // Any HTTP answer counts as Answered, whatever its status; Succeeded is the stricter question.
    // A 301 comes back as 301, so a caller sees the redirect status itself.
    for (int status : {301, 404, 429, 500, 503}) {
        Serve([status](const Received&) { return Reply{status, R"({"message":"no"})"}; });
        auto req = client->Get(Get(server->BaseUrl() + "/x"));
        const auto& res = Wait(*client, *req);
        EXPECT_EQ(res.outcome, Outcome::Answered) << status;
        EXPECT_EQ(res.status, status);
        EXPECT_FALSE(res.Succeeded()) << status;
        EXPECT_EQ(res.error, "HTTP status " + std::to_string(status));
        server.reset();
    }
}

TEST_F(HttpClientTest, BrokenTransfersFailWithAReason) {
    struct Case {
        const char* what;
        Reply reply;
        std::size_t cap;
        Outcome expected;
    };
    const std::string big(5000, 'x');
    // Both cases send the same 5,000-byte body. The first has a cap of 4,194,304 bytes, far out of
    // reach, so its failure can only come from the cut. The second arrives whole but exceeds its
    // cap of 1,000, which has an outcome of its own.
    const Case cases[] = {
        {"body cut off", Reply{200, big, "application/json", 0, 100}, 4u << 20, Outcome::Failed},
        {"body over the cap", Reply{200, big}, 1000, Outcome::TooLarge},
    };
    for (const auto& c : cases) {
        Serve([&c](const Received&) { return c.reply; });
        auto r = Get(server->BaseUrl() + "/x");
        r.maxBodyBytes = c.cap;
        auto req = client->Get(r);
        const auto& res = Wait(*client, *req);
        EXPECT_EQ(res.outcome, c.expected) << c.what << ": " << res.error;
        EXPECT_FALSE(res.Succeeded()) << c.what;
        // Bytes that did arrive are dropped, so a caller cannot mistake part of a body for a whole
        // one.
        EXPECT_TRUE(res.body.empty()) << c.what;
        EXPECT_FALSE(res.error.empty()) << c.what;
        // The handler refers to an entry of `cases`, which is gone before the fixture destroys its
        // server, so each server is stopped within its own round.
        server.reset();
    }
}

TEST_F(HttpClientTest, NothingListeningFails) {
    // Started just to learn a port that was free a moment ago. The URL is copied out first, as the
    // server is gone when the request is made.
    Serve([](const Received&) { return Reply{}; });
    const std::string url = server->BaseUrl() + "/x";
    server.reset();  // the port is free again: the connection is refused
    auto req = client->Get(Get(url));
    const auto& res = Wait(*client, *req);
    EXPECT_EQ(res.outcome, Outcome::Failed);
}

TEST_F(HttpClientTest, ASilentServerTimesOut) {
    Serve([](const Received&) { return Reply{200, "{}", "application/json", 60.0}; });
    auto r = Get(server->BaseUrl() + "/x");
    // Half a second is far below the server's delay, and the delay is longer than the 30 seconds
    // Wait allows, so the request can end in time only through its own timeout.
    r.timeoutSeconds = 0.5;
    auto req = client->Get(r);
    const auto& res = Wait(*client, *req);
    EXPECT_EQ(res.outcome, Outcome::TimedOut) << res.error;
}

TEST_F(HttpClientTest, PollingNeverWaitsForTheServer) {
    // The server holds its answer until it is stopped; if a poll waited for
    // it, this test would sit here instead of seeing the request still open.
    Serve([](const Received&) { return Reply{200, "{}", "application/json", 120.0}; });
    auto req = client->Get(Get(server->BaseUrl() + "/x"));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls until the server has the request. Without this, the polls below might run while the
    // connection is still being made and prove nothing about waiting for an answer.
    while (server->requestCount() == 0 && std::chrono::steady_clock::now() < until) {
        client->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(server->requestCount(), 1);
    for (int i = 0; i < 10; ++i) client->Poll();
    EXPECT_FALSE(req->done());
    EXPECT_EQ(client->Active(), 1);
    // Takes effect within the call: the request is done and no longer active without another Poll.
    req->Cancel();
    EXPECT_TRUE(req->done());
    EXPECT_EQ(req->response().outcome, Outcome::Cancelled);
    EXPECT_EQ(client->Active(), 0);
}

TEST_F(HttpClientTest, ASelfSignedServerIsRefusedUnlessTrusted) {
    const auto identity = glimmer_test::MakeSelfSignedLoopbackIdentity();
    ASSERT_FALSE(identity.certificatePem.empty());
    // Passing an identity makes this server speak HTTPS, as the check on its base URL confirms. It
    // is separate from the fixture's plain server, which this test does not start.
    LoopbackServer tls([](const Received&) { return Reply{200, R"({"ok":true})"}; }, identity);
    std::string error;
    ASSERT_TRUE(tls.Start(0, error)) << error;
    ASSERT_TRUE(tls.BaseUrl().starts_with("https://"));

    auto refused = client->Get(Get(tls.BaseUrl() + "/api/uid/512345678"));
    const auto& bad = Wait(*client, *refused);
    EXPECT_EQ(bad.outcome, Outcome::Failed);
    // The certificate is checked during the TLS handshake, before any HTTP is sent, so the path
    // and headers stay on this side.
    EXPECT_EQ(tls.requestCount(), 0) << "no request may reach a server whose certificate failed";

    glimmer_test::TempDir dir;
    const std::string caFile = (dir.path() / "loopback.pem").string();
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // client reads it.
    std::ofstream(caFile) << identity.certificatePem;
    auto r = Get(tls.BaseUrl() + "/api/uid/512345678");
    // Trust is given to this one request. The client is the same one that has just refused the
    // server, so the difference comes from this field.
    r.trustedCertificatesFile = caFile;
    auto trusted = client->Get(r);
    const auto& good = Wait(*client, *trusted);
    EXPECT_TRUE(good.Succeeded()) << good.error;
    EXPECT_EQ(good.body, R"({"ok":true})");
    EXPECT_EQ(tls.requestCount(), 1);

    // The certificate names 127.0.0.1, not "localhost": the host check refuses
    // it even though it is trusted.
    auto r2 = r;
    // Keeps the trusted file and the port and changes just the host name, so a refusal can only
    // come from the name. The count staying at 1 shows that this request did not get through
    // either.
    r2.url = "https://localhost:" + std::to_string(tls.port()) + "/x";
    auto wrongName = client->Get(r2);
    EXPECT_EQ(Wait(*client, *wrongName).outcome, Outcome::Failed);
    EXPECT_EQ(tls.requestCount(), 1);
}

TEST(ServiceBaseUrl, HttpsEverywhereAndPlainHttpOnlyOnThisComputer) {
    // `normalized` is compared for accepted addresses alone; a refused one must give an error text
    // instead.
    struct Case {
        const char* url;
        bool ok;
        const char* normalized;
    };
    // Accepted addresses come back with a lower-case scheme and no trailing slash, but keep port
    // and path: "/mirror/" becomes "/mirror". Plain http passes for localhost, [::1] and addresses
    // in 127.x.x.x. The whole host is judged and not its beginning, so 127.0.0.1.example.org is
    // refused. So are user names, queries, spaces, an empty host, and ports outside 1 to 65535,
    // here 0 and 99999.
    const Case cases[] = {
        {"https://showcase.example.org", true, "https://showcase.example.org"},
        {"HTTPS://showcase.example.org/", true, "https://showcase.example.org"},
        {"https://showcase.example.org:8443/mirror/", true, "https://showcase.example.org:8443/mirror"},
        {"http://127.0.0.1:8080", true, "http://127.0.0.1:8080"},
        {"http://127.9.0.1", true, "http://127.9.0.1"},
        {"http://localhost:9000", true, "http://localhost:9000"},
        {"http://[::1]:9000", true, "http://[::1]:9000"},
        {"https://[2001:db8::1]", true, "https://[2001:db8::1]"},
        {"http://showcase.example.org", false, ""},
        {"http://128.0.0.1", false, ""},
        {"http://127.0.0.1.example.org", false, ""},
        {"ftp://showcase.example.org", false, ""},
        {"showcase.example.org", false, ""},
        {"https://", false, ""},
        {"https://user:pw@showcase.example.org", false, ""},
        {"https://showcase.example.org/?q=1", false, ""},
        {"https://showcase.example.org:0", false, ""},
        {"https://showcase.example.org:99999", false, ""},
        {"https://show case.example.org", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        std::string normalized, error;
        // Both strings are new in each round, so a result left over from an earlier address cannot
        // satisfy the checks.
        EXPECT_EQ(platform::http::CheckServiceBaseUrl(c.url, normalized, error), c.ok) << c.url << ": " << error;
        if (c.ok) EXPECT_EQ(normalized, c.normalized) << c.url;
        else EXPECT_FALSE(error.empty()) << c.url;
    }
}

}  // namespace
