/*
 * Checks when the analytics listener starts its service: on the first frame if no permission is
 * needed, otherwise once one of four answers arrives. Started swaps in a recording service, adds
 * the listener to a fresh scene and runs one frame, so a test reads the recorded calls straight
 * after construction.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Time.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "game/services/AnalyticsListenerObj.h"
#include "platform/analytics/Analytics.h"

namespace {

using platform::analytics::RecordingAnalytics;

struct Started {
    std::shared_ptr<RecordingAnalytics> service = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<platform::analytics::AnalyticsService> previous;
    engine::Scene scene;
    engine::FrameLoop loop{scene};
    game::AnalyticsListenerObj* listener = nullptr;

    explicit Started(bool needsAuthorization) {
        engine::Time::Reset();
        service->needsAuthorization = needsAuthorization;
        previous = platform::analytics::SetService(service);
        // The recording service must be installed by now: the tick below makes the listener start
        // it or ask for permission.
        listener = &scene.CreateObject("MainWishView").AddComponent<game::AnalyticsListenerObj>();
        loop.Tick(1.0f / 60.0f);
    }
    // Puts the shared service back even if a failed assertion ends the test early.
    ~Started() { platform::analytics::SetService(previous); }
};

TEST(AnalyticsListenerObj, StartsTheServiceAtOnceWhereNoPermissionIsAsked) {
    Started s(false);
    EXPECT_EQ(s.service->initializeCalls, 1);
    EXPECT_EQ(s.service->authorizationRequests, 0);
    s.listener->TrackItem("711_Someone", 10);
    s.listener->TrackItem("Unlock_702_Other", 1);
    EXPECT_EQ(s.service->events, (std::vector<platform::analytics::DesignEvent>{{"711_Someone", 10}, {"Unlock_702_Other", 1}}));
}

TEST(AnalyticsListenerObj, EveryAnswerToThePermissionQuestionStartsTheService) {
    using Answer = void (game::AnalyticsListenerObj::*)();
    for (Answer answer : {&game::AnalyticsListenerObj::GameAnalyticsATTListenerNotDetermined,
                          &game::AnalyticsListenerObj::GameAnalyticsATTListenerRestricted,
                          &game::AnalyticsListenerObj::GameAnalyticsATTListenerDenied,
                          &game::AnalyticsListenerObj::GameAnalyticsATTListenerAuthorized}) {
        // A fresh service and listener for each answer lets the counts start at zero; a shared one
        // would already be initialised by the answer before.
        Started s(true);
        EXPECT_EQ(s.service->authorizationRequests, 1);
        EXPECT_EQ(s.service->lastListener, s.listener);
        EXPECT_EQ(s.service->initializeCalls, 0) << "not before the answer";
        (s.listener->*answer)();
        EXPECT_EQ(s.service->initializeCalls, 1);
    }
}

}  // namespace
