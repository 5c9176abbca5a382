// The lookup against a real server on 127.0.0.1: the id rules, every way a
// lookup can fail, the kept reply, and the remembered ids.

#include "tests/app/showcase/ShowcaseFixture.h"

#include <fstream>
#include <sstream>

#include "game/showcase/ShowcaseReplyCache.h"

namespace glimmer_test {
namespace {

// Falls back to the key itself when the table has no text for it.
std::string Loc(const char* key) { return platform::Loc().Get(key, key); }

// Builds the screens with the default settings for every test. Tests that need other settings
// before the build use a class derived straight from ShowcaseTest.
class ShowcaseLookupTest : public ShowcaseTest {
protected:
    void SetUp() override {
        ShowcaseTest::SetUp();
        // An ASSERT that fails in the base SetUp returns only from there; without this check Build
        // would go on with a host that may be null.
        if (HasFatalFailure()) return;
        Build();
    }
    std::map<std::string, std::string> Saved() { return game::DBLocal::Instance().ReadAllSavedUids(); }
    std::vector<std::string> Options() {
        std::vector<std::string> out;
        for (const auto& o : Lookup().savedUid->options) out.push_back(o.text);
        return out;
    }
    // Options count from 0, which is the header; the remembered ids follow and Clear All comes
    // last.
    void Choose(int option) {
        engine::ScriptRunner runner(*host, scriptOut);
        ASSERT_TRUE(runner.RunCommand("select savedUid " + std::to_string(option))) << scriptOut.str();
    }
};

// Two kinds of refusal. Text that gives no usable number is replaced by "Bad Uid" with no error
// line; a number that breaks the id pattern stays in the field and gets the error line. The pair
// 99 and 100 falls on either side of that divide, and 1234567890 still fits in 32 signed bits, so
// it gets as far as the pattern.
TEST_F(ShowcaseLookupTest, IdsThatNeverReachTheService) {
    const struct {
        const char* typed;
        const char* field;  // the field afterwards
        const char* key;    // the error line's key, "" for none
    } cases[] = {
        {"99", "Bad Uid", ""},
        {"abc", "Bad Uid", ""},
        {"-512345678", "Bad Uid", ""},
        {"99999999999", "Bad Uid", ""},  // past 32 bits
        {"100", "100", "KestoInvalidId"},
        {"312345678", "312345678", "KestoInvalidId"},
        {"412345678", "412345678", "KestoInvalidId"},
        {"1234567890", "1234567890", "KestoInvalidId"},  // ten digits
        {"51234567", "51234567", "KestoInvalidId"},      // eight
    };
    for (const auto& c : cases) {
        LookUpAndWait(c.typed);
        EXPECT_EQ(FieldText(), c.field) << c.typed;
        EXPECT_EQ(TextOf("ServiceErr"), *c.key ? Loc(c.key) : "") << c.typed;
        EXPECT_FALSE(BlockerShown()) << c.typed;
        EXPECT_FALSE(Visible("PlayerCardView")) << c.typed;
    }
    // Counted at both ends: nothing arrived at the server, and the lookup did not count a request
    // as sent.
    EXPECT_EQ(server->requestCount(), 0);
    EXPECT_EQ(Lookup().requestsSent(), 0);
    EXPECT_TRUE(Saved().empty());
}

TEST_F(ShowcaseLookupTest, ASignAndSpacesAreLookedUpAsThePlainNumber) {
    for (const char* typed : {"+512345678", "  512345678  "}) {
        clock->Advance(std::chrono::minutes(5));  // past the kept reply's minute
        LookUpAndWait(typed);
        // The path carries the parsed number, not the typed text, so the plus sign and the spaces
        // are gone.
        EXPECT_EQ(server->lastRequest().path, "/api/uid/512345678") << typed;
        EXPECT_TRUE(Visible("PlayerCardView")) << typed;
    }
    // Both spellings mean the same id, so without the five-minute steps the second would have been
    // answered from the kept reply and the count would stay at 1.
    EXPECT_EQ(server->requestCount(), 2);
    EXPECT_EQ(server->lastRequest().userAgent, "Glimmerfold/test (showcase lookup)");
    // A nine-digit id starting with 6 passes the pattern (and is private).
    LookUpAndWait("612345678");
    EXPECT_EQ(server->lastRequest().path, "/api/uid/612345678");
}

TEST_F(ShowcaseLookupTest, ASuccessfulLookupIsRememberedWithItsNickname) {
    LookUpAndWait(kFullId);
    EXPECT_TRUE(Visible("PlayerCardView"));
    EXPECT_EQ(TextOf("ServiceErr"), "");
    EXPECT_FALSE(BlockerShown());
    EXPECT_EQ(Saved(), (std::map<std::string, std::string>{{kFullId, "Lanternwright"}}));
    EXPECT_TRUE(Logged("Received PlayerInfo:{"));
    EXPECT_TRUE(Logged("profile got:Lanternwright with avid 0 : 10000046 count: 3"));
    EXPECT_TRUE(Logged("profile pic id is 10000099"));
}

// Each case must reach the server exactly once, show its own error line, and leave no card,
// blocker, remembered id or kept reply behind. The cases run in one fixture, so anything a failure
// left over would also disturb the cases after it.
TEST_F(ShowcaseLookupTest, EveryFailureLeavesTheCardAndTheSavesAlone) {
    // Read once and captured by value below, so each answer owns its copy while it runs on the
    // server's thread.
    const std::string full = [] {
        std::ifstream in(std::string(GLIMMER_FIXTURES_DIR) + "/showcase/512345678.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    const struct {
        const char* what;
        const char* id;
        std::function<showcase_replay::Reply(const showcase_replay::Received&)> answer;  // null: the recording
        const char* key;
        double timeout;
    } cases[] = {
        {"404", "199999999", nullptr, "KestoUnavailable", 15},
        {"429", "529999999", nullptr, "KestoUnavailable", 15},
        {"500", "539999999", nullptr, "KestoUnavailable", 15},
        {"malformed body", "712345678", nullptr, "KestoUnavailable", 15},
        {"private profile", "612345678", nullptr, "KestoPrivate", 15},
        {"empty details", "512345678",
         [](const showcase_replay::Received&) {
             // A player with an empty list is reported as private, the same as the recorded
             // private profile, while a reply without playerInfo counts as unavailable.
             return showcase_replay::Reply{200, R"({"playerInfo":{"nickname":"Shy"},"avatarInfoList":[]})"};
         },
         "KestoPrivate", 15},
        {"no playerInfo", "512345678",
         [](const showcase_replay::Received&) {
             return showcase_replay::Reply{200, R"({"avatarInfoList":[{"avatarId":"10000002"}]})"};
         },
         "KestoUnavailable", 15},
        {"wrong types", "512345678",
         [](const showcase_replay::Received&) {
             return showcase_replay::Reply{200, R"({"playerInfo":{"nickname":"X"},"avatarInfoList":[{"fightPropMap":[]}]})"};
         },
         "KestoUnavailable", 15},
        {"body cut off", "512345678",
         [full](const showcase_replay::Received&) {
             showcase_replay::Reply r{200, full};
             // The status is still 200 and the first half is genuine, so the failure has to be
             // noticed from the transfer or the parse, not from the status.
             r.cutAfterBytes = full.size() / 2;
             return r;
         },
         "KestoUnavailable", 15},
        {"far too large", "512345678",
         [](const showcase_replay::Received&) {
             // 5u << 20 is 5,242,880 bytes of padding inside well-formed JSON.
             return showcase_replay::Reply{200, "{\"pad\":\"" + std::string(5u << 20, 'x') + "\"}"};
         },
         "KestoUnavailable", 15},
        {"past the time-out", "512345678",
         [full](const showcase_replay::Received&) {
             showcase_replay::Reply r{200, full};
             // Sixty seconds against this case's time-out of 1, so the client gives up long before
             // the answer is due and well inside WaitForLookup's 30 seconds.
             r.delaySeconds = 60;
             return r;
         },
         "KestoUnavailable", 1},
    };
    for (const auto& c : cases) {
        AnswerWith(c.answer);
        // Set on the lookup itself, because the screens are already built.
        Lookup().settings.timeoutSeconds = c.timeout;
        const int before = server->requestCount();
        LookUpAndWait(c.id);
        // Exactly one more: the failure came from the service, and it was not retried.
        EXPECT_EQ(server->requestCount(), before + 1) << c.what;
        EXPECT_EQ(TextOf("ServiceErr"), Loc(c.key)) << c.what;
        EXPECT_FALSE(Visible("PlayerCardView")) << c.what;
        EXPECT_FALSE(BlockerShown()) << c.what;
        EXPECT_TRUE(Saved().empty()) << c.what;
        // Several cases share the id 512345678. If a failed reply were kept, the next case could
        // be answered from it without a request.
        EXPECT_FALSE(game::ShowcaseReplyCache::Fresh(c.id, game::DBLocal::ConvertDateTimeToTimestamp(clock->NowUtc())))
            << c.what;
    }
    // Any of them is forgotten as soon as a lookup works.
    AnswerWith(nullptr);
    // The last case left the time-out at 1 second.
    Lookup().settings.timeoutSeconds = 15;
    LookUpAndWait(kFullId);
    EXPECT_EQ(TextOf("ServiceErr"), "");
    EXPECT_TRUE(Visible("PlayerCardView"));
}

TEST_F(ShowcaseLookupTest, AKeptReplyIsShownAgainWithoutAskingWithinItsTtl) {
    LookUpAndWait(kFullId);
    ASSERT_EQ(server->requestCount(), 1);
    Tap("ClosePlayerCard");
    clock->Advance(std::chrono::seconds(59));
    LookUpAndWait(kFullId);
    // At 59 seconds the reply is still inside its 60, so the count does not move although the card
    // opens again.
    EXPECT_EQ(server->requestCount(), 1) << "a second request inside the reply's ttl";
    EXPECT_TRUE(Visible("PlayerCardView"));
    EXPECT_EQ(TextOf("playerName"), "Lanternwright");
    Tap("ClosePlayerCard");

    clock->Advance(std::chrono::seconds(2));  // 61 s: past the ttl of 60
    // Being shown again did not renew the reply: its age runs from the first answer, 59 + 2 = 61
    // seconds, not from the second look.
    LookUpAndWait(kFullId);
    EXPECT_EQ(server->requestCount(), 2);

    // Without a ttl the reply is kept for a minute; a clock set back makes it stale.
    AnswerWith([](const showcase_replay::Received&) {
        return showcase_replay::Reply{200, R"({"playerInfo":{"nickname":"Brief"},"avatarInfoList":[{"avatarId":"10000002"}]})"};
    });
    // An id not looked up before in this test, so nothing kept can answer it.
    LookUpAndWait("552345678");
    EXPECT_EQ(server->requestCount(), 3);
    clock->Advance(std::chrono::seconds(30));
    LookUpAndWait("552345678");
    EXPECT_EQ(server->requestCount(), 3);
    // The reply is 30 seconds old; going back 60 puts the clock 30 seconds before it was stored. A
    // negative age has to count as stale, or the reply would stay usable until the clock caught
    // up.
    clock->Advance(-std::chrono::seconds(60));
    LookUpAndWait("552345678");
    EXPECT_EQ(server->requestCount(), 4);
}

TEST_F(ShowcaseLookupTest, OneEntryPerIdWithTheLatestNicknameAndClearAll) {
    Lookup().BuildSavedUidDropdown();
    EXPECT_FALSE(Visible("savedUid")) << "no remembered ids: no drop-down";

    LookUpAndWait(kFullId);
    // Past the 60 second ttl, so the next lookup asks the server and can bring the new nickname.
    clock->Advance(std::chrono::minutes(2));
    AnswerWith([](const showcase_replay::Received&) {
        return showcase_replay::Reply{
            200, R"({"playerInfo":{"nickname":"Lanternwright II"},"avatarInfoList":[{"avatarId":"10000002"}]})"};
    });
    LookUpAndWait(kFullId);
    // The answer ignores the id, which is why both entries end up with the same nickname.
    LookUpAndWait("552345678");
    EXPECT_EQ(Saved(), (std::map<std::string, std::string>{{kFullId, "Lanternwright II"}, {"552345678", "Lanternwright II"}}));

    Tap("ClosePlayerCard");
    // Leaving and opening the showcase again refills the drop-down from the saves.
    Tap("CloseShowcase");
    ASSERT_TRUE(app::OpenShowcase(host->scene()));
    host->Frames(1);
    EXPECT_TRUE(Visible("savedUid"));
    EXPECT_EQ(Options(), (std::vector<std::string>{"Select previous UIDs...", "512345678 (Lanternwright II)",
                                                   "552345678 (Lanternwright II)", "Clear All"}));
    EXPECT_EQ(TextOf("savedUid/Label"), "Select previous UIDs...");

    Choose(2);
    EXPECT_EQ(FieldText(), "552345678");
    Choose(0);  // the header only empties the field
    EXPECT_EQ(FieldText(), "");
    // Choosing the header must not touch the remembered ids.
    EXPECT_EQ(Saved().size(), 2u);

    // Restart: the ids are still there.
    host->Frames(1);
    // The frame just run commits the saves to disk. The database object is then dropped before the
    // storage, and both are opened again over the same folder in SetUp's order.
    game::DBLocal::Replace(nullptr);
    platform::storage::SetShared(nullptr);
    ASSERT_EQ(OpenSharedSaves(dir.str()), "");
    game::DBLocal::Instance().Init();
    Lookup().BuildSavedUidDropdown();
    // The header, two ids and Clear All; the id chosen next is option 1.
    EXPECT_EQ(Options().size(), 4u);
    Choose(1);
    EXPECT_EQ(FieldText(), kFullId);

    // With two ids remembered, Clear All is option 3; its index moves with the number of ids.
    Choose(3);
    EXPECT_TRUE(Saved().empty());
    EXPECT_FALSE(Visible("savedUid"));
    EXPECT_EQ(FieldText(), "");
    // The kept replies go with them: the next look asks the service again.
    const int before = server->requestCount();
    // The clock has not moved since this id was last answered, so a kept reply would still be
    // fresh and the count would not rise.
    LookUpAndWait("552345678");
    EXPECT_EQ(server->requestCount(), before + 1);
}

TEST_F(ShowcaseLookupTest, LeavingWhileItRunsTakesTheBlockerDown) {
    AnswerWith([](const showcase_replay::Received&) {
        // The long delay holds the request open, so the panel can be closed in the middle of it.
        showcase_replay::Reply r{200, "{}"};
        r.delaySeconds = 60;
        return r;
    });
    TypeAndStart(kFullId);
    EXPECT_TRUE(BlockerShown());
    EXPECT_TRUE(Lookup().busy());
    // Waits until the server has really received the request; closing earlier could test a lookup
    // that never got out.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (server->requestCount() == 0 && std::chrono::steady_clock::now() < until) host->Frames(1);
    ASSERT_EQ(server->requestCount(), 1);
    // Hiding the panel directly covers every way of leaving that does not go through the close
    // button.
    Find("ShowcaseLookupPanel")->SetActive(false);  // the back key, another screen
    host->Frames(1);
    EXPECT_FALSE(BlockerShown());
    EXPECT_FALSE(Lookup().busy());
    // The transfer itself is gone from the client, not merely ignored when it answers.
    EXPECT_EQ(platform::http::Shared()->Active(), 0);
    // Opened with an id and true, the showcase starts the lookup at once, without a tap on the
    // start button.
    ASSERT_TRUE(app::OpenShowcase(host->scene(), kFullId, true));
    EXPECT_TRUE(Lookup().busy()) << "a new lookup can start";
}

// Does not build in SetUp, so each test can change the address settings before the screens read
// them.
class ShowcaseWithoutServiceTest : public ShowcaseTest {};

TEST_F(ShowcaseWithoutServiceTest, SaysPlainlyHowToSetAnAddress) {
    // The server is still running, so the request count of 0 below shows that the lookup held
    // back, not that nobody was listening.
    settings.baseUrl.clear();
    Build();
    const std::string line = TextOf("ServiceErr");
    EXPECT_NE(line.find("No showcase service is set"), std::string::npos) << line;
    EXPECT_NE(line.find("--showcase-url"), std::string::npos) << line;
    EXPECT_NE(line.find("GLIMMER_SHOWCASE_URL"), std::string::npos) << line;
    EXPECT_NE(line.find(dir.str() + "/showcase.json"), std::string::npos) << line;
    // A valid id, so the missing address is the only thing left to stop it.
    LookUpAndWait(kFullId);
    EXPECT_EQ(server->requestCount(), 0);
    EXPECT_FALSE(BlockerShown());
    EXPECT_NE(TextOf("ServiceErr").find("--showcase-url"), std::string::npos);
}

TEST_F(ShowcaseWithoutServiceTest, NamesWhatIsWrongWithTheAddressSet) {
    // An empty address together with a problem text is the pair ResolveShowcaseSettings gives for
    // an address it refuses. The screen has to show that reason rather than say that nothing is
    // set.
    settings.baseUrl.clear();
    settings.problem = "--showcase-url: plain http:// is only allowed for this computer (127.0.0.1, localhost); use https://";
    Build();
    EXPECT_NE(TextOf("ServiceErr").find("cannot be used: --showcase-url: plain http://"), std::string::npos)
        << TextOf("ServiceErr");
}

}  // namespace
}  // namespace glimmer_test
