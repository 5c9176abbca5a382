#pragma once
// A choice from a list. The caption shows the chosen option; a press opens
// the list over everything else (with a full-screen blocker behind it that
// closes it), and pressing an option chooses it.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class Dropdown final : public Selectable {
public:
    struct OptionData {
        std::string text;
        SpriteRef image;
    };

    std::vector<OptionData> options;
    Handle<Text> captionText;
    Handle<Image> captionImage;
    Event<int> onValueChanged;

    // The list's look.
    Color listColor{0.12f, 0.13f, 0.18f, 0.97f};
    Color itemColor{0.20f, 0.22f, 0.30f, 1.0f};
    Color selectedItemColor{0.33f, 0.36f, 0.52f, 1.0f};
    Color itemTextColor = Color::White();
    float itemHeight = 0;    // 0: the dropdown's own height
    int itemFontSize = 0;    // 0: the caption's size
    float maxListHeight = 600;
    // Where the open list goes. Below (or, when it does not fit, above) the
    // dropdown; or beside it on the left, its bottom level with the
    // dropdown's, for a dropdown at the right edge under other controls.
    enum class ListSide { BelowOrAbove, Left };
    ListSide listSide = ListSide::BelowOrAbove;
    float listWidth = 0;     // 0: as wide as the dropdown

    int value() const { return value_; }
    // Clamped to the options; notifies only on a change.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // Shows the chosen option in the caption (after editing `options`).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool expanded() const { return static_cast<bool>(list_); }
    // The object of option `index` in the open list (for clicking it), or null.
    GameObject* ListItem(int index) const;

    void OnPointerClick(const PointerEventData& e) override;

protected:
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;
    void OnDestroy() override { Hide(); }

private:
    int value_ = 0;
    Handle<GameObject> list_;
    std::vector<Handle<GameObject>> items_;
};

}  // namespace engine
