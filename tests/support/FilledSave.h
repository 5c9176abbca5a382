/*
 * Writes a fixed pattern of save data into a storage the caller has already opened, and neither
 * clears nor closes it. FillSave takes its counts from a SaveShape and works through the prefs,
 * the general documents and then the persistent ones. No clock or random source is read, so the
 * same shape gives the same values each time.
 */
#pragma once
// A save shaped like a long-played game's, written straight into open
// storage: balances and counters of every type, owned characters and
// weapons, the pull history, bred characters, unlocked banners and looked-up
// ids, with a field no build reads yet on some documents (newer builds add
// fields; they must travel too). `salt` makes two saves differ everywhere.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/persistence/BannerHistory.h"
#include "game/persistence/MyCharacterSave.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/StoredDocuments.h"
#include "platform/storage/DocumentDb.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"

namespace glimmer_test {

// A count of 0 or less just skips its loop; the prefs, the history documents, the unlocked banners
// and the looked-up id are written whatever the counts.
struct SaveShape {
    int owned = 20;
    int bred = 4;
    int pulls = 300;
    int salt = 1;
};

inline void FillSave(platform::storage::Storage& st, const SaveShape& shape) {
    namespace K = game::PrefKeys;
    using Json = nlohmann::json;
    auto& prefs = st.Prefs();
    K::PlayerPrimos.Set(prefs, 1000 + shape.salt);
    K::PlayerFates.Set(prefs, 40 + shape.salt);
    K::PlayerFatesBlue.Set(prefs, 7 + shape.salt);
    K::PlayerStarglitter.Set(prefs, 95 * shape.salt);
    K::PlayerTotalPull.Set(prefs, shape.pulls);
    // The remainder keeps this within 0 to 89 for any non-negative salt.
    K::Pity5(K::kLimited).Set(prefs, shape.salt % 90);
    K::Last5Star.Set(prefs, shape.salt % 2 ? K::kWin : K::kLost);
    K::NextSpamReset.Set(prefs, std::to_string(1766400000 + shape.salt));
    prefs.SetFloat("volumeMusic", 0.25f + 0.125f * static_cast<float>(shape.salt % 3));
    prefs.SetString("nick", "Plüsch \"" + std::to_string(shape.salt) + "\", 星");

    auto chars = st.General().GetCollection("MyCharacterInfo");
    for (int i = 0; i < shape.owned; ++i) {
        game::MyCharacterSave ch;
        // With 20 owned, i = 0 to 9 gives ids 1 to 10 and i = 10 to 19 gives 1010 to 1019, so the
        // halves never share an id.
        ch.CharID = i < shape.owned / 2 ? 1 + i : 1000 + i;  // characters, then weapons
        ch.Rarity = 3 + i % 3;
        ch.CopiesOwned = 1 + (i + shape.salt) % 7;
        ch.JoinTimestamp = 1766400000123LL + i * 1000 + shape.salt;
        ch.Exp = 30 * i + shape.salt;
        Json doc = game::docs::FromCharacter(ch);
        // Added to the JSON after the conversion, since it bypasses the struct, and before the
        // upsert so that it is stored. With 20 owned, 7 documents get it (i = 0, 3, ... 18).
        if (i % 3 == 0) doc["PulledOn"] = Json{{"banner", 7.1 + shape.salt}, {"won5050", i % 2 == 0}};
        chars.Upsert(doc);
    }
    auto history = st.General().GetCollection("MyBannerHistory");
    const char* types[] = {"limited", "weapon", "standard"};
    for (int t = 0; t < 3; ++t) {
        game::BannerHistory h;
        h.BannerType = types[t];
        std::vector<std::int32_t> ids;
        // Stepping by 3 from t deals the pulls out in turn, so 300 become 100 per banner type. Ids
        // stay within 1 to owned; the fallback divisor 1 avoids a modulo by zero when nothing is
        // owned.
        for (int p = t; p < shape.pulls; p += 3) ids.push_back(1 + (p * 7 + shape.salt) % (shape.owned > 0 ? shape.owned : 1));
        h.PulledItems = ids;
        history.Upsert(game::docs::FromHistory(h));
    }
    game::BannerHistory general;
    general.BannerType = "general";
    general.NewItems = std::vector<std::int32_t>{1, 2 + shape.salt};
    history.Upsert(game::docs::FromHistory(general));

    auto bred = st.Persistent().GetCollection("MyCursedCharInfo");
    for (int i = 0; i < shape.bred; ++i) {
        game::MyCharacterSave ch;
        ch.CharID = 2002 + i;
        ch.MemeName = "Bred " + std::to_string(i) + "/" + std::to_string(shape.salt);
        ch.BodyType = game::eBodyType::TeenF;
        ch.JoinTimestamp = 1766400000000LL + i + shape.salt;
        ch.CurseSave = {{"hairFront", "Rowan/37"}, {"eyes", "Tamsin/" + std::to_string(i)}};
        ch.CursedSkinColor = game::SerializableColor(0.25f, 0.5f, 0.75f, 1.0f);
        // Unlike the skin's quarters, these fractions have no exact binary form, so comparing them
        // after a text round trip depends on enough digits being kept.
        ch.CursedHairColor = game::SerializableColor(0.1f, 0.2f, 0.3f, 1.0f);
        bred.Upsert(game::docs::FromCharacter(ch));
    }
    auto unlocked = st.Persistent().GetCollection("UnlockedBanners");
    // These ids are fractional numbers, about 2.1, 3.1 and 4.1 for salt 1, while the UidSave id
    // below is a string.
    for (int i = 0; i < 3; ++i) unlocked.Upsert(Json{{"_id", 1.1 + i + shape.salt}, {"unlocked", true}});
    st.Persistent().GetCollection("UidSave").Upsert(Json{{"_id", "70000000" + std::to_string(shape.salt)}, {"nick", "Wren"}});
}

}  // namespace glimmer_test
