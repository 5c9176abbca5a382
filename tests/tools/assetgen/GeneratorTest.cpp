// The generator's promises: the same input gives the same bytes, a rerun with
// nothing changed makes nothing, a change remakes exactly what it touches, and
// a job that cannot be made is reported, never passed off as done.
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Generator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Exercises catalogue parsing and job running in-process on a small fixture catalogue. Records
// become jobs through BuildJobs, Subset cuts these to a quick selection, and RunJobs writes them
// under a scratch folder and returns counts of made and skipped jobs plus a list of failures. The
// tests read those counts and the files on disk. Several tests call RunJobs repeatedly on one
// folder, where each call depends on what the previous one left, so the order of those calls
// matters.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GeneratorTest : public ::testing::Test {
protected:
    // The test name in the path separates tests within one process, and clearing the folder first
    // means no earlier output can be mistaken for up to date.
    void SetUp() override {
        // The process id keeps two build trees testing at once apart.
        root_ = fs::temp_directory_path() /
                ("glimmer_assetgen_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        records_ = assetgen::LoadCatalogue(std::string(GLIMMER_FIXTURES_DIR) + "/assetgen/catalogue");
    }
    void TearDown() override { fs::remove_all(root_); }

    // A small slice of every kind of job, so the tests stay quick.
    std::vector<assetgen::Job> Subset(const std::vector<assetgen::Record>& records) const {
        std::vector<assetgen::Job> out;
        // Selects by exact address and keeps the order of BuildJobs. An address that BuildJobs
        // does not produce is silently dropped, so a renamed asset shows up as a count below 10 in
        // the tests. Moving out of the loop variable is fine because the job list is a temporary
        // that nothing else uses.
        for (auto& j : assetgen::BuildJobs(records, assetgen::Options{false})) {
            static const std::set<std::string> kWanted = {
                "Assets/Art/Catalogue/17/Portrait.png", "Assets/Art/Catalogue/17/Con1.png",
                "Assets/Art/Catalogue/1002/Splash.png", "Assets/Art/Doll/Maribel/17_hairFront.png",
                "Assets/Art/Doll/Tobin/18_clothing_shirtFront.png", "Assets/Art/Doll/0Default/baseAdult_ChibiF.png",
                "Assets/Art/UI/Element_4.png", "Assets/Art/UI/Enemy_pyroSlime_hurt.png", "Assets/Audio/popIn.wav",
                "Assets/Audio/BGM_Blue.wav"};
            if (kWanted.count(j.address)) out.push_back(std::move(j));
        }
        return out;
    }

    fs::path root_;
    std::vector<assetgen::Record> records_;
    std::ostringstream log_;
};

TEST_F(GeneratorTest, SameInputGivesByteIdenticalFilesWhateverTheThreadCount) {
    auto jobs = Subset(records_);
    ASSERT_EQ(jobs.size(), 10u);
    // The two runs write to separate folders; in a shared one the second would skip everything and
    // prove nothing. One thread against four shows that scheduling does not leak into the bytes.
    auto a = assetgen::RunJobs(jobs, (root_ / "a").string(), "gen", 1, log_);
    auto b = assetgen::RunJobs(jobs, (root_ / "b").string(), "gen", 4, log_);
    ASSERT_TRUE(a.failures.empty()) << a.failures.front();
    ASSERT_TRUE(b.failures.empty()) << b.failures.front();
    for (const auto& j : jobs) {
        std::string x = ReadFile(root_ / "a" / j.address), y = ReadFile(root_ / "b" / j.address);
        // ReadFile gives an empty string for a missing file, so two missing files would compare
        // equal without this size check.
        EXPECT_GT(x.size(), 100u) << j.address;
        EXPECT_EQ(x, y) << j.address << " differs between two runs";
    }
}

TEST_F(GeneratorTest, RerunSkipsWhatIsUpToDateAndRemakesWhatChanged) {
    const std::string root = root_.string();
    auto first = assetgen::RunJobs(Subset(records_), root, "gen", 2, log_);
    EXPECT_EQ(first.made, 10);

    // Subset is built afresh from equal records, so skipping has to rest on job content and not on
    // reusing the same job objects.
    auto again = assetgen::RunJobs(Subset(records_), root, "gen", 2, log_);
    EXPECT_EQ(again.made, 0);
    EXPECT_EQ(again.skipped, 10);

    // A new hair colour for one character remakes that character's pictures only.
    auto changed = records_;
    for (auto& r : changed)
        if (r.id == 17) r.hair = assetgen::Hex(0x22AA55);
    auto recolour = assetgen::RunJobs(Subset(changed), root, "gen", 2, log_);
    EXPECT_EQ(recolour.made, 3);  // portrait, constellation, hair layer of id 17

    // A deleted file is made again even though its stamp is current.
    fs::remove(root_ / "Assets/Audio/popIn.wav");
    // Keeps using the recoloured records. Going back to records_ would change the hair again and
    // remake three more files, hiding the single refill.
    auto refill = assetgen::RunJobs(Subset(changed), root, "gen", 2, log_);
    EXPECT_EQ(refill.made, 1);
    EXPECT_TRUE(fs::exists(root_ / "Assets/Audio/popIn.wav"));

    // A new generator remakes everything.
    auto rebuilt = assetgen::RunJobs(Subset(changed), root, "gen-2", 2, log_);
    // The inputs are those of the previous call, so the new generator string alone accounts for
    // all ten.
    EXPECT_EQ(rebuilt.made, 10);
}

