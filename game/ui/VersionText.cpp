/*
 * Writes the "v"-prefixed version into a text widget, or does nothing when the handle is empty.
 */
#include "game/ui/VersionText.h"

#include "engine/ui/Text.h"

namespace game {

std::string VersionText::Label(const std::string& version) { return "v" + version; }

void VersionText::Show(const std::string& version) {
    if (auto* t = text.get()) t->text = Label(version);
}

}  // namespace game
