// The game's pop-ups close like pop-ups: Escape, or a tap on the dimmed
// backdrop around the card, does what the close control does; a tap on the
// card, or a press that starts on it and ends outside, leaves it open. The
// starter choice is the exception: the game cannot go on without it.

#include <functional>
#include <string>

#include "engine/input/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "tests/app/main/MainScreenFixture.h"

namespace glimmer_test {
namespace {

class PopUpCloseTest : public MainScreenTest {
protected:
    void Press(engine::Vec2 at) { PressAndRelease(at, at); }
    void PressAndRelease(engine::Vec2 down, engine::Vec2 up) {
        host->events().PointerDown(down);
        host->events().PointerUp(up);
        host->Frames(1);
    }
    void Escape() {
        host->events().KeyDown(engine::Key::Escape);
        host->Frames(1);
    }
    engine::Vec2 InsideCard(const std::string& card) {
        const engine::Rect r = engine::UiSystem::VisibleRect(*Find(card));
        return {r.x + 60, r.y + r.h * 0.5f};
    }
};

// A corner of the canvas: the backdrop, outside every card.
constexpr engine::Vec2 kOutside{12, 12};

TEST_F(PopUpCloseTest, EscapeOrATapAroundTheCardClosesAPopUp) {
    ASSERT_TRUE(Visible("McChooserObj"));
    Escape();
    Press(kOutside);
    EXPECT_TRUE(Visible("McChooserObj")) << "the starter choice has to be made";
    Tap("ChooseBoy");

    struct Case {
        const char* popUp;
        const char* card;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"PopConvert", "PopConvert/ad", [this] { Main()->ShowPopUpConvert("ad", 0, false); }},
        {"PopConvert", "PopConvert/reset", [this] { Tap("StartPopReset"); }},
        {"RatesPanel", "RatesPanel/RatesCard", [this] { Tap("ViewRates"); }},
        {"AloyJoin", "AloyJoin/Card", [this] { Find("AloyJoin")->SetActive(true); }},
        {"StorageNotice", "StorageNotice/Card", [this] { Main()->StorageNotice->SetActive(true); }},
        {"ShowcaseLookupPanel", "ShowcaseLookupPanel/Card", [this] { Find("ShowcaseLookupPanel")->SetActive(true); }},
        {"PlayerCardView", "PlayerCardView/CardBg", [this] { Find("PlayerCardView")->SetActive(true); }},
        {"HolidayCardView", "HolidayCardView/Rim", [this] { Find("HolidayCardView")->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        c.open();
        host->Frames(1);
        ASSERT_TRUE(Visible(c.popUp));
        Press(InsideCard(c.card));
        PressAndRelease(InsideCard(c.card), kOutside);
        EXPECT_TRUE(Visible(c.popUp)) << "a tap on the card, or a press that started on it, closes nothing";
        Escape();
        EXPECT_FALSE(Visible(c.popUp)) << "Escape";

        c.open();
        host->Frames(1);
        ASSERT_TRUE(Visible(c.popUp));
        Press(kOutside);
        EXPECT_FALSE(Visible(c.popUp)) << "a tap around the card";
    }
    // The screen under them is back and takes taps again.
    Tap("ViewRates");
    EXPECT_TRUE(Visible("RatesPanel"));
}

// Two open at once: Escape closes the top one first.
TEST_F(PopUpCloseTest, EscapeClosesTheTopMostFirst) {
    Tap("ChooseBoy");
    Tap("ViewRates");
    Main()->StorageNotice->SetActive(true);
    Escape();
    EXPECT_FALSE(Visible("StorageNotice"));
    EXPECT_TRUE(Visible("RatesPanel"));
    Escape();
    EXPECT_FALSE(Visible("RatesPanel"));
}

}  // namespace
}  // namespace glimmer_test
