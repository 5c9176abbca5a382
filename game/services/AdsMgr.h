#pragma once
// The one long-lived object through which the game shows rewarded videos.
// It initialises the ad network on first use, starts a video on request and
// hands the outcome back to the requesting screen on the main loop: the
// network's events only set flags, and a per-frame routine turns a close
// into the pending callback.
//
// At most one request is pending; a new request replaces the earlier
// callback.

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "platform/ads/RewardedAdNetwork.h"

namespace engine {
class Scene;
}

namespace game {

class AdsMgr final : public engine::Component {
public:
    bool IsJustClosedRewardedAd = false;
    bool UserEarnedReward = false;
    std::function<void(bool)> OnFinishRewardedClose;
    bool didInit = false;

    // The network's application key (a setting); read by Init.
    std::string appKey;

    // The live AdsMgr: the known one, else one found in `scene`, else a new
    // object named "AdsMgr" that survives scene reloads. Never null.
    static AdsMgr& Instance(engine::Scene& scene);
    // The live one without creating it (null when there is none).
    static AdsMgr* Live() { return instance; }

    void Init(const std::function<void()>& done);
    void setTracking();
    void ShowRewardedVideo(std::function<void(bool)> callback);
    bool IsRewardVideoAvailable() const;
    // The engine tells it when the app goes to the background and back; the
    // network pauses its video with the app.
    void OnApplicationPause(bool isPaused) override;

    // Network event handlers.
    void RewardedAdClosed(const platform::ads::AdInfo& info);
    void RewardedAdEarned(const platform::ads::Placement& placement, const platform::ads::AdInfo& info);
    void RewardedAdFailed(const platform::ads::AdError* error, const platform::ads::AdInfo& info);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine CheckReward();
    void Unsubscribe();

    static AdsMgr* instance;
    bool duplicate_ = false;
    platform::ads::RewardedAdNetwork* subscribedTo_ = nullptr;
    engine::ListenerId closedId_ = 0, earnedId_ = 0, failedId_ = 0;
};

}  // namespace game
