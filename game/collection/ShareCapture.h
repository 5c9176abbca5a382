#pragma once
// What the share cards have in common: the file a card writes, and the step
// routine that captures the screen at the end of a frame, writes it as a PNG
// into the cache folder a frame later and hands that one file to the share
// sheet.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

inline constexpr const char* kShareAppName = "glimmerfold";
// Share pictures kept in the cache folder; older ones are removed.
inline constexpr std::size_t kKeptCardPictures = 5;

// `text` with every character a file name may not hold (path separators,
// the characters some file systems reserve, control characters) replaced
// by "_"; spaces and letters of any script stay.
std::string FileNameSafe(std::string_view text);

// True when every shown picture under `o` has arrived, or nothing could
// still bring one.
bool CardPicturesArrived(const engine::GameObject* o);

// Captures at the end of this frame, writes <cache folder>/<fileName> at the
// end of the next (replacing an older file of that name, encoded beside the
// main loop), then opens the share sheet on it. `done` gets whether the
// file reached the share sheet and its path (empty when it was not written).
engine::Routine CaptureAndShare(std::string fileName, std::function<void(bool handedOver, const std::string& path)> done);

}  // namespace game
