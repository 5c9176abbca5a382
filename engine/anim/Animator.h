#pragma once
// The animator: named states, each playing one clip, loaded from JSON data in
// assets/ (clips are data, not code). A clip has a duration, a loop flag, an
// optional state to go to when it ends, and tracks. A track drives one
// property of the animator's object or of a child found by path:
//
//   "position"  anchoredPosition [x, y]       "scale"   localScale [x, y]
//   "alpha"     FindFadable, number           "color"   first Tintable, "#RRGGBB[AA]"
//   "sprite"    first SpriteHolder, address   "active"  shown / hidden, true/false
//
// Keys are {"t": seconds, "v": value, "ease": "InOutCirc"}; the ease shapes
// the segment from that key to the next (Linear when absent). Sprites and
// "active" switch at their keys. Example file:
//
//   { "default": "Idle",
//     "states": [
//       { "name": "Idle", "duration": 1.2, "loop": true, "tracks": [
//           { "path": "Glow", "property": "alpha",
//             "keys": [ {"t": 0, "v": 0.2, "ease": "InOutSine"}, {"t": 0.6, "v": 1},
//                       {"t": 1.2, "v": 0.2} ] } ] },
//       { "name": "Open", "duration": 0.5, "next": "Idle", "tracks": [ ... ] } ] }
//
// "default" is the state an enabled animator starts in (the first state when
// absent); "duration" defaults to 1 s, "loop" to false.
//
// Normalised time (layer 0, the only layer) counts clip lengths since the
// state began: it keeps growing past 1, for looping clips the integer part is
// the number of loops done. A non-looping clip holds its last pose once over.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Easing.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

enum class TrackProperty { Position, Scale, Alpha, Color, Sprite, Active };

struct AnimKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};  // x y | alpha | r g b a | active (0/1)
    std::string sprite;             // address, sprite tracks
    Ease ease = Ease::Linear;
};

struct AnimTrack {
    std::string path;  // "" = the animator's own object
    TrackProperty property = TrackProperty::Position;
    std::vector<AnimKey> keys;  // sorted by time
};

struct AnimClip {
    std::string name;  // the state's name
    float duration = 1;
    bool loop = false;
    std::string next;  // state to play when a non-looping clip ends
    std::vector<AnimTrack> tracks;
};

class AnimatorController {
public:
    // Parses JSON text; on failure returns null and says why in `error`
    // (which state, which track, which key).
    static std::shared_ptr<const AnimatorController> Parse(std::string_view json, std::string* error);
    static std::shared_ptr<const AnimatorController> LoadFile(const std::string& path, std::string* error);

    const AnimClip* Find(std::string_view state) const;
    const std::string& defaultState() const { return default_; }
    const std::vector<AnimClip>& states() const { return states_; }

private:
    std::vector<AnimClip> states_;
    std::string default_;
};

class Animator : public Component {
public:
    // Sprite tracks name pictures by address; the app says how to get them.
    using SpriteResolver = std::function<SpriteRef(const std::string& address)>;
    static void SetSpriteResolver(SpriteResolver resolver);

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {}

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Asks for `state` from `normalizedTime` (0 = its start). Like a typical
    // engine's animator, the request is applied in the next animation phase
    // (this frame's when asked from an update or a routine), which poses the
    // state at that time without advancing it; until then CurrentStateName
    // and NormalizedTime still report the previous state. The last request
    // of a frame wins. An unknown state is logged and changes nothing.
    // Asked while inactive, it is applied once the animator runs again.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    const std::string& CurrentStateName() const { return state_ ? state_->name : empty_; }
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    float NormalizedTime() const;
    float speed = 1.0f;
    // Use unscaled time (menus that animate while the game is paused).
    bool unscaledTime = false;

    // Driven by the scene in the tweens-and-animators phase.
    void Advance(float delta);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        Handle<GameObject> object;
        Handle<Component> component;  // the widget implementing the property
        void* property = nullptr;     // that widget seen as Fadable/Tintable/...
        std::vector<SpriteRef> sprites;  // per key, sprite tracks
        int lastKey = -1;                // sprite tracks: key last shown
        bool resolved = false;
        bool warned = false;             // a missing child or widget was logged
    };
    void Begin(const AnimClip& clip, float normalizedTime);
    void Sample();
    void Bind(const AnimTrack& track, Binding& binding);

    std::shared_ptr<const AnimatorController> controller_;
    const AnimClip* state_ = nullptr;
    std::vector<Binding> bindings_;  // one per track of state_
    double time_ = 0;                // seconds since the state began
    std::string pending_;            // requested by Play, applied by Advance
    float pendingTime_ = 0;
    bool hasPending_ = false;
    static const std::string empty_;
};

}  // namespace engine
