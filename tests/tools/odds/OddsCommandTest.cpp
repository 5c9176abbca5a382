// glimmerfold-odds as a player runs it: the command line in-process on the
// real catalogue, checked against rates and chances computed exactly.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/persistence/PrefKeys.h"
#include "tools/odds/OddsCommand.h"
#include "tools/odds/OddsSaveReader.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"
#include "game/wish/ExactRates.h"
#include "tests/platform/storage/EarlierLayout.h"
#include "tests/platform/storage/TempDir.h"

namespace game::odds {
namespace {

// Saves written by these tests use few key-derivation rounds, to stay quick.
constexpr int kTestKdfIterations = 1000;

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

CliRun Odds(const std::vector<std::string>& args) {
    OddsEnv env;
    env.catalogueFolder = std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue";
    env.readSave = [](const std::string& dir, pulls::BannerKind kind, float latest, pulls::PullState& state, std::string& error) {
        return ReadPullStateFromSave(dir, kind, latest, state, error, kTestKdfIterations);
    };
    env.progressBar = false;
    env.plot = [](const std::string&, const PlotData& d, std::string&) { return !d.cumulative.empty(); };
    std::ostringstream out, err;
    const int code = RunOdds(args, out, err, env);
    return {code, out.str(), err.str()};
}

void ExpectRate(const char* what, double observed, double n, double p) {
    const double se = std::sqrt(n * p * (1 - p));
    EXPECT_NEAR(observed, n * p, 4.5 * se + 1) << what << ": " << observed / n << " vs " << p;
}

TEST(OddsSimulate, JsonHasExactlyTheKeysAndTheRatesOfTheRules) {
    const CliRun r = Odds({"simulate", "--banner", "limited", "--wishes", "150000", "--size", "10", "--seed", "1", "--threads", "3", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"capturing_radiance", "featured_five_star", "five_star", "five_star_pity_histogram",
                                              "four_star", "four_star_on_banner", "lost_5050", "pulls", "three_star", "won_5050"}));
    const double total = j["pulls"].get<double>();
    EXPECT_EQ(total, 1'500'000);
    const double five = j["five_star"].get<double>();
    EXPECT_EQ(five + j["four_star"].get<double>() + j["three_star"].get<double>(), total);
    const auto& hist = j["five_star_pity_histogram"];
    ASSERT_EQ(hist.size(), 90u);
    double inHist = 0;
    for (int k = 1; k <= 90; ++k) inHist += hist[std::to_string(k)].get<double>();
    EXPECT_EQ(inHist, five);

