// Where the showcase address comes from, and which one wins.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/CommandLine.h"
#include "app/Settings.h"
#include "app/ShowcaseConfig.h"
#include "tests/platform/storage/TempDir.h"

namespace {

// Controls the four showcase variables for one scope. The destructor unsets them and does not put
// back values that were there before construction.
struct EnvGuard {
    explicit EnvGuard(std::vector<std::pair<const char*, const char*>> vars) {
        // Cleared before the given pairs are set, so a variable exported in the developer's shell
        // cannot decide a result.
        for (const char* name : {"GLIMMER_SHOWCASE_URL", "GLIMMER_SHOWCASE_NAME", "GLIMMER_SHOWCASE_DEFAULT_UID",
                                 "GLIMMER_SHOWCASE_TIMEOUT"})
            unsetenv(name);
        for (const auto& [k, v] : vars) setenv(k, v, 1);
    }
    ~EnvGuard() {
        for (const char* name : {"GLIMMER_SHOWCASE_URL", "GLIMMER_SHOWCASE_NAME", "GLIMMER_SHOWCASE_DEFAULT_UID",
                                 "GLIMMER_SHOWCASE_TIMEOUT"})
            unsetenv(name);
    }
};

// Runs the sources in the program's order: the environment fills the settings, the command line
// writes over the same object, and the data folder's file is consulted last. A test that expects
// parsing to fail passes `error`; otherwise a failed parse fails the test.
game::ShowcaseSettings Resolve(const std::vector<const char*>& args, const std::string& dataDir, std::string* error = nullptr) {
    app::Settings s;
    std::string why;
    EXPECT_TRUE(app::Settings::FromEnvironment(s, why)) << why;
    // argv[0] is the program's own name by convention, so the arguments under test start at index
    // 1.
    std::vector<const char*> argv = {"glimmerfold"};
    argv.insert(argv.end(), args.begin(), args.end());
    app::CommandLine cl;
    const bool ok = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), cl, s, why);
    if (error) *error = why;
    EXPECT_TRUE(ok || error) << why;
    return app::ResolveShowcaseSettings(s, dataDir);
}

TEST(ShowcaseConfig, FlagThenEnvironmentThenTheDataFoldersFile) {
    glimmer_test::TempDir dir;
    std::ofstream(dir.path() / "showcase.json")
        << R"({"baseUrl": "https://file.example.org/", "displayName": "File Showcase", "defaultUid": "712345678", "timeoutSeconds": 9})";

    {
        EnvGuard env({});
        const auto s = Resolve({}, dir.str());
        // The file's address ends in a slash and the resolved one does not, so a path can be
        // appended without doubling it.
        EXPECT_EQ(s.baseUrl, "https://file.example.org");
        EXPECT_EQ(s.displayName, "File Showcase");
        EXPECT_EQ(s.defaultUid, "712345678");
        EXPECT_EQ(s.timeoutSeconds, 9.0);
        EXPECT_TRUE(s.problem.empty());
        EXPECT_TRUE(s.userAgent.starts_with("Glimmerfold/")) << s.userAgent;
    }
    {
        EnvGuard env(std::vector<std::pair<const char*, const char*>>{{"GLIMMER_SHOWCASE_URL", "https://env.example.org"}, {"GLIMMER_SHOWCASE_NAME", "Env Showcase"},
                      {"GLIMMER_SHOWCASE_TIMEOUT", "20"}});
        const auto s = Resolve({}, dir.str());
        EXPECT_EQ(s.baseUrl, "https://env.example.org");
        EXPECT_EQ(s.displayName, "Env Showcase");
        EXPECT_EQ(s.timeoutSeconds, 20.0);
        // The guard is still alive here, so the flag is shown to beat an environment address that
        // is really set.
        const auto flagged = Resolve({"--showcase-url", "http://127.0.0.1:8765"}, dir.str());
        EXPECT_EQ(flagged.baseUrl, "http://127.0.0.1:8765");
    }
}

TEST(ShowcaseConfig, NothingSetMeansNoAddressAndAnUnusableOneSaysWhy) {
    glimmer_test::TempDir dir;
    EnvGuard env({});
    const auto none = Resolve({}, dir.str());
    EXPECT_EQ(none.baseUrl, "");
    EXPECT_EQ(none.problem, "");
    EXPECT_EQ(none.timeoutSeconds, 15.0);

    const auto plain = Resolve({"--showcase-url=http://showcase.example.org"}, dir.str());
    EXPECT_EQ(plain.baseUrl, "");
    EXPECT_NE(plain.problem.find("--showcase-url"), std::string::npos) << plain.problem;
    EXPECT_NE(plain.problem.find("https://"), std::string::npos) << plain.problem;

    // Written only now, because the earlier calls needed a folder without the file.
    std::ofstream(dir.path() / "showcase.json") << "{ not json";
    const auto broken = Resolve({}, dir.str());
    EXPECT_EQ(broken.baseUrl, "");
    EXPECT_NE(broken.problem.find("showcase.json is not a JSON object"), std::string::npos) << broken.problem;

    std::string error;
    Resolve({"--showcase-url"}, dir.str(), &error);
    EXPECT_EQ(error, "--showcase-url needs an address");
    // FromEnvironment is called directly below, since Resolve expects it to succeed.
    EnvGuard badTimeout(std::vector<std::pair<const char*, const char*>>{{"GLIMMER_SHOWCASE_TIMEOUT", "forever"}});
    app::Settings s;
    EXPECT_FALSE(app::Settings::FromEnvironment(s, error));
    EXPECT_NE(error.find("GLIMMER_SHOWCASE_TIMEOUT"), std::string::npos);
}

}  // namespace
