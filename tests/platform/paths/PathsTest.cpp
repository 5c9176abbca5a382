/*
 * Checks how the data folder is read from the command line, and that asking for the data or cache
 * folder creates it. The chosen folders outlive a single test because they are set through free
 * functions, so each test that sets one puts the empty string back at the end. An empty cache
 * setting means the cache is derived from the data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/paths/Paths.h"
#include "tests/platform/storage/TempDir.h"

namespace {

TEST(PathsTest, DataDirFromTheCommandLine) {
    struct Case {
        std::vector<const char*> args;
        const char* expected;
    };
    // Both spellings are accepted, at any position after the program name. "--data-directory"
    // begins with the same letters, so a bare prefix match would wrongly take it.
    const Case cases[] = {
        {{"game"}, ""},
        {{"game", "--data-dir", "/saves/a b"}, "/saves/a b"},
        {{"game", "--data-dir=/saves/x"}, "/saves/x"},
        {{"game", "--windowed", "--data-dir", "rel"}, "rel"},
        {{"game", "--data-dir"}, ""},             // value missing
        {{"game", "--data-directory=/x"}, ""},   // another flag
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::paths::DataDirFromArgs(static_cast<int>(c.args.size()), c.args.data()), c.expected)
            << c.args.size();
    }
}

TEST(PathsTest, FoldersAreCreatedWhenAsked) {
    glimmer_test::TempDir tmp;
    // "deep" does not exist yet either, so missing parents have to be created too.
    const auto data = tmp.path() / "deep" / "data";
    const auto cache = tmp.path() / "cache";
    platform::paths::SetDataDir(data.string());
    platform::paths::SetCacheDir(cache.string());
    EXPECT_EQ(platform::paths::DataDir(), data.string());
    EXPECT_EQ(platform::paths::CacheDir(), cache.string());
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_TRUE(std::filesystem::is_directory(cache));
    platform::paths::SetDataDir("");
    platform::paths::SetCacheDir("");
}

// Share pictures stay with the player's own files unless a folder is set.
TEST(PathsTest, TheCacheFolderLivesInTheDataFolder) {
    glimmer_test::TempDir tmp;
    const auto data = tmp.path() / "player one";
    platform::paths::SetDataDir(data.string());
    platform::paths::SetCacheDir("");
    EXPECT_EQ(platform::paths::CacheDir(), (data / "cache").string());
    EXPECT_TRUE(std::filesystem::is_directory(data / "cache"));
    // It follows a data folder chosen later, as the command line does.
    const auto other = tmp.path() / "player two";
    platform::paths::SetDataDir(other.string());
    // The cache setting is still empty, so this passes only if the path is worked out at each call
    // and not remembered from the first one.
    EXPECT_EQ(platform::paths::CacheDir(), (other / "cache").string());
    platform::paths::SetDataDir("");
}

}  // namespace
