/*
 * Turns JSON text into a checked, read-only controller of named clips, and plays those clips on
 * game objects. Parsing refuses the whole text at the first bad state, track or key, so the
 * playing half indexes keys and divides by durations without testing them again. An animator keeps
 * a pointer to its current clip, a time in seconds and one binding per track. A play request is
 * only noted; the next advance applies it, or else moves the time on, and sampling then writes
 * each track's value to its object or widget. Bindings cache the lookup by path and are renewed
 * when their target disappears.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/Animatable.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// CurrentStateName returns a reference, so the "no state" answer needs a string that outlives the
// call.
const std::string Animator::empty_;

// --- Clip data ---------------------------------------------------------------------

namespace {

using nlohmann::json;

// On an unknown name `out` keeps its old value, so callers must test the result before using it.
bool ParseProperty(const std::string& name, TrackProperty& out) {
    static const std::pair<const char*, TrackProperty> kProps[] = {
        {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},   {"alpha", TrackProperty::Alpha},
        {"color", TrackProperty::Color},       {"sprite", TrackProperty::Sprite}, {"active", TrackProperty::Active},
    };
    for (const auto& [text, prop] : kProps) {
        if (name == text) {
            out = prop;
            return true;
        }
    }
    return false;
}

// Reads one key's value for `prop`; false with a reason on bad data.
bool ParseValue(const json& v, TrackProperty prop, AnimKey& key, std::string& why) {
    switch (prop) {
        case TrackProperty::Position:
        case TrackProperty::Scale:
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
                why = "needs [x, y]";
                return false;
            }
            key.value[0] = v[0].get<float>();
            key.value[1] = v[1].get<float>();
            return true;
        case TrackProperty::Alpha:
            if (!v.is_number()) {
                why = "needs a number";
                return false;
            }
            key.value[0] = v.get<float>();
            return true;
        // Both forms end up as four floats. A three-number list gets alpha 1, so [1, 0, 0] is
        // stored as 1, 0, 0, 1.
        case TrackProperty::Color: {
            Color c;
            if (v.is_string()) {
                const std::string text = v.get<std::string>();
                if (!Color::FromHex(text.c_str(), text.size(), c)) {
                    why = "needs \"#RRGGBB\" or \"#RRGGBBAA\"";
                    return false;
                }
            } else if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
                       std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); })) {
                c = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
            } else {
                why = "needs \"#RRGGBB\" or [r, g, b(, a)]";
                return false;
            }
            key.value[0] = c.r;
            key.value[1] = c.g;
            key.value[2] = c.b;
            key.value[3] = c.a;
            return true;
        }
        case TrackProperty::Sprite:
            if (!v.is_string()) {
                why = "needs a sprite address";
                return false;
            }
            key.sprite = v.get<std::string>();
            return true;
        // Stored as 1 or 0 so that it fits the float array; Sample reads it back by comparing with
        // 0.5.
        case TrackProperty::Active:
            if (!v.is_boolean()) {
                why = "needs true or false";
                return false;
            }
            key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
            return true;
    }
    return false;
}

// Returning false lets a parser record the reason and give up in one statement. `error` may be
// null when the caller does not want the reason.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Fills `clip` as it reads, so after a failure the clip is half filled and must be thrown away, as
// Parse does. Fields absent from the JSON keep the defaults of AnimClip.
bool ParseClip(const json& s, std::size_t index, AnimClip& clip, std::string* error) {
    const std::string where = "state " + std::to_string(index);
    if (!s.is_object()) return Fail(error, where + ": not an object");
    if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
        return Fail(error, where + ": needs a \"name\"");
    clip.name = s["name"].get<std::string>();
    const std::string at = "state \"" + clip.name + "\"";
    if (s.contains("duration")) {
        // Tested after the conversion to float, so a tiny number that rounds to 0 is refused too.
        // NormalizedTime, Advance and Sample divide by this value or take a remainder with it.
        if (!s["duration"].is_number() || !(s["duration"].get<float>() > 0))
            return Fail(error, at + ": \"duration\" must be a number above 0");
        clip.duration = s["duration"].get<float>();
    }
    if (s.contains("loop")) {
        if (!s["loop"].is_boolean()) return Fail(error, at + ": \"loop\" must be true or false");
        clip.loop = s["loop"].get<bool>();
    }
    // A null "next" counts as absent. Whether the name exists is checked in Parse once all states
    // are read, so a state may name one that comes later in the list.
    if (s.contains("next") && !s["next"].is_null()) {
        if (!s["next"].is_string()) return Fail(error, at + ": \"next\" must be a state name");
        clip.next = s["next"].get<std::string>();
    }
    if (!s.contains("tracks")) return true;
    if (!s["tracks"].is_array()) return Fail(error, at + ": \"tracks\" must be a list");
    for (std::size_t t = 0; t < s["tracks"].size(); ++t) {
        const json& tj = s["tracks"][t];
        const std::string tat = at + ", track " + std::to_string(t);
        if (!tj.is_object()) return Fail(error, tat + ": not an object");
        AnimTrack track;
        if (tj.contains("path")) {
            if (!tj["path"].is_string()) return Fail(error, tat + ": \"path\" must be text");
            track.path = tj["path"].get<std::string>();
        }
        // The property has to be known before the keys are read, because it decides what form each
        // "v" must have.
        if (!tj.contains("property") || !tj["property"].is_string() ||
            !ParseProperty(tj["property"].get<std::string>(), track.property))
            return Fail(error, tat + ": \"property\" must be position, scale, alpha, color, sprite or active");
        // KeyAt and Sample read the first key without checking that there is one, so an empty list
        // must not get through.
        if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
            return Fail(error, tat + ": needs a non-empty \"keys\" list");
        for (std::size_t k = 0; k < tj["keys"].size(); ++k) {
            const json& kj = tj["keys"][k];
            const std::string kat = tat + ", key " + std::to_string(k);
            if (!kj.is_object() || !kj.contains("t") || !kj["t"].is_number() || kj["t"].get<float>() < 0)
                return Fail(error, kat + ": needs a time \"t\" of 0 or more");
            AnimKey key;
            key.time = kj["t"].get<float>();
            std::string why;
            if (!kj.contains("v")) return Fail(error, kat + ": needs a value \"v\"");
            if (!ParseValue(kj["v"], track.property, key, why)) return Fail(error, kat + ": \"v\" " + why);
            if (kj.contains("ease")) {
                const auto ease = kj["ease"].is_string() ? EaseFromName(kj["ease"].get<std::string>()) : std::nullopt;
                if (!ease) return Fail(error, kat + ": unknown \"ease\"");
                key.ease = *ease;
            }
            track.keys.push_back(std::move(key));
        }
        // Keys may be listed in any order, but KeyAt needs them ascending. The sort is stable so
        // that keys with equal times keep their file order, which allows a jump: with values 1 and
        // then 0 both at 0.5 s, the track blends towards 1 before that moment and shows 0 from it
        // on.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
        clip.tracks.push_back(std::move(track));
    }
    return true;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, std::string* error) {
    // The last argument turns exceptions off; bad text gives a discarded value instead, tested
    // next.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        Fail(error, "not valid JSON");
        return nullptr;
    }
    if (!root.is_object() || !root.contains("states") || !root["states"].is_array() || root["states"].empty()) {
        Fail(error, "needs a non-empty \"states\" list");
        return nullptr;
    }
    auto controller = std::shared_ptr<AnimatorController>(new AnimatorController());
    for (std::size_t i = 0; i < root["states"].size(); ++i) {
        AnimClip clip;
        if (!ParseClip(root["states"][i], i, clip, error)) return nullptr;
        // Find returns the first match, so a second state of the same name could never be reached.
        if (controller->Find(clip.name)) {
            Fail(error, "state \"" + clip.name + "\" appears twice");
            return nullptr;
        }
        controller->states_.push_back(std::move(clip));
    }
    // Needs a pass of its own, since a "next" can point forwards to a state that was not yet
    // stored when its clip was parsed.
    for (const AnimClip& clip : controller->states_) {
        if (!clip.next.empty() && !controller->Find(clip.next)) {
            Fail(error, "state \"" + clip.name + "\": \"next\" names no state: " + clip.next);
            return nullptr;
        }
    }
    if (root.contains("default")) {
        if (!root["default"].is_string() || !controller->Find(root["default"].get<std::string>())) {
            Fail(error, "\"default\" names no state");
            return nullptr;
        }
        controller->default_ = root["default"].get<std::string>();
    } else {
        // The list was checked to be non-empty above, so there is a first state to fall back on.
        controller->default_ = controller->states_.front().name;
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, path + ": cannot be read");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Parse reports into a local string so that the path can be put in front of its reason, even
    // when the caller passed a null `error`.
    std::string why;
    auto controller = Parse(text.str(), &why);
    if (!controller) Fail(error, path + ": " + why);
    return controller;
}

// The result points into states_, so it is valid only as long as the controller lives. Animator
// keeps such a pointer in state_ and holds the controller through a shared pointer for that
// reason.
const AnimClip* AnimatorController::Find(std::string_view state) const {
    for (const AnimClip& clip : states_)
        if (clip.name == state) return &clip;
    return nullptr;
}

// --- Animator --------------------------------------------------------------------

namespace {

// One resolver shared by all animators. As a function-local static it is built on first use,
// whatever the order in which other globals are initialised.
Animator::SpriteResolver& Resolver() {
    static Animator::SpriteResolver resolver;
    return resolver;
}

// Index of the key in force at `t` for stepped tracks, or of the segment's
// first key for blended ones.
std::size_t KeyAt(const std::vector<AnimKey>& keys, float t) {
    // Stops at the last key whose time is not after `t`. With keys at 0, 0.6 and 1.2, a `t` of 0.7
    // gives index 1; a time before the first key gives 0, and one past the end gives the last key.
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
    return i;
}

}  // namespace

// Bind calls the resolver, so tracks that are already bound keep the sprites they have until they
// are bound again.
void Animator::SetSpriteResolver(SpriteResolver resolver) { Resolver() = std::move(resolver); }

// state_ and the bindings belong to the old controller, which may be freed by the assignment, so
// both are dropped before anything samples. A waiting Play request is dropped too, as its name was
// checked against the old states. An inactive animator starts its default state later, in
// OnEnable.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    state_ = nullptr;
    bindings_.clear();
    hasPending_ = false;
    if (controller_ && isActiveAndEnabled())
        if (const AnimClip* first = controller_->Find(controller_->defaultState())) Begin(*first, 0.0f);
}

// The name is checked here, so the warning comes at the call, and a bad name leaves an earlier
// request waiting.
void Animator::Play(std::string_view state, float normalizedTime) {
    const AnimClip* clip = controller_ ? controller_->Find(state) : nullptr;
    if (!clip) {
        Log::Warn("animator on ", gameObject().Path(), " has no state ", state);
        return;
    }
    pending_ = clip->name;
    pendingTime_ = normalizedTime;
    hasPending_ = true;
}

float Animator::NormalizedTime() const {
    if (!state_) return 0.0f;
    return static_cast<float>(time_ / static_cast<double>(state_->duration));
}

// Restarting the clip already playing keeps its bindings and so avoids new lookups; another clip
// gets one fresh binding per track, because Sample indexes both lists with the same number. The
// pose is applied at once: 0.25 of a 1.2 s clip sets the time to 0.3 s and samples there.
void Animator::Begin(const AnimClip& clip, float normalizedTime) {
    if (state_ != &clip) {
        state_ = &clip;
        bindings_.assign(clip.tracks.size(), Binding{});
    }
    time_ = static_cast<double>(normalizedTime) * static_cast<double>(clip.duration);
    Sample();
}

void Animator::Advance(float delta) {
    if (hasPending_) {
        // Cleared before Begin, so a Play made by code that runs during the sampling is kept for
        // the next call.
        hasPending_ = false;
        if (const AnimClip* clip = controller_ ? controller_->Find(pending_) : nullptr) {
            Begin(*clip, pendingTime_);
            return;
        }
    }
    if (!state_) return;
    time_ += static_cast<double>(delta) * static_cast<double>(speed);
    const double length = static_cast<double>(state_->duration);
    // With a 0.5 s clip at 0.48 s and a step of 0.04 s, the time reaches 0.52 s: the pose at 0.5 s
    // is applied, then the next state begins 0.02 s in. Only one change of state happens per call;
    // if the overshoot is longer than the next clip too, the following call moves on from there.
    if (!state_->loop && !state_->next.empty() && time_ >= length) {
        // The end pose first, so nothing the next state leaves alone is stuck
        // half-way, then carry the overshoot into the next state.
        const double over = time_ - length;
        time_ = length;
        Sample();
        const AnimClip* next = controller_->Find(state_->next);
        // Checked again because the end pose can hide this very object through an "active" track.
        // The overshoot is divided by the next clip's duration since Begin expects a normalised
        // time.
        if (next && isActiveAndEnabled()) Begin(*next, static_cast<float>(over / static_cast<double>(next->duration)));
        return;
    }
    Sample();
}

// Starts from an empty binding and keeps only the warned flag, so a track that is bound again and
// again logs its problem once. The reset also puts lastKey back to -1, which makes Sample set the
// sprite on a newly found widget.
void Animator::Bind(const AnimTrack& track, Binding& b) {
    const bool warned = b.warned;
    b = Binding{};
    b.resolved = true;
    b.warned = warned;
    GameObject* o = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
    if (!o) {
        // Looked for again each frame (a rebuilt child comes back), said once.
        if (!b.warned) Log::Warn("animator on ", gameObject().Path(), " finds no ", track.path);
        b.warned = true;
        return;
    }
    b.object = Handle<GameObject>(o);
    // The interfaces do not derive from Component, so a dynamic_cast across to the component gives
    // the handle that tells when the widget is gone. The void pointer must be cast back to exactly
    // the interface type stored here; Sample does so by the track's property.
    auto bindIface = [&b](auto* iface) {
        if (!iface) return;
        b.property = static_cast<void*>(iface);
        b.component = Handle<Component>(dynamic_cast<Component*>(iface));
    };
    switch (track.property) {
        case TrackProperty::Alpha: bindIface(FindFadable(*o)); break;
        case TrackProperty::Color: bindIface(o->GetComponent<Tintable>()); break;
        case TrackProperty::Sprite:
            bindIface(o->GetComponent<SpriteHolder>());
            // Adds one entry per key, null ones included, because Sample picks the sprite by key
            // index.
            for (const AnimKey& key : track.keys)
                b.sprites.push_back(Resolver() && !key.sprite.empty() ? Resolver()(key.sprite) : nullptr);
            break;
        // Position, scale and active work on the object itself, so the object handle is all they
        // need.
        default: break;
    }
    const bool needsWidget = track.property == TrackProperty::Alpha || track.property == TrackProperty::Color ||
                             track.property == TrackProperty::Sprite;
    // The binding still counts as resolved, so Sample skips this track without searching again
    // while the object lives.
    if (needsWidget && !b.property && !b.warned) {
        Log::Warn("animator on ", gameObject().Path(), ": ", o->Path(), " has nothing to animate for this track");
        b.warned = true;
    }
}

void Animator::Sample() {
    if (!state_) return;
    const double length = static_cast<double>(state_->duration);
    double at = time_;
    if (state_->loop) {
        // fmod keeps the sign of the time, which can be negative when speed is. In a 1.2 s loop,
        // 3.0 s becomes 0.6 s, and -0.3 s becomes 0.9 s after the correction.
        at = std::fmod(time_, length);
        if (at < 0) at += length;
    } else {
        // Holds the first or last pose when the time lies outside the clip.
        at = std::clamp(time_, 0.0, length);
    }
    const float t = static_cast<float>(at);
    // The setters and SetActive may run other code that changes or clears the state, so state_ and
    // the track count are read afresh on each round.
    for (std::size_t i = 0; i < state_->tracks.size() && state_; ++i) {
        const AnimTrack& track = state_->tracks[i];
        Binding& b = bindings_[i];
        // An object that was never found counts as lost, as does one whose widget has gone while
        // the object stayed.
        const bool lost = b.object.empty() || !b.object || (b.property && !b.component);
        if (!b.resolved || lost) Bind(track, b);
        GameObject* o = b.object.get();
        if (!o) continue;

        const std::size_t k = KeyAt(track.keys, t);
        const AnimKey& a = track.keys[k];
        float v[4] = {a.value[0], a.value[1], a.value[2], a.value[3]};
        // Blends only between two keys; at or before the first key, and from the last one on, the
        // key's own value stands. From 1 at 0.6 s to 0.2 at 1.2 s with Linear, 0.9 s gives p = 0.5
        // and a value of 0.6.
        if (k + 1 < track.keys.size() && t > a.time) {
            const AnimKey& z = track.keys[k + 1];
            const float span = z.time - a.time;
            const float p = span > 0 ? Evaluate(a.ease, (t - a.time) / span) : 1.0f;
            for (int c = 0; c < 4; ++c) v[c] = a.value[c] + (z.value[c] - a.value[c]) * p;
        }
        switch (track.property) {
            case TrackProperty::Position: o->rect().anchoredPosition = {v[0], v[1]}; break;
            case TrackProperty::Scale: o->rect().localScale = {v[0], v[1]}; break;
            case TrackProperty::Alpha:
                if (b.property) static_cast<Fadable*>(b.property)->SetAlpha(v[0]);
                break;
            case TrackProperty::Color:
                if (b.property) static_cast<Tintable*>(b.property)->SetTint({v[0], v[1], v[2], v[3]});
                break;
            case TrackProperty::Sprite:
                // Swap only when the key changes, so a widget's caches stay warm.
                if (b.property && b.lastKey != static_cast<int>(k)) {
                    b.lastKey = static_cast<int>(k);
                    static_cast<SpriteHolder*>(b.property)->SetSprite(b.sprites[k]);
                }
                break;
            // Reads the key's own value, not the blended one, so the object switches exactly at a
            // key.
            case TrackProperty::Active: o->SetActive(a.value[0] > 0.5f); break;
        }
    }
}

// An animator constructed with its controller also gets its first state here, as the constructor
// only stores it.
void Animator::OnEnable() {
    scene().RegisterAnimator(*this);
    // Shown again: start over from the default state, as a fresh object
    // would, unless a state was asked for while hidden.
    if (!hasPending_ && controller_)
        if (const AnimClip* first = controller_->Find(controller_->defaultState())) Begin(*first, 0.0f);
}

// The state and time are kept, so CurrentStateName still answers while hidden.
void Animator::OnDisable() { scene().UnregisterAnimator(*this); }

}  // namespace engine
