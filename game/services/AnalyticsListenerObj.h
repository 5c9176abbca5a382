#pragma once
// The one place where the game talks to the analytics service: starts it
// (asking for tracking authorisation where the platform wants that) and
// forwards design events.

#include <string>

#include "engine/scene/Component.h"
#include "platform/analytics/Analytics.h"

namespace game {

class AnalyticsListenerObj final : public engine::Component,
                                   public platform::analytics::TrackingAuthorizationListener {
public:
    void TrackItem(const std::string& eventName, float eventValue);

    // Whatever the answer, the service starts.
    void GameAnalyticsATTListenerNotDetermined() override { platform::analytics::Service().Initialize(); }
    void GameAnalyticsATTListenerRestricted() override { platform::analytics::Service().Initialize(); }
    void GameAnalyticsATTListenerDenied() override { platform::analytics::Service().Initialize(); }
    void GameAnalyticsATTListenerAuthorized() override { platform::analytics::Service().Initialize(); }

protected:
    void Start() override;
};

}  // namespace game
