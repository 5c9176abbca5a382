#pragma once
// Small layout helpers shared by the screen builders: positioned nodes,
// panels, pictures, labels and buttons in the game's palette, and UI art by
// name. Coordinates are canvas units inside the parent (origin top-left).

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class PopUpDismiss;
}  // namespace engine

namespace app::kit {

// The engine's vocabulary of every builder; `using namespace kit` brings it.
using engine::Color;
using engine::GameObject;
using engine::TextAnchor;

// The palette of every screen. Night-blue panels, warm ink, gold for the
// premium accents.
inline constexpr engine::Color kPanel{0.08f, 0.10f, 0.17f, 0.94f};
inline constexpr engine::Color kPanelLight{0.16f, 0.19f, 0.30f, 1.0f};
inline constexpr engine::Color kInk{0.96f, 0.95f, 0.90f, 1.0f};
inline constexpr engine::Color kInkSoft{0.78f, 0.80f, 0.87f, 1.0f};
// The banner panels' secondary texts: a shade paler than kInkSoft, as they
// sit on the banner art rather than on a plain panel.
inline constexpr engine::Color kInkPale{0.80f, 0.82f, 0.88f, 1.0f};
inline constexpr engine::Color kInkDark{0.23f, 0.22f, 0.28f, 1.0f};
inline constexpr engine::Color kGold{0.93f, 0.76f, 0.42f, 1.0f};
inline constexpr engine::Color kCream{0.95f, 0.92f, 0.85f, 1.0f};
inline constexpr engine::Color kDanger{0.70f, 0.28f, 0.26f, 1.0f};
// Portrait tiles by rarity: the tile's card and the featured items' edges.
inline constexpr engine::Color kTile3{0.36f, 0.55f, 0.78f, 1.0f};
inline constexpr engine::Color kTile4{0.56f, 0.42f, 0.76f, 1.0f};
inline constexpr engine::Color kTile5{0.80f, 0.58f, 0.28f, 1.0f};
// The wish's glows, card edges and badges by rarity: brighter than the
// tiles', as they shine on the night sky.
inline constexpr engine::Color kRarity3{0.50f, 0.70f, 1.00f, 1.0f};
inline constexpr engine::Color kRarity4{0.77f, 0.55f, 1.00f, 1.0f};
inline constexpr engine::Color kRarity5{1.00f, 0.77f, 0.36f, 1.0f};

// "Assets/Art/UI/<name>.png", loaded by the sprite streamer when first drawn.
engine::SpriteRef UiArt(const std::string& name);

engine::GameObject& Node(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h);
// A node anchored at its parent's centre and placed by its own centre.
engine::GameObject& Centered(engine::GameObject& parent, const std::string& name, float cx, float cy, float w, float h);
engine::Image& Panel(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                     engine::Color colour, float radius = 0.0f);
engine::Image& Picture(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                       engine::SpriteRef sprite = {});
// Placed by its centre (as Centered); it takes no taps.
engine::Image& CenteredPicture(engine::GameObject& parent, const std::string& name, float cx, float cy, float w, float h,
                               engine::SpriteRef sprite, engine::Color tint = engine::Color::White());
// Stretched over the whole parent; it takes no taps.
engine::Image& FullScreen(engine::GameObject& parent, const std::string& name, engine::SpriteRef sprite,
                          engine::Color tint);
engine::Text& Label(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                    const std::string& text, int size, engine::Color colour = kInk,
                    engine::TextAnchor anchor = engine::TextAnchor::MiddleLeft, bool bold = false);
// A rounded button with an optional centred caption in a child "Text".
// Makes `backdrop` a pop-up's backdrop: a tap on it around `card` (or
// around the controls, where the card takes no taps itself) or Escape
// closes the pop-up as `close` does; unset, the backdrop is hidden.
engine::PopUpDismiss& CloseOnBackdrop(engine::GameObject& backdrop, std::function<void()> close = {},
                                      engine::GameObject* card = nullptr);

engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                           engine::Color colour, const std::string& caption, int size = 30,
                           engine::Color ink = kInk);
// A label with a soft dark edge, for texts over art (the banner panels').
engine::Text& ShadedLabel(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                          const std::string& text, int size, engine::Color colour, engine::TextAnchor anchor,
                          bool bold = false);
// MakeButton with a shaded caption.
engine::Button& ShadedButton(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                             engine::Color colour, const std::string& caption, int size);
// The wish screens' button: a size-32 caption, slate unless told otherwise.
engine::Button& RoundButton(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h,
                            const std::string& caption, engine::Color colour = kPanelLight);
// Text of a localisation key, the English text when the key is missing.
std::string Tr(const char* key, const char* english);

}  // namespace app::kit
