/*
 * Initialises the service at once when no authorisation is needed; otherwise Initialize waits for
 * one of the authorisation callbacks, each of which calls it.
 */
#include "game/services/AnalyticsListenerObj.h"

namespace game {

void AnalyticsListenerObj::Start() {
    auto& service = platform::analytics::Service();
    if (service.NeedsTrackingAuthorization())
        service.RequestTrackingAuthorization(*this);
    else
        service.Initialize();
}

void AnalyticsListenerObj::TrackItem(const std::string& eventName, float eventValue) {
    platform::analytics::Service().NewDesignEvent(eventName, eventValue);
}

}  // namespace game
