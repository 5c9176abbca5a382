/*
 * Plays a make-believe rewarded video as an overlay built from scene objects. ShowRewardedVideo
 * builds the card, bar and close button and adds a component whose Update counts down and then
 * calls VideoFinished, which raises the rewarded event. The close button calls VideoClosed, which
 * removes the overlay and raises the closed event. The overlay_ handle is the shared state: while
 * it is set, no second video can start. Init and AttachScene both have to come before a show.
 */
#include "platform/ads/StandInAdNetwork.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/localization/Localization.h"

namespace platform::ads {

namespace {

// The overlay is drawn by the game, so it speaks the player's language.
std::string Say(const char* key, const char* english) { return platform::Loc().Get(key, english); }

// Counts the video down and updates its labels. Holds the network by plain
// pointer: the network is process-long, the overlay is not.
class AdVideoOverlay final : public engine::Component {
public:
    AdVideoOverlay(StandInAdNetwork& network, engine::Text& countdown, engine::Image& bar, engine::Text& closeLabel)
        : network_(network), countdown_(countdown), bar_(bar), closeLabel_(closeLabel) {}

protected:
    void Update() override {
        if (finished_ || network_.paused()) return;
        left_ -= engine::Time::UnscaledDeltaTime();
        const float total = network_.options().videoSeconds;
        // The bar shows the share already played: with 2 of 5 seconds left it is 1 - 2/5 = 0.6.
        // The clamp keeps the last step, where left_ drops below zero, from passing 1, and a
        // length of zero gives a full bar instead of a division by zero.
        if (auto* bar = bar_.get()) bar->SetFillAmount(total > 0 ? 1.0f - std::max(left_, 0.0f) / total : 1.0f);
        if (left_ <= 0.0f) {
            // Set before the network is told, so later updates return early and the reward is
            // raised once per overlay.
            finished_ = true;
            if (auto* t = countdown_.get()) t->text = Say("AdRewardEarned", "Reward earned");
            if (auto* t = closeLabel_.get()) t->text = Say("Close", "Close");
            network_.VideoFinished();
            return;
        }
        // Rounding up shows 4.2 seconds as 5, and since left_ is above zero here the label never
        // reads 0.
        if (auto* t = countdown_.get()) t->text = platform::Localization::FillPlaceholders(Say("AdRewardIn", "Reward in {0}"),
                                                                  {std::to_string(static_cast<int>(std::ceil(left_)))});
    }

private:
    StandInAdNetwork& network_;
    engine::Handle<engine::Text> countdown_;
    engine::Handle<engine::Image> bar_;
    engine::Handle<engine::Text> closeLabel_;
    // Reads network_, so it has to stay declared after it: members are initialised in declaration
    // order.
    float left_ = network_.options().videoSeconds;
    bool finished_ = false;
};

// Returns the new text so that callers can adjust it further or keep it for the countdown.
engine::Text& Label(engine::GameObject& parent, const char* name, std::string text, int size, float x, float y,
                    float w, float h) {
    auto& o = parent.AddChild(name);
    o.SetRect(x, y, w, h);
    auto& t = o.AddComponent<engine::Text>(std::move(text));
    t.fontSize = size;
    t.alignment = engine::TextAnchor::MiddleCenter;
    return t;
}

}  // namespace

void StandInAdNetwork::Init(const std::string& /*appKey*/, const std::string& adUnit) {
    // The key is the real network's business; the stand-in only needs to know
    // it was initialised. Never logged.
    adUnit_ = adUnit;
    initialised_ = true;
}

// An open overlay counts as unavailable, so a show during a video ends in show-failed rather than
// a second overlay.
bool StandInAdNetwork::IsRewardedVideoAvailable() const {
    return initialised_ && options_.available && scene_ != nullptr && !showing();
}

bool StandInAdNetwork::showing() const { return static_cast<bool>(overlay_); }

void StandInAdNetwork::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) {
        // The error lives on this stack frame, so a listener may read the pointer during the event
        // but must not keep it.
        const AdError error{509, "no rewarded video available"};
        onRewardedVideoShowFailed.Invoke(&error, Info());
        return;
    }
    auto& root = scene_->CreateObject("AdVideo");
    scene_->DontDestroyOnLoad(root);
    root.Stretch();
    auto& dim = root.AddComponent<engine::Image>();
    dim.color = engine::Color{0.02f, 0.02f, 0.05f, 0.92f};

    auto& card = root.AddChild("Card");
    card.SetRect(560, 250, 800, 520);
    auto& cardImg = card.AddComponent<engine::Image>();
    cardImg.color = engine::Color{0.16f, 0.18f, 0.28f, 1.0f};
    cardImg.cornerRadius = 24;
    Label(card, "Sponsor", Say("AdSponsored", "Sponsored video"), 44, 0, 60, 800, 80).bold = true;
    Label(card, "Tagline", Say("AdThanks", "Thanks for supporting the game!"), 30, 0, 150, 800, 60);
    auto& countdown = Label(card, "Countdown", "", 36, 0, 260, 800, 60);

    auto& barBack = card.AddChild("BarBack");
    barBack.SetRect(100, 350, 600, 20);
    auto& barBackImg = barBack.AddComponent<engine::Image>();
    barBackImg.color = engine::Color{0.3f, 0.32f, 0.42f, 1.0f};
    barBackImg.cornerRadius = 10;
    auto& bar = barBack.AddChild("Bar");
    bar.Stretch();
    auto& barImg = bar.AddComponent<engine::Image>();
    barImg.color = engine::Color{0.95f, 0.76f, 0.33f, 1.0f};
    // A filled image starting at 0 is what lets the overlay's Update grow the bar through
    // SetFillAmount alone.
    barImg.type = engine::Image::Type::Filled;
    barImg.fillAmount = 0.0f;

    // Wide enough for "Skip" in every language; the label keeps clear of the
    // rounded ends and shrinks rather than spilling past them.
    auto& close = root.AddChild("AdClose");
    close.SetRect(1640, 60, 220, 70);
    auto& closeImg = close.AddComponent<engine::Image>();
    closeImg.color = engine::Color{0.3f, 0.3f, 0.35f, 1.0f};
    closeImg.cornerRadius = 35;
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = &closeImg;
    // 20 units in and 180 wide on a 220 wide button leaves 20 free on either side.
    auto& closeLabel = Label(close, "Label", Say("Skip", "Skip"), 30, 20, 0, 180, 70);
    closeLabel.wrap = false;
    closeLabel.bestFit = true;
    closeLabel.minSize = 18;
    // Captures this network by pointer, so it must outlive the button.
    closeButton.onClick.AddListener([this] { VideoClosed(); });

    root.AddComponent<AdVideoOverlay>(*this, countdown, barImg, closeLabel);
    // Set last, once the overlay is complete; from here showing() is true until VideoClosed resets
    // the handle.
    overlay_ = &root;
}

void StandInAdNetwork::VideoFinished() {
    onRewardedVideoRewarded.Invoke(Placement{"DefaultRewardedVideo", "Reward", 1}, Info());
}

void StandInAdNetwork::VideoClosed() {
    if (auto* o = overlay_.get()) o->Destroy();
    // Cleared before the event, so a listener that asks for availability or starts another video
    // at once finds no overlay showing, and the handle of that new video is not wiped here.
    overlay_.reset();
    onRewardedVideoClosed.Invoke(Info());
}

}  // namespace platform::ads
