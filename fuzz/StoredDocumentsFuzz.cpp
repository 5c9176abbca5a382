// A stored document as a damaged, hand-edited or newer build's file could
// hold it: any bytes parsed as JSON and read as a character, a history or a
// legacy record. Reading never throws, and a record read once writes back a
// document that reads back as the same record.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/persistence/StoredDocuments.h"

namespace {

bool Same(const game::MyCharacterSave& a, const game::MyCharacterSave& b) {
    return a.CharID == b.CharID && a.Element == b.Element && a.MemeName == b.MemeName && a.Rarity == b.Rarity &&
           a.BodyType == b.BodyType && a.CopiesOwned == b.CopiesOwned && a.JoinTimestamp == b.JoinTimestamp &&
           a.Exp == b.Exp && a.CurseSave == b.CurseSave;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return 0;

    const game::MyCharacterSave ch = game::docs::ToCharacter(doc);
    if (ch.CopiesOwned < 0) __builtin_trap();  // never fewer than no copies
    const game::MyCharacterSave again = game::docs::ToCharacter(game::docs::FromCharacter(ch));
    if (!Same(ch, again)) __builtin_trap();

    const game::BannerHistory h = game::docs::ToHistory(doc);
    const game::BannerHistory h2 = game::docs::ToHistory(game::docs::FromHistory(h));
    if (h.BannerType != h2.BannerType || h.PulledItems != h2.PulledItems || h.NewItems != h2.NewItems) __builtin_trap();

    (void)game::docs::ToLegacyRecord(doc);
    (void)game::docs::ToColor(doc);
    return 0;
}
