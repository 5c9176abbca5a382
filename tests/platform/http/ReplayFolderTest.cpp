// The replay server's folder of recorded replies: what it serves, and that
// a request can name nothing outside "/api/uid/<digits>".

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/storage/TempDir.h"
#include "tools/showcase-replay/ReplayServer.h"

namespace {

using showcase_replay::ReplayFolder;

// Fills in method and path and leaves the last field empty, so the cases below differ in their
// path alone.
showcase_replay::Received Get(const std::string& path) { return {"GET", path, ""}; }

TEST(ReplayFolder, ServesRecordedRepliesAndTheirStatuses) {
    glimmer_test::TempDir dir;
    // Each of these streams is a temporary that closes at the end of its own statement, so the
    // contents are on disk before the first request reads them.
    std::ofstream(dir.path() / "512345678.json") << R"({"uid":"512345678"})";
    std::ofstream(dir.path() / "529999999.json") << R"({"message":"slow down"})";
    std::ofstream(dir.path() / "529999999.status") << "429\n";
    std::ofstream(dir.path() / "539999999.status") << "500";
    std::ofstream(dir.path() / "549999999.status") << "teapot";
    // This file and sub/1.json really exist, so their 404 cases can only pass if the name itself
    // is refused; a plain "file not found" would not explain them.
    std::ofstream(dir.path() / "secret.json") << "{}";
    std::filesystem::create_directory(dir.path() / "sub");
    std::ofstream(dir.path() / "sub" / "1.json") << "{}";

    const struct {
        const char* path;
        int status;
        const char* body;  // null: any
    } cases[] = {
        {"/api/uid/512345678", 200, R"({"uid":"512345678"})"},
        {"/api/uid/529999999", 429, R"({"message":"slow down"})"},
        {"/api/uid/539999999", 500, ""},
        {"/api/uid/549999999", 500, nullptr},  // a status file that is not a status
        {"/api/uid/111111111", 404, nullptr},
        {"/api/uid/", 404, nullptr},
        {"/api/uid/secret", 404, nullptr},
        {"/api/uid/../512345678", 404, nullptr},
        {"/api/uid/sub/1", 404, nullptr},
        {"/api/uid/512345678/", 404, nullptr},
        {"/api/uid/512345678?x=1", 404, nullptr},
        {"/512345678", 404, nullptr},
    };
    for (const auto& c : cases) {
        const auto reply = ReplayFolder(dir.path(), Get(c.path));
        EXPECT_EQ(reply.status, c.status) << c.path;
        // Null skips the comparison, while "" is a real expectation: 539999999 has a status file
        // and no recorded reply, so its body must be empty.
        if (c.body) {
            EXPECT_EQ(reply.body, c.body) << c.path;
        }
    }
}

}  // namespace
