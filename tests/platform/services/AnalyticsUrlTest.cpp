/*
 * Runs the event log and the address opener against real files and real child processes. Events
 * wait in memory until the log is initialised and are then appended as one JSON object per line,
 * which the tests read back. Opening an address starts a program and returns; its failure is
 * learned later, by polling TakeFailures until Watching drops to zero. A small shell script plays
 * that program, so a test can choose its exit status and see its arguments.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/Analytics.h"
#include "platform/url/UrlOpener.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/JsonLines.h"

namespace {

TEST(JsonLinesAnalytics, QueuesUntilInitialisedThenAppendsOneLinePerEvent) {
    glimmer_test::TempDir dir;
    // The test does not create "sub", so the service has to make the folder before it can write.
    const auto path = platform::analytics::DefaultEventFile(dir.str() + "/sub");
    platform::analytics::JsonLinesAnalytics a(path);
    a.NewDesignEvent("711_Someone", 10);
    EXPECT_TRUE(glimmer_test::ReadJsonLines(path).empty());
    a.Initialize();
    // The quotes in the name must be escaped in the file, or the line would not parse back to the
    // same text.
    a.NewDesignEvent("Unlock_702_Other \"quoted\"", 1);
    a.Initialize();  // a second start writes nothing twice
    const auto lines = glimmer_test::ReadJsonLines(path);
    // One line from the queue and one written directly; a queue not emptied by the first
    // Initialize would make it three.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["type"], "design");
    EXPECT_EQ(lines[0]["name"], "711_Someone");
    EXPECT_EQ(lines[0]["value"], 10.0);
    EXPECT_EQ(lines[1]["name"], "Unlock_702_Other \"quoted\"");
    EXPECT_TRUE(lines[1]["time"].is_number_integer());

    // A reopened service appends, never truncates.
    platform::analytics::JsonLinesAnalytics again(path);
    again.Initialize();
    again.NewDesignEvent("0_wep", 1);
    EXPECT_EQ(glimmer_test::ReadJsonLines(path).size(), 3u);
}

TEST(JsonLinesAnalytics, AnUnwritableFileDropsEventsWithoutFailingTheGame) {
    glimmer_test::TempDir dir;
    // A folder cannot be opened for writing, so the service marks itself failed and later events
    // must still be accepted quietly.
    platform::analytics::JsonLinesAnalytics a(dir.str());  // a folder, not a file
    a.Initialize();
    a.NewDesignEvent("x", 1);
    EXPECT_TRUE(a.failed());
}

TEST(UrlOpener, RefusesAddressesThatAreNotWebOrStoreLinks) {
    platform::url::SystemUrlOpener opener;
    // Wrong schemes, a space, a line break, a bare path and an empty string are each turned down
    // by Open itself.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://x.test/a b", "https://x.test/\n",
                            "/usr/bin/true", ""})
        EXPECT_FALSE(opener.Open(bad)) << bad;
}

// The system's opener program, stood in for by a script: what it was
// given, and how it ended.
struct FakeOpener {
    // The script writes its argument count and first argument to a file named after itself plus
    // ".got", prints a line to stderr and exits with the given status. The writing stream is a
    // temporary, so it is closed before anyone runs the script; a system may refuse to execute a
    // file still open for writing.
    explicit FakeOpener(const glimmer_test::TempDir& dir, int exitStatus) : program(dir.path() / "fake-open") {
        std::ofstream(program) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.got\"\necho 'no method available' >&2\nexit "
                               << exitStatus << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    // Gives an empty string if the script never ran, because the file then does not exist.
    std::string Got() const {
        std::ifstream in(program.string() + ".got");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path program;
};

// Polls like the game's frames do, until the opener was seen to end (a
// minute at most).
std::vector<std::string> FailuresOnceEnded(platform::url::SystemUrlOpener& opener) {
    // Failures are collected over all polls, since TakeFailures hands each one out only once and
    // later calls would come back without it.
    std::vector<std::string> failed;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (opener.Watching() > 0 && std::chrono::steady_clock::now() < until) {
        for (auto& f : opener.TakeFailures()) failed.push_back(std::move(f));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(opener.Watching(), 0u) << "the opener never ended";
    return failed;
}

TEST(UrlOpener, AnAddressNothingCouldOpenIsReportedOnce) {
    struct Case {
        int exitStatus;
        bool reported;
    };
    // Status 0 must stay silent, while 3 and 4 must bring the address back as a failure.
    for (const Case c : {Case{0, false}, Case{3, true}, Case{4, true}}) {
        SCOPED_TRACE(c.exitStatus);
        glimmer_test::TempDir dir;
        FakeOpener fake(dir, c.exitStatus);
        platform::url::SystemUrlOpener opener(fake.program.string());
        const std::string address = "https://store.test/page?id=7&ref=a;b$(x)";
        ASSERT_TRUE(opener.Open(address));
        const auto failed = FailuresOnceEnded(opener);
        EXPECT_EQ(failed, c.reported ? std::vector<std::string>{address} : std::vector<std::string>{});
        EXPECT_TRUE(opener.TakeFailures().empty()) << "reported once only";
        // One argument, exactly the address: no shell ever read it.
        EXPECT_EQ(fake.Got(), "1|" + address);
    }
}

TEST(UrlOpener, NoOpenerProgramIsAFailureAtOnce) {
    // When the program cannot even be started, Open returns false at once and nothing is left to
    // watch, so the caller need not poll.
    platform::url::SystemUrlOpener opener("glimmerfold-no-such-opener");
    EXPECT_FALSE(opener.Open("https://store.test/page"));
    EXPECT_EQ(opener.Watching(), 0u);
}

}  // namespace
