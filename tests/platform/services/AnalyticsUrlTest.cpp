#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/Analytics.h"
#include "platform/url/UrlOpener.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/JsonLines.h"

namespace {

TEST(JsonLinesAnalytics, QueuesUntilInitialisedThenAppendsOneLinePerEvent) {
    glimmer_test::TempDir dir;
    const auto path = platform::analytics::DefaultEventFile(dir.str() + "/sub");
    platform::analytics::JsonLinesAnalytics a(path);
    a.NewDesignEvent("711_Someone", 10);
    EXPECT_TRUE(glimmer_test::ReadJsonLines(path).empty());
    a.Initialize();
    a.NewDesignEvent("Unlock_702_Other \"quoted\"", 1);
    a.Initialize();  // a second start writes nothing twice
    const auto lines = glimmer_test::ReadJsonLines(path);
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
    platform::analytics::JsonLinesAnalytics a(dir.str());  // a folder, not a file
    a.Initialize();
    a.NewDesignEvent("x", 1);
    EXPECT_TRUE(a.failed());
}

TEST(UrlOpener, RefusesAddressesThatAreNotWebOrStoreLinks) {
    platform::url::SdlUrlOpener opener;
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://x.test/a b", "https://x.test/\n",
                            "/usr/bin/true", ""})
        EXPECT_FALSE(opener.Open(bad)) << bad;
}

}  // namespace
