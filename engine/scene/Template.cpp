/*
 * Makes originals and copies by the same sequence: create the object, switch it off, attach a
 * Template holding the build function, run that function, then set the final active flag.
 * Instantiate takes only the name, rect, active flag and build function from the original, so
 * components or children added to an original after its build do not appear in copies.
 */
#include "engine/scene/Template.h"

#include <stdexcept>

#include "engine/scene/Scene.h"

namespace engine {

GameObject& MakeTemplate(GameObject* parent, std::string name, Template::Build build, bool active) {
    Scene* scene = parent ? &parent->scene() : nullptr;
    if (!scene) throw std::invalid_argument("MakeTemplate needs a parent; use the Scene overload for a root");
    GameObject& original = scene->CreateObject(std::move(name), parent);
    original.SetActive(false);
    original.AddComponent<Template>(build);
    if (build) build(original);
    original.SetActive(active);
    return original;
}

GameObject& MakeTemplate(Scene& scene, std::string name, Template::Build build, bool active) {
    GameObject& original = scene.CreateObject(std::move(name));
    original.SetActive(false);
    original.AddComponent<Template>(build);
    if (build) build(original);
    original.SetActive(active);
    return original;
}

GameObject& Instantiate(const GameObject& original, GameObject& parent) {
    const Template* recipe = original.GetComponent<Template>();
    if (!recipe) throw std::invalid_argument("Instantiate: " + original.Path() + " is not a template");
    GameObject& copy = parent.AddChild(original.name());
    copy.SetActive(false);
    copy.rect() = original.rect();
    // The copy is a template too, so copies of copies work the same way.
    copy.AddComponent<Template>(recipe->build());
    // An empty build function is allowed and gives a bare object; calling an empty std::function
    // would throw std::bad_function_call.
    if (recipe->build()) recipe->build()(copy);
    copy.SetActive(original.activeSelf());
    return copy;
}

}  // namespace engine
