#pragma once
// Turns pointer, key and text input into widget events. The same entry points
// serve SDL (HandleSdlEvent) and code (PointerDown/Up, Click, Type), so a
// scripted run or a screen test presses a button exactly the way a finger
// would: through the hit test, so covered, hidden or inert buttons stay
// unpressed.

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Handle.h"

union SDL_Event;

namespace engine {

class Component;
class GameObject;
class InputField;
class Renderer;
class Scene;

enum class Key {
    Backspace, Delete, Enter, Escape, Tab, Left, Right, Home, End,
    // Keys a screen may take for itself when no text field has focus.
    Space, E, Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
};

// A component that wants keys while it is live derives from this too. A key
// that no text field takes is offered to the live key handlers, top-most
// (last drawn) first, until one takes it; Escape goes to onEscape only when
// none does.
class KeyHandler {
public:
    virtual ~KeyHandler() = default;
    // True when the key was used.
    virtual bool OnKeyDown(Key key) = 0;
};

struct ClickResult {
    bool ok = false;
    std::string reason;  // why the click could not land, in plain words
    explicit operator bool() const { return ok; }
};

class EventSystem {
public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}

    // Raised by Escape (the back key); the game closes its top pop-up.
    Event<> onEscape;
    // Raised when the window asks to close.
    Event<> onQuit;
    // The window was minimised or the app sent to the background (true), or
    // it came back (false). Raised per platform event, repeats included.
    Event<bool> onApplicationPause;

    // Window events are in canvas coordinates already (the renderer's
    // logical size); touches are scaled through the renderer's letterbox.
    void HandleSdlEvent(const SDL_Event& event, const Renderer* renderer);

    void PointerDown(Vec2 position, int pointerId = 0);
    void PointerMove(Vec2 position, int pointerId = 0);
    void PointerUp(Vec2 position, int pointerId = 0);
    void Scroll(Vec2 position, Vec2 delta);
    void KeyDown(Key key);
    void TextInput(std::string_view utf8);

    // Presses and releases at the centre of the object's visible rect, after
    // checking that the press would reach it.
    ClickResult Click(GameObject& object);
    // Why a press at the centre of `object` would not reach it; empty if it would.
    std::string WhyNotClickable(GameObject& object) const;

    GameObject* HitTest(Vec2 position) const;

    InputField* focused() const;
    void SetFocus(InputField* field);
    bool dragging() const { return dragging_; }
    // Movement before a press turns into a drag, in canvas pixels.
    float dragThreshold = 10.0f;

private:
    using Wants = bool (PointerHandler::*)() const;
    static Component* HandlerFor(GameObject* hit, Wants wants);
    static PointerHandler* AsHandler(const Handle<Component>& c);
    bool OfferKey(Key key);

    Scene& scene_;
    Handle<GameObject> pressHit_;   // the raycast target pressed
    Handle<Component> press_;       // the handler that took the press
    Handle<Component> drag_;
    Handle<Component> focus_;
    bool down_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    int pointerId_ = -1;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
};

}  // namespace engine
