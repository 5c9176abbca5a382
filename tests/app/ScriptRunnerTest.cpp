// The script commands against a small scene of their own, in process: the
// same runner the executable uses, so every line's effect can be checked.

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "engine/host/ScriptRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/app/ScriptRunnerScene.h"

namespace {

using namespace engine;

// Runs script commands in process against a host holding the small test scene, then checks the
// scene, the host's pause state and the messages the runner writes. SetUp builds a new host and
// binds the runner to it and to `out`, which stays empty while every line succeeds. A test that
// provokes several failures clears `out` between them, so each check reads only the latest
// message.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        std::string error;
        host = Host::Create({}, error);
        ASSERT_TRUE(host) << error;
        glimmer_test::BuildScriptRunnerScene(host->scene());
        host->Frames(1);
        runner = std::make_unique<ScriptRunner>(*host, out);
    }

    // Members are destroyed in reverse order, so the runner goes first, before the host and the
    // stream it was built on.
    std::ostringstream out;
    std::unique_ptr<Host> host;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, CommandsActLikeAPlayer) {
    // The short name and the full path reach the same button, hence a count of 2. Typing replaces
    // the field's text: after Ayla, typing Bo leaves Bo. Options count from zero, so 7 is the last
    // of eight.
    const bool ok = runner->RunText(
        "expect-text WishCounter No wishes yet\n"
        "click WishButton\n"
        "click MainScene/Panel/WishButton\n"
        "expect-text WishCounter \"Wishes made: 2\"\n"
        "type NameField Ayla\n"
        "expect-text NameField Ayla\n"
        "type NameField Bo\n"
        "expect-text NameField Bo\n"
        "select LanguageDropdown 7\n"
        "expect-text LanguageDropdown 简体中文\n"
        "expect-hidden \"LanguageDropdown List\"\n"
        "seconds 0.5\n"
        "expect-visible Title\n"
        "pause\n");
    EXPECT_TRUE(ok) << out.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(host->applicationPaused()) << "pause sends the app to the background";
    EXPECT_TRUE(runner->RunText("resume\n", "t.txt"));
    EXPECT_FALSE(host->applicationPaused());
}

TEST_F(ScriptRunnerTest, AClickThatCannotLandFailsWithTheReason) {
    struct Case {
        const char* name;
        void (*arrange)(Scene&);
        const char* says;
    };
    // The blocker is fully transparent but stretched over the scene, so covering depends on its
    // image being there, not on its being seen.
    const Case cases[] = {
        {"covered",
         [](Scene& s) {
             GameObject& b = s.CreateObject("UIBlocker");
             b.Stretch();
             b.AddComponent<Image>().color = Color::Clear();
         },
         "'MainScene/Panel/WishButton' is covered by 'UIBlocker'"},
        {"hidden", [](Scene& s) { s.Find("Panel")->SetActive(false); }, "its parent 'MainScene/Panel' is inactive"},
        {"not interactable", [](Scene& s) { s.Find("WishButton")->GetComponent<Button>()->interactable = false; },
         "'MainScene/Panel/WishButton' is not interactable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        // SetUp replaces host and runner, so one case's blocker or hidden panel cannot reach the
        // next. It leaves `out` alone, which is why that is cleared separately.
        SetUp();
        c.arrange(host->scene());
        out.str("");
        // The second line is a tripwire: had the script gone on, its failed expectation would put
        // "never" into the output.
        EXPECT_FALSE(runner->RunText("click WishButton\nexpect-text WishCounter never\n", "t.txt"));
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(out.str().rfind("t.txt:1: click WishButton: cannot click: ", 0), 0u) << out.str();
        EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find("never"), std::string::npos) << "the script stopped at the failure";
        EXPECT_EQ(host->scene().Find("CounterText", false)->GetComponent<Text>()->text, "No wishes yet")
            << "the failed click changed nothing";
    }
}

TEST_F(ScriptRunnerTest, AFailedExpectationShowsWhatWasThere) {
    EXPECT_FALSE(runner->RunCommand("expect-text WishCounter Wishes made: 9"));
    EXPECT_NE(out.str().find("expected \"Wishes made: 9\", found \"No wishes yet\""), std::string::npos) << out.str();
    out.str("");
    EXPECT_FALSE(runner->RunCommand("expect-hidden Title"));
    EXPECT_NE(out.str().find("expected hidden, found 'MainScene/Title' visible"), std::string::npos) << out.str();
    out.str("");
    host->scene().Find("Title")->SetActive(false);
    EXPECT_FALSE(runner->RunCommand("expect-visible Title"));
    EXPECT_NE(out.str().find("expected visible, found hidden: 'MainScene/Title' is hidden"), std::string::npos) << out.str();
    out.str("");
    // One past the end: eight options are numbered 0 to 7.
    EXPECT_FALSE(runner->RunCommand("select LanguageDropdown 8"));
    EXPECT_NE(out.str().find("has no option 8 (it has 8)"), std::string::npos) << out.str();
    out.str("");
    EXPECT_FALSE(runner->RunCommand("type WishButton hello"));
    EXPECT_NE(out.str().find("is not an input field"), std::string::npos) << out.str();
}

// The list --help prints is the list the runner takes: each listed command
// reaches its own handling, and a name off the list is refused.
TEST_F(ScriptRunnerTest, EveryListedCommandIsCarriedOutAndNoOther) {
    for (const ScriptCommand& c : ScriptRunner::Commands()) {
        out.str("");
        // The result is ignored on purpose: a bare name may well fail for lack of arguments, and
        // only the two messages checked below would show a command without handling.
        runner->RunCommand(c.name);
        EXPECT_EQ(out.str().find("unknown command"), std::string::npos) << c.name << ": " << out.str();
        EXPECT_EQ(out.str().find("not carried out"), std::string::npos) << c.name << ": " << out.str();
        // Made a string so that the text is compared, not two pointers.
        EXPECT_NE(std::string(c.help), "") << c.name;
    }
    // A listed pause would leave the application in the background, so that is undone before the
    // last command.
    host->SetApplicationPaused(false);
    out.str("");
    EXPECT_FALSE(runner->RunCommand("wait 3"));
    EXPECT_NE(out.str().find("unknown command 'wait'"), std::string::npos) << out.str();
}

}  // namespace
