#pragma once
// The rewarded-video ad network as the game sees it: initialise with an app
// key and one ad unit, a consent flag, network-state tracking, availability,
// show, pause/resume, and three events (closed, rewarded, show failed).
//
// Events may be raised from anywhere a real network would raise them; the
// game's listeners only set flags and act on them from the main loop.
//
// Two implementations: the stand-in network of the desktop build (an in-app
// "video" with a countdown, StandInAdNetwork.h) and ScriptedAdNetwork for
// tests, which raises exactly the events a test asks for.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace platform::ads {

struct AdInfo {
    std::string adUnit;
    std::string network;
};

struct Placement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

struct AdError {
    int code = 0;
    std::string message;
};

inline constexpr const char* kRewardedVideoUnit = "REWARDED_VIDEO";

class RewardedAdNetwork {
public:
    virtual ~RewardedAdNetwork() = default;

    virtual void SetConsent(bool consent) = 0;
    virtual void ShouldTrackNetworkState(bool track) = 0;
    virtual void Init(const std::string& appKey, const std::string& adUnit) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;

    engine::Event<const AdInfo&> onRewardedVideoClosed;
    engine::Event<const Placement&, const AdInfo&> onRewardedVideoRewarded;
    // The error may be absent (null), as some networks report it.
    engine::Event<const AdError*, const AdInfo&> onRewardedVideoShowFailed;
};

// The game's network; tests install their own. Never null once installed;
// before that, a ScriptedAdNetwork with no video available.
RewardedAdNetwork& Network();
// Installs `network`; returns the previous one.
std::shared_ptr<RewardedAdNetwork> SetNetwork(std::shared_ptr<RewardedAdNetwork> network);

// Test network: remembers every call, answers availability from a flag and
// raises events only when a test asks.
class ScriptedAdNetwork final : public RewardedAdNetwork {
public:
    bool available = false;
    bool consent = false;
    bool trackNetworkState = false;
    bool paused = false;
    int initCalls = 0;
    int showCalls = 0;
    std::string appKey;
    std::string adUnit;

    void SetConsent(bool c) override { consent = c; }
    void ShouldTrackNetworkState(bool track) override { trackNetworkState = track; }
    void Init(const std::string& key, const std::string& unit) override {
        ++initCalls;
        appKey = key;
        adUnit = unit;
    }
    bool IsRewardedVideoAvailable() const override { return available; }
    void ShowRewardedVideo() override { ++showCalls; }
    void OnApplicationPause(bool isPaused) override { paused = isPaused; }

    void RaiseClosed() { onRewardedVideoClosed.Invoke(Info()); }
    void RaiseRewarded() { onRewardedVideoRewarded.Invoke(Placement{"DefaultRewardedVideo", "Reward", 1}, Info()); }
    void RaiseShowFailed(const AdError* error) { onRewardedVideoShowFailed.Invoke(error, Info()); }

private:
    AdInfo Info() const { return AdInfo{adUnit, "scripted"}; }
};

}  // namespace platform::ads
