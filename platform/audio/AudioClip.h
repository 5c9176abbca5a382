#pragma once
// A sound the game can play: its asset address and, once loaded by the audio
// service, the decoded samples (owned by the backend behind `data`).

#include <memory>
#include <string>

namespace platform {

struct AudioClip {
    std::string name;           // the clip's name as the game refers to it ("popIn", "BGM_Ambient")
    std::string address;        // file address under the asset folder
    std::shared_ptr<void> data; // backend samples; null until loaded
    float lengthSeconds = 0.0f;

    bool Loaded() const { return data != nullptr; }
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace platform
