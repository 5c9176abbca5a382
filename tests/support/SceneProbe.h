#pragma once
// Looking at and tapping a headless scene the way a player would, shared by
// the screen fixtures.

#include <gtest/gtest.h>

#include <string>

#include "engine/host/Host.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace glimmer_test {

inline engine::GameObject* FindAny(engine::Host& host, const std::string& path) {
    return host.scene().Find(path, false);
}

inline bool IsVisible(engine::Host& host, const std::string& path) {
    auto* o = FindAny(host, path);
    return o && o->activeInHierarchy();
}

inline std::string TextAt(engine::Host& host, const std::string& path) {
    auto* o = FindAny(host, path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
}

// The object must be visible, on top and pressable; then one frame runs.
inline void TapLikeAPlayer(engine::Host& host, const std::string& path) {
    auto* o = host.scene().Find(path, true);
    ASSERT_NE(o, nullptr) << path << " is not on screen";
    const auto result = host.events().Click(*o);
    ASSERT_TRUE(result.ok) << path << ": " << result.reason;
    host.Frames(1);
}

}  // namespace glimmer_test
