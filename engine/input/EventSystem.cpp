/*
 * Turns pointer, key and text input, from SDL or from direct calls, into calls on the widgets
 * concerned. PointerDown picks the press and focus handlers by hit test, PointerMove may turn the
 * press into a drag, and PointerUp decides on the click and clears the gesture. Widgets are kept
 * as handles and looked up again before each callback, because an earlier callback may have
 * removed them. Keys and text go to the focused field; without one, keys are offered to the
 * scene's key handlers from the top down. Click checks that a press would arrive, then uses the
 * same PointerDown and PointerUp.
 */
#include "engine/input/EventSystem.h"

#include <SDL.h>

#include <cmath>
#include <sstream>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Input from a script or a test may come between frames. It must act as
// input from the frame's input phase would: a scene reload asked for by a
// handler waits until the handler (and the widget raising it) is done.
class AsInputPhase {
public:
    // Remembers whether this guard opened the phase. One created inside a frame, or inside another
    // guard as when Click calls PointerDown, finds the flag set and leaves it alone, so only the
    // outermost guard closes it.
    explicit AsInputPhase(Scene& scene) : scene_(scene), between_(!scene.inFrame()) {
        if (between_) scene_.SetInFrame(true);
    }
    ~AsInputPhase() {
        if (!between_) return;
        scene_.SetInFrame(false);
        // The phase is closed before this runs, and by then the handlers have returned, so a
        // reload can no longer pull a widget away from under its own callback.
        if (scene_.reloadPending()) scene_.RunDeferredDestroys();
    }
    AsInputPhase(const AsInputPhase&) = delete;
    AsInputPhase& operator=(const AsInputPhase&) = delete;

private:
    Scene& scene_;
    bool between_;
};

}  // namespace

// Climbs from the hit object to the root and returns the first live component that wants this kind
// of input, so a press on a label inside a button finds the button. A null hit gives null.
Component* EventSystem::HandlerFor(GameObject* hit, Wants wants) {
    for (GameObject* o = hit; o != nullptr; o = o->parent()) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            Component& c = o->component(i);
            auto* h = dynamic_cast<PointerHandler*>(&c);
            if (h != nullptr && c.isActiveAndEnabled() && (h->*wants)()) return &c;
        }
    }
    return nullptr;
}

// PointerHandler is a side interface of some components, hence the cast. Null covers both an empty
// handle and a component that takes no pointer input.
PointerHandler* EventSystem::AsHandler(const Handle<Component>& c) {
    Component* comp = c.get();
    return comp != nullptr ? dynamic_cast<PointerHandler*>(comp) : nullptr;
}

GameObject* EventSystem::HitTest(Vec2 position) const { return UiSystem::Raycast(scene_, position); }

// focus_ alone is not proof of focus: it may hold another kind of component, or a field that was
// disabled or gave up focus by itself. All of these give null.
InputField* EventSystem::focused() const {
    Component* c = focus_.get();
    auto* f = c != nullptr && c->isActiveAndEnabled() ? dynamic_cast<InputField*>(c) : nullptr;
    return f != nullptr && f->isFocused() ? f : nullptr;
}

void EventSystem::SetFocus(InputField* field) {
    Component* current = focus_.get();
    // Setting the same field again does nothing here, whereas PointerDown repeats OnSelect on it.
    if (current == field) return;
    if (auto* h = AsHandler(focus_)) h->OnDeselect();
    focus_ = Handle<Component>(field);
    if (field != nullptr) field->OnSelect();
}

// --- pointer

void EventSystem::PointerDown(Vec2 position, int pointerId) {
    const AsInputPhase phase(scene_);
    if (down_) return;  // one pointer at a time; extra fingers are ignored
    down_ = true;
    dragging_ = false;
    pointerId_ = pointerId;
    pressPosition_ = lastPosition_ = position;
    GameObject* hit = HitTest(position);
    // The raw hit is kept besides the press handler because PointerMove later searches upward from
    // it for a drag handler, which may be a different component.
    pressHit_ = Handle<GameObject>(hit);
    Component* press = HandlerFor(hit, &PointerHandler::TakesPress);
    press_ = Handle<Component>(press);
    eligibleForClick_ = press != nullptr;

    // OnSelect again on the focused field is harmless, and needed after it
    // gave up focus by itself (Enter).
    Component* focusCandidate = HandlerFor(hit, &PointerHandler::TakesFocus);
    // The candidate may be null: pressing something that takes no focus removes it from the
    // current holder.
    if (focusCandidate != focus_.get()) {
        if (auto* old = AsHandler(focus_)) old->OnDeselect();
        focus_ = Handle<Component>(focusCandidate);
    }
    if (auto* now = AsHandler(focus_)) now->OnSelect();
    PointerEventData e{position, pressPosition_, {0, 0}, {0, 0}, pointerId};
    // Comes after the focus change, and reads the handle afresh because OnDeselect or OnSelect may
    // have removed the pressed component.
    if (auto* h = AsHandler(press_)) h->OnPointerDown(e);
}

void EventSystem::PointerMove(Vec2 position, int pointerId) {
    const AsInputPhase phase(scene_);
    const Vec2 delta = position - lastPosition_;
    // Updated even when no press is down, since HandleSdlEvent scrolls at this position when the
    // wheel turns.
    lastPosition_ = position;
    if (!down_ || pointerId != pointerId_) return;
    PointerEventData e{position, pressPosition_, delta, {0, 0}, pointerId};
    if (!dragging_) {
        const Vec2 moved = position - pressPosition_;
        // The distance is measured from the press, not from the last move. With the default
        // threshold of 10, an offset of (6, 8) is exactly 10 and starts a drag, while (6, 7) is
        // about 9.2 and does not.
        if (std::hypot(moved.x, moved.y) < dragThreshold) return;
        Component* drag = HandlerFor(pressHit_.get(), &PointerHandler::TakesDrag);
        // With nothing to drag, the press stays as it is and can still become a click.
        if (drag == nullptr) return;
        dragging_ = true;
        drag_ = Handle<Component>(drag);
        // A drag that another component takes (a list scrolling under a
        // button) cancels the button's press.
        if (drag != press_.get()) {
            // The button gets its release now, without a click. Clearing eligibleForClick_
            // afterwards also keeps PointerUp from releasing it a second time.
            if (auto* p = AsHandler(press_)) p->OnPointerUp(e);
            eligibleForClick_ = false;
        }
        // The first drag step covers the whole way from the press, so the distance used up by the
        // threshold is not lost: moves of 4 and then 8 in one direction report 12. OnBeginDrag and
        // the OnDrag below both receive it.
        e.delta = position - pressPosition_;
        if (auto* d = AsHandler(drag_)) d->OnBeginDrag(e);
    }
    if (auto* d = AsHandler(drag_)) d->OnDrag(e);
}

void EventSystem::PointerUp(Vec2 position, int pointerId) {
    const AsInputPhase phase(scene_);
    if (!down_ || pointerId != pointerId_) return;
    const Vec2 delta = position - lastPosition_;
    lastPosition_ = position;
    PointerEventData e{position, pressPosition_, delta, {0, 0}, pointerId};
    // Copied so that both checks below agree, whatever the callbacks do in between.
    const bool pressStillOn = eligibleForClick_;
    if (pressStillOn) {
        if (auto* p = AsHandler(press_)) p->OnPointerUp(e);
    }
    if (pressStillOn) {
        // A click needs the release over the same handler as the press, so sliding off a button
        // before letting go cancels it. A drag taken by the pressed component itself does not.
        Component* releasedOn = HandlerFor(HitTest(position), &PointerHandler::TakesPress);
        if (releasedOn != nullptr && releasedOn == press_.get()) {
            if (auto* p = AsHandler(press_)) p->OnPointerClick(e);
        }
    }
    if (dragging_) {
        if (auto* d = AsHandler(drag_)) d->OnEndDrag(e);
    }
    // Cleared only after the callbacks: during them dragging() still tells the truth about the
    // gesture, and a PointerDown made by a handler is ignored. focus_ is left alone because it
    // outlasts the press.
    down_ = false;
    dragging_ = false;
    pointerId_ = -1;
    press_.reset();
    drag_.reset();
    pressHit_.reset();
}

void EventSystem::Scroll(Vec2 position, Vec2 delta) {
    const AsInputPhase phase(scene_);
    // The wheel depends on what lies under the position alone; a press in progress is neither used
    // nor changed.
    Component* c = HandlerFor(HitTest(position), &PointerHandler::TakesScroll);
    if (auto* h = c != nullptr ? dynamic_cast<PointerHandler*>(c) : nullptr) {
        h->OnScroll(PointerEventData{position, position, {0, 0}, delta, 0});
    }
}

// --- keys and text

namespace {

// Depth-first, last child first: the order in which a press would find the
// top-most thing on screen.
KeyHandler* TopKeyHandler(GameObject& o, Key key, bool& taken) {
    // Returning here skips the whole subtree, so nothing below an inactive or dying object is
    // offered the key.
    if (!o.activeInHierarchy() || o.pendingDestroy()) return nullptr;
    // Testing before the decrement lets the unsigned index run from the last child down to 0, and
    // does nothing when there are no children. Children come before the object's own components
    // because they are drawn over it.
    for (std::size_t i = o.childCount(); i-- > 0;)
        if (KeyHandler* h = TopKeyHandler(o.child(i), key, taken); h != nullptr || taken) return h;
    for (std::size_t i = o.componentCount(); i-- > 0;) {
        Component& c = o.component(i);
        auto* h = dynamic_cast<KeyHandler*>(&c);
        // The call is part of the test: a handler that returns false has seen the key but lets the
        // search go on.
        if (h != nullptr && c.isActiveAndEnabled() && h->OnKeyDown(key)) {
            taken = true;
            return h;
        }
    }
    return nullptr;
}

}  // namespace

bool EventSystem::OfferKey(Key key) {
    bool taken = false;
    // The last root is tried first, in keeping with the order inside each tree, and the loop ends
    // once the key is taken.
    for (std::size_t i = scene_.rootCount(); i-- > 0 && !taken;) TopKeyHandler(scene_.root(i), key, taken);
    return taken;
}

void EventSystem::KeyDown(Key key) {
    const AsInputPhase phase(scene_);
    if (key == Key::Escape) {
        // Escape first leaves a text field, like a phone's back key
        // closing its keyboard; the next one is the game's.
        if (focused() != nullptr) {
            SetFocus(nullptr);
            return;
        }
        if (!OfferKey(key)) onEscape.Invoke();
        return;
    }
    if (InputField* f = focused()) {
        // The field gets the key whether or not it has a use for it, and no screen handler sees
        // it. Typing a space or an e therefore does not trigger a screen's shortcut.
        f->HandleKey(key);
        return;
    }
    OfferKey(key);
}

void EventSystem::TextInput(std::string_view utf8) {
    const AsInputPhase phase(scene_);
    // Text that arrives while no field has focus is dropped.
    if (InputField* f = focused()) f->HandleText(utf8);
}

// --- programmatic clicks

std::string EventSystem::WhyNotClickable(GameObject& object) const {
    // The tests go from the object's own state to what lies over it, and the first that fails
    // gives the reason. Click treats an empty result as permission to press.
    const std::string path = object.Path();
    if (object.pendingDestroy()) return "'" + path + "' is being destroyed";
    if (!object.activeInHierarchy()) {
        // Each inactive ancestor overwrites off, so the outermost one is reported. If both Panel
        // and the Row inside it are off, a button in Row blames Panel, the one that has to be
        // shown first.
        const GameObject* off = &object;
        for (const GameObject* o = &object; o != nullptr; o = o->parent())
            if (!o->activeSelf()) off = o;
        if (off == &object) return "'" + path + "' is hidden (inactive)";
        return "'" + path + "' is hidden (its parent '" + off->Path() + "' is inactive)";
    }
    const Rect visible = UiSystem::VisibleRect(object);
    if (visible.w <= 0 || visible.h <= 0) return "'" + path + "' is outside the visible area";
    // The centre of the visible part, not of the full rectangle, so a half-clipped object can
    // still be pressed. Click computes the same point.
    const Vec2 centre = visible.Center();
    GameObject* hit = HitTest(centre);
    std::ostringstream at;
    at << "(" << centre.x << ", " << centre.y << ")";
    if (hit == nullptr) return "nothing at " + at.str() + " takes the pointer ('" + path + "' is not a pointer target)";
    Component* mine = HandlerFor(&object, &PointerHandler::TakesPress);
    Component* theirs = HandlerFor(hit, &PointerHandler::TakesPress);
    // The press arrives if it hits something inside the object, or if both lead up to the same
    // press handler, as with two labels of one button.
    const bool reaches = hit->IsChildOf(object) || (mine != nullptr && mine == theirs);
    if (!reaches) return "'" + path + "' is covered by '" + hit->Path() + "' at " + at.str();
    if (const auto* s = theirs != nullptr ? dynamic_cast<const Selectable*>(theirs) : nullptr) {
        // The component's own switch is tested first, so the second message is left for the case
        // where a group above it is the cause.
        if (!s->interactable) return "'" + s->gameObject().Path() + "' is not interactable";
        if (!s->IsInteractable()) return "'" + s->gameObject().Path() + "' is not interactable (a CanvasGroup above it is not)";
    }
    return {};
}

ClickResult EventSystem::Click(GameObject& object) {
    std::string why = WhyNotClickable(object);
    // Nothing has been sent yet at this point, so a refused click leaves focus and any press in
    // progress untouched.
    if (!why.empty()) return {false, std::move(why)};
    const Vec2 centre = UiSystem::VisibleRect(object).Center();
    // A press that is already down (a real finger) would swallow ours.
    if (down_) PointerUp(lastPosition_, pointerId_);
    {
        // Press and release as one input phase (see AsInputPhase).
        const AsInputPhase phase(scene_);
        // The shared phase holds back a reload asked for by the press until after the release, so
        // both halves act on the same scene.
        PointerDown(centre, 0);
        PointerUp(centre, 0);
    }
    // Reports that the press was delivered, not that the widget did anything with it.
    return {true, {}};
}

// --- SDL

namespace {

// On false, key is left unset, so the caller must not read it.
bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_BACKSPACE: key = Key::Backspace; return true;
        case SDLK_DELETE: key = Key::Delete; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key = Key::Enter; return true;
        case SDLK_ESCAPE:
        // The back key of a phone acts as Escape, so it too leaves a text field first.
        case SDLK_AC_BACK: key = Key::Escape; return true;
        case SDLK_TAB: key = Key::Tab; return true;
        case SDLK_LEFT: key = Key::Left; return true;
        case SDLK_RIGHT: key = Key::Right; return true;
        case SDLK_HOME: key = Key::Home; return true;
        case SDLK_END: key = Key::End; return true;
        case SDLK_SPACE: key = Key::Space; return true;
        case SDLK_e: key = Key::E; return true;
        default: break;
    }
    // Both ranges are consecutive: SDLK_5 - SDLK_0 is 5, which gives Digit5.
    if (code >= SDLK_0 && code <= SDLK_9) {
        key = static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
        return true;
    }
    // This range starts at 1, so the offset is added to Digit1: keypad 3 is 2 past the start and
    // gives Digit3.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
        key = static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDLK_KP_1));
        return true;
    }
    return false;
}

}  // namespace

void EventSystem::HandleSdlEvent(const SDL_Event& ev, const Renderer* renderer) {
    // SDL reports touches as fractions of the window, so 0.5 across a window 800 wide is 400. The
    // canvas size stands in when there is no window, and WindowToCanvas then does the final
    // conversion.
    auto touchPoint = [&](float nx, float ny) {
        int ww = Renderer::kCanvasWidth;
        int wh = Renderer::kCanvasHeight;
        if (renderer != nullptr && renderer->Window() != nullptr) SDL_GetWindowSize(renderer->Window(), &ww, &wh);
        const float x = nx * static_cast<float>(ww);
        const float y = ny * static_cast<float>(wh);
        return renderer != nullptr ? renderer->WindowToCanvas(x, y) : Vec2{x, y};
    };
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id. They are skipped because the
            // finger events below already handle them.
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                PointerDown({static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)}, 0);
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID)
                PointerMove({static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)}, 0);
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                PointerUp({static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)}, 0);
            break;
        case SDL_MOUSEWHEEL:
            if (ev.wheel.which != SDL_TOUCH_MOUSEID) {
                // A flipped wheel reports its amounts with the opposite sign, and multiplying by
                // -1 restores the usual direction.
                const float dir = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                Scroll(lastPosition_, {ev.wheel.preciseX * dir, ev.wheel.preciseY * dir});
            }
            break;
        case SDL_FINGERDOWN:
            // The remainder makes a wide finger id fit an int, and adding 1 keeps it apart from
            // the mouse, which uses 0: finger 0 becomes 1, and 1000003 becomes 4.
            PointerDown(touchPoint(ev.tfinger.x, ev.tfinger.y), static_cast<int>(ev.tfinger.fingerId % 1000000) + 1);
            break;
        case SDL_FINGERMOTION:
            PointerMove(touchPoint(ev.tfinger.x, ev.tfinger.y), static_cast<int>(ev.tfinger.fingerId % 1000000) + 1);
            break;
        case SDL_FINGERUP:
            PointerUp(touchPoint(ev.tfinger.x, ev.tfinger.y), static_cast<int>(ev.tfinger.fingerId % 1000000) + 1);
            break;
        case SDL_KEYDOWN: {
            // Filled in by MapKey, which the condition below calls first. The repeat test there
            // depends on the order of Key: the editing keys, Backspace to End, stand before Space.
            Key key;
            // A held key repeats for editing, but a screen's own key is one
            // press each time it goes down (a held space is not a flurry of taps).
            if (MapKey(ev.key.keysym.sym, key) && (ev.key.repeat == 0 || key < Key::Space)) KeyDown(key);
            break;
        }
        case SDL_TEXTINPUT:
            TextInput(ev.text.text);
            break;
        case SDL_QUIT:
            // Only passes the request on; ending the program is up to the listeners.
            onQuit.Invoke();
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) onApplicationPause.Invoke(true);
            else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) onApplicationPause.Invoke(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        // Both stages raise the same event, so listeners must cope with being told true twice in a
        // row.
        case SDL_APP_DIDENTERBACKGROUND:
            onApplicationPause.Invoke(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            onApplicationPause.Invoke(false);
            break;
        default:
            break;
    }
}

}  // namespace engine
