/*
 * Keeps a chosen index and, while open, a separate root object with the blocker, the scrolling
 * panel and a button per option. Show builds that tree afresh from `options` and Hide destroys it,
 * so options edited while the list is open appear in it only at the next Show. The buttons reach
 * the dropdown through a Handle, and a chosen row goes through SetValue, which clamps, refreshes
 * the caption and notifies on a change.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void Dropdown::SetValueWithoutNotify(int index) {
    const int count = static_cast<int>(options.size());
    // Empty options are handled apart because std::clamp is undefined when the upper bound (-1)
    // lies below the lower one. With 3 options, 7 becomes 2 and -1 becomes 0.
    value_ = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    const int before = value_;
    SetValueWithoutNotify(index);
    // Compares after clamping: with 3 options and value 2, SetValue(9) lands on 2 again and stays
    // silent.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Goes back to 0 without telling onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Checked here again because `options` is public and may have shrunk since value_ was clamped;
    // the caption then goes blank while value_ stays as it is.
    const bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
    if (Text* t = captionText.get()) t->text = has ? options[static_cast<std::size_t>(value_)].text : std::string();
    if (Image* i = captionImage.get()) {
        i->sprite = has ? options[static_cast<std::size_t>(value_)].image : nullptr;
    }
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (expanded()) Hide();
    else Show();
}

void Dropdown::OnDisable() {
    // The open list is a root of its own, not a child, so it would stay on screen if it were not
    // closed here.
    Hide();
    Selectable::OnDisable();
}

GameObject* Dropdown::ListItem(int index) const {
    if (!expanded() || index < 0 || static_cast<std::size_t>(index) >= items_.size()) return nullptr;
    return items_[static_cast<std::size_t>(index)].get();
}

void Dropdown::Hide() {
    if (GameObject* l = list_.get()) l->Destroy();
    // Destroy waits for the end of the frame, so the handle is dropped at once: expanded() is
    // false straight away, and a Show in the same frame can start a new list.
    list_.reset();
    items_.clear();
}

void Dropdown::Show() {
    Hide();
    Scene& sc = gameObject().scene();
    const Rect own = gameObject().WorldRect();
    const float rowH = itemHeight > 0 ? itemHeight : std::max(40.0f, own.h);
    int font = itemFontSize;
    if (font <= 0) font = captionText.get() != nullptr ? captionText.get()->fontSize : 30;

    // A root of its own, created last: drawn over everything, hit first.
    GameObject& root = sc.CreateObject(gameObject().name() + " List");
    root.Stretch();
    list_ = Handle<GameObject>(&root);

    GameObject& blocker = root.AddChild("Blocker");
    blocker.Stretch();
    blocker.AddComponent<Image>().color = Color::Clear();
    Handle<Dropdown> self(this);
    blocker.AddComponent<Button>().onClick.AddListener([self] {
        if (Dropdown* d = self.get()) d->Hide();
    });

    // The 8 makes up for the viewport's inset of 4 at top and bottom. Five rows of 40 need 208 and
    // fit without scrolling; twenty need 808 and are cut to the default 600.
    float listH = std::min(maxListHeight, rowH * static_cast<float>(options.size()) + 8.0f);
    const float listW = listWidth > 0 ? listWidth : own.w;
    float left = own.x;
    float top = own.y + own.h;
    if (listSide == ListSide::Left) {
        // Up from the dropdown's bottom edge, scrolling when the canvas is too short.
        left = std::max(0.0f, own.x - listW - 8.0f);
        // The bottom edge's y is also the room above it: with own.y 300 and own.h 50, a 600 high
        // list is cut to 350 and starts at 0.
        listH = std::min(listH, own.y + own.h);
        top = own.y + own.h - listH;
    } else if (top + listH > Renderer::kCanvasHeight) {
        // On a canvas 1080 high, a dropdown at y 900 and 50 high with a 208 high list would reach
        // 1158, so the list starts at 900 - 208 = 692 instead.
        top = std::max(0.0f, own.y - listH);  // below when it fits, else above
    }
    GameObject& panel = root.AddChild("List");
    panel.SetRect(left, top, listW, listH);
    auto& bg = panel.AddComponent<Image>();
    bg.color = listColor;
    bg.cornerRadius = 8;
    GameObject& viewport = panel.AddChild("Viewport");
    viewport.Stretch(4, 4, 4, 4);
    viewport.AddComponent<RectMask>();
    GameObject& content = viewport.AddChild("Content");
    // Spans the viewport's width and hangs from its top edge, so sizeDelta.y is the full height of
    // the rows, however little of it the viewport shows.
    content.rect().anchorMin = {0, 0};
    content.rect().anchorMax = {1, 0};
    content.rect().pivot = {0, 0};
    content.rect().anchoredPosition = {0, 0};
    content.rect().sizeDelta = {0, rowH * static_cast<float>(options.size())};
    auto& scroll = panel.AddComponent<ScrollRect>();
    scroll.content = Handle<GameObject>(&content);
    scroll.viewport = Handle<GameObject>(&viewport);

    const float contentW = listW - 8;
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject& item = content.AddChild("Item " + std::to_string(i));
        // Rows are rowH apart but 2 shorter, which leaves a gap: with rowH 40, row 2 runs from 80
        // to 118.
        item.SetRect(0, rowH * static_cast<float>(i), contentW, rowH - 2);
        auto& img = item.AddComponent<Image>();
        img.color = static_cast<int>(i) == value_ ? selectedItemColor : itemColor;
        auto& button = item.AddComponent<Button>();
        const int index = static_cast<int>(i);
        button.onClick.AddListener([self, index] {
            if (Dropdown* d = self.get()) {
                // Closing first means an onValueChanged listener finds the list gone and may call
                // Show again without this Hide undoing it.
                d->Hide();
                d->SetValue(index);
            }
        });
        GameObject& label = item.AddChild("Item Label");
        label.Stretch(16, 0, 16, 0);
        auto& text = label.AddComponent<Text>(options[i].text);
        text.fontSize = font;
        text.color = itemTextColor;
        text.alignment = TextAnchor::MiddleLeft;
        text.wrap = false;
        text.bestFit = true;  // a long option shrinks rather than running out of its row
        text.minSize = std::min(font, 14);
        text.richText = false;
        // Pushed in option order, since ListItem uses the option index directly as the position
        // here.
        items_.push_back(Handle<GameObject>(&item));
    }
}

}  // namespace engine
