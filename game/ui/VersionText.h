#pragma once
// The version label: shows the build's version, set when the scene is built.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Text;
}

namespace game {

class VersionText : public engine::Component {
public:
    engine::Handle<engine::Text> text;

    // "v" + version, e.g. "v0.1.0".
    static std::string Label(const std::string& version);
    void Show(const std::string& version);
};

}  // namespace game