TEST_F(GeneratorTest, AJobThatFailsIsReportedAndLeavesNoFileBehind) {
    auto records = records_;
    // An address for which the generator has no way to make a file. It is added to a copy, and is
    // run beside a good job to show that one failure does not stop the other.
    records[0].addresses.push_back("Assets/Models/17/Statue.obj");
    std::vector<assetgen::Job> jobs;
    for (auto& j : assetgen::BuildJobs(records, assetgen::Options{false}))
        if (j.address == "Assets/Models/17/Statue.obj" || j.address == "Assets/Art/UI/Star.png") jobs.push_back(j);
    ASSERT_EQ(jobs.size(), 2u);
    auto r = assetgen::RunJobs(jobs, root_.string(), "gen", 2, log_);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_NE(r.failures[0].find("Assets/Models/17/Statue.obj"), std::string::npos);
    EXPECT_EQ(r.made, 1);
    EXPECT_FALSE(fs::exists(root_ / "Assets/Models/17/Statue.obj"));
    // Checks the temporary name as well as the final one, so that a half-written file is not left
    // behind either.
    EXPECT_FALSE(fs::exists(root_ / "Assets/Models/17/Statue.obj.part"));
    // The failed job is tried again next time; the good one is not.
    auto again = assetgen::RunJobs(jobs, root_.string(), "gen", 2, log_);
    // Failing again, rather than being skipped, shows that the first failure was not recorded as
    // up to date.
    EXPECT_EQ(again.failures.size(), 1u);
    EXPECT_EQ(again.skipped, 1);
}

TEST_F(GeneratorTest, CatalogueErrorsNameTheFileAndTheRecord) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Covers broken JSON, a missing id, an unknown name and a wrong top-level type. Records are
    // counted from 0, so the second one in the list is reported as record 1. Both a bare array and
    // an object with a data array are accepted as wrappers.
    const Case cases[] = {
        {"{\"data\": [", "bad.json: not valid JSON"},
        {"{\"data\": [{\"CharID\": 1, \"Name\": \"A\"}, {\"Name\": \"B\"}]}", "bad.json: record 1: record without a whole-number CharID"},
        {"[{\"CharID\": 1, \"Element\": \"Plasma\"}]", "bad.json: record 0: unknown value \"Plasma\""},
        {"\"just text\"", "bad.json: expected an array of records"},
    };
    for (const Case& c : cases) {
        try {
            assetgen::ParseCatalogueJson(c.json, "bad.json");
            // Reached when parsing did not throw, which means the bad input was accepted.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::exception& e) {
            // A substring match, so the message may carry further detail after the expected part.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(GeneratorTest, CatalogueFieldsReadInEveryAuthoredForm) {
    // The two records split the accepted spellings between them: names or numbers for element and
    // body type, and colours as hex text, as an object or as an array. The second also omits the
    // name and rarity, which must not be an error.
    auto recs = assetgen::ParseCatalogueJson(
        R"([{"CharID": 5, "Name": "Nim", "Element": "Cryo", "BodyType": "ChibiF", "Rarity": 5,
             "HairColor": "#FF8000", "SkinColor": {"r": 0.5, "g": 0.25, "b": 1.0, "a": 1},
             "ConSprs": ["Assets/Art/Catalogue/5/Con0.png"], "Note": "Assets-free text"},
            {"CharID": 6, "Element": 3, "BodyType": 4, "HairColor": [0.1, 0.2, 0.3, 1]}])",
        "forms.json");
    ASSERT_EQ(recs.size(), 2u);
    // The name Cryo maps to 6, and ChibiF below maps to 5; the other record gives numbers, which
    // pass through unchanged.
    EXPECT_EQ(recs[0].element, 6);
    EXPECT_EQ(recs[0].bodyType, 5);
    // Hex channels are scaled by 255: the green byte of #FF8000 is 0x80, or 128, giving about
    // 0.502. Object and array colours are already fractions and are taken as they stand.
    EXPECT_DOUBLE_EQ(recs[0].hair.g, 128 / 255.0);
    EXPECT_DOUBLE_EQ(recs[0].skin.g, 0.25);
    // The note also begins with the word Assets but is not an address, so it must not be
    // collected.
    EXPECT_EQ(recs[0].addresses, std::vector<std::string>{"Assets/Art/Catalogue/5/Con0.png"});
    EXPECT_EQ(recs[1].element, 3);
    EXPECT_EQ(recs[1].bodyType, 4);
    EXPECT_DOUBLE_EQ(recs[1].hair.b, 0.3);
}

}  // namespace
