#pragma once
// Templates: a hidden object plus the way to copy it. Each template is made by
// a builder function that fills an empty object with its components and
// children; a copy is built by running the same function on a fresh object,
// so the copy's components point at the copy's own children, never at the
// template's.
//
//     GameObject& row = engine::MakeTemplate(&list, "PulledItemTemplate",
//         [](GameObject& o) {
//             auto& text = o.AddChild("Text").AddComponent<Text>();
//             o.AddComponent<HistoryRow>(text);   // refers to this o's child
//         });
//     ...
//     GameObject& copy = engine::Instantiate(row, *row.parent());
//
// A copy gets the original's name, RectTransform and active flag (so copies
// of a hidden template start hidden), and is built while inactive, so its
// components' Awake sees a finished object.

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Scene;

class Template final : public Component {
public:
    using Build = std::function<void(GameObject& root)>;
    explicit Template(Build build) : build_(std::move(build)) {}
    const Build& build() const { return build_; }

private:
    Build build_;
};

// Creates the original under `parent`, hidden unless `active`. The Template
// component on it remembers `build`.
GameObject& MakeTemplate(GameObject* parent, std::string name, Template::Build build, bool active = false);
// The same, as a root of `scene`.
GameObject& MakeTemplate(Scene& scene, std::string name, Template::Build build, bool active = false);

// Copies a template made by MakeTemplate as the last child of `parent`.
// Throws std::invalid_argument when `original` carries no Template.
GameObject& Instantiate(const GameObject& original, GameObject& parent);

}  // namespace engine