    const auto exact = pulls::exact::Rarity(pulls::BannerKind::Limited, 10);
    ExpectRate("5-star", five, total, exact.five);
    ExpectRate("4-star", j["four_star"].get<double>(), total, exact.four);
    ExpectRate("featured", j["featured_five_star"].get<double>(), five, pulls::exact::kLimitedFeatured);
    ExpectRate("won", j["won_5050"].get<double>(), five, pulls::exact::kLimitedWon);
    ExpectRate("lost", j["lost_5050"].get<double>(), five, pulls::exact::kLimitedLost);
    ExpectRate("rescued", j["capturing_radiance"].get<double>(), five, pulls::exact::kLimitedRescued);
    ExpectRate("on banner", j["four_star_on_banner"].get<double>(), j["four_star"].get<double>(), pulls::exact::kFourOnBanner);
    ExpectRate("at hard pity", hist["90"].get<double>(), total, exact.fiveAtPity[90]);
}

TEST(OddsSimulate, SameSeedGivesTheSameResultWhateverTheThreads) {
    // Several chunks of work, so the threads really share it.
    const std::vector<std::string> a = {"simulate", "--banner", "weapon", "--course", "1", "--wishes", "200000", "--size", "1", "--seed", "9", "--threads", "4", "--json"};
    const CliRun first = Odds(a), second = Odds(a);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    auto oneThread = a;
    oneThread[12] = "1";
    EXPECT_EQ(Odds(oneThread).out, first.out);
    auto otherSeed = a;
    otherSeed[10] = "10";
    EXPECT_NE(Odds(otherSeed).out, first.out);
    const std::vector<std::string> c = {"chance", "--banner", "limited", "--target", "any5", "--copies", "1", "--budget", "50", "--trials", "20000", "--json"};
    auto c3 = c;
    c3.insert(c3.end(), {"--threads", "3"});
    EXPECT_EQ(Odds(c).out, Odds(c3).out);
    const CliRun table = Odds({"simulate", "--banner", "standard", "--wishes", "100", "--size", "10", "--seed", "2"});
    ASSERT_EQ(table.code, 0) << table.err;
    EXPECT_NE(table.out.find("five_star_pity_histogram"), std::string::npos);
}

// The chance of K featured 5-stars within F fates, exactly: a distribution
// over (5-star pity, guaranteed, copies) pushed forward one fate at a time.
std::vector<double> ExactFeaturedCdf(int copies, int fates, int startPity, bool guaranteed) {
    using pulls::exact::P;
    const int H = 90, S = 75;
    const double won = P(0.5f) - 1.0 / 16777217.0;  // c < 0.5, strictly
    const double rescue = P(0.1f);
    const double featured = won + (1 - won) * rescue;
    auto idx = [&](int p, int g, int c) { return (p * 2 + g) * (copies + 1) + c; };
    std::vector<double> d(static_cast<std::size_t>(H * 2 * (copies + 1)), 0.0), n(d.size());
    d[static_cast<std::size_t>(idx(startPity, guaranteed, 0))] = 1;
    std::vector<double> cdf(static_cast<std::size_t>(fates + 1), 0.0);
    double done = 0;
    for (int f = 1; f <= fates; ++f) {
        std::fill(n.begin(), n.end(), 0.0);
        for (int p = 0; p < H; ++p)
            for (int g = 0; g < 2; ++g)
                for (int c = 0; c < copies; ++c) {
                    const double m = d[static_cast<std::size_t>(idx(p, g, c))];
                    if (m == 0) continue;
                    const int q = p + 1;
                    const double h = P(q < S ? pulls::kBase5 : (q == H ? 1.0f : pulls::kSoft5));
                    const double win = g ? 1.0 : featured;
                    if (q < H) n[static_cast<std::size_t>(idx(q, g, c))] += m * (1 - h);
                    if (c + 1 == copies) done += m * h * win;
                    else n[static_cast<std::size_t>(idx(0, 0, c + 1))] += m * h * win;
                    n[static_cast<std::size_t>(idx(0, 1, c))] += m * h * (1 - win);
                }
        d.swap(n);
        cdf[static_cast<std::size_t>(f)] = done;
    }
    return cdf;
}

TEST(OddsChance, MatchesTheExactChanceWithItsInterval) {
    struct Case {
        int copies, budget, pity;
        bool guaranteed;
    } cases[] = {{1, 80, 0, false}, {2, 160, 40, true}, {1, 30, 70, false}};
    for (const auto& c : cases) {
        std::vector<std::string> a = {"chance", "--banner", "limited", "--target", "featured", "--copies", std::to_string(c.copies),
                                      "--budget", std::to_string(c.budget), "--pity", std::to_string(c.pity), "--trials", "40000",
                                      "--seed", "5", "--threads", "2", "--json"};
        if (c.guaranteed) a.push_back("--guaranteed");
        const CliRun r = Odds(a);
        ASSERT_EQ(r.code, 0) << r.err;
        const auto j = nlohmann::json::parse(r.out);
        const double p = ExactFeaturedCdf(c.copies, c.budget, c.pity, c.guaranteed).back();
        const double got = j["chance"].get<double>();
        ExpectRate("chance", got * 40000, 40000, p);
        EXPECT_LE(j["low"].get<double>(), got);
        EXPECT_GE(j["high"].get<double>(), got);
        EXPECT_LT(j["high"].get<double>() - j["low"].get<double>(), 0.02);
    }
}

TEST(OddsQuantiles, MatchTheExactDistribution) {
    const CliRun r = Odds({"quantiles", "--banner", "limited", "--target", "featured", "--copies", "2", "--trials", "40000", "--seed", "8", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    const auto cdf = ExactFeaturedCdf(2, 360, 0, false);
    const std::pair<const char*, double> qs[] = {{"p50", 0.5}, {"p90", 0.9}, {"p99", 0.99}};
    for (const auto& [key, q] : qs) {
        const int exact = static_cast<int>(std::lower_bound(cdf.begin(), cdf.end(), q) - cdf.begin());
        const auto& got = j[key];
        EXPECT_NEAR(got["fates"].get<double>(), exact, 3) << key;
        EXPECT_LE(got["low"].get<double>(), got["fates"].get<double>()) << key;
        EXPECT_GE(got["high"].get<double>(), got["fates"].get<double>()) << key;
    }
    EXPECT_LE(cdf.back(), 1.0 + 1e-9);
    EXPECT_GT(cdf.back(), 1.0 - 1e-9);  // two copies never take more than 360 fates
}

TEST(OddsCommandLine, BadInputIsExplainedAndRefused) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"simulate", "--banner", "party", "--wishes", "1", "--size", "1", "--seed", "1"}, "--banner must be limited, weapon or standard"},
        {{"simulate", "--banner", "limited", "--wishes", "1", "--size", "5", "--seed", "1"}, "--size must be 1 or 10"},
        {{"simulate", "--banner", "limited", "--wishes", "ten", "--size", "1", "--seed", "1"}, "--wishes must be a whole number"},
        {{"simulate", "--banner", "limited", "--wishes", "1", "--size", "1"}, "--seed is required"},
        {{"simulate", "--banner", "limited", "--banner-id", "999", "--wishes", "1", "--size", "1", "--seed", "1"}, "no character banner 999"},
        {{"simulate", "--banner", "limited", "--wishes", "1", "--size", "1", "--seed", "1", "--budget", "3"}, "unknown option \"--budget\""},
        {{"chance", "--banner", "weapon", "--target", "course", "--copies", "1", "--budget", "80"}, "--target course needs"},
        {{"chance", "--banner", "limited", "--target", "any5", "--copies", "1", "--budget", "80", "--pity", "90"}, "--pity must be between 0 and 89"},
        {{"quantiles", "--banner", "limited", "--target", "any5", "--copies", "1", "--budget", "80"}, "unknown option \"--budget\""},
        {{"spin"}, "unknown command \"spin\""},
    };
    for (const auto& [args, message] : cases) {
        const CliRun r = Odds(args);
        EXPECT_EQ(r.code, 2) << message;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << message;
    }
}

