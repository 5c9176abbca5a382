// The app going to the background and back: the platform's events reach
// every live component once per change.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "tests/engine/UiTestSupport.h"

namespace {

using namespace engine;
using uitest::UiTest;

// Checks that the move to the background and back reaches components as single pause and resume
// calls. One test feeds SDL events to the event system, the other sets the host's pause state
// directly. Each recorder appends the calls it gets to a vector owned by the test, so order and
// number can be compared.
class PauseRecorder final : public Component {
public:
    explicit PauseRecorder(std::vector<bool>& seen) : seen_(seen) {}

protected:
    void OnApplicationPause(bool isPaused) override { seen_.push_back(isPaused); }

private:
    // Only a reference, so the vector must outlive every pause call made to the component.
    std::vector<bool>& seen_;
};

SDL_Event WindowEvent(Uint8 what) {
    // Zeroed first, so the fields a test does not set hold no stray values.
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    return ev;
}

SDL_Event AppEvent(Uint32 type) {
    SDL_Event ev{};
    ev.type = type;
    return ev;
}

class ApplicationPauseTest : public UiTest {
protected:
    void Send(const SDL_Event& ev) { events().HandleSdlEvent(ev, nullptr); }
};

TEST_F(ApplicationPauseTest, MinimiseAndBackgroundPauseRestoreAndForegroundResumeOncePerChange) {
    std::vector<bool> seen;
    Box("Live", 0, 0, 10, 10).AddComponent<PauseRecorder>(seen);  // not started yet: still told

    // The steps build on each other: each expected list is the whole record since the start, so an
    // extra call at any step shows up there.
    struct Step {
        SDL_Event ev;
        std::vector<bool> after;
    };
    const Step steps[] = {
        {WindowEvent(SDL_WINDOWEVENT_RESTORED), {}},  // un-maximised while running: no resume
        {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), {true}},
        {AppEvent(SDL_APP_WILLENTERBACKGROUND), {true}},  // already paused
        {AppEvent(SDL_APP_DIDENTERBACKGROUND), {true}},
        {WindowEvent(SDL_WINDOWEVENT_RESTORED), {true, false}},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {true, false}},  // only focus: keeps running
        {AppEvent(SDL_APP_DIDENTERBACKGROUND), {true, false, true}},
        {AppEvent(SDL_APP_DIDENTERFOREGROUND), {true, false, true, false}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        Send(steps[i].ev);
        EXPECT_EQ(seen, steps[i].after) << "after step " << i;
    }
    EXPECT_FALSE(host->applicationPaused());
}

TEST_F(ApplicationPauseTest, HiddenAndDisabledComponentsAreNotTold) {
    std::vector<bool> live, hidden, disabled, destroyed;
    GameObject& parent = Box("Parent", 0, 0, 10, 10);
    parent.AddComponent<PauseRecorder>(live);
    GameObject& off = Box("Off", 0, 0, 10, 10, &parent);
    // Each recorder drops out for a different reason: an inactive object, a disabled component, a
    // destroyed object. The active parent of the hidden one is still told.
    off.AddComponent<PauseRecorder>(hidden);
    off.SetActive(false);
    Box("Disabled", 0, 0, 10, 10).AddComponent<PauseRecorder>(disabled).SetEnabled(false);
    GameObject& gone = Box("Gone", 0, 0, 10, 10);
    gone.AddComponent<PauseRecorder>(destroyed);
    gone.Destroy();  // deferred to the end of the frame, but already out

    host->SetApplicationPaused(true);
    EXPECT_EQ(live, std::vector<bool>{true});
    EXPECT_TRUE(hidden.empty());
    EXPECT_TRUE(disabled.empty());
    EXPECT_TRUE(destroyed.empty());
    // Lets the frame end, so the destroyed object is really removed before the resume goes out.
    host->Frames(1);
    host->SetApplicationPaused(false);
    EXPECT_EQ(live, (std::vector<bool>{true, false}));
}

}  // namespace
