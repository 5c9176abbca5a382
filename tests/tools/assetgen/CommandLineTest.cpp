// The program as the build and a person run it: progress lines, skipping on a
// rerun, the contact sheet, and clear refusals of bad input.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Runs the real executable through the shell and judges it by exit code and printed text. Exec
// builds the command, collects the output and returns both as an Outcome, which the tests compare
// with expected codes and phrases. The fixture gives each test a scratch folder that is removed
// before and after, so the first run in a test starts with nothing up to date.
struct Outcome {
    int code = -1;
    std::string output;  // stdout and stderr together
};

// Every argument here is a path or word of the test's own, quoted for the shell.
Outcome Exec(const std::string& args) {
    const std::string cmd = std::string("'") + GLIMMER_ASSETGEN_EXE + "' " + args + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    // The code is still -1 here, which matches no expected exit code, so a shell that cannot be
    // started fails the test.
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    // The pipe is read to its end first; closing it earlier could cut the program off while it is
    // still writing. pclose then waits for the exit and returns a wait status, not the plain exit
    // code.
    const int status = pclose(p);
    // Death by a signal has no exit code and is reported as -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named but not created here, so the program has to create its own output
        // folder.
        root_ = fs::temp_directory_path() / ("glimmer_assetgen_cli_" + std::to_string(getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string Q(const fs::path& p) const { return "'" + p.string() + "'"; }
    fs::path root_;
    const fs::path catalogue_ = fs::path(GLIMMER_FIXTURES_DIR) / "assetgen/catalogue";
};

TEST_F(CommandLineTest, ReportsProgressAndSkipsWhatIsUpToDate) {
    const std::string args = "--out " + Q(root_) + " --catalogue " + Q(catalogue_) +
                             " --no-voice --only Assets/Art/UI/Star.png --only Assets/Audio/popOut.wav";
    Outcome first = Exec(args);
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_NE(first.output.find("2 assets, 0 up to date, 2 to make"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("100% (2/2)"), std::string::npos) << first.output;
    EXPECT_TRUE(fs::is_regular_file(root_ / "Assets/Art/UI/Star.png"));
    EXPECT_TRUE(fs::is_regular_file(root_ / "Assets/Audio/popOut.wav"));

    // The same arguments against the same folder, so the files of the first run are what makes
    // both assets up to date.
    Outcome again = Exec(args);
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_NE(again.output.find("2 up to date, 0 to make"), std::string::npos) << again.output;

    // Needs the pictures made above, since the sheet is drawn from the output folder and no
    // catalogue is passed.
    Outcome sheet = Exec("--out " + Q(root_) + " --contact-sheet " + Q(root_ / "sheets"));
    ASSERT_EQ(sheet.code, 0) << sheet.output;
    EXPECT_TRUE(fs::is_regular_file(root_ / "sheets/contact_01.png"));
}

TEST_F(CommandLineTest, BadInputIsRefusedWithAReason) {
    struct Case {
        std::string args;
        int code;
        const char* says;
    };
    // The expected codes follow a pattern: 2 for a command line that cannot be understood, 1 for a
    // well-formed one whose folder or earlier output is absent.
    const Case cases[] = {
        {"--out " + Q(root_) + " --catalogue " + Q(root_ / "missing"), 1, "does not exist"},
        {"--out " + Q(root_) + " --catalogue " + Q(catalogue_) + " --jobs many", 2, "--jobs wants a number"},
        {"--out", 2, "--out needs a value"},
        {"--frobnicate", 2, "unknown argument --frobnicate"},
        {"--contact-sheet " + Q(root_ / "sheets") + " --out " + Q(root_ / "empty"), 1, "run the generator first"},
    };
    for (const Case& c : cases) {
        Outcome r = Exec(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace
