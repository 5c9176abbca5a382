/*
 * Small building blocks for screens made in code: each call adds a named child to a parent, sets
 * its place and look, and returns a reference for further changes. Larger pieces are layered on
 * smaller ones, so a button is a panel with a button component and, if it has a caption, a label
 * inside. Pictures ignore presses, while panels keep the image's default unless the caller changes
 * it.
 */
#include "app/screens/ScreenKit.h"

#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopUpDismiss.h"
#include "engine/ui/Selectable.h"
#include "platform/localization/Localization.h"

namespace app::kit {

// Only records the address; nothing here loads the file or checks that it exists. Each call makes
// a new sprite object, even for the same name.
engine::SpriteRef UiArt(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->address = "Assets/Art/UI/" + name + ".png";
    return s;
}

engine::GameObject& Node(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h) {
    engine::GameObject& o = parent.AddChild(name);
    o.SetRect(x, y, w, h);
    return o;
}

// Places a child by its own centre, measured from the centre of the parent. A position of 0, 0 is
// the exact middle and stays there when the parent changes size.
engine::GameObject& Centered(engine::GameObject& parent, const std::string& name, float cx, float cy, float w, float h) {
    engine::GameObject& o = parent.AddChild(name);
    o.rect().anchorMin = o.rect().anchorMax = {0.5f, 0.5f};
    o.rect().pivot = {0.5f, 0.5f};
    o.rect().anchoredPosition = {cx, cy};
    o.rect().sizeDelta = {w, h};
    return o;
}

engine::Image& Panel(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                     engine::Color colour, float radius) {
    auto& img = Node(parent, name, x, y, w, h).AddComponent<engine::Image>();
    img.color = colour;
    img.cornerRadius = radius;
    return img;
}

// Keeps the sprite's proportions inside the given box, so w and h are limits rather than the drawn
// size.
engine::Image& Picture(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                       engine::SpriteRef sprite) {
    auto& img = Node(parent, name, x, y, w, h).AddComponent<engine::Image>();
    img.sprite = std::move(sprite);
    img.preserveAspect = true;
    img.raycastTarget = false;
    return img;
}

// Unlike Picture, this sets a tint and does not ask for the proportions to be kept, so w and h
// should match the art.
engine::Image& CenteredPicture(engine::GameObject& parent, const std::string& name, float cx, float cy, float w, float h,
                               engine::SpriteRef sprite, engine::Color tint) {
    auto& img = Centered(parent, name, cx, cy, w, h).AddComponent<engine::Image>();
    img.sprite = std::move(sprite);
    img.color = tint;
    img.raycastTarget = false;
    return img;
}

// Takes its size from the parent by stretching, and lets presses through to whatever is behind it.
engine::Image& FullScreen(engine::GameObject& parent, const std::string& name, engine::SpriteRef sprite,
                          engine::Color tint) {
    auto& img = parent.AddChild(name).AddComponent<engine::Image>();
    img.gameObject().Stretch();
    img.sprite = std::move(sprite);
    img.color = tint;
    img.raycastTarget = false;
    return img;
}

engine::Text& Label(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                    const std::string& text, int size, engine::Color colour, engine::TextAnchor anchor, bool bold) {
    engine::GameObject& o = Node(parent, name, x, y, w, h);
    auto& t = o.AddComponent<engine::Text>(text);
    t.fontSize = size;
    t.color = colour;
    t.alignment = anchor;
    t.bold = bold;
    return t;
}

// A normal label plus a faint black outline component on the same object, to keep it readable over
// a busy background.
engine::Text& ShadedLabel(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                          const std::string& text, int size, engine::Color colour, engine::TextAnchor anchor, bool bold) {
    auto& t = Label(parent, name, x, y, w, h, text, size, colour, anchor, bold);
    auto& outline = t.gameObject().AddComponent<engine::Outline>();
    outline.effectColor = {0, 0, 0, 0.35f};
    outline.effectDistance = {1.5f, 1.5f};
    return t;
}

namespace {

// The shared body of the button makers. The corner radius is half the height, which gives pill
// ends: 42 for a button 84 high, and a full circle for one of 68 by 68.
engine::Button& RoundedButton(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                              engine::Color colour, const std::string& caption, int size, engine::Color ink, bool shaded) {
    auto& bg = Panel(parent, name, x, y, w, h, colour, h * 0.5f);
    auto& button = bg.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = &bg;
    // No caption means no "Text" child at all, not an empty one. Callers rely on this when they
    // add their own label.
    if (!caption.empty()) {
        // Both functions have the same signature, so one can be picked at run time. Default
        // arguments are lost in such a call, so every argument has to be written out.
        auto& t = (shaded ? ShadedLabel : Label)(bg.gameObject(), "Text", 0, 0, w, h, caption, size, ink,
                                                 engine::TextAnchor::MiddleCenter, true);
        t.gameObject().Stretch();
    }
    return button;
}

}  // namespace

// Adds the component that closes a pop-up from its backdrop and gives it the callback. The card is
// optional; when it is null the component's card field keeps its initial value.
engine::PopUpDismiss& CloseOnBackdrop(engine::GameObject& backdrop, std::function<void()> close, engine::GameObject* card) {
    auto& d = backdrop.AddComponent<engine::PopUpDismiss>();
    d.close = std::move(close);
    if (card) d.card = engine::Handle<engine::GameObject>(card);
    return d;
}

engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                           engine::Color colour, const std::string& caption, int size, engine::Color ink) {
    return RoundedButton(parent, name, x, y, w, h, colour, caption, size, ink, false);
}

engine::Button& ShadedButton(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                             engine::Color colour, const std::string& caption, int size) {
    return RoundedButton(parent, name, x, y, w, h, colour, caption, size, kInk, true);
}

// Fixes the caption size at 32 and otherwise passes everything on to MakeButton. It is only a
// circle when w equals h.
engine::Button& RoundButton(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                            const std::string& caption, engine::Color colour) {
    return MakeButton(parent, name, x, y, w, h, colour, caption, 32);
}

// The English text is passed along as the fallback for the key. The result is a plain string taken
// at the time of the call, so a label already built does not follow a later language change by
// itself.
std::string Tr(const char* key, const char* english) { return platform::Loc().Get(key, english); }

}  // namespace app::kit
