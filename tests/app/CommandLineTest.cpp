// The flag table --help prints from and the parser that takes the flags.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Settings.h"

namespace {

// The argv entries point into the strings of args, which therefore have to outlive the parse.
// Settings are parsed into a local and dropped; callers see only cl and the error.
bool Parse(const std::vector<std::string>& args, app::CommandLine& cl, std::string& error) {
    std::vector<const char*> argv = {"glimmerfold"};
    for (const auto& a : args) argv.push_back(a.c_str());
    app::Settings settings;
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), cl, settings, error);
}

// A value each kind of flag takes.
std::string SampleValue(const app::FlagHelp& f) {
    // The placeholder shown in the help decides the sample. Any word other than N, S or URL is
    // taken for a path, so a new kind of value needs its own branch here if a path would not
    // parse.
    const std::string v = f.value;
    if (v == "N" || v == "S") return "3";
    if (v == "URL") return "https://showcase.example.org";
    return "/tmp/somewhere";
}

// A flag that only means something beside another comes with it.
std::vector<std::string> Companion(const std::string& flag) {
    if (flag == "--yes") return {"--import", "/tmp/somewhere"};
    return {};
}

TEST(CommandLine, EveryFlagInTheTableIsTakenAndOneLineLong) {
    for (const app::FlagHelp& f : app::Flags()) {
        std::vector<std::string> args = {f.name};
        // An empty value string marks a switch. For --yes the arguments become --yes --import
        // /tmp/somewhere, since that flag is refused on its own.
        if (*f.value) args.push_back(SampleValue(f));
        for (auto& extra : Companion(f.name)) args.push_back(extra);
        // A fresh CommandLine for each flag keeps one flag's result from affecting the next.
        app::CommandLine cl;
        std::string error;
        EXPECT_TRUE(Parse(args, cl, error)) << f.name << ": " << error;
        const std::string help = f.help;
        EXPECT_FALSE(help.empty()) << f.name;
        EXPECT_EQ(help.find('\n'), std::string::npos) << f.name;
    }
}

TEST(CommandLine, VerboseVersionAndHelpAreSwitches) {
    struct Case {
        std::vector<std::string> args;
        bool ok, verbose, version, help;
    };
    // The columns after the arguments are ok, verbose, version and help. Switches refuse an
    // attached value, and an unknown flag is an error.
    const Case cases[] = {
        {{"--verbose", "--headless"}, true, true, false, false},
        {{"--version"}, true, false, true, false},
        {{"-h"}, true, false, false, true},
        {{"--verbose=yes"}, false, false, false, false},
        {{"--version=2"}, false, false, false, false},
        {{"--quiet"}, false, false, false, false},
    };
    for (const Case& c : cases) {
        app::CommandLine cl;
        std::string error;
        EXPECT_EQ(Parse(c.args, cl, error), c.ok) << c.args.front() << ": " << error;
        // After a refusal the contents of cl are not checked, so the last three columns of those
        // rows carry no expectation.
        if (!c.ok) continue;
        EXPECT_EQ(cl.verbose, c.verbose) << c.args.front();
        EXPECT_EQ(cl.version, c.version) << c.args.front();
        EXPECT_EQ(cl.help, c.help) << c.args.front();
    }
}

}  // namespace