std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files[e.path().filename().string()] = Bytes(e.path());
    return files;
}

CliRun OneWishFromSave(const std::string& dir, bool json = true) {
    std::vector<std::string> args = {"simulate", "--banner", "limited", "--wishes", "1", "--size", "1", "--seed", "4",
                                     "--from-save", "--data-dir", dir};
    if (json) args.push_back("--json");
    return Odds(args);
}

// Pity 89 and a stored loss: the one pull is a featured 5-star at 90.
void ExpectGuaranteedFeaturedFive(const CliRun& r) {
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["five_star"], 1);           // pity 89 + 1
    EXPECT_EQ(j["featured_five_star"], 1);  // the stored loss guarantees it
    EXPECT_EQ(j["won_5050"], 0);
    EXPECT_EQ(j["five_star_pity_histogram"]["90"], 1);
}

// A number too large for any type in the catalogue ends the tool with a
// line naming the file, not an abort.
TEST(OddsCommandLine, AnOverflowingNumberInTheCatalogueIsALine) {
    glimmer_test::TempDir cat;
    const std::filesystem::path src = std::filesystem::path(GLIMMER_SOURCE_DIR) / "assets" / "catalogue";
    for (const auto& e : std::filesystem::directory_iterator(src))
        std::filesystem::copy_file(e.path(), std::filesystem::path(cat.str()) / e.path().filename());
    const auto data = std::filesystem::path(cat.str()) / "CharData.json";
    std::string text = Bytes(data);
    const auto at = text.find("\"Rarity\"");
    ASSERT_NE(at, std::string::npos);
    const auto colon = text.find(':', at);
    const auto end = text.find_first_of(",}", colon);
    text.replace(colon + 1, end - colon - 1, " 1e400");
    std::ofstream(data, std::ios::binary | std::ios::trunc) << text;

    OddsEnv env;
    env.catalogueFolder = cat.str();
    env.progressBar = false;
    std::ostringstream out, err;
    const int code = RunOdds({"simulate", "--banner", "limited", "--wishes", "1", "--size", "1", "--seed", "1"}, out, err, env);
    EXPECT_NE(code, 0);
    EXPECT_NE(err.str().find("CharData.json: not valid JSON"), std::string::npos) << err.str();
}

TEST(OddsFromSave, StartsFromThePlayersCountersAndLeavesTheSaveAlone) {
    glimmer_test::TempDir dir;
    {
        platform::storage::StorageSettings settings;
        settings.dataDir = dir.str();
        settings.password = platform::storage::StorageSettings::PasswordFromEnvironment();
        settings.kdfIterations = kTestKdfIterations;
        auto opened = platform::storage::Storage::Open(settings);
        ASSERT_TRUE(opened.storage) << opened.error;
        auto& prefs = opened.storage->Prefs();
        PrefKeys::Pity5("limited").Set(prefs, 3);
        PrefKeys::Last5Star.Set(prefs, "lost");
        ASSERT_TRUE(opened.storage->CommitFrame());
    }
    {
        // The game is running on the folder (and holds it): the tool only
        // reads, and sees the frames still in the game's log.
        platform::storage::StorageSettings settings;
        settings.dataDir = dir.str();
        settings.password = platform::storage::StorageSettings::PasswordFromEnvironment();
        settings.kdfIterations = kTestKdfIterations;
        auto game = platform::storage::Storage::Open(settings);
        ASSERT_TRUE(game.storage) << game.error;
        PrefKeys::Pity5("limited").Set(game.storage->Prefs(), 89);
        ASSERT_TRUE(game.storage->CommitFrame());
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(dir.str()) / "314-wal"));
        ExpectGuaranteedFeaturedFive(OneWishFromSave(dir.str()));
    }
    const auto before = Snapshot(dir.str());
    ASSERT_TRUE(before.count("314"));
    ExpectGuaranteedFeaturedFive(OneWishFromSave(dir.str()));
    EXPECT_EQ(Snapshot(dir.str()), before);

    // A save the game has not opened since the counters moved into "314":
    // they are read from the earlier file, which stays where and as it was.
    glimmer_test::TempDir earlier;
    glimmer_test::WriteEarlierLayout(earlier.str(), platform::storage::StorageSettings::PasswordFromEnvironment(),
                                     kTestKdfIterations, "('limitedPity5',1,89),('last5star',3,'lost')");
    ASSERT_FALSE(HasFailure());
    const auto earlierBefore = Snapshot(earlier.str());
    ASSERT_TRUE(earlierBefore.count("prefs"));
    ExpectGuaranteedFeaturedFive(OneWishFromSave(earlier.str()));
    EXPECT_EQ(Snapshot(earlier.str()), earlierBefore);

    // An unreadable save is reported, and stays exactly where and as it was.
    for (const char* file : {"314", "prefs"}) {
        SCOPED_TRACE(file);
        glimmer_test::TempDir broken;
        const auto brokenFile = std::filesystem::path(broken.str()) / file;
        { std::ofstream(brokenFile, std::ios::binary) << std::string(4096, 'x'); }
        const CliRun bad = OneWishFromSave(broken.str(), false);
        EXPECT_EQ(bad.code, 2);
        EXPECT_NE(bad.err.find("cannot be read with the game's password"), std::string::npos) << bad.err;
        EXPECT_EQ(Snapshot(broken.str()), (std::map<std::string, std::string>{{file, std::string(4096, 'x')}}));
    }

    // A save cut short is damaged, not keyed with another password.
    {
        glimmer_test::TempDir cut;
        std::filesystem::copy_file(std::filesystem::path(dir.str()) / "314", std::filesystem::path(cut.str()) / "314");
        std::filesystem::resize_file(std::filesystem::path(cut.str()) / "314", std::filesystem::file_size(std::filesystem::path(cut.str()) / "314") - 1000);
        const CliRun bad = OneWishFromSave(cut.str(), false);
        EXPECT_EQ(bad.code, 2);
        EXPECT_NE(bad.err.find("is damaged"), std::string::npos) << bad.err;
    }
    // No temporary folder to copy the save into: a line, not an abort.
    {
        const char* previous = std::getenv("TMPDIR");
        const std::string kept = previous ? previous : "";
        setenv("TMPDIR", (std::filesystem::path(dir.str()) / "no" / "such" / "folder").c_str(), 1);
        const CliRun bad = OneWishFromSave(dir.str(), false);
        if (previous) setenv("TMPDIR", kept.c_str(), 1);
        else unsetenv("TMPDIR");
        EXPECT_EQ(bad.code, 2);
        EXPECT_NE(bad.err.find("temporary folder"), std::string::npos) << bad.err;
    }

    const CliRun none = OneWishFromSave((std::filesystem::path(dir.str()) / "nothing").string(), false);
    EXPECT_NE(none.err.find("no save found"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace game::odds
