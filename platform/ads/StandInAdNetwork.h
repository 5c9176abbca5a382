#pragma once
// The desktop build's ad network. There is no real ad inventory on the
// desktop, so a "video" is an in-app overlay: a dimmed screen, a sponsor
// card, a countdown and a close button. It behaves like a real network as
// far as the game can tell:
//
//   - nothing is available until Init, and never when `available` is off;
//   - showing while unavailable raises show-failed;
//   - when the countdown ends the reward is earned (rewarded event);
//   - the close button raises closed, whether or not the reward was earned.
//
// The overlay is a scene root drawn over everything, kept through a scene
// reload, and counts down in unscaled time so a paused game does not stall
// it; an application pause does.

#include <string>

#include "engine/scene/Handle.h"
#include "platform/ads/RewardedAdNetwork.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace platform::ads {

struct StandInOptions {
    bool available = true;      // the setting that says whether ads are offered at all
    float videoSeconds = 5.0f;  // length of the stand-in video
};

class StandInAdNetwork final : public RewardedAdNetwork {
public:
    explicit StandInAdNetwork(StandInOptions options) : options_(options) {}

    // The scene the overlay is shown in; null detaches (no video can show).
    void AttachScene(engine::Scene* scene) { scene_ = scene; }

    void SetConsent(bool consent) override { consent_ = consent; }
    void ShouldTrackNetworkState(bool track) override { trackNetworkState_ = track; }
    void Init(const std::string& appKey, const std::string& adUnit) override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool isPaused) override { paused_ = isPaused; }

    bool initialised() const { return initialised_; }
    bool paused() const { return paused_; }
    bool showing() const;
    const StandInOptions& options() const { return options_; }

    // Called by the overlay.
    void VideoFinished();
    void VideoClosed();

private:
    AdInfo Info() const { return AdInfo{adUnit_, "stand-in"}; }

    StandInOptions options_;
    engine::Scene* scene_ = nullptr;
    engine::Handle<engine::GameObject> overlay_;
    std::string adUnit_;
    bool initialised_ = false;
    bool consent_ = false;
    bool trackNetworkState_ = false;
    bool paused_ = false;
};

}  // namespace platform::ads
