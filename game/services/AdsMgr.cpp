#include "game/services/AdsMgr.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace game {

AdsMgr* AdsMgr::instance = nullptr;

AdsMgr& AdsMgr::Instance(engine::Scene& scene) {
    if (instance) return *instance;
    if (auto* found = scene.FindComponent<AdsMgr>(true); found && !found->duplicate_) {
        instance = found;
        return *found;
    }
    auto& object = scene.CreateObject("AdsMgr");
    return object.AddComponent<AdsMgr>();
}

void AdsMgr::Awake() {
    if (instance && instance != this) {
        duplicate_ = true;
        gameObject().Destroy();
        return;
    }
    instance = this;
    scene().DontDestroyOnLoad(gameObject());
}

void AdsMgr::OnDestroy() {
    Unsubscribe();
    // Only the live one lets go: a duplicate's destruction must not orphan it.
    if (instance == this) instance = nullptr;
}

void AdsMgr::Unsubscribe() {
    if (!subscribedTo_) return;
    subscribedTo_->onRewardedVideoClosed.RemoveListener(closedId_);
    subscribedTo_->onRewardedVideoRewarded.RemoveListener(earnedId_);
    subscribedTo_->onRewardedVideoShowFailed.RemoveListener(failedId_);
    subscribedTo_ = nullptr;
}

void AdsMgr::Init(const std::function<void()>& done) {
    if (!didInit) {
        didInit = true;
        setTracking();
        auto& network = platform::ads::Network();
        subscribedTo_ = &network;
        closedId_ = network.onRewardedVideoClosed.AddListener(
            [this](const platform::ads::AdInfo& info) { RewardedAdClosed(info); });
        earnedId_ = network.onRewardedVideoRewarded.AddListener(
            [this](const platform::ads::Placement& p, const platform::ads::AdInfo& info) { RewardedAdEarned(p, info); });
        failedId_ = network.onRewardedVideoShowFailed.AddListener(
            [this](const platform::ads::AdError* e, const platform::ads::AdInfo& info) { RewardedAdFailed(e, info); });
        network.ShouldTrackNetworkState(true);
        network.Init(appKey, platform::ads::kRewardedVideoUnit);
        StartRoutine(CheckReward());
    }
    if (done) done();
}

void AdsMgr::setTracking() { platform::ads::Network().SetConsent(true); }

void AdsMgr::ShowRewardedVideo(std::function<void(bool)> callback) {
    OnFinishRewardedClose = std::move(callback);
    auto& network = platform::ads::Network();
    if (network.IsRewardedVideoAvailable()) {
        network.ShowRewardedVideo();
        return;
    }
    // Stays pending: a later close (or a newer request) settles it.
    if (OnFinishRewardedClose) OnFinishRewardedClose(false);
}

bool AdsMgr::IsRewardVideoAvailable() const { return platform::ads::Network().IsRewardedVideoAvailable(); }

void AdsMgr::OnApplicationPause(bool isPaused) { platform::ads::Network().OnApplicationPause(isPaused); }

void AdsMgr::RewardedAdClosed(const platform::ads::AdInfo&) { IsJustClosedRewardedAd = true; }

void AdsMgr::RewardedAdEarned(const platform::ads::Placement&, const platform::ads::AdInfo&) { UserEarnedReward = true; }

void AdsMgr::RewardedAdFailed(const platform::ads::AdError* error, const platform::ads::AdInfo&) {
    if (error) engine::Log::Line("RewardedAdFailed");
    // A failed show never closes, so the waiting screen (and its input
    // blocker) would wait for ever: settle the pending request as not
    // rewarded, like a close without the reward.
    if (OnFinishRewardedClose) IsJustClosedRewardedAd = true;
}

engine::Routine AdsMgr::CheckReward() {
    for (;;) {
        if (IsJustClosedRewardedAd && OnFinishRewardedClose) {
            // Taken out first, so a callback that asks for another video keeps its new request.
            auto callback = std::move(OnFinishRewardedClose);
            OnFinishRewardedClose = nullptr;
            const bool earned = UserEarnedReward;
            IsJustClosedRewardedAd = false;
            UserEarnedReward = false;
            callback(earned);
        }
        co_await engine::NextFrame();
    }
}

}  // namespace game
